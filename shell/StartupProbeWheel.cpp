#include "shell/StartupProbeWheel.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include <cstdio>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/trend/CCutStockTrend.h"
#include "pages/CViewCutPage.h"
#include "shell/StartupProbe.h"
#include "views/CViewObject.h"

namespace startup {
namespace {

std::string ChartCode(pages::CViewCutPage* page) {
  views::CViewObject* main = page != nullptr ? page->GetMainObject() : nullptr;
  const foundation::CStockRecord* stock = main != nullptr ? main->GetStockRecord() : nullptr;
  return stock != nullptr ? stock->GetCodeText() : std::string("-");
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void ProbeWheel(const QString& where, int delta, std::function<void(const std::string&)> report) {
  const std::string head = "wheel " + where.toStdString() + " " + std::to_string(delta) + " ";
  pages::CViewCutPage* chart = ActivePage();
  pages::CViewCutPage* target = chart;
  if (where == QStringLiteral("side")) {
    target = chart != nullptr && chart->LinkedPage() != nullptr && chart->LinkedPage()->IsRightHandPage()
                 ? chart->LinkedPage()
                 : nullptr;
  }
  if (target == nullptr || target->width() <= 0 || target->height() <= 0) {
    report(head + "-");
    return;
  }
  const QPoint global = target->mapToGlobal(target->rect().center());
  QWidget* receiver = QApplication::widgetAt(global);
  if (receiver == nullptr || (receiver != target && !target->isAncestorOf(receiver))) receiver = target;
  const std::string before = ChartCode(chart);
  QWheelEvent event(QPointF(receiver->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(receiver, &event);
  const std::string name = receiver->metaObject()->className();
  // The wheel and its keys are posted: the report waits for them.
  QPointer<pages::CViewCutPage> page(chart);
  QTimer::singleShot(300, [page, head, name, before, report] {
    if (page == nullptr) {
      report(head + "-");
      return;
    }
    // The instrument of the side pane's panels.
    pages::CViewCutPage* side = page->LinkedPage();
    views::CViewObject* manager = side != nullptr ? side->GetRightPanelManager() : nullptr;
    const foundation::CStockRecord* panel = manager != nullptr ? manager->GetStockRecord() : nullptr;
    report(head + name + " " + before + " " + ChartCode(page) + (page->IsOutsideHistoryWindow() ? " 0 " : " 1 ") +
           (panel != nullptr ? panel->GetCodeText() : std::string("-")));
  });
}

std::string ProbePointInfo() {
  pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "pointinfo -";
  QRect rect;
  page->GetDrawRect(rect);
  const QPoint point(rect.center().x(), rect.top() + rect.height() / 3);
  if (dynamic_cast<charts::CCutStockTrend*>(page->GetMainObject()) != nullptr) {
    charts::TrendPointStock info;
    page->ForwardTableMessage(0, point.x(), point.y(), &info);
    if (info.code.IsNull()) return "pointinfo -";
    return "pointinfo " + info.code.GetCodeText() + " " + info.name + " " + Number(info.price);
  }
  if (dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject()) != nullptr) {
    charts::TechBarInfo info;
    if (page->ForwardTableMessage(0, point.x(), point.y(), &info) == 0) return "pointinfo -";
    return "pointinfo " + info.code.GetCodeText() + " " + info.name + " " + Number(info.value);
  }
  return "pointinfo -";
}

}  // namespace startup
