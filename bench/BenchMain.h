#pragma once
// The main() of a benchmark that needs a Qt application object around its runs (threads, timers,
// text codecs): the application is made first, then the benchmark library runs what the command
// line names and refuses arguments it does not know. What the runs set up and keep (a program folder,
// windows) is let go by afterRuns while the application still stands.

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

template <typename Application>
int RunBenchmarksIn(int argc, char** argv, const std::function<void()>& afterRuns = {}) {
  Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (afterRuns) afterRuns();
  return 0;
}

}  // namespace benchsupport
