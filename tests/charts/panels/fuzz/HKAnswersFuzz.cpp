// The Hong Kong panels read answers from the network: a broker queue (0x0A05), the statistics
// answers (0x0609, 0x060A) and the Hong Kong real-time records, of any bytes and any length, must
// never be read past the bytes received. The first byte chooses the reader, the rest is the answer.

#include <QtGui/QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "charts/panels/CDrawRHKBroker.h"
#include "charts/panels/CDrawRHKBuySell.h"
#include "charts/panels/CDrawRHKQuote.h"
#include "charts/panels/CDrawRHKStatistics.h"
#include "charts/panels/CDrawRStockBSFive.h"
#include "charts/panels/HKPanelShared.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace {

struct Setup {
  Setup() {
    settings::GetSysConfig()->LoadDefaults();
    host = std::make_unique<settings::CMainHost>();
    foundation::CStockRecord record;
    record.SetCode(foundation::StockCode(0x2101, "00011"));
    record.SetPreviousClose(1500);
    records = {record};
    for (charts::CDrawRTable* table : std::initializer_list<charts::CDrawRTable*>{
             &broker, &queue, &quote, &page, &statistics, &averages, &book}) {
      table->SetView(&view);
    }
    broker.BuildLayout(&view, 0);
    queue.BuildLayout(&view);
    quote.BuildLayout(&view);
    page.BuildLayout(&view);
    statistics.BuildLayout(&view, 1);
    averages.BuildLayout(&view);
    book.BuildLayout(&view);
    for (charts::CDrawRTable* table : std::initializer_list<charts::CDrawRTable*>{
             &broker, &queue, &quote, &page, &statistics, &averages, &book}) {
      table->SetTableStock(records, &view);
    }
  }
  int argc = 1;
  char name[8] = "fuzz";
  char* argv[1] = {name};
  QGuiApplication app{argc, argv};
  std::unique_ptr<settings::CMainHost> host;
  std::vector<foundation::CStockRecord> records;
  views::CZQView view;
  charts::CDrawRHKBroker broker{QRect(0, 0, 200, 200), 0};
  charts::CDrawRHKBuySell queue{QRect(0, 0, 200, 200)};
  charts::CDrawRHKQuote quote{QRect(0, 0, 200, 200), 1};
  charts::CDrawRHKStatic page{QRect(0, 0, 200, 200), 1};
  charts::CDrawRHKStatistics statistics{QRect(0, 0, 200, 200)};
  charts::CDrawRAveragePrice averages{QRect(0, 0, 200, 200)};
  charts::CDrawRStockBSFive book{QRect(0, 0, 200, 200)};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size < 1) return 0;
  const std::span<const std::byte> answer(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      setup.broker.TakeBrokerAnswer(answer);
      break;
    case 1:
      setup.page.FillStatistics(answer);
      setup.statistics.FillStatistics(answer);
      setup.averages.FillStatistics(answer);
      break;
    default: {
      const charts::QuoteBlocks blocks =
          charts::FindQuoteBlocks(answer, charts::kHKNowDataBytes, false, nullptr, setup.records.front().Code());
      if (!blocks.taken) break;
      setup.queue.FillQueue(blocks.now, 0);
      setup.quote.FillQuote(blocks.now, blocks.trade, 0);
      setup.page.FillQuote(blocks.now);
      setup.statistics.FillQuote(blocks.now, blocks.trade);
      setup.book.HandleMainStockBase(blocks.now, blocks.trade, 0);
      break;
    }
  }
  return 0;
}
