#include "charts/panels/PanelQuoteAnswers.h"

#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"

namespace charts {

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

}  // namespace charts
