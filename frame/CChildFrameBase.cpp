#include "frame/CChildFrameBase.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <algorithm>
#include <vector>

#include "frame/CMainFrame.h"

namespace frame {
namespace {

// Page frames by handle, activated last at the back.
std::vector<platform::WindowHandle>& ActivationOrder() {
  static std::vector<platform::WindowHandle> order;
  return order;
}

void Forget(platform::WindowHandle handle) {
  auto& order = ActivationOrder();
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
}

}  // namespace

CChildFrameBase::CChildFrameBase(QWidget* parent) : platform::Window(parent) {
  ActivationOrder().push_back(Handle());
}

CChildFrameBase::~CChildFrameBase() { Forget(Handle()); }

void CChildFrameBase::NoteActivated() {
  Forget(Handle());
  ActivationOrder().push_back(Handle());
}

CChildFrameBase* GetActiveChildFrame(const CMainFrame* frame) {
  if (frame == nullptr) frame = CMainFrame::Instance();
  if (frame != nullptr && frame->MdiArea() != nullptr) {
    // The current sub-window stays current while another program has the focus.
    if (QMdiSubWindow* sub = frame->MdiArea()->currentSubWindow()) {
      auto* child = qobject_cast<CChildFrameBase*>(sub->widget());
      if (child != nullptr && !child->IsDestroyed()) return child;
    }
  }
  const auto& order = ActivationOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (auto* child = qobject_cast<CChildFrameBase*>(platform::Window::FromHandle(*it))) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace frame
