#include "marketdata/SectorMemberEntry.h"

#include <span>

#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteReader.h"

namespace marketdata {
namespace {

// The five values follow the member's 8-byte code in the 44 bytes of the entry.
constexpr std::size_t kValuesOffset = 8;

}  // namespace

std::optional<SectorMemberEntry> GetSectorMemberEntry(std::string_view codeText, foundation::MarketType type) {
  const StockAlias* alias = GetStockAlias(codeText, type);
  if (alias == nullptr) return std::nullopt;
  SectorMemberEntry entry;
  entry.displayName = alias->text;
  platform::ByteReader reader(std::span<const std::byte>(alias->data).subspan(kValuesOffset));
  for (float& value : entry.values) reader.ReadF32LE(value);
  return entry;
}

}  // namespace marketdata
