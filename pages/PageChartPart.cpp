#include "pages/PageChartPart.h"

#include <array>
#include <vector>

#include "marketdata/StockLookup.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace pages {
namespace {

// The chart cuts whose record a page file keeps.
constexpr std::array kRecordedCuts{views::MainCut::kKLine, views::MainCut::kTrend};

bool IsRecordedCut(std::int32_t kind) {
  for (views::MainCut cut : kRecordedCuts) {
    if (static_cast<std::int32_t>(cut) == kind) return true;
  }
  return false;
}

bool Refused(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// Puts the main object the view showed before back in place.
void ShowAgain(views::CZQView& view, views::CViewObject* before) {
  view.ResetObjects(1);
  if (before == nullptr) return;
  before->AttachToView(&view, true);
  view.SetMainObject(before);
}

}  // namespace

void LayOutChart(views::CZQView& view, views::CViewObject& chart) {
  QRect area;
  view.GetDrawRect(area);
  if (area.isEmpty()) return;
  chart.SetRectInView(area, &view);
}

int ChartPartCut(const views::CZQView& view) {
  const views::CViewObject* main = view.GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main) || main->GetStockRecord() == nullptr) return -1;
  for (views::MainCut cut : kRecordedCuts) {
    if (view.OwnedCut(cut) == main) return static_cast<int>(cut);
  }
  return -1;
}

bool StoreChartPart(views::CZQView& view, platform::Archive& archive) {
  const int cut = ChartPartCut(view);
  if (cut < 0) return false;
  views::CViewObject* main = view.GetMainObject();
  const std::array<std::byte, foundation::StockCode::kSize> code = main->GetStockRecord()->Code().ToBytes();
  return archive.WriteLong(cut) && archive.WriteBytes(code) && main->Serialize(archive);
}

bool CopyChartRecord(views::CZQView& from, views::CZQView& to) {
  const int cut = ChartPartCut(from);
  if (cut < 0 || ChartPartCut(to) != cut) return false;
  // The record goes over in the form this program writes, whatever file was read last.
  const std::uint16_t version = PageFileVersionInForce();
  SetPageFileVersionInForce(kPageFileVersion);
  platform::Archive record;
  bool copied = from.GetMainObject()->Serialize(record);
  views::CViewObject* main = to.GetMainObject();
  if (copied) {
    platform::Archive reading(std::vector<std::byte>(record.Bytes().begin(), record.Bytes().end()));
    reading.SetLoadVersion(kPageFileVersion);
    copied = main->Serialize(reading);
  }
  SetPageFileVersionInForce(version);
  if (copied) LayOutChart(to, *main);
  return copied;
}

bool LoadChartPart(views::CZQView& view, platform::Archive& archive, std::string& error) {
  std::int32_t kind = -1;
  std::array<std::byte, foundation::StockCode::kSize> bytes{};
  if (!archive.ReadLong(kind) || !archive.ReadInto(bytes)) return Refused(error, "页面的图表记录不完整");
  if (!IsRecordedCut(kind)) return Refused(error, "页面的图表种类 " + std::to_string(kind) + " 不能读入");
  const foundation::StockCode code = foundation::StockCode::FromBytes(bytes);
  const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
  if (stock == nullptr) return Refused(error, "页面的品种 " + code.GetCodeText() + " 不在代码表中");
  const auto cut = static_cast<views::MainCut>(kind);
  views::CViewObject* before = view.GetMainObject();
  if (before != nullptr && !views::CViewObject::IsLive(before)) before = nullptr;
  const bool shown = before != nullptr && before == view.OwnedCut(cut);
  if (!shown) {
    // The objects of what the view showed before go, as when the user switches pages.
    view.ResetObjects(1);
    if (!view.ShowMainCut(cut, stock, 0) || view.GetMainObject() == nullptr) {
      ShowAgain(view, before);
      return Refused(error, "页面的图表不能建立");
    }
  }
  // The cut shown already follows the saved instrument; it goes back when the record is refused.
  const foundation::CStockRecord* shownStock = shown ? before->GetStockRecord() : nullptr;
  const foundation::CStockRecord* previous = shownStock != nullptr ? marketdata::FindStock(&shownStock->Code(), false) : nullptr;
  if (shown && previous != stock) view.ShowMainCut(cut, stock, 0);
  if (views::CViewObject* main = view.GetMainObject(); main->Serialize(archive)) {
    // The chart takes the view's drawing area (a view still without a size lays it out when sized).
    LayOutChart(view, *main);
    return true;
  }
  if (!shown) {
    ShowAgain(view, before);
  } else if (previous != nullptr && previous != stock) {
    view.ShowMainCut(cut, previous, 0);
  }
  return Refused(error, "页面的图表记录已损坏");
}

}  // namespace pages
