#include "pages/CViewReport.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstring>
#include <span>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameKeys.h"
#include "foundation/MarketType.h"
#include "grids/framework/CZQGridTable.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CViewDetail.h"
#include "pages/CViewReportAnalysis.h"
#include "platform/VirtualKeys.h"

namespace pages {

const platform::CRuntimeClass CViewReport::kRuntimeClass =
    platform::MakeRuntimeClass<CViewReport>("CViewReport", &CViewCutPage::kRuntimeClass);

namespace {

constexpr int kReportKeyHandled = 1;

}  // namespace

int EntryShortcutNumber(std::string_view text) {
  if (text.size() != 2) return -1;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(text[0]) || !digit(text[1])) return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

std::string CodeEntryText() {
  const childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
  return std::string(entry.text.data(), strnlen(entry.text.data(), entry.text.size()));
}

int ReportShortcutKey(std::string_view text) {
  const int number = EntryShortcutNumber(text);
  if (number >= 1 && number <= 6) return platform::vk::kF1 + number - 1;
  if (number == 7 || number == 8) return 0;
  return -1;
}

bool SameMarketClassAsPage(const foundation::StockCode& current, const foundation::StockCode* choice) {
  return choice != nullptr && (current.IsNull() || foundation::IsSameMarketClass(current.marketType, choice->marketType));
}

CViewReport::CViewReport(QWidget* parent) : CViewCutPage(parent) { setObjectName(QStringLiteral("CViewReport")); }

void CViewReport::OnInitialUpdate() {
  CViewCutPage::OnInitialUpdate();
  ShowFundamentalTab(0);
}

int CViewReport::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (repeat != kEntryKeyFlags) return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  if (childframe::GetActiveChildFrame() == nullptr) return kReportKeyHandled;
  if (key != platform::vk::kReturn) return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  const int shortcut = ReportShortcutKey(CodeEntryText());
  if (shortcut < 0) return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  if (shortcut == 0) return kReportKeyHandled;
  CPageTableWindow* table = GetTableWindow();
  if (table != nullptr && table->SendGridKey(shortcut, kEntryKeyFlags)) return kReportKeyHandled;
  // Without a grid the page itself does what the function key does.
  return CViewCutPage::OnPageKeyDown(shortcut, repeat, modifiers);
}

void CViewReport::SetPageFocus() {
  if (platform::Window* grid = GetFocusTarget()) grid->setFocus();
}

int CViewReport::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  if ((kind != childframe::kCodeChosenStock && kind != childframe::kCodeChosenOther) || choice == nullptr) return 0;
  if (kind == childframe::kCodeChosenStock && !SameMarketClassAsPage(m_record.code, choice)) {
    return childframe::kCodeChosenStock;
  }
  return OnPageKeyDown(platform::vk::kReturn, kEntryKeyFlags, 0);
}

platform::LResult CViewReport::SendPageMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  platform::Window* grid = GetFocusTarget();
  return grid != nullptr ? platform::SendMessage(grid->Handle(), message, wParam, lParam) : 0;
}

std::string CViewReport::GetPageTitle() const {
  CPageTableWindow* table = GetTableWindow();
  return table != nullptr ? table->Title() : std::string(" ");
}

void CViewReport::focusInEvent(QFocusEvent* event) {
  CViewCutPage::focusInEvent(event);
  SetPageFocus();
}

void RegisterTablePageViews(bool withReportPage) {
  RegisterPageViewBase();
  for (const platform::CRuntimeClass* record :
       {&CViewReport::kRuntimeClass, &CViewDetail::kRuntimeClass, &CViewReportAnalysis::kRuntimeClass}) {
    if (record == &CViewReport::kRuntimeClass && !withReportPage) continue;
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

void InstallReportInformationRefill() {
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showReportInformation = [](std::span<const std::byte>) {
    // Only a quote-report page that is open already: the answer comes at start-up and opens none.
    childframe::CZQChildFrame* frame = OpenPageByCommand(kQuoteBoardCommand, false, 0, nullptr);
    if (frame == nullptr) return;
    auto* view = dynamic_cast<CViewCutPage*>(platform::Window::FromHandle(frame->ActiveView()));
    if (view == nullptr) return;
    for (grids::CZQGridTable* table : view->findChildren<grids::CZQGridTable*>()) {
      if (const grids::PageEntry* page = table->GetCurrentPage()) {
        table->RefillInfoMarkColumn(page);
        continue;
      }
      // A list without pages shows all its rows: they are its page.
      const int rows = table->GetRowCount() - table->GetFixedRowCount();
      if (rows <= 0) continue;
      grids::PageEntry all;
      all.first = 0;
      all.last = static_cast<std::int16_t>(std::min(rows, 0x7FFF) - 1);
      table->RefillInfoMarkColumn(&all);
    }
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace pages
