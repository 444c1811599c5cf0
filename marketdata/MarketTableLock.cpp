#include "marketdata/MarketTableLock.h"

namespace marketdata {


namespace {

std::shared_mutex& TablesMutex() {
  static std::shared_mutex mutex;
  return mutex;
}

thread_local int t_writeDepth = 0;

}  // namespace

MarketTablesWriteLock::MarketTablesWriteLock() {
  if (t_writeDepth++ == 0) TablesMutex().lock();
}

MarketTablesWriteLock::~MarketTablesWriteLock() {
  if (--t_writeDepth == 0) TablesMutex().unlock();
}

MarketTablesReadLock::MarketTablesReadLock() {
  if (t_writeDepth > 0) return;
  TablesMutex().lock_shared();
  m_locked = true;
}

MarketTablesReadLock::~MarketTablesReadLock() {
  if (m_locked) TablesMutex().unlock_shared();
}

}  // namespace marketdata
