#include "charts/panels/PanelQuoteAnswers.h"

#include <algorithm>

#include "charts/model/CZQBase.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"

namespace charts {

QuoteBlocks FindListedQuoteBlocks(const CZQBase& object, std::span<const std::byte> answer, bool history) {
  QuoteBlocks blocks;
  std::span<const std::byte> row;
  if (history || object.CollectInAnswer(answer, &row, nullptr, nullptr) < 0 || row.size() < 32) return blocks;
  blocks.trade = row.subspan(8, 24);
  blocks.now = row.subspan(32);
  blocks.taken = true;
  return blocks;
}

QuoteBlocks FindQuoteBlocks(std::span<const std::byte> answer, std::size_t nowBytes, bool history,
                            const views::CZQView* view, const foundation::StockCode& code) {
  QuoteBlocks blocks;
  const auto take = [&](std::size_t tradeAt, std::size_t nowAt) {
    if (answer.size() < nowAt + nowBytes || answer.size() < tradeAt + 24) return;
    blocks.trade = answer.subspan(tradeAt, 24);
    blocks.now = answer.subspan(nowAt, nowBytes);
    blocks.taken = true;
  };
  switch (static_cast<std::uint16_t>(table_text::I16At(answer, 0))) {
    case 0x0201:
      if (!history && table_text::I16At(answer, 16) >= 1) take(28, 52);
      break;
    case 0x0301:
    case 0x0E06:
      if (!history) take(20, 44);
      break;
    case 0x0305:
      if (!history) take(16, 40);
      break;
    case 0x0304:
    case 0x0309: {
      if (!history || !HistoryDayMatches(view, table_text::I32At(answer, 16))) break;
      take(0, 24);
      if (!blocks.taken) break;
      const std::int32_t minute = table_text::I32At(answer, 136);
      for (std::size_t n = 0; n < 2; ++n) blocks.madeTrade[n] = static_cast<std::byte>((minute >> (8 * n)) & 0xFF);
      blocks.trade = blocks.madeTrade;
      blocks.reference = table_text::I32At(answer, 20);
      KeepHistoryPreviousClose(view, code, blocks.reference);
      break;
    }
    default:
      break;
  }
  return blocks;
}

std::vector<std::span<const std::byte>> Level2RecordsOf(std::span<const std::byte> answer,
                                                        const foundation::StockCode& code) {
  constexpr std::size_t kRecordBytes = 116;
  std::vector<std::span<const std::byte>> records;
  const std::int32_t stated = table_text::I32At(answer, 16);
  if (stated <= 0 || answer.size() < 20) return records;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(stated), (answer.size() - 20) / kRecordBytes);
  for (std::size_t n = 0; n < count; ++n) {
    const auto record = answer.subspan(20 + n * kRecordBytes, kRecordBytes);
    const foundation::StockCode own = foundation::StockCode::FromBytes(record.first<8>());
    if (foundation::IsSameStockCode(&own, &code)) records.push_back(record);
  }
  return records;
}

}  // namespace charts
