// The probe's right-hand panel verb: the intraday page of an instrument beside its side pane, and
// what the panel shows once the test quote server's answers are in.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cctype>
#include <string>

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/tables/CDrawRTable.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/CCutStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "settings/CurrentStock.h"
#include "shell/StartupProbe.h"
#include "views/ViewTypes.h"

namespace startup {

pages::CViewCutPage* ActivePage() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return frame != nullptr ? dynamic_cast<pages::CViewCutPage*>(platform::Window::FromHandle(frame->ActiveView()))
                          : nullptr;
}

namespace {

// The cells of a table whose text holds a figure: values the answers wrote.
int ValueCells(const charts::CDrawRTable& table) {
  int values = 0;
  for (int cell = 0; cell < table.CellCount(); ++cell) {
    std::string text;
    if (!table.GetCellText(cell, text)) continue;
    for (char c : text) {
      if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
        ++values;
        break;
      }
    }
  }
  return values;
}

}  // namespace

void CStartupProbe::ShowRightPanel(const QStringList& words) {
  const QString word = words[1];
  const int mode = words.size() == 3 ? words[2].toInt() : 0;
  const std::string head = "rpanel " + word.toStdString() + " ";
  const QStringList parts = word.split(u':');
  const auto type = static_cast<foundation::MarketType>(parts.size() == 2 ? parts[0].toUInt(nullptr, 16) : 0);
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      parts.back().toStdString(), type, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  pages::CViewCutPage* page = ActivePage();
  if (stock == nullptr || page == nullptr) {
    Print(head + "-");
    return;
  }
  // The intraday page of the instrument (the page kind the keyboard entry's Enter gives a stock;
  // an index is shown on the same kind of page).
  settings::CodeRecord record = *page->GetCodeRecord();
  record.kind = views::kKindTrend;
  record.code = stock->Code();
  page->ChangeCode(record, true, true, 0, false);
  page->KeyRecord().kind = record.kind;
  page->KeyRecord().code = record.code;
  page->RecalcLayout(QRect(), -1);
  page->RequestData();
  const foundation::StockCode code = stock->Code();
  auto chosen = std::make_shared<bool>(mode == 0);
  // The page that shows the chart once the side pane is split off is the frame's active one.
  ReportWhen(page, [head, mode, code, chosen](views::CZQBaseView*, bool last) -> std::optional<std::string> {
    pages::CViewCutPage* chart = ActivePage();
    pages::CViewCutPage* side = chart != nullptr ? chart->LinkedPage() : nullptr;
    auto* manager = side != nullptr ? dynamic_cast<charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
    charts::CCutRBottom* bottom = manager != nullptr ? manager->GetBottomPanel() : nullptr;
    const bool shown = bottom != nullptr && manager->CurrentPanel() == bottom && bottom->GetStockRecord() != nullptr &&
                       bottom->GetStockRecord()->Code() == code;
    if (!shown) return last ? std::optional<std::string>(head + "-") : std::nullopt;
    if (!*chosen) {
      // The panel's menu command, as the page hands it on.
      chart->OnCommand(static_cast<std::uint32_t>(mode));
      *chosen = true;
      return std::nullopt;
    }
    const charts::CDrawRTable* top = bottom->TopPanel();
    const charts::CDrawRTickDetail* detail = bottom->DetailTable();
    const int values = top != nullptr ? ValueCells(*top) : 0;
    const bool detailShown = detail != nullptr && detail->IsVisible();
    const int rows = detailShown ? detail->FilledRows() : 0;
    // The chart beside the panel is filled too: both answers of one batch.
    int points = 0;
    if (const auto* trend = dynamic_cast<const charts::CCutStockTrend*>(chart->GetMainObject())) {
      points = trend->Series().Count();
    } else if (const auto* index = dynamic_cast<const charts::CCutMajorIndexTrend*>(chart->GetMainObject())) {
      points = index->GetLastPoint() + 1;
    }
    if (!last && (values == 0 || (detailShown && rows == 0) || points == 0)) return std::nullopt;
    const std::string topName = top != nullptr ? top->GetRuntimeClass()->className : std::string("-");
    return head + std::to_string(manager->Kind()) + " " + std::to_string(bottom->Mode()) + " " + topName + " " +
           std::to_string(values) + " " + std::to_string(rows) + " " + std::to_string(points);
  });
}

}  // namespace startup
