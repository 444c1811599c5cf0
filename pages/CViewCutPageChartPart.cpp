// The chart part of a plain page in the page file: the chart cut the page shows keeps its own
// record there (its areas, formulas and shares), so that a saved page reopens as it was left. The
// part follows the unit id of a page that is not split; a flag in the split-mode word says it is
// there, so page files written without it read as before. Loading shows the cut for the saved
// instrument and lets it read its record; a record the cut refuses leaves the page's main object
// as it was.

#include <array>

#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "platform/Archive.h"

namespace pages {
namespace {

// The chart cuts whose record a page file keeps.
constexpr std::array kRecordedCuts{views::MainCut::kKLine};

bool IsRecordedCut(std::int32_t kind) {
  for (views::MainCut cut : kRecordedCuts) {
    if (static_cast<std::int32_t>(cut) == kind) return true;
  }
  return false;
}

}  // namespace

int CViewCutPage::ChartPartCut() const {
  const views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main) || main->GetStockRecord() == nullptr) return -1;
  for (views::MainCut cut : kRecordedCuts) {
    if (OwnedCut(cut) == main) return static_cast<int>(cut);
  }
  return -1;
}

bool CViewCutPage::StoreChartPart(platform::Archive& archive) {
  const int cut = ChartPartCut();
  if (cut < 0) return false;
  views::CViewObject* main = GetMainObject();
  const std::array<std::byte, foundation::StockCode::kSize> code = main->GetStockRecord()->Code().ToBytes();
  return archive.WriteLong(cut) && archive.WriteBytes(code) && main->Serialize(archive);
}

bool CViewCutPage::LoadChartPart(platform::Archive& archive) {
  std::int32_t kind = -1;
  std::array<std::byte, foundation::StockCode::kSize> bytes{};
  if (!archive.ReadLong(kind) || !archive.ReadInto(bytes)) return Refuse("页面的图表记录不完整");
  if (!IsRecordedCut(kind)) return Refuse("页面的图表种类 " + std::to_string(kind) + " 不能读入");
  const foundation::StockCode code = foundation::StockCode::FromBytes(bytes);
  const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
  if (stock == nullptr) return Refuse("页面的品种 " + code.GetCodeText() + " 不在代码表中");
  const auto cut = static_cast<views::MainCut>(kind);
  views::CViewObject* before = GetMainObject();
  if (before != nullptr && !views::CViewObject::IsLive(before)) before = nullptr;
  const bool shown = before != nullptr && before == OwnedCut(cut);
  if (!shown) {
    // The objects of what the page showed before go, as when the user switches pages.
    ResetObjects(1);
    if (!ShowMainCut(cut, stock, 0) || GetMainObject() == nullptr) {
      if (before != nullptr) AttachMain(before);
      return Refuse("页面的图表不能建立");
    }
  }
  // The cut shown already follows the saved instrument; it goes back when the record is refused.
  const foundation::CStockRecord* shownStock = shown ? before->GetStockRecord() : nullptr;
  const foundation::CStockRecord* previous = shownStock != nullptr ? marketdata::FindStock(&shownStock->Code(), false) : nullptr;
  if (shown && previous != stock) ShowMainCut(cut, stock, 0);
  views::CViewObject* main = GetMainObject();
  if (main->Serialize(archive)) return true;
  if (!shown) {
    ResetObjects(1);
    if (before != nullptr) AttachMain(before);
  } else if (previous != nullptr && previous != stock) {
    ShowMainCut(cut, previous, 0);
  }
  return Refuse("页面的图表记录已损坏");
}

bool CViewCutPage::Refuse(std::string reason) {
  m_pageFileError = std::move(reason);
  return false;
}

}  // namespace pages
