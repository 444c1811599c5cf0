#include "dialogs/tools/AreaStatisticsCommands.h"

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

}  // namespace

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
  InstallProcessingPrompt();
}

void RemoveAreaStatistics() {
  pages::InstallIntervalStatistics({});
  commands::InstallCommandTarget(kCommandIntervalStatistics, {});
  commands::InstallCommandTarget(kCommandPhaseSortDates, {});
  RemoveProcessingPrompt();
}

}  // namespace dialogs
