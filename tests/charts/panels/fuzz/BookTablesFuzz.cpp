// The quote tables beside the charts read answers from the network: code-list rows, real-time
// and pushed quotes, intraday-trend answers of a history day, Level-2 records, futures books and
// their pushed refresh, and tick lists. Of any bytes and any length, with any stated counts, they
// must never be read past the bytes received. The first byte chooses the answer type and the
// page kind; the rest is the answer from its byte 2 on.

#include <QtGui/QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/panels/CDrawRPriceInfo.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "childframe/RequestTag.h"
#include "foundation/OutsideRecords.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace {

constexpr std::uint16_t kTypes[] = {0x0A01, 0x020A, 0x0A0B, 0x0201, 0x0301, 0x0E06, 0x0305,
                                    0x0304, 0x0309, 0x0209, 0x0A0A, 0x0601, 0x0604};

foundation::CStockRecord Record(foundation::MarketType type, const char* code, std::int32_t close) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(type, code));
  record.SetPreviousClose(close);
  return record;
}

struct Setup {
  Setup() {
    settings::GetSysConfig()->LoadDefaults();
    host = std::make_unique<settings::CMainHost>();
    const foundation::CStockRecord stock = Record(0x1101, "600000", 10000);
    const foundation::CStockRecord three = Record(0x4901, "ag2506", 7800);
    const foundation::CStockRecord five = Record(0x4402, "au2506", 560);
    const foundation::CStockRecord forex = Record(0x8101, "EURUSD", 10980);
    for (charts::CDrawRTable* table : std::initializer_list<charts::CDrawRTable*>{
             &info, &ten, &threeLevels, &fiveLevels, &hold, &prices}) {
      table->SetView(&view);
    }
    info.BuildLayout(&view);
    ten.BuildLayout(&view);
    threeLevels.BuildLayout(&view, &three);
    fiveLevels.BuildLayout(&view, &five);
    hold.BuildLayout(&view);
    prices.BuildLayout(&view, 0);
    info.SetTableStock({stock}, &view);
    ten.SetTableStock({stock}, &view);
    threeLevels.SetTableStock({three}, &view);
    fiveLevels.SetTableStock({five}, &view);
    hold.SetTableStock({three}, &view);
    prices.SetTableStock({forex}, &view);
    chart.SetView(&view);
    chart.SetStock(&stock, 1, &view);
  }
  std::vector<charts::CZQBase*> Objects() { return {&info, &ten, &threeLevels, &fiveLevels, &hold, &prices, &chart}; }

  int argc = 1;
  char name[8] = "fuzz";
  char* argv[1] = {name};
  QGuiApplication app{argc, argv};
  std::unique_ptr<settings::CMainHost> host;
  views::CZQView view;
  charts::CDrawRStockInfo info{QRect(0, 0, 240, 400), 0};
  charts::CDrawRStockBSTen ten{QRect(0, 0, 240, 400), 0};
  charts::CDrawRFuturesInfo threeLevels{QRect(0, 0, 240, 400)};
  charts::CDrawRFuturesInfo fiveLevels{QRect(0, 0, 240, 400)};
  charts::CDrawRFuturesHold hold{QRect(0, 0, 240, 400)};
  charts::CDrawRPriceInfo prices{QRect(0, 0, 240, 400)};
  charts::CDrawRStockPrice chart{QRect(0, 0, 240, 400), QMargins(60, 30, 30, 40)};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size < 1) return 0;
  const std::uint16_t type = kTypes[data[0] % std::size(kTypes)];
  // The answer: its type, the current tag, then the fuzzer's bytes.
  std::vector<std::byte> answer(2 + 1 + (size - 1));
  answer[0] = static_cast<std::byte>(type & 0xFF);
  answer[1] = static_cast<std::byte>(type >> 8);
  answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  for (std::size_t i = 1; i < size; ++i) answer[2 + i] = static_cast<std::byte>(data[i]);
  // The high bit of the selector byte shows the tables a history page.
  const bool history = (data[0] & 0x80) != 0;
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  for (charts::CZQBase* object : setup.Objects()) {
    if (history) object->AddStyle(0x800000);
    else object->RemoveStyle(0x800000);
    object->OnCommData(&event, nullptr);
  }
  return 0;
}
