#include "html/CZQBrowseWnd.h"

#include <QResizeEvent>

namespace html {
namespace {

struct NavigationGate {
  bool firstSeen = false;
  std::string lastAddress;
};

NavigationGate& Gate() {
  static NavigationGate gate;
  return gate;
}

// The flags word handed to the hook: bit 0 a clicked link, bit 1 a posted form, bit 2 a frame.
std::uint32_t NavigationFlags(const NavigationRequest& request) {
  std::uint32_t flags = 0;
  if (request.userClicked) flags |= 1U;
  if (request.postedForm) flags |= 2U;
  if (!request.mainFrame) flags |= 4U;
  return flags;
}

}  // namespace

CZQBrowseWnd::CZQBrowseWnd(QWidget* parent) : QWidget(parent) {}

CZQBrowseWnd::~CZQBrowseWnd() = default;

HtmlHostEvents CZQBrowseWnd::GateEvents(HtmlHostEvents events, NavigateHook hook) {
  m_hook = std::move(hook);
  events.navigation = [this](const NavigationRequest& request) { return BeforeNavigate2(request); };
  return events;
}

bool CZQBrowseWnd::BeforeNavigate2(const NavigationRequest& request) {
  NavigationGate& gate = Gate();
  gate.lastAddress = request.url;
  bool cancel = false;
  if (gate.firstSeen && m_hook) {
    // The engine hands no posted bytes or headers to its navigation check: they stay empty.
    m_hook(request.url, NavigationFlags(request), request.mainFrame ? std::string() : std::string("_frame"),
           std::string(), std::string(), cancel);
  }
  gate.firstSeen = true;
  return !cancel;
}

bool CZQBrowseWnd::FirstNavigationSeen() { return Gate().firstSeen; }
const std::string& CZQBrowseWnd::LastAddress() { return Gate().lastAddress; }
void CZQBrowseWnd::ResetNavigationGate() { Gate() = NavigationGate{}; }

void CZQBrowseWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The engine's widget covers the window.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
}

}  // namespace html
