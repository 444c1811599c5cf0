#include "charts/panels/CDrawRStockBSFive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

const char* const kCircled[5] = {"①", "②", "③", "④", "⑤"};

struct FiveRow {
  std::string caption;
  std::uint16_t flags;
  int colour;  // 0: by the marker
};

std::vector<FiveRow> FiveRows() {
  std::vector<FiveRow> rows;
  rows.push_back({"委比", 0x8A00, 0});
  for (int k = 4; k >= 0; --k) rows.push_back({std::string("卖") + kCircled[k], 0x4A00, 0});
  for (int k = 0; k < 5; ++k) rows.push_back({std::string("买") + kCircled[k], 0x4A00, 0});
  rows.push_back({"成交", 0x4A00, 0});
  rows.push_back({"涨跌", 0x6A00, 0});
  rows.push_back({"幅度", 0x8A00, 0});
  rows.push_back({"总量", 0x0A00, hk_item::kTotalVolume});
  rows.push_back({"现量", 0x0A00, hk_item::kLastVolume});
  rows.push_back({"IEP", 0x0A00, hk_item::kRise});
  rows.push_back({" 委差", 0x0A00, 0});
  for (int k = 0; k < 10; ++k) rows.push_back({"", 0x0A00, hk_item::kLastVolume});
  rows.push_back({" 均价", 0x4A00, 0});
  rows.push_back({" 开盘", 0x4A00, 0});
  rows.push_back({" 最高", 0x4A00, 0});
  rows.push_back({" 最低", 0x4A00, 0});
  rows.push_back({" 量比", 0x0A00, hk_item::kLastVolume});
  rows.push_back({" IEV", 0x0A00, hk_item::kFall});
  return rows;
}

// The price step at a price, in whole price units.
std::int32_t StepUnits(std::int32_t price, std::int32_t unit, foundation::MarketType type) {
  const float step = marketdata::GetPriceStep(static_cast<float>(price) / static_cast<float>(unit), type);
  return static_cast<std::int32_t>(std::lround(static_cast<double>(step) * unit));
}

}  // namespace

CDrawRStockBSFive::CDrawRStockBSFive(const QRect& rect) : CDrawRStockQuote(rect, 1) {
  // The whole style word, after the base: visible, top and bottom lines only.
  RemoveStyle(0xFFFFFFFFu);
  AddStyle(kStyle);
}

int CDrawRStockBSFive::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(hk_item::kFixedText);
  std::vector<TableLineDesc> rows;
  for (const FiveRow& row : FiveRows()) {
    rows.emplace_back(row.flags, row.caption, line_align::kRight, caption,
                      row.colour != 0 ? &config->Color(row.colour) : nullptr);
  }
  const TableLineDesc column(0x0300, "12345", line_align::kCentre, caption);
  SetFilledRows(kRowCount);
  return InitTable(0, 1, kRowCount / 2, 2, &config->Font(hk_item::kTableFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

void CDrawRStockBSFive::HandleMainStockBase(std::span<const std::byte> now, std::span<const std::byte> trade,
                                            std::int32_t previousClose) {
  using namespace table_text;
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr || now.size() < kHKNowDataBytes || trade.size() < 24 || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = own->Code();
  const std::int32_t p = PreviousCloseOr(previousClose);
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const int minutes = std::max(0, marketdata::GetTrendPointCount(code.marketType) - 1);
  // The table counts in shares (volume divisor 1). It leaves the instrument's trading unit alone:
  // storing 1 there would show a lot of one share in every other Hong Kong table.
  const auto price = [&](std::int32_t value) { return Signed(value, p, u, d); };
  const std::int32_t bestBid = I32At(now, 24), bestAsk = I32At(now, 28);
  const std::int32_t bidStep = StepUnits(bestBid, u, code.marketType);
  const std::int32_t askStep = StepUnits(bestAsk, u, code.marketType);
  std::int64_t bids = 0, asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += I32At(now, static_cast<std::size_t>(36 + 4 * k));
    asks += I32At(now, static_cast<std::size_t>(56 + 4 * k));
  }
  if (bids + asks != 0 && bids - asks != 0) {
    // Damaged volumes of both signs can make the ratio any size: it is kept within a number.
    const double ratio = std::clamp(std::round(static_cast<double>(bids - asks) * 10000.0 / static_cast<double>(bids + asks)),
                                    -2147483647.0, 2147483647.0);
    SetCellText(0, 0, Signed(static_cast<std::int32_t>(ratio), 0, 100, 2, 4));
  } else {
    SetCellText(0, 0, Empty());
  }
  for (int n = 4; n >= 0; --n) {
    SetCellText(0, 5 - n, price(bestAsk > 0 ? ClampToInt32(std::int64_t{bestAsk} + std::int64_t{n} * askStep) : 0));
  }
  for (int n = 0; n < 5; ++n) {
    SetCellText(0, 6 + n, price(bestBid > 0 ? ClampToInt32(std::int64_t{bestBid} - std::int64_t{n} * bidStep) : 0));
  }
  const std::int32_t last = I32At(now, 12);
  SetCellText(0, 11, price(last));
  const bool traded = last > 0 && p > 0;
  const std::int64_t change = std::int64_t{last} - p;
  SetCellText(0, 12, traded ? Signed(ClampToInt32(change), 0, u, d) : price(0));
  SetCellText(0, 13, traded ? Signed(ClampToInt32(change * 100), 0, p, 2, 4) : price(0));
  const std::uint32_t volume = U32At(now, 16);
  SetCellText(0, 14, QuoteVolume(static_cast<double>(volume)));
  SetCellText(0, 15, SignedDouble(static_cast<double>(U32At(trade, 4)), 0, 1, 0));
  SetCellText(0, 16, Signed(I32At(now, 96), p, u, d, 3));
  const std::int64_t difference = bids - asks;
  SetCellText(0, 17, Signed(ClampToInt32(difference), 0, 1, 0));
  // Asks 5 down to 1, then bids 1 to 5: the shares and the number of orders.
  const auto level = [&](std::size_t volumeAt, std::size_t countAt) {
    char text[48];
    std::snprintf(text, sizeof text, "+%d(%3d)", I32At(now, volumeAt), static_cast<int>(I16At(now, countAt)));
    return std::string(text);
  };
  for (int k = 4; k >= 0; --k) {
    SetCellText(0, 22 - k, level(static_cast<std::size_t>(56 + 4 * k), static_cast<std::size_t>(76 + 2 * k)));
  }
  for (int k = 0; k < 5; ++k) {
    SetCellText(0, 23 + k, level(static_cast<std::size_t>(36 + 4 * k), static_cast<std::size_t>(86 + 2 * k)));
  }
  const float amount = F32At(now, 20);
  std::int32_t average = 0;
  if (volume != 0 && std::isfinite(amount)) {
    const double value = static_cast<double>(amount) * u / volume;
    if (value > 0 && value < 2147483647.0) average = static_cast<std::int32_t>(value);
  }
  SetCellText(0, 28, price(average));
  SetCellText(0, 29, price(I32At(now, 0)));
  SetCellText(0, 30, price(I32At(now, 4)));
  SetCellText(0, 31, price(I32At(now, 8)));
  const std::int32_t fiveDay = own->BaseVolume();
  if (fiveDay != 0) {
    const double elapsed = static_cast<double>(static_cast<std::uint16_t>(I16At(trade, 0))) + 1.0;
    // The five-day average counts hundreds of shares, as for every market's 量比 of the quote
    // lists: the shares over it give the ratio in hundredths.
    const double q = std::round(static_cast<double>(volume) * minutes / (static_cast<double>(fiveDay) * elapsed));
    SetCellText(0, 32, Signed(std::isfinite(q) ? static_cast<std::int32_t>(std::clamp(q, -2147483647.0, 2147483647.0)) : 0, 0, 100, 2));
  } else {
    SetCellText(0, 32, Signed(0, 0, 1, 0));
  }
  SetCellText(0, 33, Signed(I32At(now, 100), 0, 1, 0));
}

void CDrawRStockBSFive::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const bool history = IsHistoryDay();
  QuoteBlocks blocks;
  const bool listed = IsAnswerType(answer, 0);
  if (history && !listed && IsAnswerForStock(answer, nullptr)) {
    // A history page takes the intraday-trend answers of the day it shows.
    blocks = FindQuoteBlocks(answer, kHKNowDataBytes, true, OwnView(), GetStockRecord()->Code());
  } else {
    blocks = FindHKQuoteBlocks(*this, answer, history);
  }
  if (!blocks.taken) return;
  HandleMainStockBase(blocks.now, blocks.trade, blocks.reference);
  if (!listed || IsVisible()) RedrawWhole(view);
}

}  // namespace charts
