// The page frame's keys, timers and view bookkeeping: typing on a page opens the keyboard entry of
// the formula library, key presses reach the page view, the frame's timers run their work (the
// pop-up prompt downloads on a worker), pages open for a keyboard entry, and the frame keeps its
// current view with the views that were current before it.

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <algorithm>
#include <array>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/InfoPromptCheck.h"
#include "childframe/KeyboardWizard.h"
#include "marketdata/StockLookup.h"
#include "frame/CMainFrame.h"

namespace childframe {
namespace {

// Commands that the frame itself carries out for a keyboard entry.
constexpr std::int32_t kFirstFrameCommand = 26201;
constexpr std::int32_t kLastFrameCommand = 28401;
// The multi-stock and multi-period combinations.
constexpr std::int32_t kFirstCombination = 29856;
constexpr std::int32_t kLastCombination = 29857;
// Commands that the page view carries out itself.
constexpr std::array<std::int32_t, 3> kViewCommands = {30024, 30012, 30013};
constexpr std::int32_t kCommandIntradayTrend = 30013;
// The instruments a page falls back to when the entry names none.
constexpr std::array<const char*, 3> kFallbackCodes = {"000001", "0001", "1A0001"};

// Set while a key press is handed to the page view: a key that the view passes back up does not
// come down again.
bool g_forwardingKey = false;

}  // namespace

// --- Keys ---

void CZQChildFrame::OnChar(char32_t character) {
  HandleChar(character, QGuiApplication::keyboardModifiers());
}

void CZQChildFrame::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool) { HandleKeyDown(key, modifiers); }

void CZQChildFrame::HandleChar(char32_t character, Qt::KeyboardModifiers modifiers) {
  if (TakeSkipNextCharacter()) return;
  // The keyboard entry never opens over a text field the user is typing into.
  if (IsTextFieldFocused()) return;
  if (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) {
    CMainFrame* main = CMainFrame::Instance();
    if ((modifiers & Qt::AltModifier) && main != nullptr && main->menuBar() != nullptr &&
        !main->menuBar()->actions().isEmpty()) {
      DispatchMessage(kMsgMenuChar, character, 0);
    }
    return;
  }
  if (IsNonEntryCharacter(character) || character > 0x7F) return;
  // A digit or a letter opens the entry the way every page's keys do; another character directly.
  if (HandleKeyboardWizardKey(this, KeyMessage{kKeyMessageChar, static_cast<std::intptr_t>(character), 0}) != 0) return;
  OpenKeyboardEntry(std::string(1, static_cast<char>(character)));
}

void CZQChildFrame::HandleKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  platform::Window* view = platform::Window::FromHandle(ActiveView());
  // A key that a text field outside the view let pass (Shift before a shifted character) leaves
  // the focus in the field.
  if (view != nullptr && !g_forwardingKey && !view->isAncestorOf(QApplication::focusWidget()) &&
      QApplication::focusWidget() != view && !IsTextFieldFocused()) {
    SetActiveView(view);
    view->setFocus();
    g_forwardingKey = true;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(view, &press);
    g_forwardingKey = false;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) ClearKeyboardEntryResult();
}

std::intptr_t CZQChildFrame::OpenKeyboardEntry(std::string_view text) { return OpenKeyboardEntryFor(*this, text); }

std::intptr_t OpenKeyboardEntryFor(platform::Window& owner, std::string_view text) {
  foundation::CFormulaEditorLibrary& library = GetFormulaLibrary();
  // Bound at start-up; binding here would end the program when the library is missing.
  if (!library.IsLoaded()) return 0;
  const QRect onScreen(owner.mapToGlobal(QPoint(0, 0)), owner.size());
  KeyboardEntryRequest request(text, onScreen, owner.Handle());
  return library.OpenExpress(kKeyboardEntryMode, &request.Request());
}

platform::Window* CZQChildFrame::Print() {
  platform::Window* view = platform::Window::FromHandle(ActiveView());
  if (view != nullptr) view->DispatchMessage(platform::kMsgCommand, kCommandPrint, 0);
  return view;
}

platform::Window* CZQChildFrame::PrintPreview() {
  platform::Window* view = platform::Window::FromHandle(ActiveView());
  if (view != nullptr) view->DispatchMessage(platform::kMsgCommand, kCommandPrintPreview, 0);
  return view;
}

const settings::CodeRecord& CZQChildFrame::GetCurrentCodeRecord() {
  const PageViewHooks& hooks = GetPageViewHooks();
  platform::Window* view = platform::Window::FromHandle(ActiveView());
  settings::CodeRecord record;
  if (view != nullptr && hooks.currentCodeRecord && hooks.currentCodeRecord(view, record)) m_currentCode = record;
  return m_currentCode;
}

int CZQChildFrame::OpenPageWithCode(std::int32_t* command, const settings::CodeRecord*, std::intptr_t,
                                    KeyboardEntryResult* entry) {
  if (command == nullptr) return 0;
  if (*command == 0) {
    CZQChildFrame* page = OpenPageByCommand(kCommandMainMenuPage);
    return page != nullptr && page->ActiveView() != 0 ? 1 : 0;
  }
  platform::Window* view = platform::Window::FromHandle(ActiveView());
  const PageViewHooks& hooks = GetPageViewHooks();
  settings::CodeRecord record;
  if (view == nullptr || !hooks.currentCodeRecord || !hooks.currentCodeRecord(view, record)) return 0;
  if (*command >= kFirstCombination && *command <= kLastCombination) {
    // The multi-chart page lays itself out as the combination of the command.
    return RouteFrameCommand(*this, static_cast<std::uint32_t>(*command)) ? 1 : 0;
  }
  if (*command >= kFirstFrameCommand && *command <= kLastFrameCommand) {
    return static_cast<int>(DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(*command), 0));
  }
  const foundation::CStockRecord* stock = nullptr;
  if (entry != nullptr && entry->HasCode()) {
    stock = marketdata::FindStock(&entry->code, false);
    *entry = KeyboardEntryResult{};
  }
  for (const char* text : kFallbackCodes) {
    if (stock != nullptr) break;
    stock = marketdata::FindStockByText(text, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  }
  if (stock != nullptr) record.code = stock->Code();
  if (hooks.switchCode) hooks.switchCode(view, record);
  if (std::find(kViewCommands.begin(), kViewCommands.end(), *command) != kViewCommands.end()) {
    view->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(*command), 0);
    *command = 0;
  }
  return 1;
}

int CZQChildFrame::ShowStockTrend(const foundation::StockCode& code) {
  if (marketdata::FindStock(&code, false) == nullptr) return 0;
  KeyboardEntryResult entry;
  entry.code = code;
  std::int32_t command = kCommandIntradayTrend;
  return OpenPageWithCode(&command, nullptr, 0, &entry);
}

// --- Current view and history ---

void CZQChildFrame::SetCurrentView(platform::Window* view) {
  const platform::WindowHandle handle = view != nullptr ? view->Handle() : 0;
  if (handle != m_currentView || handle == 0) {
    if (m_currentView != 0) m_viewHistory.push_back(m_currentView);
    m_currentView = handle;
  }
  if (view == nullptr || view->IsDestroyed()) return;
  SetActiveView(view);
  view->setFocus();
}

void CZQChildFrame::SetPendingFocusView(platform::Window* view) {
  m_pendingFocusView = view != nullptr ? view->Handle() : 0;
}

void CZQChildFrame::ActivateCurrentView() {
  platform::Window* view = platform::Window::FromHandle(m_pendingFocusView);
  m_pendingFocusView = 0;
  if (view == nullptr) view = platform::Window::FromHandle(ActiveView());
  SetCurrentView(view);
}

platform::Window* CZQChildFrame::GetCurrentView() const { return platform::Window::FromHandle(m_currentView); }

platform::Window* CZQChildFrame::GetHistoryView(std::size_t n) const {
  if (n >= m_viewHistory.size()) return nullptr;
  return platform::Window::FromHandle(m_viewHistory[m_viewHistory.size() - 1 - n]);
}

void CZQChildFrame::SetFocusToView() {
  if (platform::Window* view = platform::Window::FromHandle(ActiveView())) {
    view->setFocus();
  } else {
    setFocus();
  }
}

bool CZQChildFrame::IsMultiWindow() const { return IsClosingPages() || GetPageWindowMap().Count() > 1; }

// --- Timers ---

void CZQChildFrame::ArmFrameTimers() {
  SetTimer(kUpdateCheckTimer, kUpdateCheckDelayMs);
  if (!CInfoPromptCheck::ConfiguredAddress().empty()) SetTimer(kInfoPromptTimer, kInfoPromptFirstMs);
}

void CZQChildFrame::ArmClosingTimer() { SetTimer(ClosingTimerId(), kClosingDelayMs); }

CInfoPromptCheck& CZQChildFrame::InfoPromptCheck() {
  if (!m_infoPrompt) m_infoPrompt = std::make_unique<CInfoPromptCheck>();
  return *m_infoPrompt;
}

void CZQChildFrame::OnTimer(platform::TimerId id) {
  if (id == ClosingTimerId()) {
    KillTimer(id);
    platform::PostMessage(Handle(), platform::kMsgClose, 0, 0);
    return;
  }
  if (id == kUpdateCheckTimer) {
    KillTimer(id);
    // Every frame arms the timer, but the check runs once a run: the first frame's.
    static bool checked = false;
    if (!std::exchange(checked, true)) StartUpdateProgram();
  } else if (id == kInfoPromptTimer) {
    SetTimer(kInfoPromptTimer, kInfoPromptPeriodMs);
    // The download runs on a worker; the prompt shows when it is back.
    InfoPromptCheck().Start();
  }
  frame::CChildFrameBase::OnTimer(id);
}

}  // namespace childframe
