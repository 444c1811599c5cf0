#include "charts/panels/CDrawRStockRouted.h"

#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableTexts.h"
#include "settings/CSysConfig.h"

namespace charts {

CDrawRStockRouted::CDrawRStockRouted(const QRect& rect) : CDrawRTable(rect) {
  SetName("[个股-右小图基本信息]");
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine | table_style::kFrameTop | table_style::kFrameBottom);
  RemoveStyle(table_style::kFrameLeft | table_style::kFrameRight);
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    if (config->TestModeBits(1) == 0) RemoveStyle(table_style::kFrameTop | table_style::kFrameBottom);
    if (config->TestModeBits(4) != 0) AddStyle(kStyleHiddenByShow);
  }
}

void CDrawRStockRouted::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const bool history = IsHistoryDay();
  if (IsAnswerType(answer, 0)) {
    const QuoteBlocks blocks = FindListedQuoteBlocks(*this, answer, history);
    if (!blocks.taken) return;
    TakeQuote(blocks.now, blocks.trade, 0);
    if (IsVisible()) RedrawWhole(view);
    return;
  }
  const auto type = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  if (type == 0x020A || type == 0x0A0B) {
    TakeLevel2(answer);
  } else {
    if (!IsAnswerForStock(answer, nullptr)) return;
    const QuoteBlocks blocks = FindQuoteBlocks(answer, 112, history, OwnView(), GetStockRecord()->Code());
    if (!blocks.taken) return;
    TakeQuote(blocks.now, blocks.trade, blocks.reference);
  }
  RedrawWhole(view);
}

}  // namespace charts
