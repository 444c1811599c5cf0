#pragma once
// The information search: the titles of the stored information index files below "InfoData/"
// searched by keywords (every one must occur) or by a date range, over the information paths that
// "infopath.ini" and "InfoTree.ini" name. The hits are kept as 520-byte records in a result file
// of "InfoData/Search/" named by the search; a record the file holds already is not added again.
// The search runs on a worker thread; InfoSearchState is the one search state of the process.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace info {

// 0 idle, 1 started, 2 running, 3 stop asked for, 4 stop asked for and close the dialog then.
namespace search_state {
inline constexpr int kIdle = 0;
inline constexpr int kStarted = 1;
inline constexpr int kRunning = 2;
inline constexpr int kStop = 3;
inline constexpr int kStopAndClose = 4;
}  // namespace search_state
std::atomic<int>& InfoSearchState();

// Counts a bounded wait down: true while the decremented counter is still above 0.
bool WaitRoundsLeft(int& counter);

inline constexpr char kDateSearchPrefix[] = "时间查找：从";
// The keywords joined by "+", or "时间查找：从<from>到<to>" without keywords.
std::string InfoSearchDescription(const std::vector<std::string>& keywords, std::int32_t from, std::int32_t to);
// The description as the base name of a file of the search folder: characters a file name cannot
// hold become "_", and the name is cut to a length every file system takes.
std::string InfoSearchFileName(std::string_view description);
// The keywords of a typed text: split at "+", each part trimmed of blanks (empty parts kept).
std::vector<std::string> SplitSearchKeywords(std::string_view text);

struct InfoSearchJob {
  std::vector<std::string> keywords;  // UTF-8; none: a date search
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::string resultPath;
  std::string settingsFolder;  // where "infopath.ini" and "InfoTree.ini" lie, with its "/"
  std::string infoFolder;      // "InfoData/", with its "/"
  const std::atomic<int>* state = nullptr;
  // Told the path of each index file searched (on the worker).
  std::function<void(const std::string&)> status;
};

// The records of a search: those the result file held and the hits found since, each once.
class InfoSearchHits {
 public:
  // Starts from the records of the result file (a file that is not whole records starts empty).
  explicit InfoSearchHits(const std::string& resultPath);
  // Keeps a 520-byte record unless one of the same title (ASCII case ignored), date and time is
  // kept; true when added.
  bool Add(std::string record);
  std::size_t Added() const { return m_added; }
  std::size_t Count() const { return m_records.size() / 520; }
  // Writes the result file when there is anything new; true when the file holds the records.
  bool Write(const std::string& resultPath) const;

 private:
  std::string m_records;
  std::set<std::string> m_keys;
  std::size_t m_added = 0;
};

// One information path to search: the folder "InfoData/<section>/<key>", the extension of its
// index files (".idx") and the names its hits are kept under.
struct InfoSearchPlace {
  std::string folder;
  std::string extension;
  std::string section;
  std::string key;
  std::string sourceName;
};
// The information paths of one settings file: its sections from the last to the first, each
// section's keys in file order; a key whose value has at least two ";" fields names a folder and,
// by the extension of its first field, the index files in it.
std::vector<InfoSearchPlace> ListInfoSearchPlaces(const std::string& sourcePath, const std::string& sourceName,
                                                  const std::string& infoFolder);
// The places of "infopath.ini", then those of "InfoTree.ini", of the job's settings folder.
std::vector<InfoSearchPlace> ListAllInfoSearchPlaces(const InfoSearchJob& job);
// Searches the index files of the places (below each folder, links not followed) and keeps the
// hits. Stops as soon as the state asks for it.
void SearchInfoPlaces(const InfoSearchJob& job, const std::vector<InfoSearchPlace>& places, InfoSearchHits& hits);
// The places of one settings file searched.
void SearchInfoSourceFile(const InfoSearchJob& job, const std::string& sourcePath, const std::string& sourceName,
                          InfoSearchHits& hits);
// Searches the places and writes the result file: true when it exists afterwards.
bool RunInfoSearch(const InfoSearchJob& job, const std::vector<InfoSearchPlace>& places);

}  // namespace info
