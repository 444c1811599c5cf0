// The wheel of a page view: which page takes it (the page under the point, the right-hand page of
// a grid there, the linked chart page of a right-hand page) and what it does there (pages a chart
// outside the history window, moves a table's rows); the point information of the page's main
// object or table; the page's tab strip.

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"
#include "platform/RuntimeClass.h"
#include "platform/VirtualKeys.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

constexpr int kWheelNotchDelta = 120;
// The key bits of the wheel message.
constexpr std::uint32_t kWheelShiftBit = 0x04;
constexpr std::uint32_t kWheelControlBit = 0x08;
constexpr std::uint32_t kTabStripFlag = 0x10;
// The markets, 板块 and 自定 that the star field can show.
constexpr std::uint32_t kStarFieldTabs = 0x100061;

TabStripHook& TabStripSlot() {
  static TabStripHook hook;
  return hook;
}

CViewCutPage* PageOf(QWidget* widget) { return qobject_cast<CViewCutPage*>(widget); }

// A grid window: its run-time class is the grid class or derives from it.
bool IsGridWindow(QWidget* widget) {
  const auto* object = dynamic_cast<const platform::CObject*>(widget);
  if (object == nullptr) return false;
  for (const platform::CRuntimeClass* record = object->GetRuntimeClass(); record != nullptr; record = record->base) {
    if (record->className != nullptr && std::strcmp(record->className, kGridClassName) == 0) return true;
  }
  return false;
}

// The page view that takes a wheel over the window: the window itself when it is a page view, the
// right-hand page two levels above a grid, else the nearest page view that holds the window.
CViewCutPage* WheelPageOf(QWidget* under) {
  if (under == nullptr) return nullptr;
  if (CViewCutPage* page = PageOf(under)) return page;
  if (IsGridWindow(under) && under->parentWidget() != nullptr) {
    if (auto* right = qobject_cast<CViewRight*>(under->parentWidget()->parentWidget())) return right;
  }
  for (QWidget* widget = under->parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
    if (CViewCutPage* page = PageOf(widget)) return page;
  }
  return nullptr;
}

std::uint32_t WheelKeyBits(Qt::KeyboardModifiers modifiers) {
  std::uint32_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kWheelShiftBit;
  if (modifiers & Qt::ControlModifier) bits |= kWheelControlBit;
  return bits;
}

}  // namespace

void InstallTabStrip(TabStripHook hook) { TabStripSlot() = std::move(hook); }

platform::WParam PackWheelWParam(std::uint32_t flags, int delta) {
  const auto high = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)));
  return static_cast<platform::WParam>((flags & 0xFFFF) | (static_cast<std::uint32_t>(high) << 16));
}

platform::LParam PackWheelPoint(QPoint global) {
  const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(global.x(), -32768, 32767)));
  const auto y = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(global.y(), -32768, 32767)));
  return static_cast<platform::LParam>(static_cast<std::uint32_t>(x) | (static_cast<std::uint32_t>(y) << 16));
}

void CViewCutPage::OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers) {
  OnPageWheel(WheelKeyBits(modifiers), delta, mapToGlobal(point));
}

QWidget* CViewCutPage::WindowAt(QPoint global) const { return QApplication::widgetAt(global); }

int CViewCutPage::OnPageWheel(std::uint32_t flags, int delta, QPoint global) {
  // A wheel this routing passed on stays with the page it was passed to: the window under the point
  // is not asked again.
  const bool passedOn = (flags & kWheelMark) != 0;
  const platform::WParam marked = PackWheelWParam(flags | kWheelMark, delta);
  if (!passedOn) {
    CViewCutPage* under = WheelPageOf(WindowAt(global));
    if (under != nullptr && under != this && !under->IsDestroyed()) {
      platform::PostMessage(under->Handle(), kMsgPageWheel, marked, PackWheelPoint(global));
      return 1;
    }
  }
  // The right-hand page beside a chart page: the chart page takes its wheel (never another
  // right-hand page, which would hand it back).
  CViewCutPage* linked = m_linkedPage.data();
  if (IsRightHandPage() && linked != nullptr && linked != this && !linked->IsDestroyed() && !linked->IsRightHandPage()) {
    platform::PostMessage(linked->Handle(), kMsgPageWheel, marked, PackWheelPoint(global));
    return 1;
  }
  WheelHere(delta);
  return 0;
}

int CViewCutPage::WheelHere(int delta) {
  const int count = static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)) / kWheelNotchDelta;
  if (count == 0) return 0;
  const int type = GetPageType();
  if (IsOutsideHistoryWindow() && ((type >= 3 && type <= 9) || type == 17)) {
    const int key = count > 0 ? platform::vk::kPrior : platform::vk::kNext;
    for (int i = 0; i < std::abs(count); ++i) platform::PostMessage(Handle(), kMsgWheelKey, key, 0);
  } else if (IsTableMode()) {
    platform::Window* table = m_table->Window();
    table->setFocus();
    const Qt::Key key = count > 0 ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < std::abs(count); ++i) {
      QCoreApplication::postEvent(table, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
  }
  // The page keeps no scroll range of its own: nothing scrolls beyond that.
  return 0;
}

void CViewCutPage::OnWheelKey(int key) {
  ++m_wheelKeys;
  OnViewKeyDown(key, 1, 0);
  --m_wheelKeys;
}

bool CViewCutPage::IsOutsideHistoryWindow() const {
  if (!views::CZQBaseView::IsOutsideHistoryWindow()) return false;
  views::CViewObject* main = GetMainObject();
  return main == nullptr || !views::CViewObject::IsLive(main) || (main->GetStyle() & kStyleHistoryPage) == 0;
}

int CViewCutPage::ForwardTableMessage(std::uint32_t, int x, int y, void* record) {
  if (record == nullptr) return 0;
  if (views::CViewObject* main = GetMainObject()) {
    return views::CViewObject::IsLive(main) ? main->GetPointInfo(0, x, y, record) : 0;
  }
  if (IsTableMode()) return m_table->GetPointInfo(x, y, record);
  return 0;
}

QWidget* CViewCutPage::ShowTabStrip(std::uint32_t flags, QWidget* strip) {
  if (strip == nullptr) {
    if (m_tabStrip == nullptr && TabStripSlot()) m_tabStrip = TabStripSlot()(*this);
    strip = m_tabStrip.data();
  }
  if ((flags & kTabStripFlag) != 0) {
    SetViewFlag(views::kViewFlagOwnTabBar, false);
    if (strip != nullptr) {
      strip->show();
      strip->setEnabled(true);
      if (strip == m_tabStrip) LayoutBars();
    }
  } else {
    ClearViewFlag(views::kViewFlagOwnTabBar, false);
    if (strip != nullptr) {
      strip->hide();
      strip->setEnabled(false);
    }
  }
  RecalcLayout(QRect(), -1);
  return strip;
}

bool CViewCutPage::ShowStarFieldCut(const foundation::CStockRecord* stock) {
  // On a list the star field takes the page as an opened instrument does; Esc brings the list back.
  if (!ShowChartOverTable([&] { return CZQBaseView::ShowStarFieldCut(stock); })) return false;
  // A strip that showed a chart's indicator tabs shows the markets again.
  if (grids::COrvCoolTab* strip = IndicatorStrip(); strip != nullptr && strip->HasFixedItem(grids::cool_tab::kKindIndicatorTabs)) {
    strip->DeleteAllItems();
    strip->RemoveStandardTabs();
    strip->AddStandardTabs(kStarFieldTabs);
  }
  if (!IsPageMode(2) && HasViewFlag(views::kViewFlagSplitA) == 0) ShowTabStrip(kTabStripFlag, nullptr);
  ShowFrameToolBar();
  return true;
}

int CViewCutPage::ShowHistoryDay(const foundation::CStockRecord* stock, std::int32_t date) {
  const int shown = CZQBaseView::ShowHistoryDay(stock, date);
  ShowFrameToolBar();
  return shown;
}

void CViewCutPage::OnResetObjects(int flag) {
  CZQBaseView::OnResetObjects(flag);
  if (m_tabStrip != nullptr && m_tabStrip->isVisible()) ShowTabStrip(0, m_tabStrip.data());
}

}  // namespace pages
