#include "probe/ProbeReports.h"

#include "grids/controls/CGridColumn.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CGridReportAnalysisBase.h"
#include "grids/reports/CGridSelStockResult.h"
#include "grids/reports/CGridTableDetailBase.h"
#include "grids/reports/CTableBaseWnd.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "charts/draw/CZQDrawObj.h"
#include "charts/cuts/CButtonStrip.h"
#include "datamaint/LoginSiteTest.h"
#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/FormulaLine.h"
#include "charts/kline/KLineCostPane.h"
#include "charts/kline/KLineFigureTypes.h"
#include "charts/panels/CCutMulIndex.h"
#include "charts/panels/CCutRIndexPanels.h"
#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/tables/TableTexts.h"
#include "pages/CViewRight.h"
#include "pages/rightpanels/Level2Bars.h"
#include "charts/panels/CDrawSmallCost.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "pages/rightpanels/AlarmPanels.h"
#include "pages/rightpanels/RightPanels.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/starfield/CCutStarField.h"
#include "charts/panels/CDrawGannHexagon.h"
#include "charts/panels/CDrawGannSquare.h"
#include "charts/studies/CDrawLTrade.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRSmallQuote.h"
#include "charts/tables/CDrawRTable.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "controls/ColorPalette.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/CStockRecord.h"
#include "marketdata/DayRecord.h"
#include "pages/CFLHomeView.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewQuote.h"
#include "pages/CZQDoc.h"
#include "pages/COrvGridTableSpe.h"
#include "pages/CViewMulti.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/CZQTabManagerView.h"
#include "frame/CMainFrame.h"
#include "frame/CSuperTitle.h"
#include "views/CursorDataWindow.h"
#include "pages/CViewTopPage.h"
#include "pages/CViewExternDllPage.h"
#include "pages/CViewPQNSmall.h"
#include "pages/CViewTuvSmall.h"
#include "charts/tables/CDrawRSmallViewQuote.h"
#include "foundation/ProgramPaths.h"

namespace probe {
namespace {

std::string CodeText(const foundation::CStockRecord* stock) {
  return stock != nullptr ? stock->GetCodeText() : std::string("-");
}

std::string TypedCode(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return "-";
  char type[8];
  std::snprintf(type, sizeof type, "%x:", stock->Code().marketType);
  return type + stock->GetCodeText();
}

// A point of a view in its logical units (1/100 inch) on the screen.
QPoint ScreenPoint(const QWidget& view, QPoint logical) {
  const QPoint device(static_cast<int>(std::lround(logical.x() * view.logicalDpiX() / 100.0)),
                      static_cast<int>(std::lround(logical.y() * view.logicalDpiY() / 100.0)));
  return view.mapToGlobal(device);
}

const charts::CCutTechAnalysis* KLineCut(const pages::CViewCutPage* page) {
  return page != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
}

const charts::CCutStockTrend* TrendCut(const pages::CViewCutPage* page) {
  return page != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) : nullptr;
}

std::vector<const charts::CDrawTechKLine*> FirstPanes(const charts::CCutTechAnalysis& cut) {
  std::vector<const charts::CDrawTechKLine*> panes;
  for (const auto& group : cut.PaneAreas()) {
    if (const auto* first = dynamic_cast<const charts::CDrawTechKLine*>(group->GetFirstObject())) panes.push_back(first);
  }
  return panes;
}

std::string AreaNames(const charts::CCutTechAnalysis& cut) {
  std::string names;
  for (const charts::CDrawTechKLine* pane : FirstPanes(cut)) names += (names.empty() ? "" : ",") + pane->Name();
  return names;
}

// The right-hand page beside the active chart page and its panel cut.
const pages::CViewCutPage* SidePage() {
  const pages::CViewCutPage* chart = ActivePage();
  return chart != nullptr ? chart->LinkedPage() : nullptr;
}

const charts::CCutRBottom* BottomPanel() {
  const pages::CViewCutPage* side = SidePage();
  const auto* manager = side != nullptr ? dynamic_cast<const charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
  return manager != nullptr ? manager->GetBottomPanel() : nullptr;
}

int ValueCells(const charts::CDrawRTable& table) {
  int values = 0;
  for (int cell = 0; cell < table.CellCount(); ++cell) {
    std::string text;
    if (!table.GetCellText(cell, text)) continue;
    if (std::any_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      ++values;
    }
  }
  return values;
}

template <typename Widget>
Widget* FindVisible(const QString& objectName = QString()) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (Widget* widget : top->findChildren<Widget*>(objectName)) {
      if (widget->isVisible()) return widget;
    }
  }
  return nullptr;
}

}  // namespace

const pages::CViewCutPage* ActivePage() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  const views::CZQBaseView* view = dynamic_cast<const views::CZQBaseView*>(frame->GetCurrentView());
  if (view == nullptr) view = dynamic_cast<const views::CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView()));
  if (view == nullptr) view = pages::FramePageView(*frame);
  // An analysis unit shows its content through the view of its current tab, a unit container
  // through its content view.
  for (int depth = 0; view != nullptr && depth < 8; ++depth) {
    const views::CZQBaseView* inner = nullptr;
    if (const auto* tabs = dynamic_cast<const pages::CZQTabManagerView*>(view)) {
      inner = tabs->CurrentView();
    } else if (const auto* page = dynamic_cast<const pages::CViewCutPage*>(view)) {
      inner = page->GetContentView();
    }
    if (inner == nullptr || inner == view) break;
    view = inner;
  }
  return dynamic_cast<const pages::CViewCutPage*>(view);
}

std::string PageReport() {
  const pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "page -";
  const settings::CodeRecord* record = page->GetCodeRecord();
  const views::CViewObject* main = page->GetMainObject();
  const auto* object = dynamic_cast<const platform::CObject*>(main);
  const std::string cut = object != nullptr ? object->GetRuntimeClass()->className : (main != nullptr ? "?" : "-");
  return "page " + std::string(page->ClassName()) + " " + std::to_string(record->kind) + " " +
         std::to_string(record->flags & 0xFF) + " " + (record->code.IsNull() ? std::string("-") : record->code.GetCodeText()) +
         " " + cut;
}

std::string PageViewReport() {
  const pages::CViewCutPage* page = ActivePage();
  return page != nullptr ? std::string("pageview ") + page->ClassName() + " " + std::to_string(page->SplitMode())
                         : std::string("pageview -");
}

std::string PageShowsReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const pages::CViewCutPage* view = ActivePage();
  if (frame == nullptr || view == nullptr) return "pageshows -";
  const std::string kind = frame->IsMultiViewFrame() ? "split" : "plain";
  const views::CViewObject* main = view->GetMainObject();
  std::string chart = "-";
  if (main != nullptr && main == view->OwnedCut(views::MainCut::kKLine)) chart = "kline";
  if (main != nullptr && main == view->OwnedCut(views::MainCut::kTrend)) chart = "trend";
  return "pageshows " + kind + " " + chart + " " + CodeText(main != nullptr ? main->GetStockRecord() : nullptr);
}

std::string PagesReport() { return "pages " + std::to_string(pages::OpenPageFrames().size()); }

std::string UnitsReport() {
  int units = 0;
  if (const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    for (const pages::CZQSplitViewBase* unit : frame->findChildren<pages::CZQSplitViewBase*>()) {
      if (!unit->IsSplit()) ++units;
    }
  }
  return "units " + std::to_string(units);
}

std::string UnitCodesReport() {
  std::string text = "unitcodes";
  if (const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    for (const pages::CZQSplitViewBase* unit : frame->findChildren<pages::CZQSplitViewBase*>()) {
      if (unit->IsSplit()) continue;
      const auto* page = qobject_cast<const pages::CViewCutPage*>(unit->CurrentView());
      if (page == nullptr) {
        text += " -";
      } else if (page->IsTableMode()) {
        text += " list";
      } else {
        const views::CViewObject* main = page->GetMainObject();
        text += " " + CodeText(main != nullptr ? main->GetStockRecord() : nullptr);
      }
    }
  }
  return text;
}

std::string FundFlowReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "fundflow none";
  for (const pages::CViewTopPage* page : frame->findChildren<pages::CViewTopPage*>()) {
    if (page->isVisibleTo(frame)) return "fundflow " + page->Describe();
  }
  return "fundflow none";
}

// The plug-in page of the active frame and the small pages in its plug-in's view: the quote
// card's instrument, headline and high|low|open|previous close; the day-bar page's text and its
// cache file's records and newest date.
std::string SmallPagesReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "smallpages none";
  for (const pages::CViewExternDllPage* page : frame->findChildren<pages::CViewExternDllPage*>()) {
    if (!page->isVisibleTo(frame)) continue;
    std::string text = "smallpages " + (page->PluginFile().empty() ? std::string("-") : page->PluginFile());
    for (pages::CViewCutPage* small : page->SmallPages()) {
      if (const auto* quote = dynamic_cast<const pages::CViewPQNSmall*>(small)) {
        const charts::CDrawRSmallViewQuote* card = quote->Table();
        text += " quote=" + CodeText(card != nullptr ? card->GetStockRecord() : nullptr);
        if (card == nullptr) continue;
        const charts::SmallQuoteTexts texts = card->Texts();
        text += " headline=" + texts.first + "|" + texts.second + " values=";
        for (std::size_t i = 0; i < texts.values.size(); ++i) text += (i == 0 ? "" : "|") + texts.values[i];
      } else if (const auto* bars = dynamic_cast<const pages::CViewTuvSmall*>(small)) {
        const std::string shown = bars->ShownText();
        text += " daybar=" + (shown.empty() ? std::string("-") : shown);
        const std::string name = pages::DayCacheFileName(bars->GetCodeRecord()->code);
        std::int64_t records = 0;
        std::int32_t newest = 0;
        if (!name.empty()) {
          QFile file(QString::fromStdString(foundation::GetAppDirectory() + "LMEDATA/" + name));
          if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            records = bytes.size() / static_cast<qsizetype>(pages::kDayCacheRecordBytes);
            if (records > 0) std::memcpy(&newest, bytes.constData(), sizeof newest);
          }
        }
        text += " cached=" + std::to_string(records) + " newest=" + std::to_string(newest);
      }
    }
    return text;
  }
  return "smallpages none";
}

std::string UnitRoomReport() {
  int units = 0;
  int withRoom = 0;
  if (const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    for (const pages::CZQSplitViewBase* unit : frame->findChildren<pages::CZQSplitViewBase*>()) {
      if (unit->IsSplit()) continue;
      ++units;
      if (unit->isVisibleTo(frame) && unit->width() > 0 && unit->height() > 0) ++withRoom;
    }
  }
  return "unitroom " + std::to_string(withRoom) + "/" + std::to_string(units);
}

std::string PageLinksReport() {
  const pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "pvlink -";
  const views::CViewObject* main = page->GetMainObject();
  const pages::CViewCutPage* linked = page->LinkedPage();
  const views::CViewObject* panels = linked != nullptr ? linked->GetRightPanelManager() : nullptr;
  return "pvlink " + TypedCode(main != nullptr ? main->GetStockRecord() : nullptr) + " nonchart " +
         (page->IsNonChartUnit() ? "1" : "0") + " nochart " + (page->HasNoChartUnit() ? "1" : "0") + " linked " +
         (linked == nullptr ? std::string("-") : linked == page ? std::string("self") : linked->ClassName()) + " panel " +
         TypedCode(panels != nullptr ? panels->GetStockRecord() : nullptr);
}

std::string TrendReport() {
  const charts::CCutStockTrend* cut = TrendCut(ActivePage());
  if (cut == nullptr) return "trend -";
  std::string overlays;
  for (const charts::CDrawTOverlayTrend* overlay : cut->Overlays()) {
    overlays += (overlays.empty() ? "" : ",") + CodeText(overlay->GetStockRecord());
  }
  return "trend " + CodeText(cut->GetStockRecord()) + " " + std::to_string(cut->Series().Count()) + " " +
         std::to_string(cut->UpdatesTaken()) + " " + std::to_string(cut->LowerKind()) + " " +
         (overlays.empty() ? std::string("-") : overlays) + " " + std::to_string(cut->HistoryDay());
}

std::string TrendFormulasReport() {
  const charts::CCutStockTrend* cut = TrendCut(ActivePage());
  if (cut == nullptr) return "trendformulas -";
  std::string names;
  for (const std::string& name : cut->PaneFormulas()) names += (names.empty() ? "" : ",") + (name.empty() ? std::string("-") : name);
  return "trendformulas " + names;
}

std::string IndexTrendReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutMajorIndexTrend*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr) return "indextrend -";
  return "indextrend " + CodeText(cut->GetStockRecord()) + " " + std::to_string(cut->GetLastPoint() + 1);
}

std::string DataWindowReport() {
  const pages::CViewCutPage* page = ActivePage();
  const views::CCursorDataWindow* window = page != nullptr ? page->DataWindow() : nullptr;
  if (window == nullptr || !window->IsShown()) return "datawindow -";
  std::string lines;
  for (const views::DataWindowLine& line : window->Lines()) lines += (lines.empty() ? "" : "|") + line.caption + "=" + line.value;
  return "datawindow " + std::to_string(window->Kind()) + " " + lines;
}

std::string ShownDayReport() {
  const charts::CCutStockTrend* cut = TrendCut(ActivePage());
  if (cut == nullptr) return "shownday -";
  return "shownday " + std::to_string(cut->HistoryDay()) + " " + cut->HistoryTitle();
}

std::string KLineReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr || cut->GetStockRecord() == nullptr) return "kline -";
  const int bars = cut->MainData() != nullptr ? cut->MainData()->Count() : 0;
  return "kline " + CodeText(cut->GetStockRecord()) + " " + std::to_string(bars) + " " + AreaNames(*cut) + " " +
         std::to_string(cut->GetPeriodPair()[0]);
}

// "floatbox KIND VISIBLE CAPTION=VALUE|..." of the small quote box over the chart of the active
// page (its values without their colour marks); "floatbox -" without one.
std::string FloatBoxReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutBase*>(page->GetMainObject()) : nullptr;
  const auto* box = cut != nullptr ? dynamic_cast<const charts::CDrawRSmallQuote*>(cut->FloatBox()) : nullptr;
  if (box == nullptr) return "floatbox -";
  std::string items;
  const std::vector<std::string>& captions = box->Captions();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    std::string value;
    if (!box->IsOneLine()) box->GetCellTextAt(0, static_cast<int>(2 * i + 1), value);
    if (!value.empty()) value.erase(0, 1);
    items += (i == 0 ? "" : "|") + captions[i] + "=" + value;
  }
  return "floatbox " + std::to_string(box->Kind()) + " " + (box->IsVisible() ? "1" : "0") + " " + items;
}

// "floatboxrect VISIBLE X Y W H ; pane X Y W H ; plot X Y W H" of the small quote box over the
// K-line chart of the active page, beside its price pane and the pane's plot (inside the axes);
// "floatboxrect -" without a box.
std::string FloatBoxRectReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CZQDrawObj* box = cut != nullptr ? cut->FloatBox() : nullptr;
  const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (box == nullptr || main == nullptr) return "floatboxrect -";
  const auto rect = [](const QRect& r) {
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
  };
  return std::string("floatboxrect ") + (box->IsVisible() ? "1 " : "0 ") + rect(box->GetObjectRect()) + " ; pane " +
         rect(main->GetObjectRect()) + " ; plot " + rect(main->GetPainterRect());
}

std::string KLineNavReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (main == nullptr) return "klinenav -";
  return "klinenav " + std::to_string(cut->ZoomLevel()) + " " + std::to_string(cut->ZoomStackDepth()) + " " +
         std::to_string(cut->GetCursorBar()) + " " + std::to_string(main->GetStartIndex()) + " " +
         std::to_string(main->GetEndIndex()) + " " + std::to_string(cut->GetBarCount());
}

std::string ChartStateReport() {
  const pages::CViewCutPage* page = ActivePage();
  const views::CViewObject* main = page != nullptr ? page->GetMainObject() : nullptr;
  const charts::CCutStockTrend* trend = TrendCut(page);
  char style[16];
  std::snprintf(style, sizeof style, "%x", main != nullptr ? main->GetStyle() : 0u);
  return std::string("chart ") + style + " " + std::to_string(trend != nullptr ? trend->DayCount() : 0) + " ; " +
         TrendReport() + " ; " + KLineNavReport() + " ; " + KLinePanesReport() + " ; " + KLineKindReport() + " ; " +
         KLineOverlaysReport() + " ; " + StudiesReport() + " ; " + ShownDayReport() + " ; side " +
         (SidePage() == nullptr ? "-" : SidePage()->isVisible() ? "shown" : "hidden");
}

std::string KLinePanesReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "klinepanes -";
  std::string names;
  cut->GetIndicatorNames(names);
  return "klinepanes " + names + " " + std::to_string(cut->AnchorDate());
}

std::string KLineSharesReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "klineshares -";
  const std::size_t areas = cut->PaneAreas().size();
  std::string line = "klineshares " + std::to_string(areas);
  for (std::size_t i = 0; i < areas && i < cut->PaneRatios().size(); ++i) {
    line += " " + std::to_string(static_cast<int>(std::lround(cut->PaneRatios()[i] * 100.0f)));
  }
  return line;
}

std::string KLineLiveReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "klinelive -";
  const int bars = cut->MainData() != nullptr ? cut->MainData()->Count() : 0;
  return "klinelive " + std::to_string(bars) + " " + std::to_string(cut->GetPeriodBlock().carriedOption) + " " +
         std::to_string(cut->RowsTaken()) + " " + std::to_string(cut->ReceivedCount());
}

std::string KLineMarksReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr || cut->MainData() == nullptr) return "klinemarks -";
  const auto bars = cut->MainData()->Bars();
  const auto memos = std::count_if(bars.begin(), bars.end(), [](const marketdata::DayRecord& bar) {
    return (bar.flags & charts::kMarkerMemo) != 0 && (bar.flags & marketdata::kBarFlagNoteAttached) != 0;
  });
  return "klinemarks " + std::to_string(bars.size()) + " " + std::to_string(memos) + " " +
         (cut->DataSource().HasTickList() ? "1" : "0") + " " + std::to_string(cut->MarkListReads());
}

std::string KLineTipReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  return std::string("klinetip ") + (cut == nullptr || cut->HoverTip().title.empty() ? "-" : cut->HoverTip().title);
}

std::string KLineKindReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CTechAnalysisObj* chart = cut != nullptr && cut->GetMainPane() != nullptr ? cut->GetMainPane()->MainChart() : nullptr;
  return "klinekind " + std::to_string(chart != nullptr ? chart->GetKindId() : -1);
}

// The oldest bar of the K-line page as shown (adjusted as the page adjusts): its date, open and
// close in the instrument's price units.
std::string KLineFirstBarReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr || cut->MainData() == nullptr || cut->MainData()->Bars().empty()) return "klinebar -";
  const marketdata::DayRecord& bar = cut->MainData()->Bars().front();
  return "klinebar " + std::to_string(bar.date) + " " + std::to_string(bar.open) + " " + std::to_string(bar.close);
}

std::string KLineOverlaysReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "overlays -";
  std::string codes;
  int count = 0;
  for (std::size_t i = 1; i < cut->Series().size(); ++i) {
    codes += " " + cut->Series()[i]->Code().GetCodeText();
    ++count;
  }
  return "overlays " + std::to_string(count) + codes;
}

std::string DropOutlineReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "dropoutline -";
  const std::vector<const charts::CDrawTechKLine*> panes = FirstPanes(*cut);
  for (std::size_t i = 0; i < panes.size(); ++i) {
    if (cut->DropOutline() == static_cast<std::int32_t>(panes[i]->GetId())) return "dropoutline " + std::to_string(i);
  }
  return "dropoutline none";
}

std::string ReplayReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (main == nullptr) return "replay -";
  return "replay " + std::to_string(main->IsReplaying() ? 1 : 0) + " " + std::to_string(main->GetReplayPos()) + " " +
         std::to_string(main->GetReplayEnd());
}

std::string LineColoursReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "linecolours -";
  std::string text;
  for (const charts::CDrawTechKLine* pane : FirstPanes(*cut)) {
    const charts::CTechAnalysisObj* chart = pane->MainChart();
    if (chart == nullptr) continue;
    std::string lines;
    for (int i = 0; i < chart->LineCount(); ++i) {
      const formula::FormulaLine* line = chart->GetLine(i);
      if (line == nullptr || line->IsEmpty() || line->TestFlags(formula::kLineFlagCurve) == 0) continue;
      char colour[64];
      std::snprintf(colour, sizeof colour, "=%06x/%d/%d", static_cast<unsigned>(line->Colour().colour & 0xFFFFFF),
                    static_cast<int>(line->Colour().penWidth), static_cast<int>(line->Colour().penStyle));
      lines += (lines.empty() ? "" : ",") + line->GetName() + colour;
    }
    text += (text.empty() ? "" : ";") + pane->Name() + ":" + lines;
  }
  return "linecolours " + (text.empty() ? std::string("-") : text);
}

std::string StudiesReport() {
  // The K-line page's main pane, else the intraday page's price pane.
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CCutStockTrend* trend = TrendCut(ActivePage());
  const charts::CDrawTechKLine* main = cut != nullptr     ? cut->GetMainPane()
                                       : trend != nullptr ? static_cast<const charts::CDrawTechKLine*>(trend->TrendPane())
                                                          : nullptr;
  if (main == nullptr) return "studies -";
  std::string tools;
  for (const auto& study : main->Studies()) tools += " " + std::to_string(study->ToolId());
  return "studies " + std::to_string(main->Studies().size()) + tools;
}

std::string OrderLinesReport() {
  // Each order line of the K-line page's main pane: its first anchor (bar date and value), whether
  // its order was placed and the status text beside it.
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (main == nullptr) return "orderlines -";
  std::string lines;
  int count = 0;
  for (const auto& study : main->Studies()) {
    const auto* line = dynamic_cast<const charts::studies::CDrawLTrade*>(study.get());
    if (line == nullptr) continue;
    ++count;
    const charts::StudyAnchors& anchors = line->GetLineAnchor();
    char head[96];
    std::snprintf(head, sizeof head, " ; %.0f %.0f %d ", anchors.firstTime, anchors.firstValue, line->OrderPlaced() ? 1 : 0);
    lines += head + (line->Panel() != nullptr ? line->Panel()->Notify(0, nullptr) : std::string());
  }
  return "orderlines " + std::to_string(count) + lines;
}

std::string PaneButtonsReport() {
  const charts::CCutTechAnalysis* cut = KLineCut(ActivePage());
  if (cut == nullptr) return "panebuttons -";
  std::string counts;
  for (const charts::CDrawTechKLine* pane : FirstPanes(*cut)) {
    int shown = 0;
    if (const charts::CButtonStrip* strip = pane->GetPaneButtons()) {
      for (const auto& button : strip->Buttons()) shown += (button->flags & charts::kButtonHidden) == 0 && !button->rect.isEmpty();
    }
    counts += (counts.empty() ? "" : ",") + std::to_string(shown);
  }
  return "panebuttons " + counts + " " + AreaNames(*cut);
}

std::string MultiIndexReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutMulIndex*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr) return "mulindex -";
  int indices = 0;
  int filled = 0;
  for (int index = 0; index < charts::CCutMulIndex::kPaneCount; ++index) {
    if (cut->IndexRecord(index).Code().IsNull()) continue;
    ++indices;
    filled += cut->Day(index).DataCount() > 0 ? 1 : 0;
  }
  return "mulindex " + std::to_string(indices) + " " + std::to_string(filled);
}

std::string StarFieldReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutStarField*>(page->OwnedPanelObject(views::OwnedPanel::kStarField))
                                    : nullptr;
  if (cut == nullptr || page->GetMainObject() != cut) return "starfield -";
  return "starfield " + std::to_string(cut->Stars().size()) + " " + cut->GetCategoryName();
}

namespace {

// The Gann tool on show in the active page, null when the page shows none.
const charts::CDrawGannBase* ShownGannTool(const pages::CViewCutPage* page) {
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutGannAnalysis*>(page->OwnedPanelObject(views::OwnedPanel::kGann))
                                    : nullptr;
  if (cut == nullptr || page->GetMainObject() != cut) return nullptr;
  return dynamic_cast<const charts::CDrawGannBase*>(cut->Figure());
}

}  // namespace

std::string GannTipReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutGannAnalysis*>(page->OwnedPanelObject(views::OwnedPanel::kGann))
                                    : nullptr;
  if (cut == nullptr || cut->TipInfo().valueText.empty()) return "ganntip -";
  QString text = QString::fromStdString(cut->TipInfo().valueText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
  return "ganntip " + cut->TipInfo().title + "|" + text.toStdString();
}

std::string GannReport() {
  const charts::CDrawGannBase* tool = ShownGannTool(ActivePage());
  if (tool == nullptr) return "gann -";
  std::string line = "gann ";
  const auto* square = dynamic_cast<const charts::CDrawGannSquare*>(tool);
  line += square != nullptr ? "square" : "hexagon";
  line += " " + std::to_string(tool->CellCount()) + " " + std::to_string(tool->DrawOffset().x()) + " " +
          std::to_string(tool->DrawOffset().y()) + " ";
  if (square != nullptr) {
    line += std::to_string(square->SelectedNumber());
  } else {
    std::string marked;
    for (const auto& ring : static_cast<const charts::CDrawGannHexagon*>(tool)->Rings()) {
      for (const auto& side : ring.sides) {
        for (const auto& cell : side.cells) {
          if ((cell.flags & charts::kGannHexMarkMask) == 0) continue;
          marked += (marked.empty() ? "" : ",") + std::to_string(cell.number) + ":" +
                    std::to_string(cell.flags & charts::kGannHexMarkMask);
        }
      }
    }
    line += marked.empty() ? "-" : marked;
  }
  line += std::string(" ") + (tool->IsLaidOut() ? "1" : "0") + "|" + tool->GetTitleText();
  return line;
}

namespace {

// "CLASS WIDTH CUT caption=text|…": the value cells of a table as it paints them.
std::string TableCells(const charts::CDrawRTable* table) {
  const auto trimmed = [](std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::string cells;
  int cut = 0;
  for (int cell = 0; cell < table->CellCount(); ++cell) {
    const QPoint at = table->CellFromIndex(cell);
    if (at.y() >= table->FilledRows()) break;
    QRect rect;
    if (!table->GetCellRect(at.x(), at.y(), rect)) continue;
    const charts::TableLineDesc& desc = table->GoverningDesc(at.x(), at.y());
    if (!desc.Has(charts::line_flag::kPaintValues)) continue;
    // The text measured as the panel paints it.
    const charts::text_fit::Fitted shown = const_cast<charts::CDrawRTable*>(table)->FitCellText(rect, cell);
    if (!shown.fits) ++cut;
    std::string caption = trimmed(table->Rows().empty() ? std::string() : desc.caption);
    if (caption.empty()) caption = "#" + std::to_string(at.y());
    cells += (cells.empty() ? "" : "|") + caption + "=" + trimmed(shown.text);
  }
  return std::string(table->GetRuntimeClass()->className) + " " + std::to_string(table->GetObjectRect().width()) + " " +
         std::to_string(cut) + " " + cells;
}

}  // namespace

std::string PanelCellsReport() {
  const charts::CCutRBottom* bottom = BottomPanel();
  const charts::CDrawRTable* table = bottom != nullptr ? bottom->TopPanel() : nullptr;
  if (table == nullptr) return "panelcells -";
  return "panelcells " + TableCells(table);
}

namespace {

// The table at the top of the bottom panel that a Level-2 bar of the active frame shows.
const charts::CDrawRTable* Level2BarTable(int barId) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  auto* bar = frame != nullptr ? dynamic_cast<pages::rightpanels::CLvl2SizedBar*>(
                                     pages::rightpanels::FindFrameBar(*frame, barId))
                               : nullptr;
  const pages::CViewRight* view = bar != nullptr ? bar->HostedView() : nullptr;
  const auto* manager = view != nullptr ? dynamic_cast<const charts::CCutRMainManager*>(view->GetRightPanelManager()) : nullptr;
  const charts::CCutRBottom* bottom = manager != nullptr ? manager->GetBottomPanel() : nullptr;
  const charts::CDrawRTable* table = bottom != nullptr ? bottom->TopPanel() : nullptr;
  return table != nullptr && table->GetStockRecord() != nullptr ? table : nullptr;
}

}  // namespace

std::string Level2InfoReport() {
  const auto* table = dynamic_cast<const charts::CDrawRStockInfo*>(Level2BarTable(pages::rightpanels::kLevel2SimpleBarId));
  if (table == nullptr) return "lvl2info -";
  const auto [bid, ask] = table->BarShares();
  return "lvl2info " + CodeText(table->GetStockRecord()) + " " + std::to_string(bid) + " " + std::to_string(ask) + " " +
         TableCells(table);
}

std::string Level2BookReport() {
  const auto* table = dynamic_cast<const charts::CDrawRStockBSTen*>(Level2BarTable(pages::rightpanels::kLevel2RightBarId));
  if (table == nullptr) return "lvl2book -";
  int deep = 0;
  for (int row = 0; row < 20; ++row) {
    if (row >= 5 && row < 15) continue;
    for (int column = 0; column < 2; ++column) {
      std::string text;
      table->GetCellTextAt(column, row, text);
      if (!text.empty() && text != charts::table_text::Empty()) ++deep;
    }
  }
  return "lvl2book " + CodeText(table->GetStockRecord()) + " " + std::to_string(deep) + " " + TableCells(table);
}

namespace {

// Every object under a panel: its panes and the panes of the charts inside it.
void CollectPanelObjects(const charts::CCutBase& cut, std::vector<const views::CViewObject*>& out) {
  for (const auto& pane : cut.Panes()) {
    out.push_back(pane.get());
    if (const auto* inner = dynamic_cast<const charts::CCutBase*>(pane.get())) CollectPanelObjects(*inner, out);
  }
}

std::string PanelBoxText(const QRect& rect) {
  return std::to_string(rect.left()) + "," + std::to_string(rect.top()) + "," + std::to_string(rect.right()) + "," +
         std::to_string(rect.bottom());
}

}  // namespace

std::string IndexPanelReport() {
  const pages::CViewCutPage* side = SidePage();
  const auto* manager = side != nullptr ? dynamic_cast<const charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
  const charts::CCutBase* shown = manager != nullptr ? manager->CurrentPanel() : nullptr;
  const auto* trendPanel = dynamic_cast<const charts::CCutRIndexTrend*>(shown);
  const auto* detailPanel = dynamic_cast<const charts::CCutRIndexDetail*>(shown);
  const charts::CDrawRTable* info = trendPanel != nullptr    ? trendPanel->InfoTable()
                                    : detailPanel != nullptr ? detailPanel->InfoTable()
                                                             : nullptr;
  if (info == nullptr || shown->GetStockRecord() == nullptr) return "indexpanel -";
  const std::string kind = trendPanel != nullptr                                               ? "CCutRIndexTrend"
                           : dynamic_cast<const charts::CCutRIndexDetail2*>(shown) != nullptr ? "CCutRIndexDetail2"
                                                                                              : "CCutRIndexDetail";
  // The objects on the side page that belong to no panel shown now.
  std::vector<const views::CViewObject*> all;
  std::vector<const views::CViewObject*> current;
  CollectPanelObjects(*manager, all);
  CollectPanelObjects(*shown, current);
  int stray = 0;
  for (const views::CViewObject* object : side->GetObjectList()) {
    const bool managed = std::find(all.begin(), all.end(), object) != all.end();
    const bool ofShown = object == shown || std::find(current.begin(), current.end(), object) != current.end();
    if (managed && !ofShown) ++stray;
  }
  std::string chart = "-";
  if (const charts::CCutStockTrend* small = trendPanel != nullptr ? trendPanel->TrendChart() : nullptr) {
    std::vector<const views::CViewObject*> panes;
    CollectPanelObjects(*small, panes);
    QRect spread = small->GetObjectRect();
    for (const views::CViewObject* pane : panes) {
      if (const auto* figure = dynamic_cast<const charts::CZQBase*>(pane); figure != nullptr && figure->IsVisible()) {
        spread = spread.united(figure->GetObjectRect());
      }
    }
    chart = std::to_string(small->Series().Count()) + ":" + PanelBoxText(small->GetObjectRect()) + ":" + PanelBoxText(spread);
  }
  return "indexpanel " + CodeText(shown->GetStockRecord()) + " " + kind + " " + PanelBoxText(shown->GetObjectRect()) + " " +
         std::to_string(stray) + " " + chart + " " + TableCells(info);
}

namespace {

// The cells of a shown table whose text the panel cannot show whole: cut by the bottom panel's or
// the side page's edge (a table paints past its own box), or too wide for its cell
// ("CLASS:caption=text").
void NoteCutCells(const charts::CDrawRTable* table, const QRect& bounds, std::string& found) {
  if (table == nullptr || !table->IsVisible() || table->GetStockRecord() == nullptr) return;
  for (int cell = 0; cell < table->CellCount(); ++cell) {
    const QPoint at = table->CellFromIndex(cell);
    if (at.y() >= table->FilledRows()) break;
    QRect rect;
    if (!table->GetCellRect(at.x(), at.y(), rect)) continue;
    const charts::TableLineDesc& desc = table->GoverningDesc(at.x(), at.y());
    if (!desc.Has(charts::line_flag::kPaintValues)) continue;
    std::string text;
    table->GetCellText(cell, text);
    if (text.empty()) continue;
    const charts::text_fit::Fitted shown = const_cast<charts::CDrawRTable*>(table)->FitCellText(rect, cell);
    if (shown.fits && rect.left() >= bounds.left() && rect.right() <= bounds.right() && rect.top() >= bounds.top() &&
        rect.bottom() <= bounds.bottom()) {
      continue;
    }
    std::string caption = desc.caption;
    caption.erase(0, caption.find_first_not_of(' '));
    if (caption.empty()) caption = "#" + std::to_string(at.y());
    found += (found.empty() ? "" : "|") + std::string(table->GetRuntimeClass()->className) + ":" + caption + "=" + shown.text;
  }
}

}  // namespace

std::string PanelFitReport() {
  auto* bottom = const_cast<charts::CCutRBottom*>(BottomPanel());
  const pages::CViewCutPage* side = SidePage();
  if (bottom == nullptr || side == nullptr || !side->isVisible() || bottom->GetStockRecord() == nullptr) return "panelfit -";
  // The panels lay out in the page's logical units (a hundred to the inch): the page's rectangle
  // in them, as its view converts device pixels.
  const auto logical = [side](QPoint point) {
    return QPoint(static_cast<int>(std::lround(point.x() * 100.0 / side->logicalDpiX())),
                  static_cast<int>(std::lround(point.y() * 100.0 / side->logicalDpiY())));
  };
  const QRect page(logical(side->rect().topLeft()), logical(side->rect().bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
  const QRect bounds = page.intersected(bottom->GetObjectRect().normalized());
  std::string found;
  NoteCutCells(bottom->TopPanel(), bounds, found);
  NoteCutCells(bottom->DetailTable(), bounds, found);
  if (bottom->IsHKTableMade(bottom->Mode())) NoteCutCells(bottom->HKModeTable(bottom->Mode()), bounds, found);
  const charts::CDrawRTickDetail* ticks = bottom->DetailTable();
  const int rows = ticks != nullptr && ticks->IsVisible() ? ticks->FilledRows() : 0;
  return "panelfit " + std::to_string(bottom->Mode()) + " " + std::to_string(rows) + " " +
         (found.empty() ? std::string("ok") : found);
}

std::string IndexMembersReport() {
  const pages::CViewCutPage* side = SidePage();
  const auto* manager = side != nullptr ? dynamic_cast<const charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
  const auto* panel = manager != nullptr ? dynamic_cast<const charts::CCutRIndexDetail*>(manager->CurrentPanel()) : nullptr;
  if (panel == nullptr || panel->DetailList() == nullptr || panel->GetStockRecord() == nullptr) return "indexmembers -";
  return "indexmembers " + CodeText(panel->GetStockRecord()) + " " + TableCells(panel->DetailList());
}

std::string ModeCellsReport() {
  auto* bottom = const_cast<charts::CCutRBottom*>(BottomPanel());
  if (bottom == nullptr) return "modecells -";
  const charts::CDrawRTable* table = nullptr;
  // The holdings table of futures (多空统計表) stands below the quote table like the Hong Kong ones.
  if (bottom->Mode() == 40028) {
    table = bottom->FuturesHold();
  } else if (bottom->IsHKTableMade(bottom->Mode())) {
    table = bottom->HKModeTable(bottom->Mode());
  }
  if (table == nullptr || !table->IsVisible()) return "modecells -";
  return "modecells " + std::to_string(bottom->Mode()) + " " + TableCells(table);
}

std::string CursorLabelsReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutBase*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr || cut->CursorState() == 0 || cut->CursorPoint() == QPoint(-1, -1)) return "cursorlabels -";
  const auto box = [](const QRect& rect) {
    return std::to_string(rect.left()) + "," + std::to_string(rect.top()) + "," + std::to_string(rect.right()) + "," +
           std::to_string(rect.bottom());
  };
  return "cursorlabels " + std::to_string(cut->CursorPoint().x()) + " " + std::to_string(cut->CursorPoint().y()) + " " +
         box(cut->TimeLabelRect()) + " " + box(cut->ValueLabelRect());
}

std::string PriceChartReport() {
  auto* bottom = const_cast<charts::CCutRBottom*>(BottomPanel());
  if (bottom == nullptr || bottom->Mode() != 40002 || bottom->GetStockRecord() == nullptr) return "pricechart -";
  const charts::CDrawRStockPrice* chart = bottom->StockPrice();
  if (chart == nullptr || !chart->IsVisible()) return "pricechart -";
  std::int64_t buy = 0, sell = 0;
  for (const charts::CDrawRStockPrice::Entry& entry : chart->Entries()) {
    buy += entry.buy;
    sell += entry.sell;
  }
  return "pricechart " + CodeText(bottom->GetStockRecord()) + " " + std::to_string(chart->Entries().size()) + " " +
         std::to_string(buy) + " " + std::to_string(sell) + " " + (chart->CursorShown() ? "1" : "0") + " " +
         std::to_string(chart->CursorEntry());
}

std::string RightPanelReport() {
  const pages::CViewCutPage* chart = ActivePage();
  const pages::CViewCutPage* side = SidePage();
  const auto* manager = side != nullptr ? dynamic_cast<const charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
  const charts::CCutRBottom* bottom = manager != nullptr ? manager->GetBottomPanel() : nullptr;
  if (bottom == nullptr || manager->CurrentPanel() != bottom || bottom->GetStockRecord() == nullptr) return "rpanel -";
  const charts::CDrawRTable* top = bottom->TopPanel();
  const charts::CDrawRTickDetail* detail = bottom->DetailTable();
  const bool detailShown = detail != nullptr && detail->IsVisible();
  int points = 0;
  if (const auto* trend = dynamic_cast<const charts::CCutStockTrend*>(chart->GetMainObject())) {
    points = trend->Series().Count();
  } else if (const auto* index = dynamic_cast<const charts::CCutMajorIndexTrend*>(chart->GetMainObject())) {
    points = index->GetLastPoint() + 1;
  } else if (const auto* kline = dynamic_cast<const charts::CCutTechAnalysis*>(chart->GetMainObject())) {
    points = kline->GetBarCount();
  }
  return "rpanel " + CodeText(bottom->GetStockRecord()) + " " + std::to_string(manager->Kind()) + " " +
         std::to_string(bottom->Mode()) + " " + (top != nullptr ? top->GetRuntimeClass()->className : std::string("-")) + " " +
         std::to_string(top != nullptr ? ValueCells(*top) : 0) + " " + std::to_string(detailShown ? detail->FilledRows() : 0) +
         " " + std::to_string(points);
}

// The drawn objects of the right-hand panel's page that are shown without a place of their own
// (they would paint at the page's corner): "strayobjects N".
std::string StrayObjectsReport() {
  const pages::CViewCutPage* side = SidePage();
  if (side == nullptr) return "strayobjects -";
  int stray = 0;
  for (const views::CViewObject* object : side->GetObjectList()) {
    const auto* drawn = dynamic_cast<const charts::CZQDrawObj*>(object);
    if (drawn != nullptr && views::CViewObject::IsLive(object) && drawn->IsVisible() && drawn->GetObjectRect().isEmpty()) ++stray;
  }
  return "strayobjects " + std::to_string(stray);
}

std::string TopButtonsReport() {
  const pages::CViewCutPage* page = ActivePage();
  auto* cut = page != nullptr ? dynamic_cast<charts::CCutBase*>(page->GetMainObject()) : nullptr;
  const charts::CButtonStrip* strip = cut != nullptr ? cut->GetButtonStrip() : nullptr;
  if (strip == nullptr) return "topbuttons -";
  int count = 0;
  std::string tips;
  for (const auto& button : strip->Buttons()) {
    if (button->key < 100 || (button->flags & charts::kButtonHidden) != 0 || button->rect.isEmpty()) continue;
    ++count;
    tips += (tips.empty() ? "" : "|") + button->tipText;
  }
  return "topbuttons " + std::to_string(count) + " " + tips;
}

std::string LoginSiteTestReport() {
  // "sitetest -" when no site test ran before the first connection, else whether it still runs,
  // its time-out in milliseconds and the current site after it.
  const datamaint::LoginSiteTestRecord& test = datamaint::LastLoginSiteTest();
  if (test.timeoutMs == 0) return "sitetest -";
  return std::string("sitetest ") + (test.running ? "running " : "done ") + std::to_string(test.timeoutMs) + " " + test.site;
}

std::string RightTabsReport() {
  const pages::CViewCutPage* side = SidePage();
  const QTabBar* strip = side != nullptr ? side->findChild<QTabBar*>(QStringLiteral("RightTabStrip")) : nullptr;
  if (strip == nullptr || !strip->isVisible()) return "rtabs -";
  std::string tabs;
  for (int i = 0; i < strip->count(); ++i) {
    tabs += (tabs.empty() ? "" : "|") + strip->tabText(i).toStdString() + (i == strip->currentIndex() ? "*" : "");
  }
  return "rtabs " + tabs;
}

std::string QuoteTabsReport() {
  const auto* page = dynamic_cast<const pages::CViewQuote*>(ActivePage());
  const grids::COrvCoolTab* strip = page != nullptr ? page->StripOfKind(page->GetCodeRecord()->kind) : nullptr;
  if (strip == nullptr || !strip->isVisible()) return "quotetabs -";
  std::string fixed;
  for (int i = 0; i < strip->GetFixedItemCount(); ++i) fixed += (i == 0 ? "" : "|") + strip->GetFixedItem(i)->text;
  std::string items;
  for (int i = 0; i < strip->GetItemCount(); ++i) {
    items += (i == 0 ? "" : "|") + strip->GetItemPtr(i)->text + (i == strip->GetCurSel() ? "*" : "");
  }
  return "quotetabs " + std::to_string(page->GetCodeRecord()->kind) + " " + (fixed.empty() ? "~" : fixed) + " " +
         (items.empty() ? "~" : items);
}

std::string RightPicturesReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  std::string pictures;
  if (frame != nullptr) {
    for (const pages::CViewRight* page : frame->findChildren<pages::CViewRight*>()) {
      if (!page->isVisible()) continue;
      pictures += (pictures.empty() ? "" : "|") + std::to_string(page->CurrentPicture());
    }
  }
  return "rightpictures " + (pictures.empty() ? std::string("-") : pictures);
}

std::string RightGridReport() {
  const pages::CViewCutPage* side = SidePage();
  if (side == nullptr) return "rgrid -";
  for (const auto* panel : side->findChildren<pages::rightpanels::CDefRightBase*>()) {
    const grids::CZQGridTable* grid = panel->Grid();
    if (!panel->isVisible() || grid == nullptr) continue;
    const auto cell = [grid](int row, int col) {
      std::string text = grid->GetItemText(row, col);
      for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.replace(at, 2, "/");
      return text;
    };
    std::string rows;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
      std::string line = cell(row, 0);
      if (grid->GetColumnCount() > 1) line += "=" + cell(row, 1);
      rows += (rows.empty() ? "" : "|") + line;
    }
    return "rgrid " + std::string(panel->ClassName()) + " " + std::to_string(grid->GetRowCount() - grid->GetFixedRowCount()) +
           " " + rows;
  }
  return "rgrid -";
}

std::string AlarmListReport() {
  const pages::CViewCutPage* side = SidePage();
  if (side == nullptr) return "alarmlist -";
  for (const auto* panel : side->findChildren<pages::rightpanels::CWndAlarmList*>()) {
    const controls::CListCtrl* list = panel->List();
    if (!panel->isVisible() || list == nullptr) continue;
    std::string rows;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      const childframe::AlarmPanelRecord* record = panel->RowRecord(row);
      rows += (rows.empty() ? "" : "|") + (record != nullptr ? record->stock.GetCodeText() : std::string("-")) + "/" +
              list->GetItemText(row, 0) + "=" + list->GetItemText(row, 1) + "=" + list->GetItemText(row, 2) +
              (record != nullptr && record->rising != 0 ? "^" : "");
    }
    return "alarmlist " + std::to_string(panel->PanelId()) + " " + std::to_string(list->GetItemCount()) + " " + rows;
  }
  return "alarmlist -";
}

// "alarmfit": how the shown right-hand list's columns hold their texts: the room beside the
// scroll bar, the columns' widths, the widths their rows and captions need, and the font's pixels.
std::string AlarmFitReport() {
  const pages::CViewCutPage* side = SidePage();
  if (side == nullptr) return "alarmfit -";
  for (const auto* panel : side->findChildren<pages::rightpanels::CWndAlarmList*>()) {
    const controls::CListCtrl* list = panel->List();
    if (!panel->isVisible() || list == nullptr) continue;
    std::string widths;
    std::string needs;
    int total = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
      // The view's own measure of its rows, as its delegate draws them.
      const auto* view = static_cast<const QAbstractItemView*>(list);
      const int need = std::max(view->sizeHintForColumn(column), list->header()->sectionSizeHint(column));
      total += list->columnWidth(column);
      widths += (widths.empty() ? "" : ",") + std::to_string(list->columnWidth(column));
      needs += (needs.empty() ? "" : ",") + std::to_string(need);
    }
    return "alarmfit " + std::to_string(list->viewport()->width()) + " " + std::to_string(total) + " " + widths + " " +
           needs + " " + std::to_string(QFontInfo(list->font()).pixelSize());
  }
  return "alarmfit -";
}

std::string CostPaneReport() {
  const pages::CViewCutPage* chart = ActivePage();
  const charts::CCutTechAnalysis* cut = KLineCut(chart);
  const auto* pane = chart != nullptr ? dynamic_cast<const charts::CDrawSmallCost*>(chart->GetChartObject(charts::kCostPaneObject))
                                      : nullptr;
  if (cut == nullptr || pane == nullptr || cut->MainData() == nullptr) return "costpane -";
  const int bar = cut->GetCursorBar() >= 0 ? cut->GetCursorBar() : cut->GetBarCount() - 1;
  const auto bars = cut->MainData()->Bars();
  const std::uint32_t date = bar >= 0 && bar < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(bar)].date : 0;
  return "costpane " + std::to_string(pane->IsFed() ? 1 : 0) + " " + std::to_string(pane->ShowsDailyOnlyText() ? 1 : 0) + " " +
         std::to_string(pane->HasDistribution() ? 1 : 0) + " " + std::to_string(pane->FedCursorDate()) + " " +
         std::to_string(date);
}

namespace {

// The last shown report-table window of the active page (the quote list); on a split page whose
// active page shows none (the chart of another unit, built last when the page was read from its
// file), the last one of the page's units; else null.
const grids::CTableBaseWnd* ShownTableWindow() {
  const auto lastShown = [](const QWidget* holder) {
    const grids::CTableBaseWnd* window = nullptr;
    if (holder != nullptr) {
      for (const grids::CTableBaseWnd* candidate : holder->findChildren<grids::CTableBaseWnd*>()) {
        if (candidate->isVisible()) window = candidate;
      }
    }
    return window;
  };
  if (const grids::CTableBaseWnd* window = lastShown(ActivePage())) return window;
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return frame != nullptr && frame->IsMultiViewFrame() ? lastShown(frame) : nullptr;
}

}  // namespace

namespace {

// A caption as "quotetab" names it: its blanks as "_".
std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

}  // namespace

std::string QuoteStripReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::COrvCoolTab* strip = window != nullptr ? window->TabStrip() : nullptr;
  if (strip == nullptr || !strip->isVisible()) return "quotestrip -";
  std::string fixed;
  for (int i = 0; i < strip->GetFixedItemCount(); ++i) {
    if (const grids::CCoolTabItem* item = strip->GetFixedItem(i); item != nullptr && !item->rect.isEmpty()) {
      fixed += (fixed.empty() ? "" : "|") + Underscored(item->text);
    }
  }
  std::string items;
  for (int i = 0; i < strip->GetItemCount(); ++i) {
    const grids::CCoolTabItem* item = strip->GetItemPtr(i);
    if (item->rect.isEmpty()) continue;
    items += (items.empty() ? "" : "|") + Underscored(item->text) + (item->dropDownWidth > 0 ? "▾" : "");
  }
  return "quotestrip " + (fixed.empty() ? std::string("~") : fixed) + " " + (items.empty() ? std::string("~") : items);
}

namespace {

// The caption a column's title shows: the market's own name of the field where it has one, else
// the header cell's text.
std::string ShownColumnTitle(const grids::CZQGridTable& table, int col) {
  const grids::CGridColumn* column = table.GetColumnDescriptor(col);
  const std::string shown = column != nullptr ? table.GetCaptionOverride(column->GetFieldId()) : std::string();
  return shown.empty() ? table.GetItemText(0, col) : shown;
}

}  // namespace

std::string QuoteTitlesReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "quotetitles -";
  std::string titles;
  for (int col = 0; col < table->GetColumnCount(); ++col) {
    titles += (col == 0 ? "" : "|") + QString::fromStdString(table->GetItemText(0, col)).trimmed().toStdString();
  }
  return "quotetitles " + titles;
}

std::string TitleFitReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr || table->GetRowCount() == 0) return "titlefit -";
  // Each title drawn as the table draws it: in the header font, wrapped inside its cell's margins.
  const QFontMetrics metrics(table->GetGridFont(grids::CZQGridCtrl::kFontHeader));
  const int height = table->GetRowHeight(0) - 1;
  std::string found;
  for (int col = 0; col < table->GetColumnCount(); ++col) {
    const int width = table->GetColumnWidth(col) - 1 - 2 * grids::kCellMargin;
    // The title as drawn: "" for a title the table leaves undrawn (the 雷 and rise/fall mark columns).
    const QString text = QString::fromStdString(table->GetExportText(0, col)).trimmed();
    if (text.isEmpty() || width <= 0) continue;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    if (bounds.height() > height || bounds.width() > width) {
      found += (found.empty() ? "" : "|") + text.simplified().toStdString() + ":" + std::to_string(bounds.width()) + "x" +
               std::to_string(bounds.height()) + ">" + std::to_string(width) + "x" + std::to_string(height);
    }
  }
  return "titlefit " + (found.empty() ? std::string("ok") : found);
}

std::string QuoteListReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  if (window == nullptr) return "quotelist -";
  std::string tabs;
  const grids::COrvCoolTab* strip = window->TabStrip();
  for (int i = 0; strip != nullptr && i < strip->GetItemCount(); ++i) {
    tabs += (tabs.empty() ? "" : "|") + strip->GetItemPtr(i)->text + (i == strip->GetCurSel() ? "*" : "");
  }
  if (tabs.empty()) tabs = "~";
  const grids::CZQGridTable* table = window->GetGrid();
  if (table == nullptr) return "quotelist 0 0 0 " + tabs;
  char market[8];
  std::snprintf(market, sizeof market, "%x", static_cast<unsigned>(table->GetCurrentMarket().code.marketType));
  const int priceColumn = table->GetColumnOfField(grids::field::kPrice);
  int rows = 0;
  int filled = 0;
  std::string first;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    if (table->GetRowStock(row) == nullptr) continue;
    ++rows;
    const std::string price = priceColumn >= 0 ? table->GetItemText(row, priceColumn) : std::string();
    if (price.find_first_of("0123456789") != std::string::npos) ++filled;
    if (!first.empty()) continue;
    for (int col = 0; col < table->GetColumnCount(); ++col) {
      std::string text = table->GetItemText(row, col);
      std::replace(text.begin(), text.end(), ' ', '_');
      first += (col == 0 ? "" : ",") + text;
    }
  }
  return "quotelist " + std::string(market) + " " + std::to_string(rows) + " " + std::to_string(filled) + " " + tabs +
         " " + (first.empty() ? "-" : first);
}

// Every row of the shown list as the list shows it, top to bottom: "quoterows ROW;ROW;…", each row
// its cells' texts joined by "," (blanks written as "_"), the cells in the order of "quotetitles".
std::string QuoteRowsReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "quoterows -";
  std::string rows;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    if (table->GetRowStock(row) == nullptr) continue;
    std::string cells;
    for (int col = 0; col < table->GetColumnCount(); ++col) {
      std::string text = table->GetItemText(row, col);
      std::replace(text.begin(), text.end(), ' ', '_');
      cells += (col == 0 ? "" : ",") + text;
    }
    rows += (rows.empty() ? "" : ";") + cells;
  }
  return "quoterows " + (rows.empty() ? std::string("-") : rows);
}

// The shown list's sort column (its caption and + for ascending, - for descending, or -) and its
// rows' codes in order.
std::string QuoteOrderReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "quoteorder -";
  std::string sort = "-";
  const int column = table->GetSortColumn();
  const bool sorted = column >= 0 && column < table->GetColumnCount();
  if (sorted) {
    sort = ShownColumnTitle(*table, column) + (table->GetSortAscending() ? "+" : "-");
    std::replace(sort.begin(), sort.end(), ' ', '_');
  }
  // Each row's code, with the sorted column's text after "=".
  std::string codes;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    if (const foundation::CStockRecord* stock = table->GetRowStock(row)) {
      // A Hong Kong code of five digits is padded with a blank, which would split the report.
      codes += (codes.empty() ? "" : ",") + QString::fromStdString(stock->GetCodeText()).trimmed().toStdString();
      if (sorted) codes += "=" + table->GetItemText(row, column);
    }
  }
  return "quoteorder " + sort + " " + (codes.empty() ? std::string("-") : codes);
}

// The shown list's pages: "quotepage TURN PAGE PAGES FOCUS TOTAL SORT" with TURN the mode of its
// 自动换页 (-1: off), PAGE its page index of PAGES, FOCUS the focused row within the whole list of
// TOTAL rows (both without the title rows) and SORT its sort column's caption with + or - (or -); "quotepage -" without a list.
std::string QuotePageReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "quotepage -";
  std::string sort = "-";
  const int column = table->GetSortColumn();
  if (column >= 0 && column < table->GetColumnCount()) {
    sort = ShownColumnTitle(*table, column) + (table->GetSortAscending() ? "+" : "-");
    std::replace(sort.begin(), sort.end(), ' ', '_');
  }
  return "quotepage " + std::to_string(table->GetAutoPageTurn()) + " " + std::to_string(table->GetCurrentPageIndex()) + " " +
         std::to_string(table->GetPageCount()) + " " + std::to_string(table->GetFocusRowAbsolute() - table->GetFixedRowCount()) +
         " " + std::to_string(table->GetTotalRows() - table->GetFixedRowCount()) + " " + sort;
}

// The indicator columns of the shown list (the custom fields the indicator calculator adds):
// "indicatorcolumns RUNNING ROWS FILLED CAPTION|CAPTION CODE=VALUE/VALUE,…" with RUNNING 1 while
// the calculator runs, ROWS the rows that show an instrument and FILLED those with every indicator
// value; "indicatorcolumns -" without a list.
std::string IndicatorColumnsReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "indicatorcolumns -";
  constexpr int kFirstIndicatorField = 11324;
  constexpr int kLastIndicatorField = 11523;
  std::vector<int> columns;
  std::string captions;
  for (int col = 0; col < table->GetColumnCount(); ++col) {
    const grids::CGridColumn* column = table->GetColumnDescriptor(col);
    const int field = column != nullptr ? column->GetFieldId() : 0;
    if (field < kFirstIndicatorField || field > kLastIndicatorField) continue;
    columns.push_back(col);
    captions += (captions.empty() ? "" : "|") + QString::fromStdString(table->GetItemText(0, col)).trimmed().toStdString();
  }
  int rows = 0;
  int filled = 0;
  std::string values;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    const foundation::CStockRecord* stock = table->GetRowStock(row);
    if (stock == nullptr) continue;
    ++rows;
    std::string texts;
    bool all = !columns.empty();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string text = QString::fromStdString(table->GetItemText(row, columns[i])).trimmed().toStdString();
      all = all && !text.empty();
      texts += (i == 0 ? "" : "/") + text;
    }
    if (all) ++filled;
    values += (values.empty() ? "" : ",") + QString::fromStdString(stock->GetCodeText()).trimmed().toStdString() + "=" + texts;
  }
  return "indicatorcolumns " + std::string(table->IndicatorCalc().IsRunning() ? "1 " : "0 ") + std::to_string(rows) +
         " " + std::to_string(filled) + " " +
         (captions.empty() ? std::string("~") : captions) + " " + (values.empty() ? std::string("~") : values);
}

std::string DetailTableReport() {
  const pages::CViewCutPage* page = ActivePage();
  const grids::CGridTableDetailBase* table = nullptr;
  const grids::CTableBaseWnd* window = nullptr;
  if (page != nullptr) {
    for (const grids::CTableBaseWnd* candidate : page->findChildren<grids::CTableBaseWnd*>()) {
      if (!candidate->isVisible()) continue;
      window = candidate;
      table = dynamic_cast<const grids::CGridTableDetailBase*>(candidate->GetGrid());
    }
  }
  if (window == nullptr) return "detailtable -";
  std::string tabs;
  const grids::COrvCoolTab* strip = window->TabStrip();
  for (int i = 0; strip != nullptr && i < strip->GetItemCount(); ++i) {
    tabs += (tabs.empty() ? "" : "|") + strip->GetItemPtr(i)->text + (i == strip->GetCurSel() ? "*" : "");
  }
  if (tabs.empty()) tabs = "~";
  if (table == nullptr) return "detailtable none 0 " + tabs + " -";
  std::string cells;
  int last = -1;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    if (!table->GetItemText(row, 0).empty()) last = row;
  }
  for (int col = 0; last >= 0 && col < table->GetColumnCount(); ++col) {
    std::string text = table->GetItemText(last, col);
    // The lines of a cell of several lines are joined by "/".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.replace(at, 2, "/");
    std::replace(text.begin(), text.end(), ' ', '_');
    cells += (col == 0 ? "" : ",") + (text.empty() ? std::string("~") : text);
  }
  return "detailtable " + std::string(table->GetRuntimeClass()->className) + " " + std::to_string(table->RecordCount()) +
         " " + tabs + " " + (cells.empty() ? "-" : cells);
}

namespace {

// A text as one word of a report: blanks as "_", "~" for an empty one.
std::string PlainWord(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text.empty() ? std::string("~") : text;
}

}  // namespace

std::string TitleBarReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* bar = page != nullptr ? qobject_cast<const frame::CSuperTitle*>(page->GetTitleBar()) : nullptr;
  if (bar == nullptr) return "titlebar -";
  // Shown: visible, and the page's topmost window at the bar's middle is the bar or within it.
  bool shown = bar->isVisible() && !bar->geometry().isEmpty();
  if (shown) {
    const QWidget* top = page->childAt(bar->geometry().center());
    shown = top != nullptr && (top == bar || bar->isAncestorOf(top));
  }
  std::string line = std::string("titlebar ") + (shown ? "1" : "0") + " " + PlainWord(bar->Title());
  for (const int item : {frame::kTitleItemName, frame::kTitleItemFirst, frame::kTitleItemSecond, frame::kTitleItemThird}) {
    line += " " + PlainWord(bar->ItemText(item));
  }
  return line;
}

std::string AnalysisReportReport() {
  // "analysisreport CLASS idle|running ROWS FIRST SORT RANGE TOP": the shown analysis report, its
  // result rows, the title of the first computed column, the sorted column's title with "+" or
  // "-", the range text and the first row's cells ("," between, "~" for an empty one), spaces as "_".
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const auto* report = window != nullptr ? dynamic_cast<const grids::CGridReportAnalysisBase*>(window->GetGrid()) : nullptr;
  if (report == nullptr) return "analysisreport -";
  const int first = grids::CGridReportAnalysisBase::kFixedColumns;
  const std::string firstTitle = first < report->GetColumnCount() ? ShownColumnTitle(*report, first) : std::string();
  std::string sort = "~";
  if (report->GetSortColumn() >= 0 && report->GetSortColumn() < report->GetColumnCount()) {
    sort = PlainWord(ShownColumnTitle(*report, report->GetSortColumn())) + (report->GetSortAscending() ? "+" : "-");
  }
  std::string top;
  const int row = report->GetFixedRowCount();
  for (int col = 0; row < report->GetRowCount() && col < report->GetColumnCount(); ++col) {
    top += (col == 0 ? "" : ",") + PlainWord(report->GetItemText(row, col));
  }
  return "analysisreport " + std::string(report->GetRuntimeClass()->className) + " " +
         (report->IsRunning() ? "running " : "idle ") + std::to_string(report->ResultRowCount()) + " " +
         PlainWord(firstTitle) + " " + sort + " " + PlainWord(report->TitleText(10221)) + " " + (top.empty() ? "-" : top);
}

std::string TableLinesReport() {
  const grids::CTableBaseWnd* window = ShownTableWindow();
  const grids::CZQGridTable* table = window != nullptr ? window->GetGrid() : nullptr;
  if (table == nullptr) return "tablelines -";
  const std::uint32_t style = table->GetGridStyle();
  const char* lines = (style & 0x08) != 0 ? "both" : (style & 0x04) != 0 ? "vert" : (style & 0x02) != 0 ? "horz" : "none";
  std::string align = "~";
  if (table->GetColumnCount() > 1) {
    const std::int32_t* format = table->GetItemFormatPtr(table->GetFixedRowCount(), 1);
    if (format == nullptr) {
      if (grids::CGridColumn* column = table->ColumnAt(1)) format = column->GetCellFormat();
    }
    if (format != nullptr) align = (*format & 3) == 2 ? "right" : (*format & 3) == 1 ? "centre" : "left";
  }
  return "tablelines " + std::string(table->GetRuntimeClass()->className) + " " + lines + " " + align;
}

std::string ScreeningResultReport() {
  // "selresult SHOWN STATE ROWS QUOTED TITLES LINE TOP": the selection window's result table,
  // whether it shows, idle or running, its result rows, the rows with a price (现价), the column
  // titles, the result line and the first row's cells ("," between, "~" for an empty one), spaces
  // as "_"; "selresult -" without a table.
  const grids::CGridSelStockResult* table = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    const QList<grids::CGridSelStockResult*> found = top->findChildren<grids::CGridSelStockResult*>();
    if (!found.isEmpty()) {
      table = found.front();
      break;
    }
  }
  if (table == nullptr) return "selresult -";
  constexpr int kPriceField = 10049;
  int priceColumn = -1;
  std::string titles;
  for (int col = 0; col < table->GetColumnCount(); ++col) {
    const grids::CGridColumn* column = table->GetColumnDescriptor(col);
    if (column != nullptr && column->GetFieldId() == kPriceField) priceColumn = col;
    titles += (col == 0 ? "" : ",") + PlainWord(ShownColumnTitle(*table, col));
  }
  int quoted = 0;
  for (int row = table->GetFixedRowCount(); priceColumn >= 0 && row < table->GetRowCount(); ++row) {
    const std::string price = table->GetItemText(row, priceColumn);
    quoted += !price.empty() && price.find_first_of("123456789") != std::string::npos ? 1 : 0;
  }
  std::string top;
  const int row = table->GetFixedRowCount();
  for (int col = 0; row < table->GetRowCount() && col < table->GetColumnCount(); ++col) {
    top += (col == 0 ? "" : ",") + PlainWord(table->GetItemText(row, col));
  }
  return "selresult " + std::string(table->isVisible() ? "1 " : "0 ") + (table->IsRunning() ? "running " : "idle ") +
         std::to_string(table->ResultRowCount()) + " " + std::to_string(quoted) + " " + (titles.empty() ? "-" : titles) +
         " " + PlainWord(table->TitleText(frame::kTitleItemThird)) + " " + (top.empty() ? "-" : top);
}

std::string QuoteReport() {
  const charts::CCutRBottom* bottom = BottomPanel();
  const charts::CDrawRTable* top = bottom != nullptr ? bottom->TopPanel() : nullptr;
  if (top == nullptr) return "quote -";
  std::string cells;
  for (int cell = 0; cell < top->CellCount(); ++cell) {
    std::string text;
    top->GetCellText(cell, text);
    cells += (cell == 0 ? "" : "|") + text;
  }
  return "quote " + cells;
}

std::string WheelStateReport() {
  const pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "wheelstate -";
  const views::CViewObject* main = page->GetMainObject();
  const pages::CViewCutPage* side = page->LinkedPage();
  const views::CViewObject* manager = side != nullptr ? side->GetRightPanelManager() : nullptr;
  return "wheelstate " + CodeText(main != nullptr ? main->GetStockRecord() : nullptr) +
         (page->IsOutsideHistoryWindow() ? " 0 " : " 1 ") + CodeText(manager != nullptr ? manager->GetStockRecord() : nullptr);
}

// The ranking tables of the active page frame that show, in the frame's order.
std::vector<pages::COrvGridTableSpe*> FrameRankingTables() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  std::vector<pages::COrvGridTableSpe*> tables;
  if (frame == nullptr) return tables;
  for (pages::COrvGridTableSpe* table : frame->findChildren<pages::COrvGridTableSpe*>()) {
    if (table->isVisible()) tables.push_back(table);
  }
  return tables;
}

// "rankings": the multi-chart page's style, title and panes (kind/period/code), then each ranking
// table of the frame as flag:title:filled rows.
std::string RankingsReport() {
  std::string line = "rankings";
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const auto* multi = frame != nullptr ? dynamic_cast<const pages::CViewMulti*>(pages::FramePageView(*frame)) : nullptr;
  // A pane of a grid stands for the page that holds the grid.
  if (multi != nullptr && multi->GridPage() != nullptr) multi = multi->GridPage();
  if (multi != nullptr) {
    line += " " + std::to_string(multi->Style()) + " " + multi->GetPageTitle() + " panes=" +
            std::to_string(multi->Panes().size());
    for (const QPointer<pages::CViewCutPage>& pane : multi->Panes()) {
      if (pane == nullptr) continue;
      const settings::CodeRecord* record = pane->GetCodeRecord();
      line += " " + std::to_string(record->kind) + "/" + std::to_string(record->flags & 0xFF) + "/" +
              record->code.GetCodeText();
    }
  }
  for (pages::COrvGridTableSpe* table : FrameRankingTables()) {
    const pages::RankingKind* kind = table->GetRankingKind();
    std::vector<const foundation::CStockRecord*> rows;
    const int filled = table->CollectRankingStocks(rows);
    line += " " + (kind != nullptr ? std::to_string(kind->flag) + ":" + kind->name : std::string("-")) + ":" +
            std::to_string(filled);
  }
  return line;
}

std::string RankingFocusReport() {
  // "rankfocus INDEX ROW ROWS MARKED": the ranking table that has the keyboard focus (its place
  // among the frame's ranking tables), its focus row (0 the first data row), its data rows and the
  // rows drawn as focus rows in every table ("TABLE:ROW" joined by ",", "~" for none);
  // "rankfocus -" when none has the focus.
  std::string marked;
  std::string focus;
  int index = 0;
  for (pages::COrvGridTableSpe* table : FrameRankingTables()) {
    const int fixed = table->GetFixedRowCount();
    for (int row = fixed; row < table->GetRowCount(); ++row) {
      if (table->GetColumnCount() == 0 || (table->GetItemState(row, 0) & grids::cell_state::kFocusRow) == 0) continue;
      marked += (marked.empty() ? "" : ",") + std::to_string(index) + ":" + std::to_string(row - fixed);
    }
    if (table->hasFocus() && focus.empty()) {
      const grids::CGridCellId cell = table->GetFocusCell();
      focus = std::to_string(index) + " " + std::to_string(table->IsValid(cell) ? cell.row - fixed : -1) + " " +
              std::to_string(table->GetRowCount() - fixed);
    }
    ++index;
  }
  if (focus.empty()) return "rankfocus -";
  return "rankfocus " + focus + " " + (marked.empty() ? std::string("~") : marked);
}

// A pane's table as rows/rows with a price/the sector its record names; "-" without a table.
std::string HomePaneTableText(const pages::CViewCutPage* pane) {
  const grids::CZQGridTable* table = pages::CFLHomeView::PaneTable(pane);
  if (table == nullptr) return "-";
  const int priceColumn = table->GetColumnOfField(grids::field::kPrice);
  int rows = 0;
  int filled = 0;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    if (table->GetRowStock(row) == nullptr) continue;
    ++rows;
    const std::string price = priceColumn >= 0 ? table->GetItemText(row, priceColumn) : std::string();
    if (price.find_first_of("0123456789") != std::string::npos) ++filled;
  }
  const std::string name = table->GetCurrentMarket().GetName();
  return std::to_string(rows) + "/" + std::to_string(filled) + "/" + (name.empty() ? "~" : name);
}

// A pane's intraday chart as code/points; "-" without one.
std::string HomePaneChartText(const pages::CViewCutPage* pane) {
  if (const charts::CCutStockTrend* cut = TrendCut(pane)) {
    return CodeText(cut->GetStockRecord()) + "/" + std::to_string(cut->Series().Count());
  }
  // An index's intraday chart.
  const auto* index = pane != nullptr ? dynamic_cast<const charts::CCutMajorIndexTrend*>(pane->GetMainObject()) : nullptr;
  if (index == nullptr) return "-";
  return CodeText(index->GetStockRecord()) + "/" + std::to_string(index->GetLastPoint() + 1);
}

// "homeview": the category home view of the active page frame: its start state, its two tables
// (rows, rows with a price, the sector named) and its two charts (code, points).
std::string HomeViewReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const pages::CFLHomeView* view = nullptr;
  for (const pages::CFLHomeView* found : frame != nullptr ? frame->findChildren<pages::CFLHomeView*>() : QList<pages::CFLHomeView*>()) {
    if (found->isVisible()) view = found;
  }
  if (view == nullptr || view->GetPane(0, 0) == nullptr) return "homeview -";
  return "homeview " + std::to_string(view->StartState()) + " sectors=" + HomePaneTableText(view->GetPane(0, 0)) +
         " members=" + HomePaneTableText(view->GetPane(1, 0)) + " sectorchart=" + HomePaneChartText(view->GetPane(0, 1)) +
         " memberchart=" + HomePaneChartText(view->GetPane(1, 1));
}

// "gridpanes": each pane of the multi-chart page's grid as its rectangle in the page
// (x,y,width,height), the bars its chart holds and the colours it shows (at most 64): a pane that
// draws nothing shows one colour.
std::string GridPanesReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const auto* multi = frame != nullptr ? dynamic_cast<const pages::CViewMulti*>(pages::FramePageView(*frame)) : nullptr;
  if (multi != nullptr && multi->GridPage() != nullptr) multi = multi->GridPage();
  if (multi == nullptr) return "gridpanes -";
  std::string line = "gridpanes " + std::to_string(multi->width()) + "x" + std::to_string(multi->height());
  for (const QPointer<pages::CViewCutPage>& pane : multi->Panes()) {
    if (pane == nullptr) continue;
    const QRect rect(pane->mapTo(multi, QPoint(0, 0)), pane->size());
    int bars = 0;
    if (const charts::CCutTechAnalysis* kline = KLineCut(pane.data()); kline != nullptr && kline->MainData() != nullptr) {
      bars = kline->MainData()->Count();
    } else if (const charts::CCutStockTrend* trend = TrendCut(pane.data())) {
      bars = trend->Series().Count();
    }
    std::set<QRgb> colours;
    if (pane->isVisible() && !rect.isEmpty()) {
      // The pane's body below its title line, as the whole window shows it (whatever covers the
      // pane counts): a chart that never drew leaves it one colour.
      QWidget* top = pane->window();
      const QRect body(pane->mapTo(top, QPoint(0, pane->height() / 4)), QSize(pane->width(), pane->height() - pane->height() / 4));
      const QImage image = top->grab(body).toImage();
      for (int y = 0; y < image.height() && colours.size() < 64; y += 2) {
        for (int x = 0; x < image.width() && colours.size() < 64; x += 2) colours.insert(image.pixel(x, y));
      }
    }
    line += " " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
            std::to_string(rect.height()) + ":" + std::to_string(bars) + ":" + std::to_string(colours.size());
  }
  return line;
}

std::optional<QPoint> PointOf(const QStringList& words, const CMainFrame& frame) {
  const QString what = words.value(1);
  const pages::CViewCutPage* page = ActivePage();
  if (what == QStringLiteral("menuentry") || what == QStringLiteral("menublank")) return MenuPagePoint(words);
  if (what == QStringLiteral("htmllink")) return HtmlLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("infolink")) return InfoBrowserLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("favitem")) return FavouriteItemPoint(words.mid(2).join(u' '));
  if (what == QStringLiteral("infoprompt")) return InfoPromptPoint(words);
  if (what == QStringLiteral("barlink")) return HtmlBarLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("titlelink")) return TopTitleLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("titlestrip")) return TopTitleStripPoint();
  if (what == QStringLiteral("popuplink")) return HtmlPopupLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("tablink")) return HtmlTabLinkPoint(words.mid(2).join(u' ').toStdString());
  if (what == QStringLiteral("hyperbutton") || what == QStringLiteral("hypereditor")) return HyperToolBarPoint(words);
  if (what == QStringLiteral("menubar")) {
    // The menu bar right of its last menu.
    const QMenuBar* bar = frame.menuBar();
    const QList<QAction*> actions = bar != nullptr ? bar->actions() : QList<QAction*>();
    if (actions.isEmpty()) return std::nullopt;
    const QRect last = bar->actionGeometry(actions.back());
    return bar->mapToGlobal(QPoint(last.right() + 40, last.center().y()));
  }
  if (what == QStringLiteral("rankrow")) {
    // "rankrow TABLE ROW": the code cell of a data row (0 the first, -1 the last) of a ranking table.
    const std::vector<pages::COrvGridTableSpe*> tables = FrameRankingTables();
    const int index = words.value(2).toInt();
    if (index < 0 || index >= static_cast<int>(tables.size())) return std::nullopt;
    const pages::COrvGridTableSpe* table = tables[static_cast<std::size_t>(index)];
    const int n = words.value(3).toInt();
    const int row = n < 0 ? table->GetRowCount() + n : table->GetFixedRowCount() + n;
    grids::GridRect cell;
    if (row < table->GetFixedRowCount() || row >= table->GetRowCount() || !table->GetCellRect(row, 0, cell) ||
        cell.IsEmpty()) {
      return std::nullopt;
    }
    return table->mapToGlobal(cell.FillRect().center());
  }
  if (what == QStringLiteral("rankbox")) {
    // The sort icon, the period box or the market box of the first ranking table that shows it.
    const QString box = words.value(2);
    for (const pages::COrvGridTableSpe* table : FrameRankingTables()) {
      const QRect rect = box == QStringLiteral("period") ? table->PeriodRect()
                         : box == QStringLiteral("market") ? table->MarketRect()
                                                           : table->TitleRect();
      if (!rect.isEmpty()) return table->mapToGlobal(rect.center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("view")) {
    // The middle of the page's chart (the part beside its side pane), else of the view the page
    // frame shows (an empty analysis unit).
    if (page != nullptr) return page->mapToGlobal(page->rect().center());
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    const QWidget* active = frame != nullptr ? frame->GetCurrentView() : nullptr;
    if (active == nullptr && frame != nullptr) active = platform::Window::FromHandle(frame->ActiveView());
    if (active == nullptr || !active->isVisible()) return std::nullopt;
    return active->mapToGlobal(active->rect().center());
  }
  if (what == QStringLiteral("unit")) {
    // The middle of the N-th analysis unit of the active page frame that shows content.
    int n = words.value(2).toInt();
    const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    for (const pages::CZQSplitViewBase* unit :
         frame != nullptr ? frame->findChildren<pages::CZQSplitViewBase*>() : QList<pages::CZQSplitViewBase*>()) {
      if (unit->IsSplit() || !unit->isVisible() || unit->width() <= 0) continue;
      if (n-- == 0) return unit->mapToGlobal(unit->rect().center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("lvl2edge")) return Level2EdgePoint(words.value(2).toInt());
  if (what == QStringLiteral("lvl2tab")) return Level2TabPoint(words.value(2));
  if (what == QStringLiteral("infotab")) return InfoTabPoint(words.value(2));
  if (what == QStringLiteral("treeitem")) return InfoTreeItemPoint(words.value(2));
  if (what == QStringLiteral("treetab")) return InfoTreeTabPoint(words.value(2));
  if (what == QStringLiteral("paletteitem")) return PaletteItemPoint(words.value(2));
  if (what == QStringLiteral("palettefolder")) return PaletteFolderPoint(words.value(2));
  if (what == QStringLiteral("floatrow")) return FloatRowPoint(words.value(2).toInt());
  if (what == QStringLiteral("indexrow")) return InfoIndexRowPoint(words.value(2).toInt());
  if (what == QStringLiteral("infohead") || what == QStringLiteral("inforow") || what == QStringLiteral("infotool") ||
      what == QStringLiteral("infodivider") || what == QStringLiteral("trendmarker") ||
      what == QStringLiteral("infotreerow")) return InfoBrowsePoint(words);
  if (what == QStringLiteral("newsbaritem")) return NewsBarItemPoint(words.value(2).toInt());
  if (what == QStringLiteral("infotabrow")) return InfoTabRowPoint(words.value(2).toInt());
  if (what == QStringLiteral("side")) {
    const pages::CViewCutPage* side = SidePage();
    if (side == nullptr || !side->IsRightHandPage() || side->width() <= 0) return std::nullopt;
    return side->mapToGlobal(side->rect().center());
  }
  if (what == QStringLiteral("pane")) {
    // The middle of the N-th pane of the multi-chart page's grid.
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    const auto* multi = frame != nullptr ? dynamic_cast<const pages::CViewMulti*>(pages::FramePageView(*frame)) : nullptr;
    if (multi != nullptr && multi->GridPage() != nullptr) multi = multi->GridPage();
    const int n = words.value(2).toInt();
    if (multi == nullptr || n < 0 || static_cast<std::size_t>(n) >= multi->Panes().size()) return std::nullopt;
    const pages::CViewCutPage* pane = multi->Panes()[static_cast<std::size_t>(n)].data();
    if (pane == nullptr || !pane->isVisible()) return std::nullopt;
    return pane->mapToGlobal(pane->rect().center());
  }
  if (what == QStringLiteral("modecell")) {
    // A body cell of the side pane's list panel (a Hong Kong queue) whose text ends with the word.
    auto* bottom = const_cast<charts::CCutRBottom*>(BottomPanel());
    const pages::CViewCutPage* side = SidePage();
    const charts::CDrawRTable* table = bottom != nullptr && bottom->IsHKTableMade(bottom->Mode())
                                           ? bottom->HKModeTable(bottom->Mode())
                                           : nullptr;
    if (table == nullptr || side == nullptr || !table->IsVisible()) return std::nullopt;
    const std::string word = words.value(2).toStdString();
    for (int cell = table->ColumnCount(); cell < table->CellCount(); ++cell) {
      std::string text;
      QRect rect;
      if (!table->GetCellText(cell, text) || word.empty() || text.size() < word.size() ||
          text.compare(text.size() - word.size(), word.size(), word) != 0 || !table->GetCellRectByIndex(cell, rect)) {
        continue;
      }
      return ScreenPoint(*side, rect.center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("divider") && page != nullptr) {
    const auto* cut = dynamic_cast<const charts::CCutBase*>(page->GetMainObject());
    const auto* divider = cut != nullptr ? dynamic_cast<const charts::CPaneDivider*>(
                                               cut->FindChild(charts::kFirstDividerId + words.value(2).toUInt()))
                                         : nullptr;
    if (divider == nullptr || !divider->HasPanes()) return std::nullopt;
    return ScreenPoint(*page, divider->GetObjectRect().center());
  }
  if (what == QStringLiteral("gann")) {
    // "gann title": the title strip; "gann cell N": the square's cell N or the hexagon's number N
    // as last drawn; "gann centre": the middle of the drawing area.
    const charts::CDrawGannBase* tool = ShownGannTool(page);
    if (tool == nullptr) return std::nullopt;
    const QString part = words.value(2);
    if (part == QStringLiteral("title")) return ScreenPoint(*page, tool->TitleRect().center());
    if (part == QStringLiteral("centre")) return ScreenPoint(*page, tool->DrawingArea().center());
    if (part != QStringLiteral("cell")) return std::nullopt;
    const int number = words.value(3).toInt();
    if (const auto* square = dynamic_cast<const charts::CDrawGannSquare*>(tool)) {
      if (number < 1 || number > static_cast<int>(square->Cells().size())) return std::nullopt;
      return ScreenPoint(*page, square->Cells()[static_cast<std::size_t>(number - 1)]->rect.translated(tool->DrawOffset()).center());
    }
    const charts::GannHexCell* cell = static_cast<const charts::CDrawGannHexagon*>(tool)->FindNumber(number);
    if (cell == nullptr || cell->rect.isNull()) return std::nullopt;
    return ScreenPoint(*page, cell->rect.center());
  }
  // A row of the intraday pane's news panel: "newsrow N" (0 the first).
  if (what == QStringLiteral("newsrow")) return NewsRowPoint(words.value(2).toInt());
  if (what == QStringLiteral("topbutton")) {
    // "topbutton TIP": the middle of the user's top tab button of that tip on the page's chart.
    auto* cut = page != nullptr ? dynamic_cast<charts::CCutBase*>(page->GetMainObject()) : nullptr;
    const charts::CButtonStrip* strip = cut != nullptr ? cut->GetButtonStrip() : nullptr;
    if (strip == nullptr) return std::nullopt;
    const std::string tip = words.mid(2).join(u' ').toStdString();
    for (const auto& button : strip->Buttons()) {
      if (button->key < 100 || (button->flags & charts::kButtonHidden) != 0 || button->rect.isEmpty()) continue;
      if (button->tipText == tip) return ScreenPoint(*page, button->rect.center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("volbutton")) {
    const charts::CCutStockTrend* cut = TrendCut(page);
    const charts::CButtonStrip* strip = cut != nullptr && cut->VolumePane() != nullptr ? cut->VolumePane()->GetButtonStrip() : nullptr;
    if (strip == nullptr || strip->Buttons().empty() || strip->Buttons().front()->rect.isEmpty()) return std::nullopt;
    return ScreenPoint(*page, strip->Buttons().front()->rect.center());
  }
  if (what == QStringLiteral("overlay")) {
    const charts::CCutStockTrend* cut = TrendCut(page);
    if (cut == nullptr) return std::nullopt;
    const QRect label = cut->OverlayLabelRect(words.value(2).toInt());
    if (label.isEmpty()) return std::nullopt;
    return ScreenPoint(*page, label.center());
  }
  if (what == QStringLiteral("cursorcorner")) {
    // A point just inside the bottom-right corner of the cross cursor's area of the page's cut.
    const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutBase*>(page->GetMainObject()) : nullptr;
    const QRect area = cut != nullptr ? cut->GetCursorArea() : QRect();
    if (area.isEmpty()) return std::nullopt;
    return ScreenPoint(*page, area.bottomRight() - QPoint(3, 3));
  }
  if (what == QStringLiteral("trendpoint")) {
    // The price of minute N of the intraday page.
    const charts::CCutStockTrend* cut = TrendCut(page);
    if (cut == nullptr) return std::nullopt;
    QPoint point;
    if (cut->GetValuePoint(words.value(2).toInt(), point, cut->TrendPane()) == 0) return std::nullopt;
    return ScreenPoint(*page, point);
  }
  const charts::CCutTechAnalysis* kline = KLineCut(page);
  if (what == QStringLiteral("area") && kline != nullptr) {
    const std::vector<const charts::CDrawTechKLine*> panes = FirstPanes(*kline);
    const int area = words.value(2).toInt();
    if (area < 0 || area >= static_cast<int>(panes.size())) return std::nullopt;
    // "left": a point near the area's left end (beside a window over the page's middle).
    const QRect box = panes[static_cast<std::size_t>(area)]->GetObjectRect();
    if (words.value(3) == QStringLiteral("left")) return ScreenPoint(*page, QPoint(box.left() + 12, box.center().y()));
    return ScreenPoint(*page, box.center());
  }
  if (what == QStringLiteral("panebutton") && kline != nullptr) {
    // The last area's button of the key, else the first other area's (the page's own buttons sit
    // above the first area).
    const std::vector<const charts::CDrawTechKLine*> panes = FirstPanes(*kline);
    for (auto pane = panes.rbegin(); pane != panes.rend(); ++pane) {
      const charts::CButtonStrip* strip = (*pane)->GetPaneButtons();
      if (strip == nullptr) continue;
      for (const auto& button : strip->Buttons()) {
        if (button->key == words.value(2).toInt() && !button->rect.isEmpty()) return ScreenPoint(*page, button->rect.center());
      }
    }
    return std::nullopt;
  }
  if ((what == QStringLiteral("bar") || what == QStringLiteral("memo") || what == QStringLiteral("barlow") ||
       what == QStringLiteral("infomark")) &&
      kline != nullptr) {
    // The close of the bar BACK bars before the last one in view; "memo" the memo strip of the last
    // bar in view marked from the memo book; "infomark" the information strip at the top of the
    // plot over the last bar in view with information items; "barlow" a point in the plot below
    // the bar's low.
    const charts::CDrawTechKLine* main = kline->GetMainPane();
    if (main == nullptr || kline->MainData() == nullptr) return std::nullopt;
    const auto bars = kline->MainData()->Bars();
    int bar = std::min(main->GetEndIndex(), kline->GetBarCount()) - 1 - words.value(2).toInt();
    if (what == QStringLiteral("memo")) {
      for (bar = main->GetEndIndex() - 1; bar >= main->GetStartIndex(); --bar) {
        if (bar < static_cast<int>(bars.size()) && (bars[static_cast<std::size_t>(bar)].flags & charts::kMarkerMemo) != 0) break;
      }
      if (bar < main->GetStartIndex()) return std::nullopt;
      const QRect area = main->GetPainterRect();
      // The memo strip: the second 17-pixel strip above the pane's bottom.
      return ScreenPoint(*page, QPoint(main->GetBarX(bar), area.top() + area.height() - 25));
    }
    if (what == QStringLiteral("infomark")) {
      for (bar = main->GetEndIndex() - 1; bar >= main->GetStartIndex(); --bar) {
        if (bar < static_cast<int>(bars.size()) &&
            (bars[static_cast<std::size_t>(bar)].flags & charts::kMarkerInformation) != 0) {
          break;
        }
      }
      if (bar < main->GetStartIndex()) return std::nullopt;
      // The information strip: the top 16 pixels of the plot.
      return ScreenPoint(*page, QPoint(main->GetBarX(bar), main->GetPainterRect().top() + 8));
    }
    if (bar < 0 || bar >= static_cast<int>(bars.size())) return std::nullopt;
    const marketdata::DayRecord& record = bars[static_cast<std::size_t>(bar)];
    if (what == QStringLiteral("barlow")) {
      const QRect area = main->GetPainterRect();
      const int low = main->ValueToY(record.low);
      return ScreenPoint(*page, QPoint(main->GetBarX(bar), std::min(low + (area.bottom() - low) / 2, area.bottom() - 2)));
    }
    return ScreenPoint(*page, QPoint(main->GetBarX(bar), main->ValueToY(record.close)));
  }
  if (what == QStringLiteral("dialogtab")) {
    // A tab of a shown dialog's tab strip by its text.
    for (const QTabBar* strip : DialogTabStrips(QString())) {
      for (int i = 0; i < strip->count(); ++i) {
        if (strip->tabText(i) == words.value(2)) return strip->mapToGlobal(strip->tabRect(i).center());
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("pricechart")) {
    // The middle of the grid of the volume-at-price chart in the side pane.
    const pages::CViewCutPage* side = SidePage();
    auto* bottom = const_cast<charts::CCutRBottom*>(BottomPanel());
    if (side == nullptr || bottom == nullptr || bottom->Mode() != 40002) return std::nullopt;
    const charts::CDrawRStockPrice* chart = bottom->StockPrice();
    if (chart == nullptr || chart->GridRect().isEmpty()) return std::nullopt;
    return ScreenPoint(*side, chart->GridRect().center());
  }
  if (what == QStringLiteral("alarmlist")) {
    // The middle of the shown alarm, screening or movement list, with rows or without.
    const pages::CViewCutPage* side = SidePage();
    if (side == nullptr) return std::nullopt;
    for (const auto* panel : side->findChildren<pages::rightpanels::CWndAlarmList*>()) {
      const controls::CListCtrl* list = panel->List();
      if (!panel->isVisible() || list == nullptr || list->viewport()->height() <= 0) continue;
      return list->viewport()->mapToGlobal(list->viewport()->rect().center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("alarmrow")) {
    // A row of the shown alarm, screening or movement list by its number (from 0).
    const pages::CViewCutPage* side = SidePage();
    if (side == nullptr) return std::nullopt;
    for (const auto* panel : side->findChildren<pages::rightpanels::CWndAlarmList*>()) {
      const controls::CListCtrl* list = panel->List();
      if (!panel->isVisible() || list == nullptr) continue;
      QRect row;
      if (!list->ItemRect(words.value(2).toInt(), row, controls::RowPart::Bounds)) return std::nullopt;
      return list->viewport()->mapToGlobal(row.center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("tab")) {
    // A tab of the right-hand page's tab strip by its text.
    const pages::CViewCutPage* side = SidePage();
    const QTabBar* strip = side != nullptr ? side->findChild<QTabBar*>(QStringLiteral("RightTabStrip")) : nullptr;
    if (strip == nullptr || !strip->isVisible()) return std::nullopt;
    for (int i = 0; i < strip->count(); ++i) {
      // A tab scrolled out of the strip's width cannot be clicked.
      if (strip->tabText(i) == words.value(2) && strip->rect().contains(strip->tabRect(i).center())) {
        return strip->mapToGlobal(strip->tabRect(i).center());
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("tool")) {
    // A button of a shown tool bar by its tip or text: the frame's, then those of shown dialogs.
    QList<QToolBar*> bars = frame.findChildren<QToolBar*>();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != &frame && top->isVisible()) bars += top->findChildren<QToolBar*>();
    }
    for (const QToolBar* bar : bars) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions()) {
        if (action->toolTip() != words.value(2) && action->text() != words.value(2)) continue;
        if (const QWidget* button = bar->widgetForAction(action); button != nullptr && button->isVisible()) {
          return button->mapToGlobal(button->rect().center());
        }
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("formula")) {
    // The row of a formula in the formula management window's lists.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (const QTreeWidget* tree : top->findChildren<QTreeWidget*>()) {
        const QList<QTreeWidgetItem*> items = tree->findItems(words.value(2), Qt::MatchExactly | Qt::MatchRecursive, 0);
        for (const QTreeWidgetItem* item : items) {
          const QRect rect = tree->visualItemRect(item);
          if (!rect.isEmpty()) return tree->viewport()->mapToGlobal(rect.center());
        }
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("entryrow")) {
    // A row of the keyboard entry box's list.
    const QListWidget* list = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (const QWidget* box = top->findChild<QWidget*>(QStringLiteral("KeyboardEntryBox")); box != nullptr && box->isVisible()) {
        list = box->findChild<QListWidget*>();
      }
    }
    const int row = words.value(2).toInt();
    if (list == nullptr || row < 0 || row >= list->count()) return std::nullopt;
    return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
  }
  if (what.startsWith(QStringLiteral("pagetab"))) return PageTabPoint(words);
  if (what == QStringLiteral("stripitem") || what == QStringLiteral("stripbutton")) return IndicatorTabPoint(words);
  if (what == QStringLiteral("listrow")) {
    // The left end (a settings list's swatch) of the row of a shown list whose text, blanks
    // aside, is the name, when the row is in view.
    const QString name = words.mid(2).join(u' ');
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (QListWidget* list : top->findChildren<QListWidget*>()) {
        if (!list->isVisible()) continue;
        for (int row = 0; row < list->count(); ++row) {
          if (list->item(row)->text().trimmed() != name) continue;
          const QRect rect = list->visualItemRect(list->item(row));
          if (!list->viewport()->rect().contains(rect.center())) return std::nullopt;
          return list->viewport()->mapToGlobal(QPoint(rect.left() + 20, rect.center().y()));
        }
      }
    }
    // Else a top row of a shown report list (a list control) by its first column's text.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (const QTreeWidget* tree : top->findChildren<QTreeWidget*>()) {
        if (!tree->isVisible()) continue;
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
          const QTreeWidgetItem* item = tree->topLevelItem(row);
          // Runs of blanks count as one (the words of the command lose them).
          if (item->text(0).simplified() != name) continue;
          const QRect rect = tree->visualItemRect(item);
          if (rect.isEmpty() || !tree->viewport()->rect().contains(rect.center())) return std::nullopt;
          return tree->viewport()->mapToGlobal(QPoint(rect.left() + 20, rect.center().y()));
        }
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("listheader")) {
    // The middle of the header section of a shown report list (a list control) by its caption.
    const QString name = words.mid(2).join(u' ');
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (const QTreeWidget* tree : top->findChildren<QTreeWidget*>()) {
        if (!tree->isVisible() || tree->header() == nullptr || tree->header()->isHidden()) continue;
        const QHeaderView* header = tree->header();
        for (int column = 0; column < tree->columnCount(); ++column) {
          if (tree->headerItem()->text(column).simplified() != name) continue;
          const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
          if (x < 0 || x >= header->viewport()->width()) return std::nullopt;
          return header->viewport()->mapToGlobal(QPoint(x, header->viewport()->height() / 2));
        }
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("palettecell")) {
    // A colour cell of the shown drop-down colour palette.
    const int cell = words.value(2).toInt();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      const auto* palette = qobject_cast<const controls::CFODropColorPaletteWnd*>(top);
      if (palette == nullptr || !palette->isVisible() || palette->Control() == nullptr) continue;
      if (cell < 0 || cell >= controls::CFODropColorPaletteControl::kCells) return std::nullopt;
      return palette->mapToGlobal(palette->Control()->Cell(cell).GetBoundRect().center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("palettecelledge")) {
    // The left edge of a colour cell, beside its swatch: the palette's face shows there.
    const int cell = words.value(2).toInt();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      const auto* palette = qobject_cast<const controls::CFODropColorPaletteWnd*>(top);
      if (palette == nullptr || !palette->isVisible() || palette->Control() == nullptr) continue;
      if (cell < 0 || cell >= controls::CFODropColorPaletteControl::kCells) return std::nullopt;
      const QRect bound = palette->Control()->Cell(cell).GetBoundRect();
      return palette->mapToGlobal(QPoint(bound.left(), bound.center().y()));
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("quotetitle") || what == QStringLiteral("quotetab") || what == QStringLiteral("quoterow") ||
      what == QStringLiteral("quotetabdrop") || what == QStringLiteral("quotecell")) {
    // The column title or the report tab of the quote list with that caption (spaces as "_"), or
    // the code cell of a data row (0 the first).
    const QString caption = words.mid(2).join(u' ').replace(u'_', u' ');
    const grids::CTableBaseWnd* window = ShownTableWindow();
    if (window == nullptr) return std::nullopt;
    if (what == QStringLiteral("quotetab") || what == QStringLiteral("quotetabdrop")) {
      // quotetabdrop: the drop-down marker at the right end of a group tab.
      const bool drop = what == QStringLiteral("quotetabdrop");
      const grids::COrvCoolTab* strip = window->TabStrip();
      for (int i = 0; strip != nullptr && i < strip->GetItemCount(); ++i) {
        const grids::CCoolTabItem* item = strip->GetItemPtr(i);
        if (QString::fromStdString(item->text) != caption || item->rect.isEmpty()) continue;
        if (!drop) return strip->mapToGlobal(item->rect.center());
        if (item->dropDownWidth <= 0) return std::nullopt;
        return strip->mapToGlobal(QPoint(item->rect.right() - item->dropDownWidth / 2, item->rect.center().y()));
      }
      // The strip's fixed items (market menus, custom command items) by their captions.
      for (int i = 0; !drop && strip != nullptr && i < strip->GetFixedItemCount(); ++i) {
        const grids::CCoolTabItem* item = strip->GetFixedItem(i);
        if (item != nullptr && QString::fromStdString(item->text) == caption && !item->rect.isEmpty()) {
          return strip->mapToGlobal(item->rect.center());
        }
      }
      return std::nullopt;
    }
    const grids::CZQGridTable* table = window->GetGrid();
    if (what == QStringLiteral("quoterow")) {
      const int row = table != nullptr ? table->GetFixedRowCount() + words.value(2).toInt() : -1;
      grids::GridRect cell;
      if (table == nullptr || row >= table->GetRowCount() || !table->GetCellRect(row, 1, cell) || cell.IsEmpty()) {
        return std::nullopt;
      }
      return table->mapToGlobal(cell.FillRect().center());
    }
    if (what == QStringLiteral("quotecell")) {
      // "quotecell ROW CAPTION": the data cell of a row (0 the first) in the column of that title.
      const QString title = words.mid(3).join(u' ').replace(u'_', u' ');
      const int row = table != nullptr ? table->GetFixedRowCount() + words.value(2).toInt() : -1;
      for (int col = 0; table != nullptr && row < table->GetRowCount() && col < table->GetColumnCount(); ++col) {
        if (QString::fromStdString(ShownColumnTitle(*table, col)).trimmed() != title) continue;
        grids::GridRect cell;
        if (!table->GetCellRect(row, col, cell) || cell.IsEmpty()) return std::nullopt;
        return table->mapToGlobal(cell.FillRect().center());
      }
      return std::nullopt;
    }
    for (int col = 0; table != nullptr && col < table->GetColumnCount(); ++col) {
      if (QString::fromStdString(ShownColumnTitle(*table, col)).trimmed() != caption) continue;
      grids::GridRect cell;
      if (!table->GetCellRect(0, col, cell) || cell.IsEmpty()) continue;
      // The part of the title that shows: a column cut by the table's right edge is clicked where
      // it can be seen.
      grids::GridRect client;
      table->GetGridClientRect(client);
      const QRect shown = cell.FillRect().intersected(client.FillRect());
      if (!shown.isEmpty()) return table->mapToGlobal(shown.center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("infoeditor")) return InfoEditorPoint();
  if (what == QStringLiteral("control")) {
    // A shown control of a dialog by its id: the active window's first, then any shown window's.
    const int id = words.value(2).toInt();
    QList<QWidget*> tops{QApplication::activeWindow()};
    tops += QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
      if (top == nullptr || !top->isVisible()) continue;
      for (QWidget* control : top->findChildren<QWidget*>()) {
        if (control->isVisible() && controls::ControlId(control) == id && id != 0) {
          return control->mapToGlobal(control->rect().center());
        }
      }
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("bookpanel")) {
    // The middle of the shown bid/ask panel beside a page.
    if (const auto* grid = FindVisible<pages::rightpanels::CGridBuySellOrder>()) return grid->mapToGlobal(grid->rect().center());
    return std::nullopt;
  }
  if (what == QStringLiteral("detailrow")) {
    // The middle of a data row (0 the first) of the shown detail table.
    const pages::CViewCutPage* page = ActivePage();
    if (page == nullptr) return std::nullopt;
    for (const grids::CTableBaseWnd* window : page->findChildren<grids::CTableBaseWnd*>()) {
      const grids::CZQGridTable* table = window->isVisible() ? window->GetGrid() : nullptr;
      if (table == nullptr) continue;
      grids::GridRect cell;
      const int row = table->GetFixedRowCount() + words.value(2).toInt();
      if (table->GetCellRect(row, 0, cell) && !cell.IsEmpty()) return table->mapToGlobal(cell.FillRect().center());
    }
    return std::nullopt;
  }
  if (what == QStringLiteral("widget")) {
    // A visible widget by its object name.
    if (const QWidget* widget = FindVisible<QWidget>(words.value(2))) return widget->mapToGlobal(widget->rect().center());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace probe
