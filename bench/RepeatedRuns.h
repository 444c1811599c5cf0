#pragma once
// The command line of a benchmark whose ratios decide on a shared machine: unless it says
// otherwise, every run is repeated, the repetitions of all runs in a random order, so that
// whatever else the machine does falls on each run alike; the tables then take the least time of
// each run.

#include <cstring>
#include <string>
#include <vector>

namespace benchsupport {

// argv with --benchmark_repetitions=<repetitions> and random interleaving added, unless argv
// names repetitions itself; the strings live as long as the process.
inline std::vector<char*> WithRepeatedRuns(int argc, char** argv, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) return args;
  }
  static std::string count;
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  count = "--benchmark_repetitions=" + std::to_string(repetitions);
  args.push_back(count.data());
  args.push_back(interleave.data());
  return args;
}

}  // namespace benchsupport
