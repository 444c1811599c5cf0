#include "shell/StartupProbeTrend.h"

#include <QtCore/QStringList>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "charts/trend/CCutStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "marketdata/StockLookup.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "views/CZQBaseView.h"

namespace startup {
namespace {

views::CZQBaseView* ProbeActiveView() {
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  return page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
}

charts::CCutStockTrend* ProbeTrendCut(views::CZQBaseView* view) {
  return view != nullptr ? dynamic_cast<charts::CCutStockTrend*>(view->GetMainObject()) : nullptr;
}

}  // namespace

std::string ProbeTrendCursor(int point) {
  const std::string head = "trendcursor " + std::to_string(point);
  views::CZQBaseView* view = ProbeActiveView();
  charts::CCutStockTrend* cut = ProbeTrendCut(view);
  if (cut == nullptr) return head + " -";
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->SetFlags(charts::kCrossCursorOn, 0);
  cut->SetCursorPoint(point, -1, view);
  const views::CCursorDataWindow* window = view->DataWindow();
  if (window == nullptr || !window->IsShown()) return head + " -";
  std::string lines;
  for (const views::DataWindowLine& line : window->Lines()) {
    lines += (lines.empty() ? "" : "|") + line.caption + "=" + line.value;
  }
  return head + " " + std::to_string(window->Kind()) + " " + lines;
}

std::string ProbeVolumeButton(unsigned choice) {
  views::CZQBaseView* view = ProbeActiveView();
  charts::CCutStockTrend* cut = ProbeTrendCut(view);
  charts::CButtonStrip* strip = cut != nullptr && cut->VolumePane() != nullptr ? cut->VolumePane()->GetButtonStrip() : nullptr;
  if (strip == nullptr || strip->Buttons().empty() || strip->Buttons().front()->rect.isEmpty()) return "volbutton -";
  QPoint centre = strip->Buttons().front()->rect.center();
  view->LogicalToDevice(centre);
  if (choice == 0) {
    const QPoint screen = view->mapToGlobal(centre);
    return "volbutton " + std::to_string(screen.x()) + " " + std::to_string(screen.y());
  }
  std::string items;
  platform::PopupMenuAnswerer previous =
      platform::SetPopupMenuAnswerer([&items, choice](const QMenu& menu, QPoint) -> std::uint32_t {
        for (const QAction* action : menu.actions()) {
          items += (items.empty() ? "" : "|") + action->text().toStdString();
        }
        return choice;
      });
  // A hover first lets the view take the cut under the pointer, then the press.
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(centre), QPointF(view->mapToGlobal(centre)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
  platform::SetPopupMenuAnswerer(std::move(previous));
  return "volbutton " + (items.empty() ? std::string("-") : items) + " " + std::to_string(cut->LowerKind());
}

std::string ProbeHistoryDay(const QString& word, int date) {
  const std::string head = "historyday " + word.toStdString();
  const QStringList parts = word.split(u':');
  const auto type = static_cast<foundation::MarketType>(parts.size() == 2 ? parts[0].toUInt(nullptr, 16) : 0);
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      parts.back().toStdString(), type, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  views::CZQBaseView* view = ProbeActiveView();
  if (stock == nullptr || view == nullptr) return head + " -";
  if (view->ShowHistoryDay(stock, date) == 0) return head + " -";
  charts::CCutStockTrend* cut = ProbeTrendCut(view);
  if (cut == nullptr) return head + " -";
  return head + " " + std::to_string(cut->HistoryDay()) + " " + cut->HistoryTitle();
}

std::string ProbeShownDay() {
  const charts::CCutStockTrend* cut = ProbeTrendCut(ProbeActiveView());
  return cut != nullptr ? "shownday " + std::to_string(cut->HistoryDay()) : std::string("shownday -");
}

}  // namespace startup
