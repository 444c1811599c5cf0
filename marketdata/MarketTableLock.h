#pragma once
// Guarding of the code tables. The tables, their records and indexes are changed only on the
// user-interface thread, and every change holds the write lock. Look-ups on the user-interface
// thread need no lock; a look-up on any other thread holds a read lock for as long as it uses the
// records it found (copying what it needs before it lets go). Both locks may be taken again on a
// thread that already holds the write lock.

#include <shared_mutex>

namespace marketdata {

class MarketTablesWriteLock {
 public:
  MarketTablesWriteLock();
  ~MarketTablesWriteLock();
  MarketTablesWriteLock(const MarketTablesWriteLock&) = delete;
  MarketTablesWriteLock& operator=(const MarketTablesWriteLock&) = delete;
};

class MarketTablesReadLock {
 public:
  MarketTablesReadLock();
  ~MarketTablesReadLock();
  MarketTablesReadLock(const MarketTablesReadLock&) = delete;
  MarketTablesReadLock& operator=(const MarketTablesReadLock&) = delete;

 private:
  bool m_locked = false;
};

}  // namespace marketdata
