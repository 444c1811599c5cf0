#include "childframe/CodeListRequest.h"

#include "foundation/PacketTypes.h"
#include "foundation/CommManager.h"
#include "platform/ByteWriter.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

int StockKindOf(const foundation::CStockRecord* item) {
  return foundation::GetCommManager().GetServingKindOfStock(&item->Code());
}

RequestBuffer BuildList(std::uint16_t type, const StockItemList& chosen, std::int8_t tag,
                        int kind) {
  const std::size_t n = std::min(chosen.size(), kMaxCodeListItems);
  foundation::RequestHeader head;
  head.type = type;
  head.tag = tag;
  head.SetKind(kind);
  head.count = static_cast<std::uint16_t>(n);
  platform::ByteWriter writer;
  head.Write(writer);
  for (std::size_t i = 0; i < n; ++i) foundation::WriteStockCode(writer, chosen[i]->Code());
  writer.WriteZeros(8);
  return writer.TakeBytes();
}

}  // namespace

bool ContainsStockCode(const foundation::CStockRecord* item, const StockItemList& list) {
  if (item == nullptr) return false;
  for (const foundation::CStockRecord* entry : list) {
    if (entry != nullptr && foundation::IsSameStockCode(&entry->Code(), &item->Code())) return true;
  }
  return false;
}

bool NeedsRefreshList(foundation::MarketType type) {
  const foundation::MarketType group = type & 0xFFF0;
  return group == 0x4400 || group == 0x4900 || group == 0x5900;
}

std::size_t CollectItemsByKind(const StockItemList& items, StockItemList& out, int kind) {
  for (const foundation::CStockRecord* item : items) {
    if (item == nullptr) continue;
    if (kind != 0 && StockKindOf(item) != kind) continue;
    if (!ContainsStockCode(item, out)) out.push_back(item);
  }
  return out.size();
}

std::size_t CollectItemsToRefresh(const StockItemList& items, StockItemList& out, int kind) {
  const bool anyKind = kind == 0 || foundation::IsKindServedByOwnLogin(kind);
  for (const foundation::CStockRecord* item : items) {
    if (item == nullptr || !NeedsRefreshList(item->Code().marketType)) continue;
    if (!anyKind && StockKindOf(item) != kind) continue;
    if (!ContainsStockCode(item, out)) out.push_back(item);
  }
  return out.size();
}

RequestBuffer BuildCodeListRequest(const StockItemList& items, std::int8_t tag, int kind) {
  StockItemList chosen;
  CollectItemsByKind(items, chosen, kind);
  return BuildList(ToWord(PacketType::CodeList), chosen, tag, kind);
}

RequestBuffer BuildCodeListRequestEx(const StockItemList& items, std::int8_t tag, int kind) {
  StockItemList chosen;
  CollectItemsToRefresh(items, chosen, kind);
  return BuildList(ToWord(PacketType::CodeListRefresh), chosen, tag, kind);
}

}  // namespace childframe
