#pragma once
// The sample data of a program folder: the Shanghai and Shenzhen markets with indices, A and B
// shares, bonds and funds under Chinese names (and small Hong Kong, futures and forex markets
// with their code tables, snapshots and the day's minutes), their code files, ten years of day
// bars, recent one- and five-minute bars, the last day's ticks and snapshot, current and history
// finance records, ex-rights events, the day's big orders of the A shares and a few sectors with the
// Shanghai market's sector indexes (market type 0x110E, one named after each sector). Everything
// is written through the store's own writers and follows from the seed alone: the same options
// give the same bytes.
//
// Prices follow a random path that stays within the daily limit of 10 %, volumes count in lots
// of 100 shares, and each ex-rights day lowers the price as the event demands, so that adjusted
// bars run on without a gap.
#include <cstdint>
#include <string>

namespace sampledata {

struct SampleOptions {
  std::uint64_t seed = 20240101;
  bool full = false;            // 5,000 instruments (benchmarks); else a small set (38)
  int lastDate = 20241231;      // the last trading day (YYYYMMDD), "today" of the sample
  // The same sample one trading day on: every day up to lastDate as without it, and the trading
  // day after lastDate as "today" (its previous closes are the sample's last closes). The market
  // that the test quote server serves beside a folder of the same seed made without it.
  bool nextDay = false;
  int years = 10;               // of day bars
  int minuteDays = 5;           // days of one-minute bars
  int fiveMinuteDays = 20;      // days of five-minute bars
};

struct SampleSummary {
  int instruments = 0;        // of Shanghai and Shenzhen, with their bars
  int otherInstruments = 0;   // of the Hong Kong, futures and forex markets (snapshots; futures day bars)
  int dayFiles = 0;
  std::int64_t dayBars = 0;
};

// Writes the sample set into the current program folder (platform::ProgramFolder). false with a
// message on the first failure.
bool WriteSampleData(const SampleOptions& options, SampleSummary* summary, std::string* error);

// True when the program folder already holds code files ("InitDat/*.int").
bool HasSampleData();

}  // namespace sampledata
