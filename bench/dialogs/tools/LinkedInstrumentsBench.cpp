// The A/H comparison refreshed by a push: 500 pairs in the list, a 0x0A02 answer of 1,000 records
// (every A and H share once) read, written to the pairs, and the changed rows' price and difference
// cells set. Goal: at most 5 ms, so that a burst of pushes never holds up the user-interface thread.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "controls/ListCtrl.h"
#include "dialogs/tools/Stock2HKDlg.h"
#include "platform/ByteWriter.h"

namespace {

constexpr int kPairs = 500;

std::vector<dialogs::HAPair> Pairs() {
  std::vector<dialogs::HAPair> pairs(kPairs);
  for (int n = 0; n < kPairs; ++n) {
    char a[8];
    char h[8];
    std::snprintf(a, sizeof a, "%06d", 600000 + n);
    std::snprintf(h, sizeof h, "%05d", n + 1);
    pairs[static_cast<std::size_t>(n)].a.SetCode(foundation::StockCode(0x1101, a));
    pairs[static_cast<std::size_t>(n)].h.SetCode(foundation::StockCode(0x2101, h));
    pairs[static_cast<std::size_t>(n)].row = n;
  }
  return pairs;
}

std::string Push(const std::vector<dialogs::HAPair>& pairs, int step) {
  platform::ByteWriter writer;
  writer.WriteU16LE(dialogs::kPushedRowsType);
  writer.WriteZeros(14);
  writer.WriteI32LE(2 * kPairs);
  for (const dialogs::HAPair& pair : pairs) {
    for (const foundation::CStockRecord* stock : {&pair.a, &pair.h}) {
      foundation::WriteStockCode(writer, stock->Code());
      writer.WriteI32LE(10000 + pair.row + step);
      writer.WriteZeros(20);
    }
  }
  return writer.ToString();
}

void BM_PushOf1000RecordsOver500Pairs(benchmark::State& state) {
  dialogs::HAPriceBook book(Pairs());
  controls::CListCtrl list;
  for (int column = 0; column < dialogs::kHAColumnCount; ++column) list.InsertColumn(column, "列", 72);
  for (const dialogs::HAPair& pair : book.Pairs()) list.InsertItem(pair.row, pair.a.GetCodeText());
  const std::string answers[2] = {Push(book.Pairs(), 0), Push(book.Pairs(), 7)};
  int turn = 0;
  for (auto _ : state) {
    const std::string& answer = answers[turn++ % 2];
    const auto updates = dialogs::ReadHAPrices({reinterpret_cast<const std::byte*>(answer.data()), answer.size()});
    for (const std::size_t n : book.Apply(updates)) {
      const dialogs::HAPair& pair = book.Pairs()[n];
      list.SetItemText(pair.row, dialogs::kHAColumnHPrice, pair.hText);
      list.SetItemText(pair.row, dialogs::kHAColumnAPrice, pair.aText);
      list.SetItemText(pair.row, dialogs::kHAColumnDiff, dialogs::HADifferenceText(pair));
      list.SetItemText(pair.row, dialogs::kHAColumnDiffPercent, dialogs::HADifferencePercentText(pair));
    }
  }
}
BENCHMARK(BM_PushOf1000RecordsOver500Pairs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
