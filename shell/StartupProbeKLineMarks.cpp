// The probe's report of the K-line page's marks: the bars marked from the instrument's memo book
// and the tick list its formula data source keeps for pushed ticks.

#include <algorithm>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "shell/StartupProbe.h"
#include "platform/Window.h"
#include "views/CZQBaseView.h"

namespace startup {
namespace {

// The memo strip of a price pane: the second 17-pixel strip above its bottom.
constexpr int kMemoStripMiddle = 17 + 8;

}  // namespace

void CStartupProbe::ShowKLineMarks(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kKLine);
  const std::string head = "klinemarks " + word.toStdString() + " ";
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  if (cut == nullptr || cut->MainData() == nullptr) {
    Print(head + "-");
    return;
  }
  QRect rect;
  view->GetDrawRect(rect);
  cut->SetRectInView(rect, view);
  view->Refresh();
  const auto bars = cut->MainData()->Bars();
  const auto memos = std::count_if(bars.begin(), bars.end(), [](const marketdata::DayRecord& bar) {
    return (bar.flags & charts::kMarkerMemo) != 0 && (bar.flags & marketdata::kBarFlagNoteAttached) != 0;
  });
  // Where the memo strip of the last marked bar in view lies on the screen (its tip shows there):
  // "X Y", or "- -" when no marked bar is in view.
  std::string point = "- -";
  const charts::CDrawTechKLine* main = cut->GetMainPane();
  for (int i = main != nullptr ? main->GetEndIndex() - 1 : -1; main != nullptr && i >= main->GetStartIndex(); --i) {
    if (i >= static_cast<int>(bars.size()) || (bars[static_cast<std::size_t>(i)].flags & charts::kMarkerMemo) == 0) continue;
    const QRect area = main->GetPainterRect();
    QPoint at(main->GetBarX(i), area.top() + area.height() - kMemoStripMiddle);
    view->LogicalToDevice(at);
    if (view->ViewWindow() != nullptr) at = view->ViewWindow()->mapToGlobal(at);
    point = std::to_string(at.x()) + " " + std::to_string(at.y());
    break;
  }
  Print(head + std::to_string(bars.size()) + " " + std::to_string(memos) + " " +
        (cut->DataSource().HasTickList() ? "1" : "0") + " " + point);
}

}  // namespace startup
