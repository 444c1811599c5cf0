#pragma once
// The main() of a benchmark that paints widgets: an offscreen widget application around the runs, so it
// needs no display and its numbers don't depend on one.

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

namespace benchsupport {

inline int RunWidgetBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
