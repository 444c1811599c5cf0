// The right-hand panel cut's modes whose content the view hosts: the window of mode 40007 and the
// pages of 40029-40048, which the view places in the areas the cut tells it; the broker name
// commands of the Hong Kong broker panels.

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/panels/CDrawOrderFlow.h"
#include "charts/panels/CDrawRHKBroker.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "views/CZQView.h"

namespace charts {

using namespace rightpanel;

namespace {

constexpr int kHostedFirst = 40029;
constexpr int kHostedLast = 40048;
constexpr int kWholeCutPage = 40033;
constexpr int kDetailRectCommand = 30018;
constexpr int kHostMargin = 3;
// Codes of the hosted window's command.
constexpr int kHostShow = 3;
constexpr int kHostHide = 4;
// Broker commands and the broker panels' modes.
constexpr std::uint32_t kBrokerChinese = 29988;
constexpr std::uint32_t kBrokerEnglish = 29989;
constexpr std::uint32_t kBrokerCodes = 29990;
constexpr int kBuyCodes = 40014;
constexpr int kSellCodes = 40015;
constexpr int kBuyNames = 40016;
constexpr int kSellNames = 40017;

// The modes 40030-40048 whose page the view hosts (the order-size picture and the label panels
// have objects of their own).
bool IsHostedPageMode(int mode) {
  return mode > kHostedFirst && mode <= kHostedLast && mode != kOrderFlowPicture && !(mode >= 40036 && mode <= 40038);
}

}  // namespace

platform::Window* CCutRBottom::HostWindow() const {
  return m_hostWindow != 0 ? platform::Window::FromHandle(m_hostWindow) : nullptr;
}

void CCutRBottom::NotifyPageMode(int mode) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return;
  views::PanelPageCommand record;
  record.stock = m_stockRecord.get();
  record.window = HostWindow();
  view->DoPageCommand(mode, &record);
}

void CCutRBottom::TellHostedPages(const QRect& area) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return;
  if (m_mode == kModeTicks) {
    views::PanelPageCommand detail;
    detail.rect = area;
    view->DoPageCommand(kDetailRectCommand, &detail);
  }
  views::PanelPageCommand host;
  host.code = m_mode == kModeHostWindow ? kHostShow : kHostHide;
  host.window = HostWindow();
  view->DoPageCommand(kModeHostWindow, &host);
  for (int id = kHostedFirst; id <= kHostedLast; ++id) {
    if (id != m_mode) {
      view->DoPageCommand(id, nullptr);
      continue;
    }
    views::PanelPageCommand page;
    page.rect = area;
    page.stock = m_stockRecord.get();
    view->DoPageCommand(id, &page);
  }
}

bool CCutRBottom::PlaceHostedMode(const QRect& r0, const QRect& r, const QRect& l, views::CZQView* view) {
  if (m_mode == kModeHostWindow) {
    // The window sits under the title table, down to the margin.
    const int titleHeight = m_title != nullptr ? m_title->GetObjectRect().height() : 0;
    QRect area(QPoint(r.left(), r0.top() + titleHeight), QPoint(r.right(), r.bottom() - kHostMargin));
    if (platform::Window* window = HostWindow(); window != nullptr && view != nullptr) {
      QRect device = area.normalized();
      view->LogicalToDeviceRect(device);
      window->setGeometry(device);
      window->update();
    }
    PlaceObject(nullptr, nullptr, &area);
    return true;
  }
  if (m_mode == kWholeCutPage) {
    PlaceObject(nullptr, nullptr, &r0);
    return true;
  }
  if (!IsHostedPageMode(m_mode)) return false;
  const bool expanded = IsExpanded(m_mode) || (view != nullptr && view->IsPageMode(2));
  QRect area = r;
  if (expanded) {
    area = QRect(QPoint(r.left(), (l.isNull() ? r0.top() : l.bottom()) + 2), QPoint(r.right(), r.bottom() - kHostMargin));
  }
  PlaceObject(expanded ? nullptr : m_topPanel, nullptr, &area);
  return true;
}

childframe::RequestBuffer CCutRBottom::PageRequest(std::int8_t tag, childframe::RequestList* extra) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return {};
  views::PanelPageCommand record;
  record.code = m_mode;
  record.tag = tag;
  record.stock = m_stockRecord.get();
  record.requests = extra;
  view->DoPageCommand(m_mode, &record);
  return std::move(record.request);
}

int CCutRBottom::OnBrokerCommand(std::uint32_t command) {
  if (command < kBrokerChinese || command > kBrokerCodes) return 0;
  // The name and number panels of one side switch; the new one takes over the queue shown so far.
  const auto switchTo = [this](int mode, CDrawRHKBroker* from) {
    CDrawRHKBroker* to = static_cast<CDrawRHKBroker*>(HKModeTable(mode));
    if (to != nullptr && from != nullptr) to->CopyFrom(*from);
    SetMode(mode);
  };
  if (command == kBrokerCodes) {
    if (m_mode == kBuyNames) switchTo(kBuyCodes, HKBroker(1, true));
    else if (m_mode == kSellNames) switchTo(kSellCodes, HKBroker(0, true));
    return 0;
  }
  m_brokerDisplay = command == kBrokerChinese ? 1 : 2;
  for (CDrawRHKBroker* names : {m_hkBroker[0], m_hkBroker[2]}) {
    if (names == nullptr) continue;
    names->SetMode(m_brokerDisplay);
    names->CopyFrom(*names);
  }
  if (m_mode == kBuyCodes) switchTo(kBuyNames, HKBroker(1, false));
  else if (m_mode == kSellCodes) switchTo(kSellNames, HKBroker(0, false));
  return 0;
}

}  // namespace charts
