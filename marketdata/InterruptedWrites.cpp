#include "marketdata/InterruptedWrites.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "marketdata/CIndexedDayFile.h"
#include "platform/AtomicFile.h"

namespace marketdata {
namespace {

// Deeper than any folder of the program (market, kind, period folders of the store).
constexpr int kMaxDepth = 8;

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

InterruptedWrites ClearInterruptedWrites(const std::string& folder) {
  InterruptedWrites cleared;
  namespace fs = std::filesystem;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return cleared;
  std::set<std::string> withTemporaries;
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
    const fs::directory_entry& entry = *it;
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    const std::string name = entry.path().filename().string();
    if (platform::IsTemporaryFileName(name)) {
      withTemporaries.insert(entry.path().parent_path().string());
    } else if (EndsWith(name, kDayFileJournalSuffix) && RecoverIndexedDayFileJournal(entry.path().string())) {
      ++cleared.journalsFinished;
    }
  }
  for (const std::string& dir : withTemporaries) cleared.temporariesRemoved += platform::RemoveStaleTemporaryFiles(dir);
  return cleared;
}

}  // namespace marketdata
