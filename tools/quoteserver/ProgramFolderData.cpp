#include "tools/quoteserver/ProgramFolderData.h"

#include <algorithm>

#include "marketdata/CMarketTable.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "platform/ProgramFolder.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {
namespace {

// The markets of the loaded code tables, as a code-table packet carries them.
std::vector<marketdata::CodeTableMarket> MarketsOfTables() {
  std::vector<marketdata::CodeTableMarket> markets;
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    const marketdata::MarketTableHead& head = table->Head();
    if (head.date == 0 || table->GetStockCount() <= 0) continue;
    marketdata::CodeTableMarket market;
    market.name = head.name;
    market.marketType = head.marketType != 0 ? head.marketType : table->Key();
    market.date = head.date;
    market.crc = head.crc;
    market.entries.assign(head.entries.begin(), head.entries.begin() + std::clamp<int>(head.entryCount, 0, 59));
    for (int i = 0; i < table->GetStockCount(); ++i) {
      const foundation::CStockRecord* stock = table->GetStockAt(i);
      if (stock == nullptr) continue;
      market.instruments.push_back({stock->Code(), stock->GetName(), stock->PreviousClose(), stock->BaseVolume()});
    }
    markets.push_back(std::move(market));
  }
  return markets;
}

}  // namespace

bool ServeProgramFolder(QuoteAnswers& answers, const std::string& folder, std::string* error) {
  platform::SetProgramFolder(folder);
  marketdata::InitLocalDataPaths();
  marketdata::LoadStockFiles("");
  const std::vector<marketdata::CodeTableMarket> markets = MarketsOfTables();
  if (markets.empty()) {
    if (error) *error = folder + " holds no code tables";
    return false;
  }
  marketdata::OpenAllMarketStores();
  marketdata::LoadCurrentFinance("");
  marketdata::LoadExRights("");
  // The packet keeps the entries and instruments in the tables' own order.
  answers.SetMarkets(markets);
  answers.SetAnswerer(LocalStoreAnswerer());
  answers.SetCodeListRowsFromAnswerer(true);
  return true;
}

}  // namespace quoteserver
