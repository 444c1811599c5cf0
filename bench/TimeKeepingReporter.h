#pragma once
// A console reporter that also keeps the processor time of every run by name, for the tables of
// ratios that benchmarks print after their runs (processor time, since the machine may be shared).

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
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  // The time of the named run in its benchmark's unit; 0 when it did not run.
  double Time(const std::string& name) const {
    const auto found = m_times.find(name);
    return found != m_times.end() ? found->second : 0.0;
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace benchsupport
