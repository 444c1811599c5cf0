#include "dialogs/settings/PageSpecCommand.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewMenuPage.h"
#include "pages/CZQDocManager.h"
#include "marketdata/StockLookup.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace dialogs {
namespace {

constexpr int kKindIndexAnalysis = 36;
constexpr int kKindNews = 80;
constexpr int kKindTrendPage = 96;
constexpr int kKindAnalysis = 105;
constexpr int kKindSectorList = 130;
constexpr int kKindMultiList = 132;
constexpr int kKindMultiStock = 256;
constexpr int kKindRanking = 272;
constexpr int kFirstIndexKind = 16;
constexpr int kLastIndexKind = 34;
constexpr int kNineRankingValue = 0x4A;
constexpr std::int32_t kQuotePageCommand = 26201;
constexpr std::int32_t kMultiChartCommand = 29856;
constexpr std::int32_t kRankingGridCommand = 27331;
constexpr std::int32_t kNewsPageCommand = 28491;
constexpr foundation::MarketType kShanghaiAShares = 0x1101;
// The page flag of the self-selected list, and that flag of a sector named in the record.
constexpr std::int32_t kFavouritesFlag = 0x300;
constexpr std::int32_t kNamedFavourites = 0x8300;

bool ReadNumber(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

// The page view a command's page shows (its outermost page), after opening or activating it.
pages::CViewCutPage* OpenedPage(std::int32_t command) {
  childframe::CZQChildFrame* opened = pages::OpenPageByCommand(command, true, 0, nullptr);
  pages::CViewCutPage* page = opened != nullptr ? pages::FramePageView(*opened) : nullptr;
  if (page != nullptr && page->GetTopPageView() != nullptr) page = page->GetTopPageView();
  return page;
}

// The quote page for a list: the page the user keeps for 动态显示牌 and the list's market when
// there is one, else the built-in page.
pages::CViewCutPage* OpenedQuotePage(const settings::CodeRecord& record) {
  const std::string name = pages::FindPageNameForCommand(record.code, kQuotePageCommand);
  if (pages::CZQDocManager* manager = pages::GetDocManager(); manager != nullptr && !name.empty()) {
    childframe::CZQChildFrame* frame = nullptr;
    if (manager->OpenPageByName(name, &frame) && frame != nullptr) {
      if (pages::CViewCutPage* page = pages::FramePageView(*frame)) return page;
    }
  }
  return OpenedPage(kQuotePageCommand);
}

}  // namespace

bool ParsePageSpec(std::string_view text, settings::CodeRecord& record, std::uint16_t& chooserMode) {
  record.Clear();
  chooserMode = 0;
  const std::size_t semicolon = text.find(';');
  int kind = 0;
  int value = 0;
  const bool hasValue = semicolon != std::string_view::npos && semicolon + 1 < text.size();
  if (!ReadNumber(text.substr(0, semicolon), kind)) return false;
  if (hasValue && !ReadNumber(text.substr(semicolon + 1), value)) return false;
  record.kind = kind;
  switch (kind) {
    case kKindIndexAnalysis:
    case kKindTrendPage:
      // The page word in the low 16 bits; the intraday trend without one.
      record.flags = hasValue ? (value & 0xFFFF) : 0x30;
      chooserMode = kSelectWriteCode;
      return true;
    case kKindAnalysis:
      chooserMode = kSelectWriteCode;
      return true;
    case kKindSectorList:
      record.flags = hasValue ? value : 0x8100;
      record.code.marketType = kShanghaiAShares;
      if (record.flags == kFavouritesFlag) {
        // The self-selected list is the user's own sector: it opens at once, with no choice to make.
        const settings::CSysConfig* config = settings::GetSysConfig();
        std::string name = config != nullptr ? config->GetFavouritesName() : std::string();
        if (name.empty()) name = std::string(settings::kFavouritesBlockName);
        record.flags = kNamedFavourites;
        record.SetName(name);
        return true;
      }
      chooserMode = kSelectCategory;
      return true;
    case kKindMultiList:
      record.flags = hasValue ? (value | 0x100) : 0x84;
      record.code.marketType = kShanghaiAShares;
      return true;
    case kKindMultiStock:
      record.flags = hasValue ? value : 0x8100;
      record.code.marketType = kShanghaiAShares;
      chooserMode = kSelectCategory;
      return true;
    case kKindRanking:
      record.flags = hasValue ? (value | 0x100) : 0x140;
      record.code.marketType = kShanghaiAShares;
      chooserMode = kSelectCategory;
      return true;
    case kKindNews:
      // The information pages need the column number.
      if (!hasValue) return false;
      record.flags = value;
      return true;
    default:
      break;
  }
  if (kind >= kFirstIndexKind && kind <= kLastIndexKind) {
    const foundation::CStockRecord* index = marketdata::GetIndexStock(kind);
    if (index == nullptr) return false;
    record.code = index->Code();
    return true;
  }
  return false;
}

std::int32_t PageSpecPageCommand(const settings::CodeRecord& record) {
  switch (record.kind) {
    case kKindSectorList: return kQuotePageCommand;
    case kKindMultiList:
    case kKindMultiStock: return kMultiChartCommand;
    case kKindRanking: return (record.flags & 0xFF) == kNineRankingValue ? kMultiChartCommand : kQuotePageCommand;
    case kKindNews: return kNewsPageCommand;
    default: return -1;
  }
}

int ShowPageSpec(childframe::CZQChildFrame&, const settings::CodeRecord& record) {
  const std::int32_t command = PageSpecPageCommand(record);
  pages::CViewCutPage* page = nullptr;
  if (command == kMultiChartCommand) {
    page = OpenedPage(kMultiChartCommand);
    if (page == nullptr) return 0;
    if (record.kind == kKindRanking) {
      // The nine rankings of the chosen market.
      if (page->OnPageRecordCommand(record, kRankingGridCommand, 0, 0) == 0) return 0;
    } else {
      // The instruments of the chosen list, one per pane.
      settings::CodeRecord list = record;
      list.kind = kKindSectorList;
      if (record.kind == kKindMultiStock) list.code.code.fill(0);
      if (!page->OpenMultiStockPage(&list)) return 0;
    }
    // The grid asked for its data when it was filled.
    page->RecalcLayout(QRect(), -1);
    page->SetPageFocus();
    return 1;
  }
  if (command == kQuotePageCommand) {
    page = OpenedQuotePage(record);
  } else if (command != -1) {
    // A page of its own that cannot open leaves everything as it was.
    page = OpenedPage(command);
  } else {
    // The instrument kinds show in the default page.
    page = OpenedPage(-1);
  }
  if (page == nullptr) return 0;
  page->ChangeCode(record, true, true, 0, false);
  page->RecalcLayout(QRect(), -1);
  if (record.kind != kKindNews) page->RequestData();
  page->SetPageFocus();
  return 1;
}

int RunPageSpec(childframe::CZQChildFrame& frame, std::string_view text) {
  settings::CodeRecord record;
  std::uint16_t mode = 0;
  if (text.empty() || !ParsePageSpec(text, record, mode)) return 0;
  if (mode != 0) {
    CSelectContractDlg chooser(&frame);
    chooser.m_mode = mode;
    chooser.m_pCodeRecord = &record;
    if (chooser.DoModal() != controls::kIdOk) return 0;
    // An instrument kind needs the instrument the chooser wrote.
    if (mode == kSelectWriteCode && record.code.IsNull()) return 0;
  }
  return ShowPageSpec(frame, record);
}

void InstallPageSpecCommand() {
  commands::InstallQuickPageCommand(
      [](childframe::CZQChildFrame& frame, std::string_view text) { return RunPageSpec(frame, text) != 0; });
  pages::InstallPageSpecRunner(&RunPageSpec);
}

void RemovePageSpecCommand() {
  commands::InstallQuickPageCommand({});
  pages::InstallPageSpecRunner({});
}

}  // namespace dialogs
