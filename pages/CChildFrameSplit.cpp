#include "pages/CChildFrameSplit.h"

#include <QtGui/QContextMenuEvent>

#include <utility>

namespace pages {
namespace {

SplitLayoutLoader& InstalledSplitLayoutLoader() {
  static SplitLayoutLoader loader;
  return loader;
}

}  // namespace

void InstallSplitLayoutLoader(SplitLayoutLoader loader) { InstalledSplitLayoutLoader() = std::move(loader); }

CChildFrameSplit::CChildFrameSplit(QWidget* parent) : childframe::CZQChildFrame(parent) {
  setObjectName(QStringLiteral("CChildFrameSplit"));
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

CChildFrameSplit::~CChildFrameSplit() = default;

bool CChildFrameSplit::ActivatePage(std::int32_t pageId) {
  if (pageId == m_activePage) return false;
  m_activePage = pageId;
  return true;
}

bool CChildFrameSplit::LoadLayoutFile(const std::string& path, int a, int b, int kind, std::string* error) {
  const SplitLayoutLoader& loader = InstalledSplitLayoutLoader();
  if (!loader) {
    if (error != nullptr) *error = "拆分页面的版面暂不可用：" + path;
    return false;
  }
  return loader(*this, path, kind, error);
}

platform::LResult CChildFrameSplit::OnMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  if (message == kFrameContentQuery) return 0;
  return childframe::CZQChildFrame::OnMessage(message, wParam, lParam);
}

void CChildFrameSplit::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  // A right button on the frame's own area does nothing.
  if (button == Qt::RightButton) return;
  childframe::CZQChildFrame::OnMouseDown(button, point, modifiers);
}

void CChildFrameSplit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace pages
