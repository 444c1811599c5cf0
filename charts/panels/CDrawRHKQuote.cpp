#include "charts/panels/CDrawRHKQuote.h"

#include <cmath>
#include <cstdio>

#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/HKStaticData.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {


struct CaptionRow {
  const char* caption;
  std::uint16_t flags;
  int colour = 0;
};

std::vector<TableLineDesc> RowDescs(std::initializer_list<CaptionRow> rows) {
  settings::CSysConfig* config = settings::GetSysConfig();
  std::vector<TableLineDesc> descs;
  for (const CaptionRow& row : rows) {
    descs.emplace_back(row.flags, row.caption, line_align::kRight, &config->Color(hk_item::kFixedText),
                       row.colour != 0 ? &config->Color(row.colour) : nullptr);
  }
  return descs;
}

int InitCaptionTable(CDrawRTable& table, std::vector<TableLineDesc> rows, int groups, views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const TableLineDesc column(0x0300, "", line_align::kCentre, &config->Color(hk_item::kFixedText));
  table.SetFilledRows(static_cast<int>(rows.size()));
  const int perGroup = (static_cast<int>(rows.size()) + groups - 1) / groups;
  return table.InitTable(0, 1, perGroup, groups, &config->Font(hk_item::kTableFont), kInsideFramePenStyle, 1, 1,
                         &config->Color(17), &config->Color(18), {column}, rows, view);
}

float StaticFloat(const foundation::StockCode& code, std::size_t at, bool& found) {
  const std::span<const std::byte> record = marketdata::FindHKStaticRecord(&code);
  found = record.size() >= at + 4;
  return found ? table_text::F32At(record, at) : 0.0f;
}

}  // namespace

// --- Text quote ---

CDrawRHKQuote::CDrawRHKQuote(const QRect& rect, int kind) : CDrawRTable(rect), m_kind(kind) {
  settings::CSysConfig* config = settings::GetSysConfig();
  AddStyle(0x10009000);
  if (config == nullptr || config->TestModeBits(0x84) == 0) AddStyle(table_style::kFrameTop);
  SetName("[港股-文本报价]");
}

int CDrawRHKQuote::BuildLayout(views::CZQView* view) {
  const bool share = m_kind == 1;
  return InitCaptionTable(*this,
                          RowDescs({{"开盘价", 0x4A00},
                                    {"最高价", 0x4A00},
                                    {"最低价", 0x4A00},
                                    {"昨收价", 0x4A00},
                                    {"按盘价", 0x4A00},
                                    {"涨跌", 0x6A00},
                                    {"幅度", 0x8A00},
                                    {"成交股数", 0x8A00},
                                    {"成交金额", 0x8A00, hk_item::kAmount},
                                    {"交易宗数", 0x8A00},
                                    {"交易单位", 0x8A00},
                                    {"平衡价格", 0x4A00},
                                    {"平衡成交", 0x0A00},
                                    {share ? "市盈率" : " 溢价 %", 0x8A00},
                                    {share ? "周息率%" : "认股价", 0x8A00},
                                    {"加权均价", 0x8A00},
                                    {"买价差", 0x8A00},
                                    {"卖价差", 0x8A00}}),
                          1, view);
}

void CDrawRHKQuote::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRTable::SetTableStock(records, view);
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr || view == nullptr) return;
  const int unit = marketdata::GetHKStockUnit(&own->Code());
  if (unit > 0) SetCellText(0, 10, HKUnitText(unit));
}

void CDrawRHKQuote::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const QuoteBlocks blocks = FindHKQuoteBlocks(*this, answer, IsHistoryDay());
  if (!blocks.taken) return;
  FillQuote(blocks.now, blocks.trade, 0);
  RedrawWhole(view);
}

void CDrawRHKQuote::FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade,
                              std::int32_t previousClose) {
  using namespace table_text;
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr || now.size() < kHKNowDataBytes || trade.size() < 24 || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = own->Code();
  const std::int32_t p = PreviousCloseOr(previousClose);
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const std::int32_t unit = I32At(now, 104);
  marketdata::UpdateHKStaticRecord(&code, unit != 0 ? unit : 1);
  const auto price = [&](std::int32_t value) { return Signed(value, p, u, d); };
  SetCellText(0, 0, price(I32At(now, 0)));
  SetCellText(0, 1, price(I32At(now, 4)));
  SetCellText(0, 2, price(I32At(now, 8)));
  SetCellText(0, 3, price(p));
  const std::int32_t nominal = I32At(now, 12);
  SetCellText(0, 4, price(nominal));
  const bool priced = nominal >= 1 && p >= 1;
  const std::int64_t change = std::int64_t{nominal} - p;
  SetCellText(0, 5, priced ? Signed(ClampToInt32(change), 0, u, d) : price(0));
  SetCellText(0, 6, priced ? Signed(ClampToInt32(change * 100), 0, p, 2, 4) : price(0));
  const std::uint32_t volume = U32At(now, 16);
  SetCellText(0, 7, HKVolumeText(static_cast<double>(volume)));
  const float amount = F32At(now, 20);
  SetCellText(0, 8, HKVolumeText(std::isfinite(amount) ? static_cast<double>(amount) : 0.0));
  // The real-time record carries no trade count: the row stays empty rather than show a made-up 1.
  SetCellText(0, 9, Empty());
  SetCellText(0, 10, HKUnitText(unit));
  SetCellText(0, 11, price(I32At(now, 96)));
  SetCellText(0, 12, HKVolumeText(static_cast<double>(U32At(now, 100))));
  if (m_kind == 1) {
    SetCellText(0, 13, Signed(I32At(trade, 20), 0, 100, 2));
    SetCellText(0, 14, Signed(I32At(now, 32), 0, u, d, 3));
  } else {
    // The premium is a positive amount: shown against 0, so that it never reads as a fall.
    SetCellText(0, 13, Signed(I32At(now, 32), 0, u, d));
    bool found = false;
    const float strike = StaticFloat(code, 128, found);
    SetCellText(0, 14, SignedDouble(found && std::isfinite(strike) ? strike : 0.0, 0, 1, d, 3));
  }
  // The weighted average: the amount per share, coloured against the previous close.
  if (volume != 0 && std::isfinite(amount)) {
    const double average = static_cast<double>(amount) / volume;
    SetCellText(0, 15, SignedDouble(average * u, p, u, d));
  } else {
    SetCellText(0, 15, price(nominal));
  }
  // The spreads are price differences: against 0, not the previous close (a spread of 0.005 read
  // "-0.005" beside a price above it).
  SetCellText(0, 16, Signed(I32At(trade, 12), 0, u, d));
  SetCellText(0, 17, Signed(I32At(trade, 8), 0, u, d));
}

// --- Static data page ---

CDrawRHKStatic::CDrawRHKStatic(const QRect& rect, int) : CDrawRTable(rect) {
  AddStyle(0x10009000);
  SetName("[港股-静态数据页]");
}

int CDrawRHKStatic::BuildLayout(views::CZQView* view) {
  return InitCaptionTable(*this,
                          RowDescs({{"振幅（%）", 0x8A00},
                                    {"历史波幅（%）", 0x8A00},
                                    {"一个月最高", 0x4A00},
                                    {"一个月最低", 0x4A00},
                                    {"股数/宗数", 0x4A00},
                                    {"  20天均值", 0x4A00},
                                    {"  50天均值", 0x4A00},
                                    {"  52周最高", 0x4A00},
                                    {"  52周最低", 0x4A00},
                                    {"  金额/宗数", 0x4A00}}),
                          2, view);
}

childframe::RequestBuffer CDrawRHKStatic::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                       childframe::StockItemList&) {
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr ? BuildHKCodeRequest(kHKStatisticsType, tag, RequestKey(), own->Code())
                        : childframe::RequestBuffer{};
}

void CDrawRHKStatic::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  m_trades = 1;
  m_volume = 0;
  m_amount = 0;
  CDrawRTable::SetTableStock(records, view);
}

void CDrawRHKStatic::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  if (IsAnswerType(answer, kHKStatisticsType)) {
    if (IsHistoryDay() || !IsAnswerForStock(answer, nullptr)) return;
    FillStatistics(answer);
    RedrawWhole(view);
    return;
  }
  const QuoteBlocks blocks = FindHKQuoteBlocks(*this, answer, IsHistoryDay());
  if (!blocks.taken) return;
  FillQuote(blocks.now);
  RedrawWhole(view);
}

void CDrawRHKStatic::PutPerTrade() {
  using namespace table_text;
  const double trades = m_trades > 0 ? m_trades : 1;
  SetCellText(0, 4, SignedDouble(m_volume / trades, 0, 1, 0));
  SetCellText(0, 9, SignedDouble(m_amount / trades, 0, 1, 0));
}

void CDrawRHKStatic::FillQuote(std::span<const std::byte> now) {
  using namespace table_text;
  if (GetStockRecord() == nullptr || now.size() < kHKNowDataBytes || settings::GetMainHost() == nullptr) return;
  const std::int32_t high = I32At(now, 4), low = I32At(now, 8);
  SetCellText(0, 0, Signed(ClampToInt32((std::int64_t{high} - low) * 100), 0, low, 3));
  m_volume = static_cast<double>(U32At(now, 16));
  const float amount = F32At(now, 20);
  m_amount = std::isfinite(amount) ? static_cast<double>(amount) : 0.0;
  PutPerTrade();
}

void CDrawRHKStatic::FillStatistics(std::span<const std::byte> answer) {
  using namespace table_text;
  if (GetStockRecord() == nullptr || answer.size() < 80 || settings::GetMainHost() == nullptr) return;
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const std::int32_t r = I32At(answer, 28);
  SetCellText(0, 1, Signed(I32At(answer, 76), 0, 1000, 3));
  SetCellText(0, 2, Signed(I32At(answer, 60), r, u, d));
  SetCellText(0, 3, Signed(I32At(answer, 64), r, u, d));
  SetCellText(0, 5, Signed(I32At(answer, 52), r, u, d));
  SetCellText(0, 6, Signed(I32At(answer, 56), r, u, d));
  SetCellText(0, 7, Signed(I32At(answer, 68), r, u, d));
  SetCellText(0, 8, Signed(I32At(answer, 72), r, u, d));
  // The statistics answer brings the day's trade count: the per-trade rows divide by it.
  m_trades = std::max(1, I32At(answer, 32));
  m_volume = static_cast<double>(U32At(answer, 20));
  const float amount = F32At(answer, 24);
  m_amount = std::isfinite(amount) ? static_cast<double>(amount) : 0.0;
  PutPerTrade();
}

}  // namespace charts
