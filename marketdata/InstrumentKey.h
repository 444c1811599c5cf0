#pragma once
// The key of the per-instrument data that the process keeps by instrument (finance records,
// ex-rights events): the market type and the code text. Two instruments of different markets may
// share a code text (the Shanghai index 000001 and the Shenzhen share 000001); their data never
// mix.
//
// Files and server answers of older forms name no market. Their data are kept under market 0 and
// stand for the one stock of that code: at load the code tables name its market when exactly one
// stock-class instrument that is no index has that code; otherwise the data stay under market 0
// and answer only for stock-class instruments that are no index.

#include <compare>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"

namespace marketdata {

struct InstrumentKey {
  foundation::MarketType market = 0;
  std::string code;  // the code text, blanks trimmed

  auto operator<=>(const InstrumentKey&) const = default;
};

// The key of a market type and a code text (its first 6 characters, blanks trimmed).
InstrumentKey MakeInstrumentKey(foundation::MarketType market, std::string_view codeText);
InstrumentKey MakeInstrumentKey(const foundation::StockCode& code);

// Whether data kept without a market may stand for an instrument of this market type: the stock
// class, no index.
bool TakesUnmarketedData(foundation::MarketType market);

// The market type of the one stock-class instrument that is no index with this code text in the
// code tables; 0 when there is none or more than one, or the tables are not loaded. Reads the code
// tables (user-interface thread, or under MarketTablesReadLock).
foundation::MarketType ResolveUnmarketedCode(std::string_view codeText);

// A key for data named by a code text without market: the resolved market when there is one,
// else market 0.
InstrumentKey ResolveUnmarketedKey(std::string_view codeText);

// Finds the data of an instrument in a map keyed by InstrumentKey: its own key first; for an
// instrument that takes unmarketed data, the key of its code under market 0 next. end() when
// neither is there.
template <class Map>
auto FindInstrumentData(Map& map, const InstrumentKey& key) -> decltype(map.end()) {
  auto it = map.find(key);
  if (it != map.end() || key.market == 0 || !TakesUnmarketedData(key.market)) return it;
  return map.find(InstrumentKey{0, key.code});
}

}  // namespace marketdata
