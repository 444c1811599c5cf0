// The index form of the K-line page cut: the market index of the page's instrument as a further
// series in a pane area of its own under the price pane, following the instrument when it changes.

#include "charts/kline/CCutTechAnalysis.h"
#include "foundation/MarketType.h"
#include "marketdata/StockLookup.h"

namespace charts {
namespace {

// The built-in index kinds: the Shanghai composite for Shanghai shares, else the Shenzhen one.
constexpr int kIndexKindShanghai = 17;
constexpr int kIndexKindShenzhen = 26;
constexpr foundation::MarketType kShanghaiShares = 0x1100;

}  // namespace

const foundation::CStockRecord* CCutTechAnalysis::MarketIndexOf(const foundation::StockCode& code) {
  if (code.IsNull()) return nullptr;
  const int kind = (code.marketType & 0xFFF0) == kShanghaiShares ? kIndexKindShanghai : kIndexKindShenzhen;
  return marketdata::GetIndexStock(kind);
}

CDrawTechKLine* CCutTechAnalysis::AddIndexPane(const foundation::CStockRecord* indexStock) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (indexStock == nullptr && stock != nullptr) indexStock = MarketIndexOf(stock->Code());
  if (indexStock == nullptr || m_pData == nullptr) return nullptr;
  CKLineData* series = AddSeries(indexStock->Code());
  PaneRequest request;
  request.name = "KLINE";
  request.series = series;
  request.storedId = kPaneIndex;
  request.divider = false;
  request.ownGroup = true;
  CDrawTechKLine* pane = AddPane(request);
  if (pane == nullptr) return nullptr;
  series->SetFigure(pane);
  m_pSecondPane = pane;
  LoadLocalPeriodBars(*series);
  return pane;
}

void CCutTechAnalysis::FollowMarketIndex(const foundation::StockCode& code) {
  if (m_bIndexVariant == 0 || m_klineData.size() < 2 || m_klineData[1] == nullptr) return;
  const foundation::CStockRecord* index = MarketIndexOf(code);
  if (index == nullptr) return;
  CKLineData& series = *m_klineData[1];
  if (series.Code() == index->Code() && series.SavedCount() > 0) return;
  series.Clear();
  series.SetCode(&index->Code());
  m_liveBaselines.erase(&series);
  LoadLocalPeriodBars(series);
}

}  // namespace charts
