#include "charts/panels/HKPanelShared.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/tables/CDrawRTable.h"
#include "charts/tables/TableTexts.h"
#include "charts/trend/MinuteDay.h"
#include "foundation/ServerCapabilities.h"
#include "settings/CSysConfig.h"

namespace charts {

QuoteBlocks FindHKQuoteBlocks(const CDrawRTable& table, std::span<const std::byte> answer, bool history) {
  QuoteBlocks none;
  if (history || table.GetStockRecord() == nullptr) return none;
  if (IsAnswerType(answer, 0)) {
    QuoteBlocks listed = FindListedQuoteBlocks(table, answer, false);
    if (listed.taken && listed.now.size() < kHKNowDataBytes) return none;
    if (listed.taken) listed.now = listed.now.first(kHKNowDataBytes);
    return listed;
  }
  if (!table.IsAnswerForStock(answer, nullptr)) return none;
  const std::uint16_t type = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  if (type == 0x0201) {
    // The first row must be a Hong Kong row: its now-data is then 108 bytes.
    if (answer.size() < 28) return none;
    const foundation::StockCode first = foundation::StockCode::FromBytes(answer.subspan(20).first<8>());
    if (foundation::GetMarketClass(first.marketType) != foundation::kMarketClassHongKong) return none;
  }
  if (type != 0x0201 && type != 0x0301 && type != 0x0E06 && type != 0x0305) return none;
  return FindQuoteBlocks(answer, kHKNowDataBytes, false, table.OwnView(), table.GetStockRecord()->Code());
}

childframe::RequestBuffer BuildHKCodeRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code) {
  return BuildMinuteRequest(type, tag, key, code);
}

std::string HKUnitText(int unit) {
  char text[24];
  std::snprintf(text, sizeof text, " %d", unit);
  return text;
}

QColor HKItemColour(int id) { return ColourOf(settings::GetSysConfig()->Color(id).GetColor()); }

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

int GetHKDelaySetting() { return foundation::HKDelaySetting(); }
void SetHKDelaySetting(int value) { foundation::SetHKDelaySetting(value); }

std::string HKVolumeText(double value) {
  using namespace table_text;
  if (value > 100000000.0) {
    const std::string text = SignedDouble(value, 0, 100000000, 2);
    return text == Empty() ? text : text + "亿";
  }
  if (value > 10000.0) {
    const std::string text = SignedDouble(value, 0, 10000, 2);
    return text == Empty() ? text : text + "万";
  }
  return SignedDouble(value, 0, 1, 0);
}

}  // namespace charts
