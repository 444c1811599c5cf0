// The page's mouse input: the base view's editing and the main object's handling of presses,
// releases, moves and context menus, the page-wide help mode (a click reads the help text of the
// point), the main object's pan mode and the messages other windows send the main object.

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/MessageBoxes.h"
#include "frame/CombinationStore.h"
#include "pages/CViewCutPage.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "settings/TipsAndLog.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

QPointer<CViewCutPage>& LastPressedSlot() {
  static QPointer<CViewCutPage> page;
  return page;
}

bool HelpModeOn() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(settings::display_flag::kContextHelp, 0);
}

void EndHelpMode() {
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->ClearFlags(settings::display_flag::kContextHelp, 0);
}

// Codes of the "Compile Drag Data" the page answers itself or hands on as they are.
constexpr int kDragIgnored = 0x1011;
constexpr int kDragPlainNotice = 0x1009;
constexpr int kDragPlainNoticeCode = 0x1000;
constexpr int kDragPassedA = 0x1016;
constexpr int kDragPassedB = 0x1018;
// An indicator group: a list of combination entries (frame::CombinationEntry), each a pane.
constexpr int kDragIndicatorGroup = 4105;
// A combination of "我的收藏夹" by its name (the page menu's 指标图选择, the combinations' list).
constexpr int kDragCombinationName = 0x1008;
// The notice codes that name the pressed page; 1 and 2 name an instrument to show.
constexpr std::int32_t kNoticePressedFirst = 11;
constexpr std::int32_t kNoticePressedLast = 13;

}  // namespace

CViewCutPage* LastPressedPage() { return LastPressedSlot().data(); }
void SetLastPressedPage(CViewCutPage* page) { LastPressedSlot() = page; }

int CViewCutPage::MainMouse(views::PageMouse kind, std::uint32_t flags, QPoint logical) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return 0;
  return main->OnPageMouse(kind, flags, logical, this);
}

void CViewCutPage::TakeFocus() {
  setFocus(Qt::MouseFocusReason);
  OnActivateView(true);
}

void CViewCutPage::NotePress() {
  // The pressed page becomes its frame's current page and shows its own right-hand panel.
  SwitchRightPanel(GetPageType(), nullptr, false);
  SetLastPressedPage(this);
}

void CViewCutPage::OnLButtonDown(std::uint32_t flags, QPoint point) {
  if (GetPageFrame() == nullptr || HelpModeOn()) return;
  if (IsTableMode()) {
    if (platform::Window* table = m_table->Window()) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(table->mapFrom(this, point)), QPointF(mapToGlobal(point)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(table, &press);
    }
    return;
  }
  // The base view's editing offers the press to the object under the point, the main object
  // among them; it takes presses only while the view is active, so the page activates first.
  if (!IsActiveView()) TakeFocus();
  views::CZQBaseView::OnLButtonDown(flags, point);
  // The right-hand page's panels lie under no selectable object: a press that selected nothing
  // goes to its main object (the list panels' arrows and entries).
  if (IsRightHandPage() && GetMainObject() != nullptr && !IsObjectSelected(GetMainObject())) {
    QPoint logical = point;
    DeviceToLogical(logical);
    MainMouse(views::PageMouse::kLButtonDown, flags, logical);
  }
  if (!TakesPanelLinkage() || HasViewFlag(kViewFlagLayoutUnit) != 0) NotePress();
  TakeFocus();
}

void CViewCutPage::OnLButtonUp(std::uint32_t flags, QPoint point) {
  QPoint logical = point;
  DeviceToLogical(logical);
  if (HelpModeOn() && GetMainObject() != nullptr) {
    const std::string key = GetMainObject()->GetHelpKey(logical);
    const std::string text = key.empty() ? std::string() : settings::GetHelpIdText(key);
    if (!text.empty()) {
      const QPoint screen = mapToGlobal(point);
      settings::ShowTipText(screen.x(), screen.y(), key, text, kHelpTipKind);
    }
    EndHelpMode();
    return;
  }
  views::CZQBaseView::OnLButtonUp(flags, point);
  MainMouse(views::PageMouse::kLButtonUp, flags, logical);
  if (GetPageFrame() != nullptr) TakeFocus();
}

void CViewCutPage::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  QPoint logical = point;
  DeviceToLogical(logical);
  // The main object first; what it leaves goes to the selected object's handles (a line study's
  // properties).
  if (MainMouse(views::PageMouse::kLButtonDblClk, flags, logical) != 0) return;
  views::CZQBaseView::OnLButtonDblClk(flags, point);
}

void CViewCutPage::OnViewMouseMove(std::uint32_t flags, QPoint point) {
  if (point == m_lastMousePoint) return;
  m_lastMousePoint = point;
  // The base view's editing offers the move to the object under the cursor (the main object's
  // cross cursor, a drag under way).
  views::CZQBaseView::OnViewMouseMove(flags, point);
  QPoint logical = point;
  DeviceToLogical(logical);
  if (flags != views::kMouseLeft) {
    if (HelpModeOn()) {
      setCursor(Qt::WhatsThisCursor);
      return;
    }
    if (MainMouse(views::PageMouse::kSetCursor, 0, logical) != 0) return;
  }
  MainMouse(views::PageMouse::kMouseOverMarker, flags, logical);
}

void CViewCutPage::OnRButtonDown(std::uint32_t flags, QPoint point) {
  if (GetPageFrame() == nullptr || HelpModeOn() || HasViewFlag(kViewFlagNoMouse) != 0) return;
  QPoint logical = point;
  DeviceToLogical(logical);
  views::CZQBaseView::OnRButtonDown(flags, point);
  if (!TakesPanelLinkage() || HasViewFlag(kViewFlagLayoutUnit) != 0) NotePress();
  const int taken = MainMouse(views::PageMouse::kRButtonDown, flags, logical);
  if (!TakesPanelLinkage() && taken != 0 && MainObjectHasStyle(kStylePanMode)) setCursor(Qt::OpenHandCursor);
  TakeFocus();
}

void CViewCutPage::OnRButtonUp(std::uint32_t flags, QPoint point) {
  if (HelpModeOn()) {
    // Help mode hands the release to the main window's context help; without one it ends.
    const platform::WindowHandle main = settings::MainWindowHandle();
    if (main != 0) {
      platform::SendMessage(main, platform::kMsgCommand, kCommandContextHelp, 0);
    } else {
      EndHelpMode();
    }
    return;
  }
  if (HasViewFlag(kViewFlagNoMouse) != 0) {
    TakeFocus();
    return;
  }
  views::CViewObject* main = GetMainObject();
  if (IsRightHandPage()) {
    QPoint logical = point;
    DeviceToLogical(logical);
    const int answer = MainMouse(views::PageMouse::kContextMenu, flags, logical);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (IsEmptyPage()) {
      ShowTableMenu(flags, cursor);
    } else {
      ShowPageMenu(flags, cursor, answer);
    }
    TakeFocus();
    return;
  }
  if (IsEmptyPage()) {
    ShowTableMenu(flags, point);
  } else if (main != nullptr && MainObjectHasStyle(kStylePanMode)) {
    // A pan under way ends with the release; outside one the hand shows the mode.
    if (MainObjectHasStyle(kStylePanning)) {
      main->RemoveStyle(kStylePanMode | kStylePanning);
      setCursor(Qt::ArrowCursor);
    } else {
      setCursor(Qt::OpenHandCursor);
    }
  } else if (main != nullptr) {
    QPoint logical = point;
    DeviceToLogical(logical);
    // What the main object leaves (no pane, title or marker of its own there) shows the page menu.
    if (MainMouse(views::PageMouse::kContextMenu, flags, logical) == 0) ShowPageMenu(flags, logical, 0);
  } else {
    QPoint logical = mapFromGlobal(QCursor::pos());
    DeviceToLogical(logical);
    ShowPageMenu(flags, logical, 0);
  }
  TakeFocus();
}

void CViewCutPage::OnContextMenuKey() {
  QPoint point = mapFromGlobal(QCursor::pos());
  if (!rect().contains(point)) point = rect().center();
  // A chart whose panes all have menus of their own leaves no point for the page menu: the menu
  // key opens the page's own menu there.
  views::CViewObject* main = GetMainObject();
  if (main != nullptr && views::CViewObject::IsLive(main) && !MainObjectHasStyle(kStylePanMode) &&
      HasViewFlag(kViewFlagNoMouse) == 0 && !HelpModeOn()) {
    QPoint logical = point;
    DeviceToLogical(logical);
    ShowPageMenu(0, logical, 0);
    TakeFocus();
    return;
  }
  OnRButtonUp(0, point);
}

void CViewCutPage::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's menu comes with the right release; only the menu key arrives here.
  if (event->reason() == QContextMenuEvent::Keyboard) OnContextMenuKey();
  event->accept();
}

CViewCutPage* CViewCutPage::PageUnderCursor() const {
  for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget != nullptr; widget = widget->parentWidget()) {
    if (auto* page = qobject_cast<CViewCutPage*>(widget)) return page;
  }
  return nullptr;
}

int CViewCutPage::OnPanMode(platform::WParam wParam, const PageNotify* notify) {
  views::CViewObject* main = GetMainObject();
  if (main != nullptr && !views::CViewObject::IsLive(main)) main = nullptr;
  const auto bits = static_cast<std::uint32_t>(wParam);
  if ((bits & kPanNotice) != 0) {
    return main != nullptr ? main->OnPageNotify(static_cast<int>(kPanNotice), reinterpret_cast<std::intptr_t>(notify)) : 0;
  }
  if ((bits & kPanToggle) != 0) {
    if (main == nullptr) return 0;
    std::uint8_t code = kPanTurnedOff;
    if ((main->GetStyle() & kStylePanMode) != 0) {
      main->RemoveStyle(kStylePanMode);
    } else {
      // The notice has its "下次不再提示!" box; once ticked it stays silent.
      controls::MessageBoxDontAskAgain(this, kPanModeText, "提示", kPanModeBoxType, 0, 0, kPanModeSection);
      main->AddStyle(kStylePanMode);
      code = kPanTurnedOn;
    }
    return main->OnPageNotify(-1, reinterpret_cast<std::intptr_t>(&code));
  }
  if (notify == nullptr) return 0;
  if (notify->code >= kNoticePressedFirst && notify->code <= kNoticePressedLast) {
    SetLastPressedPage(notify->page);
  } else {
    CViewCutPage* under = PageUnderCursor();
    if (under == nullptr || notify->code == 0 || notify->page == nullptr || notify->stock == nullptr) return 0;
    SetLastPressedPage(under);
    if (notify->code == 1 || notify->code == 2) return ChangeStock(notify->stock, 1, nullptr) ? 1 : 0;
  }
  CViewCutPage* pressed = LastPressedPage();
  views::CViewObject* pressedMain = pressed != nullptr ? pressed->GetMainObject() : nullptr;
  if (pressedMain == nullptr || !views::CViewObject::IsLive(pressedMain)) return 0;
  // The main object takes the notice as the one record of items handed to it.
  PageObjectRequest record;
  record.kind = notify->code;
  record.page = notify->page;
  record.data = reinterpret_cast<std::intptr_t>(notify->stock);
  return pressedMain->OnPageNotify(static_cast<int>(wParam), reinterpret_cast<std::intptr_t>(&record));
}

int CViewCutPage::OnObjectMessage(platform::WParam wParam, platform::LParam lParam) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return -1;
  return main->OnPageMessage(static_cast<std::intptr_t>(wParam), static_cast<std::intptr_t>(lParam));
}

int CViewCutPage::OnCompileDragData(int code, std::intptr_t data) {
  if (code == kDragIgnored) return 0;
  if (data == 0) {
    OnLinkNotify(0, 0);
    return 0;
  }
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr || frame->GetCurrentView() != this) return 0;
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return 0;
  if (code == kDragPlainNotice) {
    main->OnPageNotify(kDragPlainNoticeCode, data);
    return 0;
  }
  if (code == kDragPassedA || code == kDragPassedB) return main->OnPageNotify(code, data);
  if (code == kDragIndicatorGroup || code == kDragCombinationName) {
    // Each entry becomes a pane: its formula with the ones drawn over it. A name is that of a
    // stored combination; a main object that lays out no pane lists gets the name as a request.
    std::vector<frame::CombinationEntry> named;
    if (code == kDragCombinationName) frame::LoadCombination(reinterpret_cast<const char*>(data), named);
    const auto& entries =
        code == kDragCombinationName ? named : *reinterpret_cast<const std::vector<frame::CombinationEntry>*>(data);
    std::vector<views::FormulaGroup> groups;
    for (const frame::CombinationEntry& entry : entries) {
      if (!entry.name.empty()) groups.push_back(views::FormulaGroup{entry.name, entry.further});
    }
    const int applied = ApplyPaneGroups(groups);
    if (applied != 0 || code == kDragIndicatorGroup) return applied;
  }
  PageObjectRequest request;
  request.page = this;
  request.data = data;
  return main->OnPageNotify(code, reinterpret_cast<std::intptr_t>(&request));
}

}  // namespace pages
