#include "dialogs/tools/AreaStatisticsCommands.h"

#include <QtCore/QDate>
#include <ctime>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/trend/CCutStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "dialogs/tools/AreaStatisticsDlg.h"
#include "dialogs/tools/DateRangeDlg.h"
#include "dialogs/tools/ProcessingPromptDlg.h"
#include "foundation/PackedDate.h"
#include "grids/framework/TableCommands.h"
#include "grids/reports/AnalysisReports.h"
#include "pages/CViewCutPage.h"

namespace dialogs {
namespace {

int AreaHhmmOfTime(foundation::CalendarTime time) {
  if (time <= 0) return -1;
  const std::time_t seconds = static_cast<std::time_t>(time);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return -1;
  return local.tm_hour * 100 + local.tm_min;
}

bool RunIntervalTarget(childframe::CZQChildFrame& frame, std::uint32_t command) {
  pages::CViewCutPage* page = pages::FramePageView(frame);
  views::CViewObject* main = page != nullptr ? page->GetMainObject() : nullptr;
  if (main == nullptr || !views::CViewObject::IsLive(main)) {
    commands::SayNotAvailable("区间统计");
    return false;
  }
  RunPageInterval(*page, static_cast<int>(command), main);
  return true;
}

bool RunDateRangeTarget(childframe::CZQChildFrame& frame, std::uint32_t) {
  CDateRangeDlg dialog(&frame);
  const int today = foundation::GetTodayNumber();
  dialog.SetDates(today, today);
  dialog.DoModal();
  return true;
}

// 区间分析报表: the date-range dialog over the last month up to the weekday before today, with the
// instrument range of the interval report the active page shows, when it shows one.
bool RunIntervalReportTarget(childframe::CZQChildFrame& frame, std::uint32_t) {
  int start = 0;
  int end = 0;
  if (!IntervalReportDates(foundation::GetTodayNumber(), start, end)) start = end = 0;
  CDateRangeDlg dialog(&frame);
  dialog.SetDates(start, end);
  if (auto* report = dynamic_cast<grids::CGridPhaseReport*>(grids::FindPageTable(pages::FramePageView(frame)))) {
    const auto* range = reinterpret_cast<const std::vector<settings::ObjectPair>*>(
        report->OnCompileData(grids::analysis_code::kGetRange, 0));
    if (range != nullptr) PhaseSortRange() = *range;
  }
  dialog.DoModal();
  return true;
}

}  // namespace

bool IntervalReportDates(int today, int& start, int& end) {
  const int previous = foundation::GetPreviousWeekday(today);
  if (previous <= 0) return false;
  const QDate last(previous / 10000, previous / 100 % 100, previous % 100);
  if (!last.isValid()) return false;
  const QDate first = last.addDays(-30);
  end = previous;
  start = first.year() * 10000 + first.month() * 100 + first.day();
  return true;
}

void RunIntervalStatistics(pages::CViewCutPage& page, const foundation::CStockRecord* stock, views::CViewObject* object,
                           int mode, const pages::IntervalRecord& record) {
  AreaInterval interval;
  interval.startDate = record.start;
  interval.endDate = record.end;
  interval.startTime = record.startTime;
  interval.endTime = record.endTime;
  interval.first = record.firstIndex;
  interval.end = record.endIndex;
  if (mode == 0) {
    CAreaStatisticsDlg dialog(stock, {}, &page);
    dialog.SetInterval(interval);
    dialog.DoModal();
    return;
  }
  auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(object);
  const charts::CDrawTechKLine* figure = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (figure == nullptr || figure->FigureBars().empty()) return;
  CAreaStatisticsDlg dialog(stock, figure->FigureBars(), mode, &page);
  dialog.SetInterval(interval);
  dialog.DoModal();
}

int RunPageInterval(pages::CViewCutPage& page, int command, views::CViewObject* object) {
  auto* trend = dynamic_cast<charts::CCutStockTrend*>(object);
  if (trend == nullptr) return pages::RunChartIntervalCommand(page, command, object);
  pages::IntervalRequest ask;
  ask.object = object;
  ask.fill = [trend](pages::IntervalRecord& record) {
    charts::IntervalRecord shown;
    // Before a pane is chosen the statistics take the whole day.
    if (trend->CalcIntervalStats(shown, -1, -1) == 0) return true;
    record.start = shown.startDate;
    record.end = shown.endDate;
    record.startTime = AreaHhmmOfTime(shown.firstTime);
    record.endTime = AreaHhmmOfTime(shown.lastTime);
    record.firstIndex = shown.first;
    record.endIndex = shown.end;
    return true;
  };
  return page.OnObjectRequest(command, &ask);
}

void InstallAreaStatistics() {
  pages::InstallIntervalStatistics(&RunIntervalStatistics);
  commands::InstallCommandTarget(kCommandIntervalStatistics, &RunIntervalTarget);
  commands::InstallCommandTarget(kCommandPhaseSortDates, &RunDateRangeTarget);
  commands::InstallCommandTarget(kCommandIntervalReport, &RunIntervalReportTarget);
  InstallProcessingPrompt();
}

void RemoveAreaStatistics() {
  pages::InstallIntervalStatistics({});
  commands::InstallCommandTarget(kCommandIntervalStatistics, {});
  commands::InstallCommandTarget(kCommandPhaseSortDates, {});
  commands::InstallCommandTarget(kCommandIntervalReport, {});
  RemoveProcessingPrompt();
}

}  // namespace dialogs
