#include "charts/panels/CDrawRPriceInfo.h"

#include "charts/tables/TableTexts.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr int kForexCaptionColour = 5;
constexpr int kForexFont = 2003;
constexpr int kForexRows = 10;
const char* const kForexCaptions[kForexRows] = {"现价", "涨跌", "涨幅", "震幅", "买入", "卖出", "昨收", "开盘", "最高", "最低"};

}  // namespace

CDrawRPriceInfo::CDrawRPriceInfo(const QRect& rect) : CDrawRStockQuote(rect, 0) {
  // The caption column with one style per row and the top line; never side lines.
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine | table_style::kFrameTop);
  RemoveStyle(table_style::kFrameLeft | table_style::kFrameRight | table_style::kFrameBottom);
  if (settings::CSysConfig* config = settings::GetSysConfig(); config != nullptr && config->TestModeBits(1) != 0) {
    AddStyle(table_style::kFrameBottom);
  }
}

int CDrawRPriceInfo::BuildLayout(views::CZQView* view, int groupSwitch) {
  m_groupSwitch = groupSwitch;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(kForexCaptionColour);
  std::vector<TableLineDesc> rows;
  for (const char* text : kForexCaptions) rows.emplace_back(0x0A00, text, line_align::kRight, caption, nullptr);
  const TableLineDesc column(0x0300, "12345", line_align::kRight, caption);
  SetFilledRows(kForexRows);
  const bool oneGroup = groupSwitch == 0;
  return InitTable(0, 1, oneGroup ? kForexRows : 2, oneGroup ? 1 : 5, &config->Font(kForexFont), kInsideFramePenStyle, 1,
                   1, &config->Color(17), &config->Color(18), {column}, rows, view);
}

void CDrawRPriceInfo::FillStockValues(std::span<const std::byte> now, std::span<const std::byte>,
                                      std::int32_t previousClose) {
  using namespace table_text;
  if (now.size() < kForexNowDataBytes || GetStockRecord() == nullptr) return;
  const std::int32_t open = I32At(now, 0);
  const std::int32_t high = I32At(now, 4);
  const std::int32_t low = I32At(now, 8);
  const std::int32_t last = I32At(now, 12);
  const std::int32_t bid = I32At(now, 16);
  const std::int32_t ask = I32At(now, 20);
  if (open <= 0 || low <= 0 || high <= 0 || bid <= 0 || ask <= 0) return;
  if (settings::GetMainHost() == nullptr) return;
  const std::int32_t p = PreviousCloseOr(previousClose);
  const std::int32_t unit = PriceUnit();
  const std::int16_t decimals = PriceDecimals();
  int row = 0;
  const auto put = [&](const std::string& text) { SetCellText(0, row++, text); };
  put(Signed(last, p, unit, decimals));
  put(last > 0 ? Signed(last - p, 0, unit, decimals) : Signed(0, 0, unit, decimals));
  put(last > 0 && p > 0 ? Signed((last - p) * 100, 1, p, 2, settings::value_format::kPercent)
                        : Signed(0, 0, unit, 2));
  put(Signed((high - low) * 100, 0, low, 2, settings::value_format::kPercent));
  put(Signed(bid, p, unit, decimals));
  put(Signed(ask, p, unit, decimals));
  put(Signed(p, p, unit, decimals));
  put(Signed(open, p, unit, decimals));
  put(Signed(high, p, unit, decimals));
  put(Signed(low, p, unit, decimals));
}

}  // namespace charts
