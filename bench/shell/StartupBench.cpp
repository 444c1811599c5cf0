// The terminal's start-up with the full sample set (5,000 instruments): from starting the program
// to its first page shown, as the program itself reports it (--probe, "started <ms>"), in a fresh
// program folder that prepare-program-folder filled with --full. Each figure is one start; runs as
// root and as a user. After the runs it prints the middle figure beside its goal: at most 300 ms
// to the first page.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/shell/TerminalUnderProbe.h"

namespace {

constexpr double kGoalMs = 300.0;

std::vector<double>& Figures() {
  static std::vector<double> figures;
  return figures;
}

// Starts the terminal, reads its "started <ms>" line and closes it; the milliseconds, or -1.
double StartOnce(const std::string& folder) {
  benchsupport::TerminalUnderProbe terminal;
  if (!terminal.Start(folder)) return -1.0;
  const std::optional<std::string> started = terminal.WaitForLine("started ");
  return started ? std::stod(started->substr(8)) : -1.0;
}

void BM_StartToFirstPage(benchmark::State& state) {
  const std::string& folder = benchsupport::FullProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no program folder");
    return;
  }
  for (auto _ : state) {
    const double milliseconds = StartOnce(folder);
    if (milliseconds < 0.0) {
      state.SkipWithError("the terminal did not report its start");
      return;
    }
    Figures().push_back(milliseconds);
    state.SetIterationTime(milliseconds / 1000.0);
  }
}
BENCHMARK(BM_StartToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!Figures().empty()) {
    const double median = benchsupport::MedianOf(Figures());
    std::printf("\nstart to first page / goal:  %5.2f  (goal at most 1; %.0f ms, the middle of %zu starts, goal %.0f ms)\n",
                median / kGoalMs, median, Figures().size(), kGoalMs);
  }
  return 0;
}
