#pragma once
// A console reporter that also keeps the processor time of every run by name, for the tables of
// ratios that benchmarks print after their runs (processor time, since the machine may be shared).
// With repetitions (--benchmark_repetitions=20) it keeps the least time of a name's repetitions,
// the one least disturbed by whatever else the machine ran.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class TimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double time = run.GetAdjustedCPUTime();
      const auto [kept, added] = m_times.try_emplace(run.run_name.function_name + run.run_name.args, time);
      if (!added && time < kept->second) kept->second = time;
    }
  }
  // The (least) time of the named run in its benchmark's unit; 0 when it did not run.
  double Time(const std::string& name) const {
    const auto found = m_times.find(name);
    return found != m_times.end() ? found->second : 0.0;
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace benchsupport
