#include "charts/panels/CDrawRFuturesInfo.h"

#include <algorithm>
#include <cmath>

#include "charts/panels/HKPanelShared.h"
#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableTexts.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr int kFuturesCaption = 5;
constexpr int kFuturesCurrentVolume = 13;
constexpr int kFuturesFont = 2003;
const char* const kFuturesCircled[5] = {"①", "②", "③", "④", "⑤"};

struct FuturesRow {
  std::string caption;
  bool fixedColour = false;
  bool lineUnder = false;
  std::uint16_t flags = 0x0A00;
};

// First group, then second group.
std::vector<FuturesRow> FuturesRows(int levels) {
  std::vector<FuturesRow> first = {{"涨跌", false, false, 0x2A00}, {"最新价"}, {"最低价", true}, {"最高价"},
                                   {"昨结算"}, {"成交量"}, {"现手"}};
  std::vector<FuturesRow> second = {{" 涨幅"}, {" 总持"}, {" 持仓差"}, {" 开盘", true}, {" 均价"}, {" 委比"}, {" 委差", true}};
  if (levels == 0) {
    first.insert(first.end(), {{"卖价"}, {"买价"}, {"外盘"}});
    second.insert(second.end(), {{" 卖量", true}, {" 买量"}, {" 内盘"}});
  } else {
    first.push_back({"外盘", false, true});
    second.push_back({" 内盘", false, true});
    for (int k = levels - 1; k >= 0; --k) {
      first.push_back({std::string("卖") + kFuturesCircled[k], false, k == 0});
      second.push_back({"", true, k == 0});
    }
    for (int k = 0; k < levels; ++k) {
      first.push_back({std::string("买") + kFuturesCircled[k]});
      second.push_back({"", true});
    }
  }
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

int CDrawRFuturesInfo::BookLevels(foundation::MarketType type) {
  switch (foundation::GetMarketGroup(type)) {
    case 0x4400: case 0x5900: return 5;
    case 0x4900: return 3;
    default: return 0;
  }
}

CDrawRFuturesInfo::CDrawRFuturesInfo(const QRect& rect) : CDrawRTable(rect) {
  SetName("[期货-右小图基本信息]");
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine);
  if (settings::CSysConfig* config = settings::GetSysConfig(); config != nullptr && config->TestModeBits(1) != 0) {
    AddStyle(table_style::kFrameTop | table_style::kFrameBottom);
  }
}

bool CDrawRFuturesInfo::IsFuturesClass() const {
  return GetStockRecord() != nullptr && (GetStockRecord()->Code().marketType & 0xF000) == 0x4000;
}

int CDrawRFuturesInfo::BuildLayout(views::CZQView* view, const foundation::CStockRecord* stock) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  m_levels = stock != nullptr ? BookLevels(stock->Code().marketType) : 0;
  const settings::CColorItem* caption = &config->Color(kFuturesCaption);
  const TableLinePen pen{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  std::vector<TableLineDesc> rows;
  for (const FuturesRow& row : FuturesRows(m_levels)) {
    TableLineDesc desc(row.flags, row.caption, line_align::kRight, caption,
                       row.fixedColour ? &config->Color(kFuturesCurrentVolume) : nullptr);
    if (row.lineUnder) desc.pen = pen;
    rows.push_back(desc);
  }
  const TableLineDesc column(0x0300, "1234.7890", line_align::kCentre, caption);
  SetFilledRows(static_cast<int>(rows.size()));
  return InitTable(0, 1, static_cast<int>(rows.size()) / 2, 2, &config->Font(kFuturesFont), kInsideFramePenStyle, 1, 1,
                   &config->Color(17), &config->Color(18), {column}, rows, view);
}

childframe::RequestBuffer CDrawRFuturesInfo::BuildDepthRequest(std::int8_t tag) const {
  if (m_levels == 0 || GetStockRecord() == nullptr) return {};
  childframe::RequestBuffer request = RealTimeRequestHead(tag, 1);
  if (request.size() < 2) return {};
  request[0] = static_cast<std::byte>(kFuturesDepthRequest & 0xFF);
  request[1] = static_cast<std::byte>(kFuturesDepthRequest >> 8);
  const auto code = GetStockRecord()->Code().ToBytes();
  request.insert(request.end(), code.begin(), code.end());
  return request;
}

void CDrawRFuturesInfo::FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade) {
  using namespace table_text;
  if (now.size() < kFuturesNowDataBytes || trade.size() < 24 || GetStockRecord() == nullptr ||
      settings::GetMainHost() == nullptr) {
    return;
  }
  const foundation::StockCode code = GetStockRecord()->Code();
  const std::int32_t open = I32At(now, 0), high = I32At(now, 4), low = I32At(now, 8), last = I32At(now, 12);
  const std::int32_t bid = I32At(now, 24), bidVolume = I32At(now, 28), ask = I32At(now, 32), askVolume = I32At(now, 36);
  const std::int32_t settlement = I32At(now, 40);
  const std::int32_t interest = I32At(now, 20), previousInterest = I32At(now, 72);
  const std::int32_t s = IsFuturesClass() ? settlement : GetStockRecord()->PreviousClose();
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const int v = std::max(1, marketdata::GetVolumeUnit(&code, I32At(now, 68)));
  const auto volume = [&](double value) { return SignedDouble(value, 0, v, 0); };
  int cell = 0;
  const auto put = [&](const std::string& text) { SetCellText(0, cell++, text); };
  put(last > 0 && settlement > 0 ? Signed(last - settlement, 0, u, d) : Signed(0, 0, u, 0));
  put(Signed(last, s, u, d));
  put(Signed(low, s, u, d));
  put(Signed(high, s, u, d));
  put(Signed(settlement, s, u, d));
  put(volume(static_cast<double>(U32At(now, 16))));
  put(volume(static_cast<double>(U32At(trade, 4))));
  const int rowsPerGroup = FilledRows() / 2;
  if (m_levels == 0) {
    put(Signed(ask, s, u, d));
    put(Signed(bid, s, u, d));
    put(volume(static_cast<double>(U32At(trade, 8))));
  } else {
    put(volume(static_cast<double>(U32At(trade, 8))));
    // Level 1 of each side: the best prices from the quote, the deeper levels from the book.
    SetCellText(0, 8 + m_levels - 1, Signed(ask, s, u, d));
    SetCellText(0, 8 + m_levels, Signed(bid, s, u, d));
  }
  cell = rowsPerGroup;
  put(last > 0 && s > 0 ? Signed(ClampToInt32((std::int64_t{last} - s) * 100), 0, s, 2, settings::value_format::kPercent) : Signed(0, s, u, d));
  put(Signed(interest, 0, v, 0));
  put(Signed(interest != 0 && previousInterest != 0 ? ClampToInt32(std::int64_t{interest} - previousInterest) : 0, 0, 1, 0));
  put(Signed(open, s, u, d));
  const std::int32_t average =
      I32At(now, 88) != 0 ? I32At(now, 88)
                          : static_cast<std::int32_t>((static_cast<std::int64_t>(open) + high + low + last) / 4);
  put(Signed(average, s, u, d));
  const std::int64_t b = bidVolume, a = askVolume;
  put(b + a != 0 && b != a ? Signed(static_cast<std::int32_t>((b - a) * 10000 / (b + a)), 0, 100, 2,
                                    settings::value_format::kPercent)
                           : Signed(0, 0, 0, 0));
  put(Signed(static_cast<std::int32_t>(b - a), 0, v, 0));
  if (m_levels == 0) {
    put(Signed(askVolume, 0, v, 0));
    put(Signed(bidVolume, 0, v, 0));
    put(volume(static_cast<double>(U32At(trade, 12))));
  } else {
    put(volume(static_cast<double>(U32At(trade, 12))));
    SetCellText(0, rowsPerGroup + 8 + m_levels - 1, Signed(askVolume, 0, v, 0));
    SetCellText(0, rowsPerGroup + 8 + m_levels, Signed(bidVolume, 0, v, 0));
  }
}

void CDrawRFuturesInfo::FillDepth(std::span<const std::byte> depth) {
  using namespace table_text;
  if (m_levels == 0 || depth.size() < 80 || GetStockRecord() == nullptr || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = GetStockRecord()->Code();
  const std::int32_t p = GetStockRecord()->PreviousClose();
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  const int v = std::max(1, marketdata::GetVolumeUnit(&code, 0));
  const int rowsPerGroup = FilledRows() / 2;
  const auto bidAt = [&](int level) { return static_cast<std::size_t>(8 * (level - 1)); };
  const auto askAt = [&](int level) { return static_cast<std::size_t>(40 + 8 * (level - 1)); };
  // Asks from the deepest level down to level 2, then bids from level 2 down.
  for (int level = m_levels, row = 8; level >= 2; --level, ++row) {
    SetCellText(0, row, Signed(I32At(depth, askAt(level)), p, u, d));
    SetCellText(0, rowsPerGroup + row, Signed(I32At(depth, askAt(level) + 4), 0, v, 0));
  }
  for (int level = 2, row = 8 + m_levels + 1; level <= m_levels; ++level, ++row) {
    SetCellText(0, row, Signed(I32At(depth, bidAt(level)), p, u, d));
    SetCellText(0, rowsPerGroup + row, Signed(I32At(depth, bidAt(level) + 4), 0, v, 0));
  }
}

void CDrawRFuturesInfo::OnCommData(const CommEvent* event, views::CZQView* view) {
  using namespace table_text;
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const bool history = IsHistoryDay();
  const auto sub = [&](std::size_t offset, std::size_t length) {
    return answer.size() >= offset + length ? answer.subspan(offset, length) : AnswerBytes();
  };
  const foundation::StockCode own = GetStockRecord()->Code();
  if (IsAnswerType(answer, kFuturesDepthRefresh)) {
    if (history || I32At(answer, 16) < 1) return;
    // The stated count is cut to the whole records present.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(I32At(answer, 16)),
                                                    (answer.size() - std::min<std::size_t>(answer.size(), 20)) /
                                                        kFuturesDepthRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
      const AnswerBytes record = answer.subspan(20 + n * kFuturesDepthRecordBytes, kFuturesDepthRecordBytes);
      const foundation::StockCode code = foundation::StockCode::FromBytes(record.first<8>());
      if (!foundation::IsSameStockCode(&code, &own)) continue;
      FillDepth(record.subspan(8));
      break;
    }
  } else if (IsAnswerType(answer, 0)) {
    const QuoteBlocks blocks = FindListedQuoteBlocks(*this, answer, history);
    if (!blocks.taken) return;
    FillQuote(blocks.now, blocks.trade);
  } else {
    if (!IsAnswerForStock(answer, nullptr)) return;
    if (IsAnswerType(answer, kFuturesDepthRequest)) {
      if (history || I32At(answer, 16) < 1) return;
      FillDepth(sub(28, kFuturesDepthRecordBytes - 8));
    } else {
      const QuoteBlocks blocks = FindQuoteBlocks(answer, kFuturesNowDataBytes, history, OwnView(), own);
      if (!blocks.taken) return;
      FillQuote(blocks.now, blocks.trade);
    }
  }
  RedrawWhole(view);
}

}  // namespace charts
