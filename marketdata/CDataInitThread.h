#pragma once
// The data-initialisation worker: takes the code-table packets (type 0x0101) that the child frame
// queues and turns them into market code tables and code files, one packet per interval (a
// second by default). The queue is bounded (CodeTableQueue.h).
//
// The worker reads and checks each packet and derives names and abbreviations off the
// user-interface thread; the tables are then built on the user-interface thread (queued to it),
// so that no record a window holds changes under its feet; the code files are written back on
// the worker. After the markets of a packet are built, the pseudo categories are added when all of
// them succeeded, and the hooks let the snapshot stores and the keyboard search catch up.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "marketdata/CodeTableQueue.h"

namespace marketdata {

class CMarketTable;

struct CodeTableHooks {
  // After each market's table is built (user-interface thread): open its snapshot store.
  std::function<void(CMarketTable& table)> onTableBuilt;
  // After each packet (user-interface thread): rebuild the keyboard search list.
  std::function<void()> onPacketDone;
};

class CDataInitThread {
 public:
  // Queues a packet; the first call starts the worker. Call on the user-interface thread.
  static void Start(CodeTableQueueItem item);
  // Stops the worker, drops what is still queued and writes the code files still pending.
  static void Stop();
  // The worker's pause between packets.
  static void SetInterval(std::chrono::milliseconds interval);
  // Installed through InstallMarketStoreHook (MarketStores.h), which the start-up calls.
  static void InstallCodeTableHooks(CodeTableHooks hooks);
  // Runs the user-interface thread's events until every queued packet is built and its files are
  // written, or the time is up; true when all is done. For callers that must see the result now.
  static bool WaitUntilIdle(std::chrono::milliseconds timeout);
  static bool IsRunning();
  // The packets waiting and their bytes.
  static std::size_t QueuedCount();
  static std::size_t QueuedBytes();
};

}  // namespace marketdata
