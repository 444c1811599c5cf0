// The hot-sector report reads two kinds of untrusted bytes: its saved file "BlockReport.dat",
// which anyone can replace, and the quote server's 0x0202 answer. The first input byte chooses the
// reader (even: the file, odd: the answer). A file is either taken whole or refused with the store
// unchanged, and never yields more entries than its bytes can hold; an answer never yields more
// quotes than its bytes after byte 28 hold in 24-byte records.

#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "grids/reports/CBlockReportStore.h"
#include "grids/reports/HotSectorQuotes.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/ProgramFolder.h"
#include "tests/support/MemoryFolder.h"

namespace {

// Rows for every sector the file names, as a report would make them.
class Owner : public grids::CBlockReportStore::Owner {
 public:
  grids::hotsector::SectorValueMap* ValueMapFor(const marketdata::CBlockReportEntry&) override {
    rows.push_back(std::make_unique<grids::hotsector::SectorValueMap>());
    return rows.back().get();
  }
  void ClearRowResults() override { rows.clear(); }
  std::vector<std::unique_ptr<grids::hotsector::SectorValueMap>> rows;
};

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    marketdata::CreateBuiltInTables();
    marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(grids::kSectorIndexMarket);
    if (table == nullptr || !table->PrepareStocks(2)) std::abort();
    const char* names[] = {"银行", "证券"};
    for (int i = 0; i < 2; ++i) {
      auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table->GetStockAt(i));
      if (entry == nullptr) std::abort();
      const std::string code = "BK000" + std::to_string(i + 1);
      entry->SetCode(foundation::StockCode(0x1401, code));
      entry->SetLongName(names[i]);
      table->AddToIndexes(code, names[i], "", i);
    }
  }
  QTemporaryDir folder{testsupport::MemoryFolderTemplate(QStringLiteral("hot_sector_fuzz"))};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size == 0) return 0;
  const auto* begin = reinterpret_cast<const std::byte*>(data) + 1;
  const std::span<const std::byte> body(begin, size - 1);
  if ((data[0] & 1) == 0) {
    Owner owner;
    grids::CBlockReportStore store;
    store.SetOwner(&owner);
    const std::vector<std::byte> bytes(body.begin(), body.end());
    if (store.LoadBytes(bytes) == 0) {
      if (!store.Entries().empty()) std::abort();  // a refused file changes nothing
      return 0;
    }
    // Each entry took at least 9 bytes after the 28 of the header and counts.
    if (store.Entries().size() > bytes.size() / 9) std::abort();
    // What a taken file holds can be written and read again.
    grids::CBlockReportStore second;
    if (second.LoadBytes(store.SaveBytes()) != 1) std::abort();
    return 0;
  }
  grids::SectorQuoteSet set;
  grids::CopyNowData(body, set, "");
  const std::size_t held = body.size() < 28 ? 0 : (body.size() - 28) / 24;
  if (set.Quotes().size() > held || grids::NowDataRecordCount(body) > held) std::abort();
  return 0;
}
