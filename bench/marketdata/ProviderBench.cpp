// The local provider answering a real-time request for 1,000 codes (0x0201, rows from the snapshot
// stores; the provider's real-time answer) and a day-bar request for 2,000 bars (0x0402), per
// request, answers delivered to a sink that only counts their bytes. Goal: each under 2 ms.
//
// The small sample (34 instruments, ten years of day bars) is generated once into a temporary
// folder; the 1,000 codes cycle through its instruments.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/MarketStores.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "platform/ProgramFolder.h"
#include "tools/sampledata/SampleData.h"
#include "bench/marketdata/SampleFolder.h"

using namespace marketdata;

namespace {

struct Setup {
  QTemporaryDir folder;
  std::vector<foundation::StockCode> codes;
};

const Setup& GetSetup() {
  static Setup* setup = [] {
    auto* made = new Setup;
    platform::SetProgramFolder(made->folder.path().toStdString());
    std::string error;
    if (!sampledata::WriteSampleData(sampledata::SampleOptions{}, nullptr, &error)) {
      std::fprintf(stderr, "sample data: %s\n", error.c_str());
      std::exit(1);
    }
    made->codes = benchsupport::LoadSampleCodes();
    return made;
  }();
  return *setup;
}

std::vector<std::byte> Head(std::uint16_t type, const foundation::StockCode& code, std::int16_t count) {
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = type;
  head.code = code;
  head.count = count;
  head.Write(writer);
  return writer.TakeBytes();
}

void RealTimeFor1000Codes(benchmark::State& state) {
  const Setup& setup = GetSetup();
  std::vector<std::byte> request = Head(0x0201, setup.codes.front(), 1000);
  platform::ByteWriter writer;
  writer.WriteBytes(request);
  for (int i = 0; i < 1000; ++i) foundation::WriteStockCode(writer, setup.codes[static_cast<std::size_t>(i) % setup.codes.size()]);
  request = writer.TakeBytes();
  CLocalDataProvider provider;
  std::size_t bytes = 0;
  provider.SetAnswerSink([&](const CommEvent& event) { bytes += static_cast<std::size_t>(event.receivedLength); });
  for (auto _ : state) provider.HandleRequest(request, 1);
  if (bytes == 0) state.SkipWithError("no answer");
  state.counters["answer_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(RealTimeFor1000Codes)->Unit(benchmark::kMicrosecond);

void DayBars2000(benchmark::State& state) {
  const Setup& setup = GetSetup();
  const foundation::StockCode code(0x1101, "600000");
  std::vector<std::byte> request = Head(0x0402, code, 3);
  foundation::BarRequestBody body;
  body.units = 1;
  body.wanted = 2000;
  body.kind = 0x0010;
  body.code = code;
  platform::ByteWriter writer;
  writer.WriteBytes(request);
  body.Write(writer);
  request = writer.TakeBytes();
  CLocalDataProvider provider;
  std::int32_t bars = 0;
  provider.SetAnswerSink([&](const CommEvent& event) {
    if (event.state == comm_event::kAnswerComplete) bars = static_cast<std::int32_t>((event.receivedLength - 20) / 32);
  });
  for (auto _ : state) provider.HandleRequest(request, 1);
  (void)setup;
  if (bars != 2000) state.SkipWithError("the answer did not hold 2,000 bars");
}
BENCHMARK(DayBars2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
