#pragma once
// How users reach the interval statistics: the page views' 28716 "阶段统计" and 30065 "区间统计"
// (the tick form on intraday pages, the bar form on K-line pages), the date-range dialog of
// 29895 and of 29918 "区间分析报表" and the wait window that the page frames show during long work.

#include <cstdint>

namespace foundation {
class CStockRecord;
}  // namespace foundation
namespace pages {
class CViewCutPage;
struct IntervalRecord;
}  // namespace pages
namespace views {
class CViewObject;
}  // namespace views

namespace dialogs {

inline constexpr std::uint32_t kCommandIntervalStatistics = 30065;
inline constexpr std::uint32_t kCommandPhaseSortDates = 29895;
inline constexpr std::uint32_t kCommandIntervalReport = 29918;

// The dates 区间分析报表 proposes (yyyymmdd): the weekday before today as the end, the date 30 days
// before it as the start. False for a today the calendar cannot hold.
bool IntervalReportDates(int today, int& start, int& end);

// Runs the statistics dialog for a page's interval: mode 0 the tick form of the instrument, 1 and
// 2 the bar form over the bars of the K-line cut `object`.
void RunIntervalStatistics(pages::CViewCutPage& page, const foundation::CStockRecord* stock, views::CViewObject* object,
                           int mode, const pages::IntervalRecord& record);
// Asks a chart object of the page for its interval and opens the statistics: the intraday cut
// gives the minutes its pane shows (the whole day before one is chosen), a K-line cut its marked
// bars.
int RunPageInterval(pages::CViewCutPage& page, int command, views::CViewObject* object);

void InstallAreaStatistics();
void RemoveAreaStatistics();

}  // namespace dialogs
