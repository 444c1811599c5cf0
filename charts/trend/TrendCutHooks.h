#pragma once
// What the intraday cut of one instrument asks of the layers above it (the page's statistics and
// detail tables, the information browser and client) and the notices its view hands it.

#include <cstdint>
#include <functional>
#include <vector>

#include "charts/model/CZQBase.h"
#include "foundation/InfoFiles.h"

namespace formula {
class CExpression;
}  // namespace formula

namespace charts {

class CZQMinuteFigure;

// The id and title of the information markers' hover tip.
inline constexpr int kTrendInfoTipId = 30010;
inline constexpr const char* kTrendInfoTipTitle = "个股信息地雷";
// The page commands the cut asks its view for: the detail table of F1 (97, tick details) and F2
// (98, price table), and the interval statistics "阶段统计" (28716).
inline constexpr int kTrendDetailTicks = 97;
inline constexpr int kTrendDetailPrices = 98;
// Kinds of the view's notices (OnViewNotify): a pane's saved indicator, an indicator the user
// chose, an instrument to lay over the trend.
inline constexpr int kNoticeSavedIndicator = -9999;
inline constexpr int kNoticeIndicatorChosen = 14;
inline constexpr int kNoticeOverlay = 13;
inline constexpr int kNoticeCodeRecord = 4096;

class CCutStockTrend;
// What the cut asks its page to do: `command` 28716 (the statistics of the interval, which the
// page reads back with CalcIntervalStats) or the registered message "ORV_OPEN_DETAIL_REPORT"
// with `detail` 97 or 98. 1 when the page did it. Installed by the pages' start-up once the
// statistics dialog and the detail tables are there; empty until then, and the request is
// dropped.
struct TrendPageRequest {
  std::uint32_t command = 0;
  int detail = 0;
  CCutStockTrend* cut = nullptr;
  const foundation::CStockRecord* stock = nullptr;
};
using TrendPageCommandHook = std::function<int(views::CZQView* view, const TrendPageRequest& request)>;
void InstallTrendPageCommand(TrendPageCommandHook hook);
// Hands a request to the page through the hook: its answer, or 0 without a hook or a view.
int AskTrendPage(views::CZQView* view, const TrendPageRequest& request);
// Opens the information browser on an item (null: none) of an instrument's information list,
// under the key format "%s分时资讯路径" and the settings file "infopath.ini"; 1 when it opened.
// Installed by the information browsing start-up; empty until then, and a double click on a
// marker does nothing.
using TrendInfoBrowserHook = std::function<int(const foundation::InfoRecord* item, const foundation::StockCode& code,
                                               views::CZQView* view)>;
void InstallTrendInfoBrowser(TrendInfoBrowserHook hook);
// Reads an answer of the information connection into the day's item groups; false when it holds
// none. Installed by the information client's start-up; empty until then, and such answers are
// dropped (the quote connection's information answers 0x0501/0x0502 are read here).
using TrendInfoConnectionHook =
    std::function<bool(AnswerBytes answer, std::vector<foundation::InfoRecordGroup>& groups)>;
void InstallTrendInfoConnectionReader(TrendInfoConnectionHook hook);

// A notice of the view (OnViewNotify): its kind, the pane it names and its object (a formula, an
// instrument record).
struct TrendViewNotice {
  int kind = 0;
  CZQMinuteFigure* pane = nullptr;
  formula::CExpression* expression = nullptr;
  const foundation::CStockRecord* stock = nullptr;
};

}  // namespace charts
