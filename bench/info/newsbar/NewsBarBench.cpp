// The news bar: one scrolling tick of a strip laid out to its 5,000 pixels (the offset moves and the
// bar paints its scroll area from the strip), and a 0x0A03 answer of 200 stocks walked into the
// bar's stock items, each redrawn into the strip. Goals: a tick 0.3 ms or less, the answer 2 ms or
// less.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QHBoxLayout>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "childframe/HostCommandState.h"
#include "frame/RegisteredMessages.h"
#include "info/newsbar/CDynNewsBar.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr int kStocks = 200;

// Fills every sector with its stocks and answers price units.
class BenchHost : public platform::Window {
 public:
  explicit BenchHost(int count) {
    for (int i = 0; i < count; ++i) {
      auto stock = std::make_unique<foundation::CStockRecord>();
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      stock->SetCode(foundation::StockCode(0x1101, code));
      stock->SetName("股票" + std::to_string(i));
      stock->SetPreviousClose(1000 + i);
      stocks.push_back(std::move(stock));
    }
  }
  std::vector<std::unique_ptr<foundation::CStockRecord>> stocks;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == frame::CompileDataMessage()) {
      if (wParam == newsbar::host_request::kFillSector) {
        auto* query = reinterpret_cast<childframe::SectorMembersQuery*>(lParam);
        for (auto& stock : stocks) query->members->push_back(stock.get());
      }
      if (wParam == newsbar::host_request::kPriceUnit) return 1000;
      if (wParam == newsbar::host_request::kPriceDecimals) return 2;
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

struct BenchBar {
  QTemporaryDir folder;
  QWidget parent;
  BenchHost host;
  newsbar::CDynNewsBar* bar = nullptr;

  BenchBar(std::uint16_t flags, int stocks) : host(stocks) {
    platform::SetProgramFolder(folder.path().toStdString());
    newsbar::ResetNewsBarShared();
    newsbar::GetNewsBarShared().profilePath = folder.path().toStdString() + "/FennoStar.ini";
    newsbar::GetNewsBarShared().profile.displayFlags = flags;
    newsbar::CDynNewsBar::SaveProfile();
    parent.setLayout(new QHBoxLayout);
    parent.resize(1000, 24);
    bar = newsbar::CreateDynNewsBar(&parent, host.Handle(), {});
    bar->SetScrollTimer(false);
    bar->resize(1000, 24);
    bar->BuildItems();
    bar->Layout(nullptr);
  }
  ~BenchBar() {
    newsbar::CloseDynNewsBars(nullptr);
    newsbar::ResetNewsBarShared();
  }
};

void BM_TickOfA5000PixelStrip(benchmark::State& state) {
  // Nine stocks make a strip of about 5,000 pixels.
  BenchBar fixture(0x0202, 9);
  QImage screen(1000, 24, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    fixture.bar->AdvanceOffset();
    fixture.bar->render(&screen);
  }
  state.SetLabel(std::to_string(fixture.bar->StripLength()) + " px strip");
}
BENCHMARK(BM_TickOfA5000PixelStrip)->Unit(benchmark::kMicrosecond);

std::vector<std::byte> QuoteAnswerOf(const BenchHost& host, std::int32_t priceShift) {
  std::vector<std::byte> answer(20 + kStocks * 144, std::byte{0});
  answer[0] = std::byte{0x03};
  answer[1] = std::byte{0x0A};
  const std::int32_t count = kStocks;
  std::memcpy(answer.data() + 16, &count, 4);
  for (int i = 0; i < kStocks; ++i) {
    std::byte* record = answer.data() + 20 + static_cast<std::size_t>(i) * 144;
    const auto code = host.stocks[static_cast<std::size_t>(i)]->Code().ToBytes();
    std::memcpy(record, code.data(), code.size());
    const std::int32_t price = 1010 + i + priceShift;
    std::memcpy(record + 32 + 12, &price, 4);
    const std::uint32_t volume = 123456;
    std::memcpy(record + 32 + 16, &volume, 4);
  }
  return answer;
}

// Two answers of other prices in turn, so every answer changes every stock's texts.
void BM_QuoteAnswerOf200Stocks(benchmark::State& state) {
  BenchBar fixture(0x0202, kStocks);
  const std::vector<std::byte> answers[2] = {QuoteAnswerOf(fixture.host, 0), QuoteAnswerOf(fixture.host, 7)};
  std::size_t turn = 0;
  for (auto _ : state) fixture.bar->OnCommData(answers[turn++ % 2]);
  state.SetLabel(std::to_string(fixture.bar->Items().size()) + " stocks");
}
BENCHMARK(BM_QuoteAnswerOf200Stocks)->Unit(benchmark::kMillisecond);

// The same with the paint that follows, which draws every changed stock into the strip again.
void BM_QuoteAnswerAndPaintOf200Stocks(benchmark::State& state) {
  BenchBar fixture(0x0202, kStocks);
  const std::vector<std::byte> answers[2] = {QuoteAnswerOf(fixture.host, 0), QuoteAnswerOf(fixture.host, 7)};
  QImage screen(1000, 24, QImage::Format_ARGB32_Premultiplied);
  std::size_t turn = 0;
  for (auto _ : state) {
    fixture.bar->OnCommData(answers[turn++ % 2]);
    fixture.bar->render(&screen);
  }
}
BENCHMARK(BM_QuoteAnswerAndPaintOf200Stocks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
