#include "charts/panels/CDrawRHKStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr std::size_t kStatisticsBytes = 80;

std::string SpreadText(std::int32_t bid, std::int32_t ask, std::int32_t unit, foundation::MarketType type) {
  const auto step = [&](std::int32_t price) {
    return static_cast<double>(marketdata::GetPriceStep(static_cast<float>(price) / static_cast<float>(unit), type));
  };
  char text[48];
  std::snprintf(text, sizeof text, " %.3f/%.3f", step(bid), step(ask));
  return text;
}

// A divisor of 0 counts as 1.
std::int32_t Divisor(std::int64_t value) {
  return value <= 0 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(value, 2147483647));
}

double FiniteAmount(float amount) { return std::isfinite(amount) ? static_cast<double>(amount) : 0.0; }

}  // namespace

// --- Scrolling ---

CDrawRScrolledTable::CDrawRScrolledTable(const QRect& rect) : CDrawRTable(rect) {
  // Hidden until the cut shows it with its panel.
  AddStyle(kStyleHiddenByShow | table_style::kCaptionColumn);
}

int CDrawRScrolledTable::InitRows(std::vector<TableLineDesc> rows, int groups, views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  m_allRows = rows;
  m_values.assign(rows.size(), std::string());
  m_first = 0;
  const TableLineDesc column(0x0300, "", line_align::kRight, &config->Color(hk_item::kFixedText));
  SetFilledRows(static_cast<int>(rows.size()));
  const int perGroup = (static_cast<int>(rows.size()) + groups - 1) / groups;
  return InitTable(0, 1, perGroup, groups, &config->Font(hk_item::kTableFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

const std::string& CDrawRScrolledTable::Value(int row) const {
  static const std::string kNone;
  return row >= 0 && row < static_cast<int>(m_values.size()) ? m_values[static_cast<std::size_t>(row)] : kNone;
}

void CDrawRScrolledTable::Put(int row, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(m_values.size())) return;
  m_values[static_cast<std::size_t>(row)] = text;
  const int cell = row - m_first;
  if (cell >= 0) SetCellText(0, cell, text);
}

void CDrawRScrolledTable::ShowRows() {
  std::vector<TableLineDesc>& rows = MutableRows();
  const int n = static_cast<int>(m_allRows.size());
  for (int cell = 0; cell < n && cell < static_cast<int>(rows.size()); ++cell) {
    const int row = cell + m_first;
    if (row < n) {
      const int size = rows[static_cast<std::size_t>(cell)].size;
      const int minimum = rows[static_cast<std::size_t>(cell)].minimum;
      rows[static_cast<std::size_t>(cell)] = m_allRows[static_cast<std::size_t>(row)];
      rows[static_cast<std::size_t>(cell)].size = size;
      rows[static_cast<std::size_t>(cell)].minimum = minimum;
      SetCellText(0, cell, m_values[static_cast<std::size_t>(row)]);
    } else {
      rows[static_cast<std::size_t>(cell)].SetCaption("");
      SetCellText(0, cell, std::string());
    }
  }
}

void CDrawRScrolledTable::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRTable::SetTableStock(records, view);
  std::fill(m_values.begin(), m_values.end(), std::string());
  m_first = 0;
  ShowRows();
}

int CDrawRScrolledTable::OnCursorKey(int key, int, std::uint32_t, views::CZQView* view) {
  const int n = static_cast<int>(m_allRows.size());
  const int r = RowsPerGroup();
  if (m_cells.empty() || n <= 0 || r <= 0) return 0;
  int first = m_first;
  switch (key) {
    case platform::vk::kUp:
      if (first - 1 < 0) return 0;
      --first;
      break;
    case platform::vk::kDown:
      if (first + 1 >= n) return 0;
      ++first;
      break;
    case platform::vk::kLeft:
      if (GroupCount() < 2) return 0;
      first -= r;
      if (first < 0) first += r;
      break;
    case platform::vk::kRight:
      if (GroupCount() < 2) return 0;
      first += r;
      if (first >= n) first %= r;
      break;
    default:
      return 0;
  }
  RedrawWhole(view);
  m_first = std::clamp(first, 0, n - 1);
  ShowRows();
  RedrawWhole(view);
  return 1;
}

int CDrawRScrolledTable::OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view) {
  if (!m_rect.contains(QPoint(x, y))) return 0;
  const int notches = static_cast<std::int16_t>(delta) / 120;
  const int key = notches > 0 ? platform::vk::kUp : platform::vk::kDown;
  for (int k = 0; k < std::abs(notches); ++k) OnCursorKey(key, 1, flags, view != nullptr ? view : OwnView());
  return 1;
}

// --- Hong Kong statistics ---

CDrawRHKStatistics::CDrawRHKStatistics(const QRect& rect) : CDrawRScrolledTable(rect) {
  SetName("[港股-统计数据]");
}

int CDrawRHKStatistics::BuildLayout(views::CZQView* view, int variant) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  m_variant = variant;
  const bool share = variant == 1;
  const char* captions[kRowCount] = {"交易单位", "交易币种", "买卖差价", "振幅(%)", "历史波幅(%)",
                                     share ? "预期市盈率" : "引申波幅(%)", share ? "预期周息率" : "控股比率",
                                     share ? "股价拆让率" : "有效控股比率", "成交金额", "交易宗数", "分钟均量",
                                     "分钟均额", "股数/宗数", "金额/宗数", "10天均价", "20天均价", "50天均价",
                                     "月最高", "月最低", "52周最高", "52周最低"};
  std::vector<TableLineDesc> rows;
  for (const char* caption : captions) {
    rows.emplace_back(0x0200, caption, line_align::kRight, &config->Color(hk_item::kFixedText));
  }
  return InitRows(rows, config->TestModeBits(0x84) != 0 ? 2 : 1, view);
}

childframe::RequestBuffer CDrawRHKStatistics::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                           childframe::StockItemList& items) {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return {};
  items.push_back(own);
  return BuildHKCodeRequest(kHKStatisticsType, tag, RequestKey(), own->Code());
}

void CDrawRHKStatistics::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty() || IsHistoryDay()) return;
  if (IsAnswerType(answer, kHKStatisticsType)) {
    if (!IsAnswerForStock(answer, nullptr)) return;
    FillStatistics(answer);
  } else {
    const QuoteBlocks blocks = FindHKQuoteBlocks(*this, answer, false);
    if (!blocks.taken) return;
    FillQuote(blocks.now, blocks.trade);
  }
  RedrawWhole(view);
}

void CDrawRHKStatistics::FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade) {
  using namespace table_text;
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr || now.size() < kHKNowDataBytes || trade.size() < 24 || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = own->Code();
  const std::int32_t u = PriceUnit();
  const std::int32_t unit = I32At(now, 104);
  marketdata::UpdateHKStaticRecord(&code, unit != 0 ? unit : 1);
  Put(0, HKUnitText(unit));
  Put(2, SpreadText(I32At(now, 24), I32At(now, 28), u, code.marketType));
  const std::int32_t high = I32At(now, 4), low = I32At(now, 8);
  Put(3, SignedDouble((static_cast<double>(high) - low) * 100.0, 0, low, 2));
  const double amount = FiniteAmount(F32At(now, 20));
  const double volume = static_cast<double>(U32At(now, 16));
  const std::int32_t minutes = Divisor(static_cast<std::uint16_t>(I16At(trade, 0)));
  // The amount is in dollars: shown in K and M as the text quote shows it, not divided by the price unit.
  Put(8, HKVolumeText(amount));
  // The trade count is taken as 1 until the statistics answer brings it; once it has, a later
  // real-time answer keeps it (the real-time record carries none).
  const std::int32_t trades = Divisor(m_trades);
  Put(9, SignedDouble(trades, 0, 1, 0));
  Put(10, SignedDouble(volume, 0, minutes, 0));
  Put(11, SignedDouble(amount, 0, minutes, 0));
  Put(12, SignedDouble(volume, 0, trades, 0));
  Put(13, SignedDouble(amount, 0, trades, 0));
}

void CDrawRHKStatistics::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  m_trades = 0;
  CDrawRScrolledTable::SetTableStock(records, view);
}

void CDrawRHKStatistics::FillStatistics(std::span<const std::byte> answer) {
  using namespace table_text;
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr || answer.size() < kStatisticsBytes || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = own->Code();
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const std::int32_t last = I32At(answer, 28);
  Put(0, HKUnitText(marketdata::GetHKStockUnit(&code)));
  Put(1, " HKD()");
  Put(2, SpreadText(last, last, u, code.marketType));
  Put(3, "");
  Put(4, Signed(I32At(answer, 76), 0, 1000, 3));
  if (m_variant == 1) {
    Put(5, Signed(I32At(answer, 36), 0, 1000, 3));
  } else {
    const std::span<const std::byte> record = marketdata::FindHKStaticRecord(&code);
    const float implied = F32At(record, 132);
    Put(5, record.size() >= 136 && std::isfinite(implied) ? SignedDouble(implied, 0, 1000, 3) : Empty());
  }
  Put(6, Signed(I32At(answer, 40), 0, 1000, 3));
  Put(7, Signed(I32At(answer, 44), 0, 1000, 3));
  const double amount = FiniteAmount(F32At(answer, 24));
  const double volume = static_cast<double>(U32At(answer, 20));
  const std::int32_t minutes = Divisor(I32At(answer, 16));
  const std::int32_t trades = I32At(answer, 32);
  m_trades = trades;
  Put(8, HKVolumeText(amount));
  Put(9, Signed(trades, 0, 1, 0));
  Put(10, SignedDouble(volume, 0, minutes, 0));
  Put(11, SignedDouble(amount, 0, minutes, 0));
  Put(12, SignedDouble(volume, 0, Divisor(trades), 0));
  Put(13, SignedDouble(amount, 0, Divisor(trades), 0));
  for (int k = 0; k < 7; ++k) Put(14 + k, Signed(I32At(answer, 48 + 4 * static_cast<std::size_t>(k)), last, u, d));
}

// --- Average prices ---

CDrawRAveragePrice::CDrawRAveragePrice(const QRect& rect) : CDrawRScrolledTable(rect) { SetName("[均价]"); }

int CDrawRAveragePrice::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const bool two = config->TestModeBits(4) != 0;
  const char* captions[kRowCount] = {"10天均价", "20天均价", "50天均价", "月最高", "月最低", "52周最高", "52周最低"};
  std::vector<TableLineDesc> rows;
  for (const char* caption : captions) {
    rows.emplace_back(0x0200, two ? std::string("  ") + caption : std::string(caption), line_align::kRight,
                      &config->Color(hk_item::kFixedText));
  }
  return InitRows(rows, two ? 2 : 1, view);
}

childframe::RequestBuffer CDrawRAveragePrice::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                           childframe::StockItemList& items) {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return {};
  items.push_back(own);
  return BuildHKCodeRequest(kAveragePriceType, tag, RequestKey(), own->Code());
}

void CDrawRAveragePrice::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty() || IsHistoryDay()) return;
  if (IsAnswerType(answer, 0)) {
    RedrawWhole(view);
    return;
  }
  if (!IsAnswerForStock(answer, nullptr)) return;
  if (IsAnswerType(answer, kAveragePriceType)) FillStatistics(answer);
  RedrawWhole(view);
}

void CDrawRAveragePrice::FillStatistics(std::span<const std::byte> answer) {
  using namespace table_text;
  if (GetStockRecord() == nullptr || answer.size() < kStatisticsBytes || settings::GetMainHost() == nullptr) return;
  const std::int32_t last = I32At(answer, 28);
  for (int k = 0; k < kRowCount; ++k) {
    Put(k, Signed(I32At(answer, 52 + 4 * static_cast<std::size_t>(k)), last, PriceUnit(), PriceDecimals()));
  }
}

}  // namespace charts
