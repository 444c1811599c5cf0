// The probe's cost-distribution verb: the K-line page of an instrument beside its side pane with
// the right-hand "成本分布" picture chosen, the page's cursor put on a bar, and what the picture
// shows then.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/KLineCostPane.h"
#include "charts/panels/CDrawSmallCost.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "shell/StartupProbe.h"
#include "views/ViewTypes.h"

namespace startup {

void CStartupProbe::ShowCostPane(const QStringList& words) {
  const int period = words[2].toInt();
  const int back = words.size() == 4 ? words[3].toInt() : 0;
  const std::string head = "costpane " + words[1].toStdString() + " " + words[2].toStdString() + " ";
  const QStringList parts = words[1].split(u':');
  const auto type = static_cast<foundation::MarketType>(parts.size() == 2 ? parts[0].toUInt(nullptr, 16) : 0);
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      parts.back().toStdString(), type, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  pages::CViewCutPage* page = ActivePage();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (stock == nullptr || page == nullptr || config == nullptr || period < 1 || period > 9 || back < 0) {
    Print(head + "-");
    return;
  }
  // The picture shows the page's distribution, not drawn inside the price figure.
  config->ClearFlags(settings::display_flag::kCostSwitch, 0);
  // The K-line page of the instrument in the period, as its keys give it.
  settings::CodeRecord record = *page->GetCodeRecord();
  record.kind = views::kKindKLine;
  record.code = stock->Code();
  record.flags = (record.flags & ~0xFFu) | static_cast<std::uint32_t>(period);
  page->ChangeCode(record, true, true, 0, false);
  page->KeyRecord().kind = record.kind;
  page->KeyRecord().code = record.code;
  page->KeyRecord().flags = record.flags;
  page->RecalcLayout(QRect(), -1);
  const foundation::StockCode code = stock->Code();
  auto step = std::make_shared<int>(0);
  ReportWhen(page, [head, code, back, step](views::CZQBaseView*, bool last) -> std::optional<std::string> {
    pages::CViewCutPage* chart = ActivePage();
    auto* cut = chart != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(chart->GetMainObject()) : nullptr;
    const bool shown = cut != nullptr && chart->LinkedPage() != nullptr && cut->GetStockRecord() != nullptr &&
                       cut->GetStockRecord()->Code() == code && cut->GetBarCount() > 0;
    if (!shown) return last ? std::optional<std::string>(head + "-") : std::nullopt;
    if (*step == 0) {
      // The side pane's menu command 成本分布, as the page hands it on.
      chart->OnCommand(static_cast<std::uint32_t>(charts::kCostPaneObject));
      *step = 1;
      return std::nullopt;
    }
    auto* pane = dynamic_cast<charts::CDrawSmallCost*>(chart->GetChartObject(charts::kCostPaneObject));
    if (pane == nullptr) return last ? std::optional<std::string>(head + "-") : std::nullopt;
    const int bar = std::max(cut->GetBarCount() - 1 - back, 0);
    if (*step == 1) {
      // The page's cursor on the bar: the picture follows it.
      cut->SetCursorBar(bar, -1, chart);
      chart->update();
      *step = 2;
      return std::nullopt;
    }
    const auto bars = cut->MainData()->Bars();
    const std::uint32_t date = bar < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(bar)].date : 0;
    return head + std::to_string(pane->IsFed() ? 1 : 0) + " " + std::to_string(pane->ShowsDailyOnlyText() ? 1 : 0) +
           " " + std::to_string(pane->HasDistribution() ? 1 : 0) + " " + std::to_string(pane->FedCursorDate()) + " " +
           std::to_string(date);
  });
}

}  // namespace startup
