#include "charts/panels/CDrawRFuturesHold.h"

#include <algorithm>

#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr int kHoldCaptionColour = 5;
constexpr int kHoldFont = 2003;

struct HoldRow {
  const char* caption;
  std::uint16_t flags = 0x0A00;
};

// First group, then second group.
constexpr HoldRow kHoldRows[] = {{"总量"},      {"持仓"},      {"现结", 0x8A00}, {"今开仓"},  {"多头开仓"},
                                 {"空头开仓"},  {"外盘"},      {" 现手"},        {" 增仓"},   {" 持仓差"},
                                 {" 今平仓"},   {" 多头平仓"}, {" 空头平仓"},    {" 内盘"}};

}  // namespace

CDrawRFuturesHold::CDrawRFuturesHold(const QRect& rect) : CDrawRTable(rect) {
  SetName("[期货-右小图基本信息]");
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine);
  // The cut shows it with its mode.
  SetVisibleByte(0);
}

int CDrawRFuturesHold::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(kHoldCaptionColour);
  std::vector<TableLineDesc> rows;
  for (const HoldRow& row : kHoldRows) rows.emplace_back(row.flags, row.caption, line_align::kRight, caption, nullptr);
  const TableLineDesc column(0x0300, "12345", line_align::kCentre, caption);
  SetFilledRows(static_cast<int>(rows.size()));
  return InitTable(0, 1, static_cast<int>(rows.size()) / 2, 2, &config->Font(kHoldFont), kInsideFramePenStyle, 1, 1,
                   &config->Color(17), &config->Color(18), {column}, rows, view);
}

void CDrawRFuturesHold::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  m_previousInterest = 0;
  CDrawRTable::SetTableStock(records, view);
}

void CDrawRFuturesHold::FillHoldings(std::span<const std::byte> now, std::span<const std::byte> trade) {
  using namespace table_text;
  if (now.size() < kFuturesNowDataBytes || trade.size() < 24 || GetStockRecord() == nullptr ||
      settings::GetMainHost() == nullptr) {
    return;
  }
  const foundation::StockCode code = GetStockRecord()->Code();
  const std::int32_t interest = I32At(now, 20), previousInterest = I32At(now, 72);
  const int v = std::max(1, marketdata::GetVolumeUnit(&code, I32At(now, 68)));
  const auto volume = [&](double value) { return SignedDouble(value, 0, v, 0); };
  int cell = 0;
  const auto put = [&](const std::string& text) { SetCellText(0, cell++, text); };
  put(volume(static_cast<double>(U32At(now, 16))));
  put(Signed(interest, 0, v, 0));
  put(Signed(I32At(now, 44), I32At(now, 40), PriceUnit(), PriceDecimals()));
  // The answers carry no opening volume of the day; the cell shows the constant 1 in its place.
  put(volume(1.0));
  put(Signed(I32At(now, 76), 0, v, 0));
  put(Signed(I32At(now, 84), 0, v, 0));
  put(volume(static_cast<double>(U32At(trade, 8))));
  put(volume(static_cast<double>(U32At(trade, 4))));
  put(Signed(m_previousInterest > 0 ? ClampToInt32(std::int64_t{interest} - m_previousInterest) : 0, 0, v, 0));
  m_previousInterest = interest;
  put(Signed(ClampToInt32(std::int64_t{interest} - previousInterest), 0, 1, 0));
  put(volume(static_cast<double>(U32At(trade, 20))));
  put(Signed(I32At(now, 80), 0, v, 0));
  // The record carries no short closing volume: its word at byte 88 is the day's average price
  // (the futures information table's 均价), which shown here read as a volume.
  put(Empty());
  put(volume(static_cast<double>(U32At(trade, 12))));
}

void CDrawRFuturesHold::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const bool history = IsHistoryDay();
  QuoteBlocks blocks;
  if (IsAnswerType(answer, 0)) {
    blocks = FindListedQuoteBlocks(*this, answer, history);
  } else if (IsAnswerForStock(answer, nullptr)) {
    blocks = FindQuoteBlocks(answer, kFuturesNowDataBytes, history, OwnView(), GetStockRecord()->Code());
  }
  if (!blocks.taken) return;
  FillHoldings(blocks.now, blocks.trade);
  RedrawWhole(view);
}

}  // namespace charts
