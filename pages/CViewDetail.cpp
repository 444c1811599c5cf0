#include "pages/CViewDetail.h"

#include <QtGui/QPainter>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "frame/LinkWindow.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewReport.h"
#include "platform/VirtualKeys.h"

namespace pages {

const platform::CRuntimeClass CViewDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CViewDetail>("CViewDetail", &CViewCutPage::kRuntimeClass);

namespace {

constexpr const char* kDetailPageName = "明细表";
constexpr int kHandled = 1;
constexpr int kKeyF10 = platform::vk::kF1 + 9;

// The instrument the code-entry box names: the one picked in it, else its whole text as a code in
// any market (never the default instrument).
const foundation::CStockRecord* EnteredStock(const std::string& text) {
  const childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
  if (entry.HasCode()) {
    if (const foundation::CStockRecord* stock = marketdata::FindStock(&entry.code, false)) return stock;
  }
  if (text.empty()) return nullptr;
  // The whole text is the code: the store's look-up reads only its first six characters.
  const foundation::CStockRecord* stock =
      marketdata::FindStockByText(text, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  return stock != nullptr && stock->GetCodeText() == text ? stock : nullptr;
}

}  // namespace

int DetailShortcutKey(std::string_view text) {
  const int number = EntryShortcutNumber(text);
  return number >= 3 && number <= 5 ? platform::vk::kF1 + number - 1 : 0;
}

frame::CSuperTitle* MakeTitleBar(CViewCutPage& page, int templateId, const char* pageName) {
  auto* bar = new frame::CSuperTitle(&page, templateId, true);
  bar->SetTitle(pageName);
  return bar;
}

CViewDetail::CViewDetail(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewDetail"));
  CreateTitleBar();
}

void CViewDetail::CreateTitleBar() {
  if (m_titleBar != nullptr) return;
  m_titleBar = MakeTitleBar(*this, frame::kTitleBarDetail, kDetailPageName);
  LayoutBars();
}

int CViewDetail::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (repeat != kEntryKeyFlags) return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  childframe::CZQChildFrame* frame = GetPageFrame();
  auto* active = frame != nullptr ? qobject_cast<CViewCutPage*>(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
  if (active == nullptr || active->GetCodeRecord() == nullptr) return kHandled;
  const std::string text = CodeEntryText();
  if (text.size() == 1 || text.size() == 2 || key == kKeyF10) {
    const int shortcut = DetailShortcutKey(text);
    CPageTableWindow* table = active->GetTableWindow();
    if (shortcut != 0 && table != nullptr && table->SendGridKey(shortcut, kEntryKeyFlags)) return kHandled;
    return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
  }
  const foundation::CStockRecord* stock = EnteredStock(text);
  if (stock == nullptr || !PutStockIntoTable(*stock)) return kHandled;
  frame::AnnounceStockToLinkWindow(this, frame::kLinkKindDetailCode, stock);
  return kHandled;
}

int CViewDetail::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  if (kind != childframe::kCodeChosenStock || choice == nullptr) return 0;
  if (!SameMarketClassAsPage(m_record.code, choice)) return childframe::kCodeChosenStock;
  platform::SendMessage(Handle(), kMsgPageKeyDown, platform::vk::kReturn, kEntryKeyFlags);
  return 1;
}

bool CViewDetail::PutStockIntoTable(const foundation::CStockRecord& stock) {
  CPageTableWindow* table = GetTableWindow();
  if (table == nullptr) return false;
  settings::CodeRecord record = m_record;
  if (const settings::CodeRecord* market = table->CurrentMarketRecord()) record = *market;
  record.code = stock.Code();
  m_record = record;
  table->SetCodeRecord(record, 0, 1);
  table->LayoutTable();
  return true;
}

int CViewDetail::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) {
  if (stock == nullptr || !PutStockIntoTable(*stock)) return 0;
  if ((flags & 0xFFFF) != 0) GetTableWindow()->RequestRows(-1, -1);
  return 1;
}

void CViewDetail::AssignCodeRecord(const settings::CodeRecord& record) {
  CViewCutPage::AssignCodeRecord(record);
  if (CPageTableWindow* table = GetTableWindow()) table->AssignCodeRecord(record);
}


}  // namespace pages
