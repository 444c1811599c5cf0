// The probe's look at the K-line figure in the running terminal: the buttons of the K-line page's
// indicator panes and a press on one of them, and an indicator chosen on a minute pane of the
// intraday page.

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <set>
#include <string>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/TrendCutHooks.h"
#include "childframe/CZQChildFrame.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaLine.h"
#include "platform/Window.h"
#include "settings/FormulaHostTable.h"
#include "shell/StartupProbe.h"
#include "views/CZQBaseView.h"

namespace startup {
namespace {

// The first pane of each area of a K-line page.
std::vector<charts::CDrawTechKLine*> FirstPanesOfAreas(const charts::CCutTechAnalysis& cut) {
  std::vector<charts::CDrawTechKLine*> panes;
  for (const auto& group : cut.PaneAreas()) {
    if (auto* first = dynamic_cast<charts::CDrawTechKLine*>(group->GetFirstObject())) panes.push_back(first);
  }
  return panes;
}

std::string JoinedAreaNames(const charts::CCutTechAnalysis& cut) {
  std::string names;
  for (const charts::CDrawTechKLine* pane : FirstPanesOfAreas(cut)) names += (names.empty() ? "" : ",") + pane->Name();
  return names;
}

int ShownButtons(charts::CDrawTechKLine& pane) {
  const charts::CButtonStrip* strip = pane.GetPaneButtons();
  if (strip == nullptr) return 0;
  int shown = 0;
  for (const auto& button : strip->Buttons()) {
    shown += (button->flags & charts::kButtonHidden) == 0 && !button->rect.isEmpty() ? 1 : 0;
  }
  return shown;
}

views::CZQBaseView* ActivePageView() {
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  return page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
}

}  // namespace

void CStartupProbe::PressPaneButton(int key) {
  views::CZQBaseView* view = ActivePageView();
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  const std::string head = "panebutton " + std::to_string(key) + " ";
  if (cut == nullptr) {
    Print(head + "-");
    return;
  }
  // A paint lays the buttons out.
  view->grab();
  std::string counts;
  const std::vector<charts::CDrawTechKLine*> panes = FirstPanesOfAreas(*cut);
  for (charts::CDrawTechKLine* pane : panes) counts += (counts.empty() ? "" : ",") + std::to_string(ShownButtons(*pane));
  // The press goes to the page as a mouse press on the button does.
  charts::CDrawTechKLine* last = panes.empty() ? nullptr : panes.back();
  const charts::CButtonStrip* strip = last != nullptr ? last->GetPaneButtons() : nullptr;
  if (strip != nullptr) {
    for (const auto& button : strip->Buttons()) {
      if (button->key != key || button->rect.isEmpty()) continue;
      const QPoint at = button->rect.center();
      cut->OnLButtonDown(0, at.x(), at.y(), view);
      break;
    }
  }
  view->grab();
  Print(head + counts + " " + JoinedAreaNames(*cut));
}

void CStartupProbe::ShowTrendIndicator(const QString& word, const QString& name) {
  const std::string code = word.toStdString();
  const std::string formulaName = name.toStdString();
  const std::string head = "trendind " + code + " " + formulaName + " ";
  auto* expression = static_cast<formula::CExpression*>(settings::FindFormula(formulaName, 1));
  views::CZQBaseView* view = expression != nullptr ? ShowCutOf(word, views::MainCut::kTrend) : nullptr;
  auto* shown = view != nullptr ? dynamic_cast<charts::CCutStockTrend*>(view->GetMainObject()) : nullptr;
  if (shown == nullptr) {
    Print(head + "-");
    return;
  }
  QRect rect;
  view->GetDrawRect(rect);
  shown->SetRectInView(rect, view);
  ReportWhen(view, [head, expression](views::CZQBaseView* current, bool last) -> std::optional<std::string> {
    auto* cut = current != nullptr ? dynamic_cast<charts::CCutStockTrend*>(current->GetMainObject()) : nullptr;
    if (cut == nullptr) return head + "-";
    if (cut->Series().Count() <= 0 && !last) return std::nullopt;
    // The user's choice of an indicator reaches the cut as the view's notice.
    charts::TrendViewNotice notice;
    notice.kind = charts::kNoticeIndicatorChosen;
    notice.expression = expression;
    cut->OnViewNotify(0, reinterpret_cast<std::intptr_t>(&notice));
    charts::CDrawTVolume* volume = cut->VolumePane();
    const charts::CTechAnalysisObj* chart = volume != nullptr ? volume->MainChart() : nullptr;
    if (chart == nullptr) return head + "none 0 0";
    // The pixels of the pane's plot in the colours of the indicator's lines.
    std::set<QRgb> colours;
    for (int i = 0; i < chart->LineCount(); ++i) {
      if (const formula::FormulaLine* line = chart->GetLine(i)) colours.insert(charts::ColourOf(line->Colour().colour).rgb());
    }
    const QImage image = current->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect plot = volume->GetPainterRect();
    current->LogicalToDeviceRect(plot);
    plot &= image.rect();
    int pixels = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      for (int x = plot.left(); x <= plot.right(); ++x) pixels += colours.count(image.pixel(x, y)) != 0 ? 1 : 0;
    }
    return head + chart->Formula().name + " " + std::to_string(chart->ValueLength()) + " " + std::to_string(pixels);
  });
}

}  // namespace startup
