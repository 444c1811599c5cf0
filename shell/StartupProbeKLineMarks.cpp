// The probe's report of the K-line page's marks: the bars marked from the instrument's memo book
// and the tick list its formula data source keeps for pushed ticks.

#include <algorithm>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "shell/StartupProbe.h"
#include "views/CZQBaseView.h"

namespace startup {

void CStartupProbe::ShowKLineMarks(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kKLine);
  const std::string head = "klinemarks " + word.toStdString() + " ";
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  if (cut == nullptr || cut->MainData() == nullptr) {
    Print(head + "-");
    return;
  }
  const auto bars = cut->MainData()->Bars();
  const auto memos = std::count_if(bars.begin(), bars.end(), [](const marketdata::DayRecord& bar) {
    return (bar.flags & charts::kMarkerMemo) != 0 && (bar.flags & marketdata::kBarFlagNoteAttached) != 0;
  });
  Print(head + std::to_string(bars.size()) + " " + std::to_string(memos) + " " +
        (cut->DataSource().HasTickList() ? "1" : "0"));
}

}  // namespace startup
