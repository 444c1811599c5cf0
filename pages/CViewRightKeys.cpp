// The right-hand page's keys, its wheel over the window of the shown picture, the instrument its
// panels take, and the windows it makes on demand (the pie chart).

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QTabBar>

#include <cstdlib>
#include <memory>

#include "charts/panels/COrderFlowPie.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "frame/LinkWindow.h"
#include "pages/CViewRight.h"
#include "platform/Messages.h"
#include "platform/RuntimeClass.h"
#include "platform/VirtualKeys.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

constexpr int kRightPlusKey = 107;
constexpr int kRightMinusKey = 109;
constexpr int kPiePicture = 40035;
constexpr int kWheelNotch = 120;
constexpr int kLinkKindRightPage = 34;

void SendKey(QWidget* window, int key) {
  QKeyEvent press(QEvent::KeyPress, key == platform::vk::kUp ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
}

}  // namespace

int CViewRight::StepTab(bool forward) {
  if (m_tabs == nullptr || m_tabs->count() == 0) return -1;
  const int count = m_tabs->count();
  int index = m_tabs->currentIndex();
  if (index < 0) index = forward ? -1 : 0;
  index = forward ? (index + 1) % count : (index - 1 + count) % count;
  {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(index);
  }
  ChooseRightPicture(m_tabs->tabData(index).toInt());
  return index;
}

int CViewRight::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (key >= platform::vk::kF1 && key <= platform::vk::kF24) {
    // Beside a chart page (a click on the panels gave this page the keys) the function keys are that
    // page's: F5 flips its chart, F1 and F2 show its tables, F3 and F4 the indices, F7 and F8 its
    // periods. Taken here they would only change this page's own record, the chart staying as it was.
    if (CViewCutPage* chart = LinkedPage(); chart != nullptr && chart != this && !chart->IsRightHandPage() &&
                                            !chart->IsDestroyed()) {
      return chart->OnPageKeyDown(key, repeat, modifiers);
    }
    return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  }
  if (m_usesTabStrip && m_tabs != nullptr) {
    if (key == platform::vk::kUp || key == platform::vk::kDown) {
      if (platform::Window* window = FindWindow(m_picture); window != nullptr && window->isVisible()) {
        SendKey(window, key);
        return 1;
      }
      if (views::CViewObject* manager = GetMainObject(); manager != nullptr && views::CViewObject::IsLive(manager)) {
        return ForwardKeyToMainObject(key, repeat, modifiers);
      }
    } else if (key == kRightPlusKey || key == kRightMinusKey) {
      StepTab(key == kRightPlusKey);
      return 1;
    }
  }
  views::CViewObject* cut = GetMainObject();
  if (HasViewFlag(views::kViewFlagSplitA) != 0 && cut != nullptr && GetPageFrame() != nullptr) {
    if (key == platform::vk::kEscape) {
      GoBackStep(key);
      return 1;
    }
    if (key == platform::vk::kPrior || key == platform::vk::kNext) {
      const foundation::CStockRecord* stock =
          GetNextStock(cut->GetStockRecord(), key == platform::vk::kNext);
      if (stock != nullptr && !foundation::IsIndexOrOtherStock(stock->Code().marketType)) {
        cut->SetCutStock(stock);
        frame::AnnounceStockToLinkWindow(this, kLinkKindRightPage, stock);
      }
      return 1;
    }
  }
  return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
}

int CViewRight::OnPageWheel(std::uint32_t flags, int delta, QPoint global) {
  platform::Window* window = FindWindow(m_picture);
  if (window != nullptr && window->isVisible() && window->rect().contains(window->mapFromGlobal(global))) {
    const int notches = static_cast<std::int16_t>(delta) / kWheelNotch;
    for (int i = 0; i < std::abs(notches); ++i) SendKey(window, notches > 0 ? platform::vk::kUp : platform::vk::kDown);
    return 1;
  }
  return CViewCutPage::OnPageWheel(flags, delta, global);
}

int CViewRight::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t) {
  if (stock == nullptr || IsTableMode() || foundation::IsIndexOrOtherStock(stock->Code().marketType)) return 0;
  if (views::CViewObject* cut = GetMainObject(); cut != nullptr && views::CViewObject::IsLive(cut)) cut->SetCutStock(stock);
  return 0;
}

platform::Window* CViewRight::GetChildWindow(int id, const void* record) {
  if (platform::Window* window = FindWindow(id)) return window;
  if (id != kPiePicture) return nullptr;
  // The pie-chart panel, made by its class name where the right-hand panels are there; the
  // order-size picture's pie is its content.
  platform::Window* pie = charts::OrderFlowPieOf(this, true);
  std::unique_ptr<platform::CObject> made = platform::CreateObjectByName("CWndPieChart");
  if (auto* panel = dynamic_cast<platform::Window*>(made.get()); panel != nullptr && pie != nullptr) {
    static_cast<void>(made.release());
    panel->setParent(pie->parentWidget());
    panel->hide();
    pie = panel;
  }
  if (pie == nullptr || RegisterWindow(id, pie) == 0) return nullptr;
  if (record != nullptr) {
    static const platform::MessageId commData = platform::RegisterMessage("ORV Comm Data");
    platform::SendMessage(pie->Handle(), commData, commData, reinterpret_cast<platform::LParam>(record));
  }
  return pie;
}

void CViewRight::InitialUpdateWithPanel(int kind) {
  m_usesTabStrip = false;
  if (m_tabs != nullptr) m_tabs->hide();
  if (kind == 0) return;
  SetPageMode(kind);
  ShowRightManager(nullptr);
}

void CViewRight::CreatePanelManager(int kind) { InitialUpdateWithPanel(kind); }

void CViewRight::ReleasePanels() {
  DestroyWindows();
  RemoveAllObjects();
}

}  // namespace pages
