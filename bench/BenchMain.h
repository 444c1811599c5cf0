#pragma once
// The main() of a benchmark that needs a Qt application object around its runs (threads, timers,
// text codecs): the application is made first, then the benchmark library runs what the command
// line names and refuses arguments it does not know.

#include <benchmark/benchmark.h>

namespace benchsupport {

template <typename Application>
int RunBenchmarksIn(int argc, char** argv) {
  Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
