#pragma once
// What the right-hand tables need to know of the page they stand in: the past day its intraday
// cut shows, which the intraday cut answers through a hook, and the previous close of the last
// history-day quote of an instrument on that page, which the quote table keeps for the tick table.

#include <cstdint>
#include <functional>

#include "foundation/StockCode.h"

namespace views {
class CZQView;
}

namespace charts {

// The history day (YYYYMMDD) that the page's intraday trend cut shows; 0 when the page shows today
// or its main cut is not an intraday trend cut. The start-up installs it over the intraday trend
// cut; empty, it answers 0 (today).
using TableHistoryDayHook = std::function<std::int32_t(const views::CZQView* view)>;
void InstallTableHistoryDay(TableHistoryDayHook hook);
std::int32_t PageHistoryDay(const views::CZQView* view);
// Whether a history-day answer of the date may change a table of the view: false only when the
// page's trend cut shows another day.
bool HistoryDayMatches(const views::CZQView* view, std::int32_t date);

// The previous close of the last history-day quote answer of an instrument, kept per page view so
// that two pages never read each other's day; 0 when none was kept.
void KeepHistoryPreviousClose(const views::CZQView* view, const foundation::StockCode& code, std::int32_t close);
std::int32_t HistoryPreviousClose(const views::CZQView* view, const foundation::StockCode& code);
// Forgets what was kept for a view (the view goes away).
void ForgetHistoryPreviousClose(const views::CZQView* view);

}  // namespace charts
