#include "charts/rightpanel/RightPanelRules.h"

#include "charts/trend/MinuteDay.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace charts::rightpanel {

namespace {

struct ExpandEntry {
  int mode;
  int bit;
};
constexpr ExpandEntry kExpandBits[] = {{40001, 0}, {40002, 1}, {40003, 2},  {40004, 3},  {40030, 4},  {40005, 5},
                                       {40006, 6}, {40007, 7}, {40008, 8}, {40032, 9}, {40034, 10}, {40031, 11}};

childframe::RequestBuffer HeadedRequest(std::uint16_t word, const foundation::StockCode& code, std::int8_t tag,
                                        std::uint32_t key, std::int16_t count, std::uint8_t kindByte,
                                        platform::ByteWriter& body) {
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = word;
  head.tag = tag;
  head.kindByte = kindByte;
  head.key = key;
  head.code = code;
  head.count = count;
  head.Write(writer);
  const std::vector<std::byte> front = writer.TakeBytes();
  const std::vector<std::byte> rest = body.TakeBytes();
  childframe::RequestBuffer out(front.begin(), front.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

}  // namespace

int FirstModeOfKind(int kind) {
  switch (kind) {
    case 3: case 15: return 40001;
    case 4: return 40003;
    case 18: return 40052;
    case 19: return 40053;
    default: return -1;
  }
}

int ExpandBitOfMode(int mode) {
  for (const ExpandEntry& entry : kExpandBits) {
    if (entry.mode == mode) return entry.bit;
  }
  return -1;
}

bool IsIndexType(foundation::MarketType type) {
  const int sub = type & 0xF;
  return (type & 0xF000) == 0x1000 && (type & 0xF00) != 0 && (sub == 0 || sub == 14);
}

bool IsFuturesBoardType(foundation::MarketType type) {
  const int group = foundation::GetMarketGroup(type);
  return group == 0x4400 || group == 0x4900 || group == 0x5900;
}

bool IsHongKongType(foundation::MarketType type) { return (type & 0xF000) == 0x2000; }

PanelChoice ChoosePanels(foundation::MarketType type) {
  switch (type & 0xF000) {
    case 0x4000: case 0x5000: return {QuotePanel::kOther, 3};
    case 0x8000: return {QuotePanel::kOther, 4};
    case 0x2000: return {QuotePanel::kOther, 1};
    case 0x1000: break;
    default: return {QuotePanel::kNone, 0};
  }
  const int detail = foundation::GetMarketGroup(type) == 0x1200 ? 2 : 1;
  const int sub = type & 0xF;
  if (sub == 3) return {QuotePanel::kStockQuote2, detail};
  if (sub == 4 || sub == 8) return {QuotePanel::kStockQuote3, detail};
  if (IsIndexType(type)) return {QuotePanel::kIndexInfo, detail};
  return {QuotePanel::kStockQuote1, detail};
}

std::int16_t DetailRowsWanted(int rowsPerGroup) {
  if (rowsPerGroup < 2) return 18;
  // The count field is 16 bits: a table taller than that asks for the most it can.
  return static_cast<std::int16_t>(rowsPerGroup + 2 > 0x7FFF ? 0x7FFF : rowsPerGroup + 2);
}

childframe::RequestBuffer BuildDetailRequest(std::uint16_t word, const foundation::StockCode& code, std::int8_t tag,
                                             std::uint32_t key, std::int16_t rows, std::int32_t date) {
  const bool history = word == kHistoryTickDetailRequest;
  platform::ByteWriter body;
  foundation::WriteStockCode(body, code);
  body.WriteI16LE(history ? static_cast<std::int16_t>(-1) : rows);
  body.WriteI16LE(0);
  body.WriteI32LE(history ? date : 0);
  if (history) {
    body.WriteI32LE(0);
    body.WriteI32LE(0);
  }
  return HeadedRequest(word, code, tag, key, history ? 3 : 2, 0, body);
}

childframe::RequestBuffer BuildSingleCodeRequest(const foundation::StockCode& code, std::int8_t tag,
                                                 std::uint32_t key) {
  // The head with a count of 1 and the code again: the form of the minute requests.
  return BuildMinuteRequest(kSingleCodeRequest, tag, key, code);
}

childframe::RequestBuffer BuildMoveAlertListRequest(std::int8_t tag, std::uint32_t key, std::uint32_t kindMask) {
  platform::ByteWriter body;
  body.WriteI32LE(0);
  body.WriteU32LE(kindMask);
  body.WriteI32LE(0);
  body.WriteI32LE(100);
  // Connection kind 1 in bits 2-7 of byte 3.
  return HeadedRequest(kMoveAlertListRequest, foundation::StockCode{}, tag, key, 2, 1 << 2, body);
}

}  // namespace charts::rightpanel
