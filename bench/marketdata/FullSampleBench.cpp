// The full sample (5,000 instruments, ten years of day bars), single thread:
//  - "read/provider": every day file read through CLocalDataProvider::ReadAllDayBars;
//  - "read/plain": the same files read with open, one read into a reused buffer and close;
//  - "last2000/read": the last 2,000 day bars of every instrument read through the provider;
//  - "last2000/read+macd": the same, each instrument's bars then prepared in a data source and its
//    MACD lines calculated into lines kept across instruments, as a screening run does.
// After the run a table gives the ratios of processor times (the machine may be shared): the
// provider's read at most 1.3 times the plain read, the MACD (read+macd less read) at most 1.2
// times the read. With --benchmark_repetitions the least time of each run counts.
//
// The sample is generated into a temporary folder (a few minutes), or taken from the folder named
// by TERMINAL_SAMPLE_FOLDER (written there first when it holds no sample).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/formula/FormulaEnvironment.h"
#include "bench/marketdata/SampleFolder.h"

using namespace marketdata;

namespace {

constexpr int kLastBars = 2000;

struct Instrument {
  foundation::StockCode code;
  std::vector<std::byte> record;  // the 28-byte record ReadAllDayBars takes, code at byte 20
  std::string dayFile;
  int priceUnit = 100;
  int volumeUnit = 100;
};

struct Setup {
  std::unique_ptr<QTemporaryDir> temporary;
  std::vector<Instrument> instruments;
};

const Setup& GetSetup() {
  static Setup* setup = [] {
    auto* made = new Setup;
    made->temporary = benchsupport::UseSampleFolder(true, true);
    for (const foundation::StockCode& code : benchsupport::LoadSampleCodes()) {
      Instrument instrument;
      instrument.code = code;
      instrument.dayFile = GetDataFilePath(&instrument.code, kKindDayBars);
      if (instrument.dayFile.empty() || GetDataFileLength(instrument.dayFile) <= 0) continue;
      platform::ByteWriter writer;
      for (int i = 0; i < 20; ++i) writer.WriteU8(0);
      foundation::WriteStockCode(writer, instrument.code);
      instrument.record = writer.TakeBytes();
      instrument.priceUnit = GetPriceUnitOfCode(&instrument.code);
      instrument.volumeUnit = GetVolumeUnit(&instrument.code, 0);
      made->instruments.push_back(std::move(instrument));
    }
    std::fprintf(stderr, "%zu instruments with day files\n", made->instruments.size());
    return made;
  }();
  return *setup;
}

void ReadThroughProvider(benchmark::State& state) {
  const Setup& setup = GetSetup();
  std::int64_t bars = 0;
  for (auto _ : state) {
    for (const Instrument& instrument : setup.instruments) {
      const std::vector<DayRecord>* read = CLocalDataProvider::ReadAllDayBars(instrument.record);
      if (read != nullptr) bars += static_cast<std::int64_t>(read->size());
    }
  }
  state.counters["bars"] = static_cast<double>(bars) / static_cast<double>(state.iterations());
}

void ReadPlain(benchmark::State& state) {
  const Setup& setup = GetSetup();
  std::vector<std::byte> buffer;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const Instrument& instrument : setup.instruments) {
      const int fd = ::open(instrument.dayFile.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      const off_t length = ::lseek(fd, 0, SEEK_END);
      const auto size = static_cast<std::size_t>(std::max<off_t>(length, 0));
      if (size > buffer.size()) buffer.resize(size);
      if (length > 0 && ::pread(fd, buffer.data(), static_cast<std::size_t>(length), 0) == length) bytes += length;
      ::close(fd);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["bars"] = static_cast<double>(bytes / static_cast<std::int64_t>(DayRecord::kSize)) /
                           static_cast<double>(state.iterations());
}

// The request for the last 2,000 day bars of an instrument.
std::vector<std::byte> LastBarsRequest(const foundation::StockCode& code, foundation::BarRequestBody& body) {
  body.units = 1;
  body.wanted = kLastBars;
  body.kind = kKindDayBars;
  body.code = code;
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = 0x0402;
  head.code = code;
  head.count = 3;
  head.Write(writer);
  body.Write(writer);
  return writer.TakeBytes();
}

constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";

void LastBars(benchmark::State& state, bool macd) {
  const Setup& setup = GetSetup();
  benchsupport::EnsureFormulaEnvironment();
  std::vector<std::pair<std::vector<std::byte>, foundation::BarRequestBody>> requests;
  for (const Instrument& instrument : setup.instruments) {
    foundation::BarRequestBody body;
    std::vector<std::byte> request = LastBarsRequest(instrument.code, body);
    requests.emplace_back(std::move(request), body);
  }
  formula::CExpression formula;
  if (formula.CompileFormula(kMacd) != 0) {
    state.SkipWithError("MACD does not compile");
    return;
  }
  formula::CZQDataSource source;
  std::vector<std::pair<formula::CExpValue*, std::unique_ptr<formula::FormulaLine>>> lines;
  for (const auto& entry : formula.GetVariables()->Ordered()) {
    if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
      lines.emplace_back(line, std::make_unique<formula::FormulaLine>());
      lines.back().second->SetDataSource(&source);
    }
  }
  std::int64_t bars = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < requests.size(); ++k) {
      const std::vector<DayRecord>* read = CLocalDataProvider::ReadDayData(requests[k].first, requests[k].second, 0, 0);
      if (read == nullptr) continue;
      bars += static_cast<std::int64_t>(read->size());
      if (!macd) continue;
      const Instrument& instrument = setup.instruments[k];
      source.Prepare(read->data(), static_cast<std::int32_t>(read->size()), instrument.volumeUnit, 1, 0,
                     instrument.priceUnit, 2);
      for (auto& [line, output] : lines) {
        line->CalculateLine(output.get(), 0, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(output->GetValues());
      }
    }
  }
  state.counters["bars"] = static_cast<double>(bars) / static_cast<double>(state.iterations());
}

// Prints the ratios after the console output.
class RatioReporter : public benchsupport::TimeKeepingReporter {
 public:
  // Times are in the benchmarks' unit, milliseconds.
  void PrintRatios() const {
    const double provider = Time("read/provider"), plain = Time("read/plain");
    const double read = Time("last2000/read"), both = Time("last2000/read+macd");
    std::printf("\n");
    if (provider > 0 && plain > 0) {
      std::printf("every day file: provider %.1f ms, plain read %.1f ms, ratio %.2f (aim 1.3)\n", provider, plain,
                  provider / plain);
    }
    if (read > 0 && both > 0) {
      std::printf("last 2,000 bars: read %.1f ms, MACD %.1f ms, ratio %.2f (aim 1.2)\n", read, both - read,
                  (both - read) / read);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("read/provider", ReadThroughProvider)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read/plain", ReadPlain)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("last2000/read", LastBars, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("last2000/read+macd", LastBars, true)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
