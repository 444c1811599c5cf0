// Opening a page as the user does it in the running terminal with the full sample set (5,000
// instruments), started once through its own start-up in a fresh program folder: a code typed on
// an intraday page and Enter, to the painted intraday page of that instrument; and F5 on an
// intraday page, to the painted K-line page of its instrument with its bars. Each run takes an
// instrument not shown before. The times are the program's own (--probe: "mark" just before the
// first key, "painted" once the paint of the active page that shows it is done). After the runs it
// prints each middle figure beside its goal, at most 100 ms each.
//
// The intraday page of a new instrument shows no points until its requests are answered, and its
// requests leave as a deferred batch, 150 ms after they were made, so that a burst of changes
// sends only the newest: the time to the painted points is printed beside, with that wait in it.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/shell/TerminalUnderProbe.h"

namespace {

constexpr double kGoalMs = 100.0;
// The wait of a deferred request batch.
constexpr int kRequestDeferralMs = 150;
// The Shanghai A shares of the full sample: 600000 and the 2,199 after it.
constexpr int kFirstCode = 600000;
constexpr int kCodes = 2200;

std::map<std::string, std::vector<double>>& Figures() {
  static std::map<std::string, std::vector<double>> figures;
  return figures;
}

// The terminal, started once and closed after the runs.
std::unique_ptr<benchsupport::TerminalUnderProbe>& TerminalSlot() {
  static std::unique_ptr<benchsupport::TerminalUnderProbe> terminal;
  return terminal;
}

benchsupport::TerminalUnderProbe* Terminal() {
  std::unique_ptr<benchsupport::TerminalUnderProbe>& terminal = TerminalSlot();
  if (terminal != nullptr) return terminal.get();
  const std::string& folder = benchsupport::FullProgramFolder();
  if (folder.empty()) return nullptr;
  terminal = std::make_unique<benchsupport::TerminalUnderProbe>();
  if (!terminal->Start(folder) || !terminal->WaitForLine("started ")) {
    terminal.reset();
    return nullptr;
  }
  return terminal.get();
}

// A code of an instrument not shown before in this process.
std::string NextCode() {
  static int turn = 0;
  char code[8];
  std::snprintf(code, sizeof code, "%06d", kFirstCode + (++turn * 37) % kCodes);
  return code;
}

// What the active page shows: "trend", "kline" or something else, with its instrument.
std::vector<std::string> PageShows(benchsupport::TerminalUnderProbe& terminal) {
  return benchsupport::WordsOf(terminal.Ask("pageshows", "pageshows ").value_or(""));
}

// The intraday page of `code`, opened as the user does it, untimed; false when it did not open.
bool OpenIntraday(benchsupport::TerminalUnderProbe& terminal, const std::string& code) {
  // Codes typed on a K-line page open K-line pages: F5 goes to the intraday page first.
  std::vector<std::string> shows = PageShows(terminal);
  if (shows.size() >= 4 && shows[2] == "kline") {
    terminal.Send("key F5");
    terminal.Ask("await trend =" + shows[3], "trend ");
  }
  terminal.Send("type " + code + "\nkey Return");
  // On the quote list of the first page a code chosen moves the list to its row; Enter opens it.
  shows = PageShows(terminal);
  if (shows.size() < 3 || shows[2] != "trend") terminal.Send("key Return");
  const std::string line = terminal.Ask("await trend =" + code, "trend ").value_or("");
  return line.rfind("trend " + code + " ", 0) == 0;
}

// Gives the input after a mark that waits for the reports; the milliseconds of each report's
// "painted" line, -1 for one not painted, and its report line.
struct Painted {
  double milliseconds = -1;
  std::string line;
};
std::vector<Painted> TimedInput(benchsupport::TerminalUnderProbe& terminal, const std::vector<std::string>& reports,
                                const std::string& input) {
  std::string mark = "mark";
  for (const std::string& report : reports) mark += (mark.size() > 4 ? " ; " : " ") + report;
  // One write, so that the mark and the input reach the program together.
  terminal.Send(mark + "\n" + input + "\npainted");
  std::vector<Painted> painted;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const std::string line = terminal.WaitForLine("painted ").value_or("");
    const std::vector<std::string> words = benchsupport::WordsOf(line);
    Painted one;
    if (words.size() >= 3 && words[1] != "-") {
      one.milliseconds = std::stod(words[1]);
      one.line = line.substr(line.find(' ', 8) + 1);
    }
    painted.push_back(one);
  }
  return painted;
}

void Keep(benchmark::State& state, const std::string& name, double milliseconds) {
  Figures()[name].push_back(milliseconds);
  state.SetIterationTime(milliseconds / 1000.0);
}

void BM_TypedCodeToIntradayPage(benchmark::State& state) {
  benchsupport::TerminalUnderProbe* terminal = Terminal();
  if (terminal == nullptr || !OpenIntraday(*terminal, NextCode())) {
    state.SkipWithError("the terminal did not open its intraday page");
    return;
  }
  for (auto _ : state) {
    const std::string code = NextCode();
    const std::vector<Painted> painted =
        TimedInput(*terminal, {"pageshows =" + code, "trend =" + code}, "type " + code + "\nkey Return");
    if (painted[0].milliseconds < 0 || painted[0].line.find(" trend ") == std::string::npos || painted[1].milliseconds < 0) {
      state.SkipWithError(("the intraday page of " + code + " was not painted").c_str());
      return;
    }
    Keep(state, "typed", painted[0].milliseconds);
    Figures()["typed points"].push_back(painted[1].milliseconds);
  }
}
BENCHMARK(BM_TypedCodeToIntradayPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_F5ToKLinePage(benchmark::State& state) {
  benchsupport::TerminalUnderProbe* terminal = Terminal();
  if (terminal == nullptr) {
    state.SkipWithError("the terminal did not start");
    return;
  }
  for (auto _ : state) {
    // Untimed: the intraday page of an instrument not shown before.
    const std::string code = NextCode();
    if (!OpenIntraday(*terminal, code)) {
      state.SkipWithError(("the intraday page of " + code + " did not open").c_str());
      return;
    }
    const std::vector<Painted> painted = TimedInput(*terminal, {"kline =" + code}, "key F5");
    if (painted[0].milliseconds < 0) {
      state.SkipWithError(("the K-line page of " + code + " was not painted").c_str());
      return;
    }
    Keep(state, "f5", painted[0].milliseconds);
  }
}
BENCHMARK(BM_F5ToKLinePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The middle and the most of the figures kept under the name; false when there are none.
bool FiguresOf(const std::string& name, double& median, double& most, std::size_t& count) {
  const auto found = Figures().find(name);
  if (found == Figures().end() || found->second.empty()) return false;
  median = benchsupport::MedianOf(found->second);
  most = *std::max_element(found->second.begin(), found->second.end());
  count = found->second.size();
  return true;
}

void PrintRatio(const char* what, const std::string& name) {
  double median = 0, most = 0;
  std::size_t count = 0;
  if (!FiguresOf(name, median, most, count)) return;
  std::printf("%-44s %5.2f  (goal at most 1; %.1f ms, the middle of %zu, the most %.1f ms, goal %.0f ms)\n", what,
              median / kGoalMs, median, count, most, kGoalMs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminalSlot().reset();
  std::printf("\n");
  PrintRatio("typed code + Enter to intraday page / goal:", "typed");
  PrintRatio("F5 to K-line page with its bars / goal:", "f5");
  double median = 0, most = 0;
  std::size_t count = 0;
  if (FiguresOf("typed points", median, most, count)) {
    std::printf("typed code + Enter to the intraday points: %.1f ms, the most %.1f ms (the request batch waits %d ms of it)\n",
                median, most, kRequestDeferralMs);
  }
  return 0;
}
