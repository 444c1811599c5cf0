#include "marketdata/CDataInitThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/RunLog.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "platform/AtomicFile.h"
#include "platform/QueuedCalls.h"

namespace marketdata {

using namespace foundation;

namespace {

// Packets of this size or less carry no usable market.
constexpr std::size_t kMinimumPacketBytes = 169;

struct FileWrite {
  std::string path;
  std::string bytes;
};

// What the worker hands to the user-interface thread for one packet.
struct ParsedPacket {
  std::vector<ParsedMarketRecord> markets;
  bool complete = true;  // every record of the packet could be read
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;
  CodeTableQueue queue;
  std::deque<FileWrite> writes;
  std::thread thread;
  bool running = false;
  bool stop = false;
  int busy = 0;  // packets taken and not yet built, and file writes under way
  std::chrono::milliseconds interval{1000};
  QObject* receiver = nullptr;  // lives on the user-interface thread
  CodeTableHooks hooks;         // user-interface thread only

  ~State() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    delete receiver;
  }
};

State& Shared() {
  static State state;
  return state;
}

void WriteFiles(std::deque<FileWrite>& writes) {
  for (const FileWrite& write : writes) platform::WriteFileAtomically(write.path, write.bytes);
  writes.clear();
}

// Builds the tables of one packet; user-interface thread.
void ApplyPacket(const ParsedPacket& packet) {
  State& state = Shared();
  std::deque<FileWrite> writes;
  try {
    bool allBuilt = packet.complete;
    bool havePrevious = false;
    MarketType previousClass = 0;
    for (const ParsedMarketRecord& market : packet.markets) {
      CMarketTable* table = nullptr;
      if (!ApplyMarketRecord(market, &table) || table == nullptr) {
        allBuilt = false;
        continue;
      }
      const MarketType marketClass = GetMarketClass(market.marketType);
      if (!havePrevious || marketClass != previousClass) AssignMarketMenuIds(market.marketType);
      havePrevious = true;
      previousClass = marketClass;
      if (state.hooks.onTableBuilt) state.hooks.onTableBuilt(*table);
      writes.push_back({table->GetCodeFileName("int"), SerializeStockFile(*table)});
    }
    if (allBuilt) AddAllCategoryEntries(0x1140);
    if (state.hooks.onPacketDone) state.hooks.onPacketDone();
  } catch (...) {
    // A failure while building leaves the packet unfinished; the next delivery builds anew.
  }
  std::lock_guard lock(state.mutex);
  for (FileWrite& write : writes) state.writes.push_back(std::move(write));
  --state.busy;
  state.wake.notify_all();
}

// Reads and checks one queued packet on the worker. False when there is nothing to build.
bool ParsePacket(const CodeTableQueueItem& item, ParsedPacket& packet) {
  if (item.answer.size() < kMinimumPacketBytes || item.ownerToken == 0) return false;
  std::vector<MarketRecordView> records;
  packet.complete = SplitCodeTablePacket(item.answer, records);
  if (records.empty()) return false;
  for (const MarketRecordView& view : records) {
    ParsedMarketRecord market;
    if (!ParseMarketRecord(view.bytes, market)) {
      packet.complete = false;
      continue;
    }
    packet.markets.push_back(std::move(market));
  }
  return true;
}

void Run() {
  State& state = Shared();
  auto lastPacket = std::chrono::steady_clock::now();
  std::unique_lock lock(state.mutex);
  while (!state.stop) {
    state.wake.wait_for(lock, state.interval, [&] { return state.stop || !state.writes.empty(); });
    if (state.stop) break;
    if (!state.writes.empty()) {
      std::deque<FileWrite> writes;
      writes.swap(state.writes);
      ++state.busy;
      lock.unlock();
      WriteFiles(writes);
      lock.lock();
      --state.busy;
      state.wake.notify_all();
    }
    if (state.queue.Empty() || std::chrono::steady_clock::now() - lastPacket < state.interval) {
      continue;
    }
    lastPacket = std::chrono::steady_clock::now();
    CodeTableQueueItem item;
    state.queue.Take(item);
    ++state.busy;
    lock.unlock();

    auto packet = std::make_shared<ParsedPacket>();
    const bool build = ParsePacket(item, *packet);
    lock.lock();
    if (!build || state.receiver == nullptr || state.stop) {
      --state.busy;
      state.wake.notify_all();
      continue;
    }
    platform::InvokeQueued(state.receiver, [packet] { ApplyPacket(*packet); });
  }
}

}  // namespace

void CDataInitThread::Start(CodeTableQueueItem item) {
  State& state = Shared();
  std::vector<std::string> dropped;
  {
    std::lock_guard lock(state.mutex);
    state.queue.Push(std::move(item));
    dropped = state.queue.TakeDropped();
    if (!state.running) {
      state.running = true;
      state.stop = false;
      state.receiver = new QObject;
      state.thread = std::thread(Run);
    }
  }
  // A table that never gets built leaves its market as it was: the log says which one.
  for (const std::string& markets : dropped) {
    foundation::WriteRunLog("代码表队列已满，丢弃代码表：" + markets);
  }
}

void CDataInitThread::Stop() {
  State& state = Shared();
  {
    std::lock_guard lock(state.mutex);
    if (!state.running) return;
    state.stop = true;
    state.queue.Clear();
  }
  state.wake.notify_all();
  state.thread.join();
  std::deque<FileWrite> writes;
  {
    std::lock_guard lock(state.mutex);
    writes.swap(state.writes);
  }
  WriteFiles(writes);
  // Deleting the receiver drops the builds still queued to the user-interface thread.
  delete state.receiver;
  std::lock_guard lock(state.mutex);
  state.receiver = nullptr;
  state.running = false;
  state.stop = false;
  state.busy = 0;
}

void CDataInitThread::SetInterval(std::chrono::milliseconds interval) {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.interval = interval;
}

void CDataInitThread::InstallCodeTableHooks(CodeTableHooks hooks) { Shared().hooks = std::move(hooks); }

bool CDataInitThread::WaitUntilIdle(std::chrono::milliseconds timeout) {
  State& state = Shared();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    QCoreApplication::processEvents();
    {
      std::lock_guard lock(state.mutex);
      if (state.queue.Empty() && state.writes.empty() && state.busy == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QThread::msleep(1);
  }
}

std::size_t CDataInitThread::QueuedCount() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.queue.Count();
}

std::size_t CDataInitThread::QueuedBytes() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.queue.Bytes();
}

bool CDataInitThread::IsRunning() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.running;
}

}  // namespace marketdata
