// The market, category and sector commands of page views: the record each command names, and
// the page showing it (CViewCutPage::OnStockRangeCommand).

#include "pages/PageRangeCommands.h"

#include <array>

#include "foundation/ProgramPaths.h"
#include "marketdata/MarketTables.h"
#include "pages/BlockMenu.h"
#include "pages/CViewCutPage.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "sectors/AddToBlockDlg.h"

namespace pages {
namespace {

constexpr int kListKind = 130;
constexpr int kSubListKind = 131;
constexpr int kKeptKind = 153;
constexpr int kOtherMarketKind = 272;
constexpr int kStarPageKind = 114;
constexpr std::int32_t kMarketListFlags = 0x8100;
constexpr std::int32_t kCategorySectorFlags = 0x8200;
constexpr std::int32_t kSystemSectorFlags = 0x8300;
constexpr std::int32_t kOtherMarketFlags = 320;
constexpr std::int32_t kOtherCategoryFlags = 32842;
constexpr foundation::MarketType kAnyMarket = 0xFFFF;
constexpr foundation::MarketType kSectorMarket = 0x1400;
constexpr std::uint32_t kStarFieldCommand = 30024;

constexpr std::array<foundation::MarketType, 6> kShanghaiLists{0x1100, 0x1101, 0x1102, 0x1104, 0x1105, 0x1103};
constexpr std::array<foundation::MarketType, 6> kShenzhenLists{0x1200, 0x1201, 0x1202, 0x1204, 0x1205, 0x1203};

bool In(std::uint32_t command, std::uint32_t first, std::uint32_t last) { return command >= first && command <= last; }

void SetList(settings::CodeRecord& record, int kind, std::int32_t flags, foundation::MarketType type) {
  record.kind = kind;
  record.flags = flags;
  record.code.marketType = type;
}

// A list whose kind the command does not give: a list (130) unless the page keeps kind 153.
void ListKind(settings::CodeRecord& record) {
  if (record.kind != kKeptKind) record.kind = kListKind;
}

int CategoryMarketType(std::uint32_t command) {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->GetMarketTypeOfCommand(static_cast<int>(command)) : -1;
}

// The special stock classes of the user's definition file, one command each from 27038.
RangeMapping SpecialClass(std::uint32_t command, settings::CodeRecord& record) {
  record.flags = kCategorySectorFlags;
  const std::vector<std::string> keys =
      platform::ReadProfileKeyNames(settings::GetBlockFolder() + kUserSectorDefinitionFile, kSpecialClassSection);
  const std::size_t index = command - 27037;
  if (index < keys.size()) {
    record.SetName(keys[index]);
    settings::CSysConfig* config = settings::GetSysConfig();
    if (config != nullptr && config->BlockExists(keys[index])) record.flags = kSystemSectorFlags;
  }
  ListKind(record);
  return {RangeAction::kShowList, 0};
}

RangeMapping SectorFileType(std::uint32_t command, settings::CodeRecord& record) {
  const marketdata::CMarketTable* table = marketdata::FindMarketTable(kSectorMarket);
  const std::size_t index = command - 27209;
  if (table == nullptr || index >= static_cast<std::size_t>(std::max<int>(0, table->Head().entryCount)) ||
      index >= table->Head().entries.size()) {
    return {RangeAction::kReturn, static_cast<int>(command)};
  }
  SetList(record, kListKind, kMarketListFlags, table->Head().entries[index].marketType);
  return {RangeAction::kShowList, 0};
}

}  // namespace

std::uint32_t BaseRangeCommand(std::uint32_t command) {
  if (In(command, 27475, 27495)) return command - 1239;
  if (In(command, 27496, 27796)) return command - 1232;
  if (In(command, 27797, 27817)) return command - 1221;
  if (In(command, 27818, 27868)) return command - 1181;
  return command;
}

bool IsStockRangeCommand(std::uint32_t command) {
  command = BaseRangeCommand(command);
  return In(command, 26202, 27219) || In(command, 27292, 27332);
}

RangeMapping MapStockRangeCommand(std::uint32_t original, settings::CodeRecord& record, bool starPage) {
  const std::uint32_t command = BaseRangeCommand(original);
  const auto show = RangeMapping{RangeAction::kShowList, 0};
  if (In(command, 26202, 26207)) {
    SetList(record, kListKind, kMarketListFlags, kShanghaiLists[command - 26202]);
    return show;
  }
  if (In(command, 26211, 26216)) {
    SetList(record, kListKind, kMarketListFlags, kShenzhenLists[command - 26211]);
    return show;
  }
  if (In(command, 26221, 26226)) {
    SetList(record, kListKind, kMarketListFlags, kAnyMarket);
    return show;
  }
  if (In(command, 26229, 26232)) {
    SetList(record, kSubListKind, 0x8A00 + static_cast<std::int32_t>(command - 26229) * 0x100, 0x1101);
    return show;
  }
  if (command == 26233) return {RangeAction::kBidAskDetail, 0};
  if (command == 27292 || command == 27296 || command == 27297) {
    ListKind(record);
    return show;
  }
  if (In(command, 27293, 27295)) {
    SetList(record, kOtherMarketKind, kOtherMarketFlags, static_cast<foundation::MarketType>(0x1101 + command - 27293));
    return show;
  }
  if (In(command, 27302, 27304)) {
    SetList(record, kOtherMarketKind, kOtherMarketFlags, static_cast<foundation::MarketType>(0x1201 + command - 27302));
    return show;
  }
  if (In(command, 27321, 27331)) {
    // The page's special lists 64-74.
    SetList(record, kOtherMarketKind, 64 + static_cast<std::int32_t>(command - 27321), record.code.marketType);
    return show;
  }
  if (command == 27332) return {RangeAction::kLargeQuote, 0};
  if (command == 26236) return {RangeAction::kChooseSector, 8};
  if (command == 26264) return {RangeAction::kChooseSector, 4};
  if (In(command, 26237, 26256)) {
    record.flags = kSystemSectorFlags;
    BuildBlockMenu(&record, nullptr, command, kUserSectorMask, {}, false, {}, kSectorDefinitionFile);
    ListKind(record);
    return show;
  }
  if (In(command, 26202, 26575)) {
    record.flags = kCategorySectorFlags;
    BuildBlockMenu(&record, nullptr, command, kCategorySectorMask, {}, false, {}, kSectorDefinitionFile);
    ListKind(record);
    return show;
  }
  if (In(command, 26576, 26636)) {
    const int type = CategoryMarketType(command);
    if (type == -1) return {RangeAction::kReturn, -1};
    SetList(record, kListKind, kMarketListFlags, static_cast<foundation::MarketType>(type));
    return show;
  }
  if (In(command, 26637, 27037)) {
    const int type = CategoryMarketType(command);
    if (!starPage) {
      ListKind(record);
      record.flags = kMarketListFlags;
    }
    if (type != -1) record.code.marketType = static_cast<foundation::MarketType>(type);
    return show;
  }
  if (In(command, 27038, 27107)) return SpecialClass(command, record);
  if (In(command, 27108, 27188)) {
    if (record.kind != kKeptKind) record.kind = kOtherMarketKind;
    record.flags = kOtherCategoryFlags;
    const int type = CategoryMarketType(command - 471);
    if (type != -1) record.code.marketType = static_cast<foundation::MarketType>(type);
    return {RangeAction::kShowSecondList, 0};
  }
  if (In(command, 27209, 27219)) return SectorFileType(command, record);
  return {RangeAction::kReturn, static_cast<int>(original)};
}

int CViewCutPage::OnStockRangeCommand(std::uint32_t command) {
  settings::CodeRecord record = m_record;
  record.Clear();
  record.kind = m_record.kind;
  const bool starPage = m_record.kind == kStarPageKind;
  const RangeMapping mapping = MapStockRangeCommand(command, record, starPage);
  switch (mapping.action) {
    case RangeAction::kReturn: return mapping.value;
    case RangeAction::kBidAskDetail: {
      CPageTableWindow* table = GetTableWindow();
      const foundation::CStockRecord* stock = table != nullptr ? table->CurrentStock() : GetCurrentStock();
      if (stock == nullptr) return 1;
      record.kind = views::kKindBidAskDetail;
      record.code = stock->Code();
      OpenCodeInPage(record, kCommandDetailPage, true);
      return 1;
    }
    case RangeAction::kLargeQuote:
      // The page's table switches its large quote font; a page without a table has none.
      if (CPageTableWindow* table = GetTableWindow()) table->OnRangeCommand(command, record);
      return 1;
    case RangeAction::kChooseSector: {
      controls::CAddToBlockDlg dialog(mapping.value, this);
      const int result = dialog.DoModal();
      CPageTableWindow* table = GetTableWindow();
      if (result != 2 || table == nullptr) return 1;
      // The name the table chose names a sector only when its member file is there.
      const std::string name = table->ChosenSectorName();
      const std::string path = settings::GetBlockFilePath(name);
      record.SetName(!path.empty() && platform::IsRegularFile(path) ? name : std::string());
      record.flags = mapping.value == 8 ? kSystemSectorFlags : kCategorySectorFlags;
      ListKind(record);
      break;
    }
    case RangeAction::kShowList: break;
    case RangeAction::kShowSecondList:
      // A comprehensive ranking of a category: the nine-ranking grid of the multi-chart page.
      if (platform::FindRuntimeClass(kMultiChartPageClass) != nullptr && SendToMultiChartPage(record) != 0) return 1;
      break;
  }
  // An analysis page's table runs the range on its own first.
  if (IsViewOfPageClass(this, kAnalysisPageClass)) {
    if (CPageTableWindow* table = GetTableWindow()) {
      if (const int answer = table->OnRangeCommand(command, record); answer != 0) return answer;
    }
  }
  if (starPage) {
    record.kind = kStarPageKind;
    AssignCodeRecord(record);
    OnCommand(kStarFieldCommand);
    return 1;
  }
  // Without the quote list the command stays unhandled: the frame tells the user.
  if (!ShowsTableOfKind(record.kind)) return static_cast<int>(command);
  // The multi-chart page holds no table of its own: the list opens on the report page.
  if (IsViewOfPageClass(this, kMultiChartPageClass)) {
    if (OpenCodeInPage(record, kCommandReportPage, true) != 0) return 1;
    return static_cast<int>(command);
  }
  ChangeCode(record, true, true, 0, false);
  RecalcLayout(QRect(), -1);
  RequestData();
  return 1;
}

}  // namespace pages
