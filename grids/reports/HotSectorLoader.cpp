#include "grids/reports/HotSectorLoader.h"

#include <algorithm>
#include <utility>

#include "marketdata/MarketTableLock.h"
#include "platform/QueuedCalls.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

// Progress marks of the load: after the names, over the sectors, over the categories, done.
constexpr double kNamesRead = 0.05;
constexpr double kSectorsShare = 0.65;
constexpr double kCategoriesFrom = 0.70;
constexpr double kCategoriesShare = 0.15;
constexpr double kLoadDone = 0.85;

}  // namespace

std::atomic<int>& SectorRunFlag() {
  static std::atomic<int> flag{0};
  return flag;
}

SectorLoadSources SectorFileSources() {
  SectorLoadSources sources;
  sources.sectorNames = [] {
    std::vector<std::string> names;
    if (settings::CSysConfig* config = settings::GetSysConfig()) config->GetBlockNames(kReportSectorMask, &names);
    return names;
  };
  sources.members = [](const std::string& name) {
    std::vector<foundation::CStockRecord> copies;
    settings::CSysConfig* config = settings::GetSysConfig();
    if (config == nullptr) return copies;
    // The records stay the tables' own: copied while the tables cannot change.
    const marketdata::MarketTablesReadLock lock;
    std::vector<foundation::CStockRecord*> records;
    config->ReadBlockMembers(&records, name, 0);
    copies.reserve(records.size());
    for (const foundation::CStockRecord* record : records) {
      if (record != nullptr) copies.push_back(*record);
    }
    return copies;
  };
  sources.categories = [] {
    // The categories the category dialog offers: the user's, then the system's, each once.
    std::vector<std::string> sections;
    if (settings::CSysConfig* config = settings::GetSysConfig()) {
      config->GetIniKeys(nullptr, sections, settings::GetUserBlockDefPath(), settings::GetBlockDefPath());
    }
    std::vector<std::string> once;
    for (std::string& section : sections) {
      if (std::find(once.begin(), once.end(), section) == once.end()) once.push_back(std::move(section));
    }
    return once;
  };
  return sources;
}

// What the worker and the loader share: the sources, read on the worker only.
struct CHotSectorLoader::Shared {
  SectorLoadSources sources;
};

CHotSectorLoader::CHotSectorLoader(QObject* parent) : QObject(parent) {
  m_startTimer.setSingleShot(true);
  connect(&m_startTimer, &QTimer::timeout, this, [this] {
    if (m_started || !m_running) return;
    Stop();
    if (onStartFailed) onStartFailed();
  });
}

CHotSectorLoader::~CHotSectorLoader() { Stop(); }

bool CHotSectorLoader::Start(SectorLoadSources sources) {
  int idle = 0;
  if (m_running || !SectorRunFlag().compare_exchange_strong(idle, 1)) return false;
  if (m_thread) m_thread->Join();
  m_shared = std::make_shared<Shared>();
  m_shared->sources = std::move(sources);
  m_thread = std::make_unique<platform::Thread>();
  m_started = false;
  m_running = true;
  const std::shared_ptr<Shared> shared = m_shared;
  const bool begun = m_thread->Start([this, shared] {
    std::atomic<int>& flag = SectorRunFlag();
    platform::InvokeQueued(this, [this] {
      m_started = true;
      m_startTimer.stop();
    });
    const auto progress = [this](double value) {
      platform::InvokeQueued(this, [this, value] {
        if (m_running && onProgress) onProgress(value);
      });
    };
    auto outcome = std::make_shared<SectorLoadOutcome>();
    const auto end = [this, &flag, outcome](SectorLoadOutcome::End how) {
      outcome->end = how;
      flag.store(0);
      platform::InvokeQueued(this, [this, outcome] { Finish(std::move(*outcome)); });
    };
    const std::vector<std::string> names = shared->sources.sectorNames ? shared->sources.sectorNames()
                                                                        : std::vector<std::string>();
    if (flag.load() == 0) return end(SectorLoadOutcome::End::kStopped);
    progress(kNamesRead);
    if (names.empty()) return end(SectorLoadOutcome::End::kNoSectorFiles);
    const double n = static_cast<double>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (flag.load() == 0) return end(SectorLoadOutcome::End::kStopped);
      auto sector = std::make_unique<SectorMembers>();
      sector->name = names[i];
      if (shared->sources.members) sector->members = shared->sources.members(names[i]);
      outcome->sectors.push_back(std::move(sector));
      progress(static_cast<double>(i) * kSectorsShare / n + kNamesRead);
    }
    const std::vector<std::string> categories =
        shared->sources.categories ? shared->sources.categories() : std::vector<std::string>();
    outcome->groups.emplace_back(kAllSystemSectors);
    const double m = static_cast<double>(categories.size());
    for (std::size_t j = 0; j < categories.size(); ++j) {
      if (flag.load() == 0) return end(SectorLoadOutcome::End::kStopped);
      outcome->groups.push_back(categories[j]);
      progress(static_cast<double>(j) * kCategoriesShare / m + kCategoriesFrom);
    }
    progress(kLoadDone);
    end(SectorLoadOutcome::End::kLoaded);
  });
  if (!begun) {
    m_running = false;
    SectorRunFlag().store(0);
    if (onStartFailed) onStartFailed();
    return false;
  }
  m_startTimer.start(kStartWaitMs);
  return true;
}

void CHotSectorLoader::Stop() {
  m_startTimer.stop();
  if (m_running) SectorRunFlag().store(0);
  m_running = false;
  if (m_thread) m_thread->Join();
}

void CHotSectorLoader::Finish(SectorLoadOutcome outcome) {
  if (!m_running) return;
  m_running = false;
  m_startTimer.stop();
  if (onEnd) onEnd(std::move(outcome));
}

}  // namespace grids
