#include "marketdata/MarketStores.h"

#include <map>
#include <memory>
#include <mutex>

#include "foundation/CStockRecord.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"

namespace marketdata {

using namespace foundation;

namespace {

struct StoresState {
  std::mutex mutex;
  std::map<MarketType, std::unique_ptr<CMarketStore>> stores;  // by market key
  SummaryQuoteSource quoteSource;
};

StoresState& StoresShared() {
  static StoresState state;
  return state;
}

}  // namespace

int OpenMarketStore(CMarketTable& table, bool reset) {
  std::vector<StockCode> codes;
  StoreHead head;
  std::string path;
  {
    MarketTablesReadLock tables;
    if (reset) table.CheckStoreFileDate();
    path = table.GetStoreFileName("fen");
    for (int i = 0; i < table.GetStockCount(); ++i) {
      if (const CStockRecord* record = table.GetStockAt(i)) codes.push_back(record->Code());
    }
    head.date = static_cast<std::uint32_t>(table.Head().date);
  }
  if (path.empty() || codes.empty()) return 0;
  StoresState& state = StoresShared();
  std::lock_guard lock(state.mutex);
  auto& store = state.stores[table.Key()];
  if (!store) store = std::make_unique<CMarketStore>();
  if (!store->IsOpen() || store->GetFilePath() != path) store->Open(path, false);
  return store->Init(head, codes, reset) == 1 ? 1 : 0;
}

int OpenAllMarketStores() {
  std::vector<CMarketTable*> tables;
  {
    MarketTablesReadLock lock;
    tables = GetMarketTableMap().Tables();
  }
  int ready = 0;
  for (CMarketTable* table : tables) ready += OpenMarketStore(*table, false);
  return ready;
}

CMarketStore* GetMarketStore(MarketType type) {
  MarketType key = 0;
  {
    MarketTablesReadLock tables;
    const CMarketTable* table = FindMarketTable(GetMarketGroup(type));
    if (!table) return nullptr;
    key = table->Key();
  }
  StoresState& state = StoresShared();
  std::lock_guard lock(state.mutex);
  const auto it = state.stores.find(key);
  return it == state.stores.end() || !it->second->IsOpen() ? nullptr : it->second.get();
}

void ReleaseMarketStores() {
  StoresState& state = StoresShared();
  std::lock_guard lock(state.mutex);
  state.stores.clear();
}

void InstallMarketStoreHook(std::function<void()> onPacketDone) {
  CodeTableHooks hooks;
  hooks.onTableBuilt = [](CMarketTable& table) { OpenMarketStore(table, true); };
  hooks.onPacketDone = std::move(onPacketDone);
  CDataInitThread::InstallCodeTableHooks(std::move(hooks));
}

bool ReadStockSnapshot(const StockCode& code, std::span<std::byte, kSnapshotRecordBytes> out) {
  std::fill(out.begin(), out.end(), std::byte{0});
  CMarketStore* store = GetMarketStore(code.marketType);
  return store && store->ReadRecord(code, out);
}

int ReadStockTrend(const StockCode& code, CByteBlock& block) {
  CMarketStore* store = GetMarketStore(code.marketType);
  if (!store || !store->ReadData(code, block, {})) return -1;
  const std::size_t length = static_cast<std::size_t>(block.Length());
  if (length < kDataAreaHeadBytes) return -1;
  return static_cast<int>((length - kDataAreaHeadBytes) / kStoreTrendPointBytes);
}

void InstallSummaryQuoteSource(SummaryQuoteSource source) {
  StoresState& state = StoresShared();
  std::lock_guard lock(state.mutex);
  state.quoteSource = std::move(source);
}

const StockSummary* GetStockSummary(const StockCode& code) {
  StockSummary& summary = GetThreadWorkspace().summary;
  summary.bytes.fill(std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(summary.bytes)};

  const FinanceRecord* finance = FindFinanceRecord(&code);
  auto usable = [](double value) { return value == kNoFinanceValue ? 0.0 : value; };
  writer.Seek(188);
  writer.WriteF64LE(usable(GetFinanceValue(finance, &code)));
  writer.WriteF64LE(usable(GetFinanceFloat(finance, 11195)));
  writer.WriteI32LE(GetTrendPointCount(code.marketType));

  std::array<std::byte, kSnapshotRecordBytes> record{};
  if (!ReadStockSnapshot(code, record)) return nullptr;
  {
    MarketTablesReadLock tables;
    if (const CStockRecord* stock = FindStock(&code, false)) {
      writer.Seek(0);
      stock->WriteRaw(writer);
    }
  }
  writer.Seek(76);
  writer.WriteBytes(std::span<const std::byte>(record).subspan(kTypeBlockOffset, 112));
  writer.Seek(52);
  writer.WriteBytes(std::span<const std::byte>(record).subspan(kCommonBlockOffset, kCommonBlockBytes));

  SummaryQuoteSource source;
  {
    StoresState& state = StoresShared();
    std::lock_guard lock(state.mutex);
    source = state.quoteSource;
  }
  std::array<std::int32_t, 6> latest{};
  if (source && source(code, latest)) {
    writer.Seek(76);
    for (std::int32_t value : latest) writer.WriteI32LE(value);
  }
  return &summary;
}

ThreadWorkspace& GetThreadWorkspace() {
  thread_local ThreadWorkspace workspace;
  return workspace;
}

}  // namespace marketdata
