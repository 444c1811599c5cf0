// The writer that the kill tests end with SIGKILL at random moments. It writes generation after
// generation and says "begin <g>" before and "done <g>" after each one on standard output.
//
//   kill_writer atomic <file> <first generation>    the file whole, 256 KiB per generation
//   kill_writer snapshot <file> <first generation>  a market snapshot store laid out anew for a
//                                                   code list of the generation, then written back
//   kill_writer dayfile <file> <first generation>   a history-trend day of the generation written
//                                                   into an indexed day file

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "platform/AtomicFile.h"
#include "tests/marketdata/process/KillWriterLayout.h"

namespace {

void Say(const char* what, unsigned generation) {
  const std::string line = std::string(what) + " " + std::to_string(generation) + "\n";
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
}

int WriteAtomically(const std::string& path, unsigned first) {
  for (unsigned g = first;; ++g) {
    Say("begin", g);
    if (!platform::WriteFileAtomically(path, killwriter::AtomicContent(g))) return 1;
    Say("done", g);
  }
}

int RebuildSnapshots(const std::string& path, unsigned first) {
  marketdata::CMarketStore store;
  if (!store.Open(path, false)) return 1;
  for (unsigned g = first;; ++g) {
    Say("begin", g);
    marketdata::StoreHead head;
    head.date = g;
    const std::vector<foundation::StockCode> codes = killwriter::Codes(g);
    // Another date: the store is laid out anew for the list, and written back.
    if (store.Init(head, codes, false) != 1 || !store.Flush()) return 1;
    Say("done", g);
  }
}

int WriteDays(const std::string& path, unsigned first) {
  for (unsigned g = first;; ++g) {
    Say("begin", g);
    marketdata::CIndexedDayFile file;
    if (!file.Open(path, marketdata::kDayFileTagHistoryTrend, 1) || !file.Load()) return 1;
    const std::vector<std::byte> items = killwriter::DayItems(g);
    if (!file.WriteItems(items, killwriter::ItemsOf(g), {}, killwriter::DayOf(g))) return 1;
    Say("done", g);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[1];
  const auto first = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  if (mode == "atomic") return WriteAtomically(argv[2], first);
  if (mode == "snapshot") return RebuildSnapshots(argv[2], first);
  if (mode == "dayfile") return WriteDays(argv[2], first);
  return 2;
}
