#pragma once
// The main() of a benchmark that paints widgets: an offscreen widget application around the runs, so it
// needs no display and its numbers don't depend on one.

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "bench/BenchMain.h"

namespace benchsupport {

inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& afterRuns = {}) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunBenchmarksIn<QApplication>(argc, argv, afterRuns);
}

}  // namespace benchsupport
