// Answers within the protocol's limits that once froze the window: twenty compressed answers of
// 64 MiB inflated each on an auxiliary connection (AnswerInflateQueue), and a combined answer of
// 65,535 parts on the quote connection (the page frame's AnswerQueue), each part taking some
// microseconds of a view's time. One iteration hands the
// answers over at once and runs the event loop until they have gone on; a timer of 5 ms measures
// the thread's longest stall meanwhile.
// Goal: the longest stall ("stall_ms") at most 100 ms in either.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "bench/BenchMain.h"
#include "childframe/AnswerQueue.h"
#include "foundation/AnswerInflateQueue.h"
#include "foundation/OutsideRecords.h"
#include "foundation/PacketTypes.h"

namespace {

constexpr std::size_t kBombBytes = std::size_t{64} << 20;
constexpr int kBombs = 20;
constexpr int kParts = 65535;

// A live-quote answer (0x0A01) of no quotes, `length` bytes long; the filler repeats a block that
// deflate shrinks about a hundred times.
std::vector<std::byte> LiveQuotes(std::size_t length) {
  std::vector<std::byte> answer(length);
  answer[0] = std::byte{0x01};
  answer[1] = std::byte{0x0A};
  std::uint32_t seed = 12345;
  for (std::size_t i = 20; i < answer.size(); ++i) {
    if ((i - 20) % 997 == 0) seed = 12345;
    seed = seed * 1103515245u + 12345u;
    answer[i] = static_cast<std::byte>(seed >> 24);
  }
  return answer;
}

CommEvent EventOf(const std::vector<std::byte>& answer) {
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  return event;
}

// Runs the event loop until `done`, and gives the longest time between two ticks of a 5 ms timer.
double LongestStallMs(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  while (!done() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  longest = std::max(longest, clock.elapsed() - last);
  return static_cast<double>(longest);
}

void BM_InflateBombsOnAnAuxiliaryConnection(benchmark::State& state) {
  const std::vector<std::byte> bomb = foundation::WrapCompressedPacket(LiveQuotes(kBombBytes));
  double stall = 0;
  for (auto _ : state) {
    int delivered = 0;
    foundation::AnswerInflateQueue queue([&delivered](const CommEvent&, bool) { ++delivered; });
    QElapsedTimer handing;
    handing.start();
    for (int i = 0; i < kBombs; ++i) queue.Take(EventOf(bomb));
    const double handed = static_cast<double>(handing.elapsed());
    const std::size_t dropped = queue.DroppedCount();
    stall = std::max({stall, handed, LongestStallMs([&] { return queue.WaitingCount() == 0; })});
    state.counters["delivered"] = delivered;
    state.counters["dropped"] = static_cast<double>(dropped);
  }
  state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_InflateBombsOnAnAuxiliaryConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManyPartsOnTheQuoteConnection(benchmark::State& state) {
  const std::vector<std::byte> part = LiveQuotes(20);
  const std::vector<std::span<const std::byte>> parts(kParts, part);
  const std::vector<std::byte> combined = foundation::JoinCombinedPacket(parts, 0);
  double stall = 0;
  for (auto _ : state) {
    int routed = 0;
    // Each part costs what a view's look at it costs, some microseconds: together longer than the goal.
    childframe::AnswerQueue queue([&routed](const CommEvent&, std::span<const std::byte>) {
      ++routed;
      QElapsedTimer spent;
      spent.start();
      while (spent.nsecsElapsed() < 3000) {
      }
    });
    QElapsedTimer handing;
    handing.start();
    queue.Take(EventOf(combined), 0);
    const double handed = static_cast<double>(handing.elapsed());
    stall = std::max({stall, handed, LongestStallMs([&] { return queue.WaitingCount() == 0; })});
    state.counters["routed"] = routed;
  }
  state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_ManyPartsOnTheQuoteConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarksIn<QCoreApplication>(argc, argv); }
