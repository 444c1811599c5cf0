#pragma once
// The sector-load stage of the hot-sector report. A worker reads the system sectors' names, each
// sector's member file and the sector categories, and hands the finished lists to the
// user-interface thread; it touches no window and no program-wide list: its progress, its texts and
// its end reach the loader's owner through queued calls. It checks the stop flag before every
// sector and every category. Starting waits for the worker's start notice on a timer, never by
// blocking the user-interface thread; a loader destroyed while its worker runs stops the worker and
// waits for it to end, so nothing it posts arrives afterwards.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/reports/HotSectorQuotes.h"
#include "platform/Threads.h"

namespace grids {

// The first sector group: every system sector.
inline constexpr const char* kAllSystemSectors = "全部系统板块";
// The sector names the report lists: the favourites, then every member file.
inline constexpr int kReportSectorMask = 243;

// 1 while a sector load runs; clearing it makes the worker stop at its next check.
std::atomic<int>& SectorRunFlag();

// Where the worker reads the sectors from. Each is called on the worker.
struct SectorLoadSources {
  std::function<std::vector<std::string>()> sectorNames;
  std::function<std::vector<foundation::CStockRecord>(const std::string&)> members;
  std::function<std::vector<std::string>()> categories;
};

// The configuration's sector files: the names of the kind mask 243, the member files, and the
// sections of "UsrDefblock.def", else of "block.def".
SectorLoadSources SectorFileSources();

// How a load ended and what it read: the sectors in name order and the group names,
// "全部系统板块" first, then the categories.
struct SectorLoadOutcome {
  enum class End { kLoaded, kStopped, kNoSectorFiles };
  End end = End::kStopped;
  std::vector<std::unique_ptr<SectorMembers>> sectors;
  std::vector<std::string> groups;
};

class CHotSectorLoader : public QObject {
  Q_OBJECT

 public:
  // The worker's start notice is awaited this long before the start counts as failed.
  static constexpr int kStartWaitMs = 200;

  explicit CHotSectorLoader(QObject* parent = nullptr);
  ~CHotSectorLoader() override;

  // What the owner hears, on the user-interface thread.
  std::function<void(double progress)> onProgress;
  std::function<void(SectorLoadOutcome outcome)> onEnd;
  // The worker could not be started, or gave no start notice in time.
  std::function<void()> onStartFailed;

  // Starts a load; false when one runs already (the flag is set) or no worker could be started
  // (onStartFailed is called then too).
  bool Start(SectorLoadSources sources);
  bool IsRunning() const { return m_running; }
  // Clears the flag and waits for the worker to end; its end is not reported.
  void Stop();

 private:
  struct Shared;
  void Finish(SectorLoadOutcome outcome);

  std::shared_ptr<Shared> m_shared;
  std::unique_ptr<platform::Thread> m_thread;
  QTimer m_startTimer;
  bool m_started = false;
  bool m_running = false;
};

}  // namespace grids
