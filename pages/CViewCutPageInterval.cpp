// The interval statistics of a K-line cut: the page hands the cut's marked bars to the statistics.

#include <span>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "pages/CViewCutPage.h"
#include "platform/Messages.h"

namespace pages {
namespace {

bool IsIntervalCommand(std::uint64_t command) {
  return command == static_cast<std::uint64_t>(kRequestIntervalStatistics) ||
         command == static_cast<std::uint64_t>(kRequestIntervalMarks);
}

// The marked bars of a figure, the bars on screen when none are marked: indices and the bars' own
// date fields (packed minute times on minute periods).
bool FillFromFigure(const charts::CDrawTechKLine& figure, IntervalRecord& record) {
  charts::IntervalRecord marked;
  if (!figure.FillIntervalRecord(&marked)) {
    marked = charts::IntervalRecord();
    marked.useVisibleWindow = 1;
    if (!figure.FillIntervalRecord(&marked)) return false;
  }
  const std::span<const marketdata::DayRecord> bars = figure.FigureBars();
  if (marked.first < 0 || marked.end <= marked.first || static_cast<std::size_t>(marked.end) > bars.size()) return false;
  record.firstIndex = marked.first;
  record.endIndex = marked.end;
  record.start = static_cast<std::int32_t>(bars[static_cast<std::size_t>(marked.first)].date);
  record.end = static_cast<std::int32_t>(bars[static_cast<std::size_t>(marked.end - 1)].date);
  return true;
}

}  // namespace

int RunChartIntervalCommand(CViewCutPage& page, int command, views::CViewObject* object) {
  IntervalRequest ask;
  ask.object = object;
  auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(object);
  if (cut != nullptr) {
    charts::CDrawTechKLine* figure = cut->GetMainPane();
    ask.hasFigure = figure != nullptr && !figure->FigureBars().empty();
    ask.periodType = cut->PeriodType();
    ask.fill = [figure](IntervalRecord& record) { return figure != nullptr && FillFromFigure(*figure, record); };
  }
  return page.OnObjectRequest(command, &ask);
}

int RunChartIntervalMessage(CViewCutPage& page, platform::MessageId message, platform::WParam wParam,
                            platform::LParam lParam) {
  if (message != platform::kMsgCommand || lParam == 0 || !IsIntervalCommand(static_cast<std::uint64_t>(wParam))) {
    return -1;
  }
  // Only the K-line cut sends these with itself as lParam.
  views::CViewObject* object = reinterpret_cast<charts::CCutTechAnalysis*>(lParam);
  if (!views::CViewObject::IsLive(object)) return 0;
  return RunChartIntervalCommand(page, static_cast<int>(wParam), object);
}

}  // namespace pages
