#include "charts/tables/CDrawRTickDetail.h"

#include <algorithm>
#include <cstdio>

#include "charts/tables/TableTexts.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {

const platform::CRuntimeClass CDrawRTickDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRTickDetail>("CDrawRTickDetail", &CDrawRTable::kRuntimeClass);
namespace {
struct TickColumn {
  const char* caption;
  std::uint16_t flags;
  bool lastVolumeColour;  // text colour "现手"
};

std::vector<TickColumn> TickColumns(int kind) {
  switch (kind) {
    case 1: return {{"时间", 0x8A00, false}, {"最新", 0x0300, false}, {"    手", 0x1A00, true}, {"   笔", 0x8A00, false}};
    case 2:
      return {{"   时间", 0x8200, false}, {"   最新价", 0x0200, false}, {"   手数", 0x1200, false},
              {"   增仓", 0x8200, false}, {"开平仓", 0x8300, false}};
    case 3: return {{"  时间", 0x8300, false}, {"    最新价", 0x0A00, false}, {"    涨跌", 0x1A00, true}};
    case 4: return {{"  时间", 0x8A00, false}, {"最新价", 0x0A00, true}};
    case 5: return {{"  名称", 0x8300, false}, {"最新价", 0x0A00, false}, {"  涨跌", 0x1A00, true}};
    default: return {{"   时间", 0x8A00, false}, {"最新价", 0x0300, false}, {"    手数", 0x1A00, true}};
  }
}

foundation::MarketType ClassOf(foundation::MarketType type) { return foundation::GetMarketClass(type); }

}  // namespace

bool TickTrade::Read(std::span<const std::byte> bytes) {
  if (bytes.size() < kTickRecordBytes) return false;
  using namespace table_text;
  timeIndex = I16At(bytes, 0);
  mark = static_cast<std::uint8_t>(bytes[2]);
  seconds = static_cast<std::uint8_t>(bytes[3]);
  price = I32At(bytes, 4);
  volume = U32At(bytes, 8);
  bid = I32At(bytes, 12);
  ask = I32At(bytes, 16);
  count = U32At(bytes, 20);
  return true;
}

CDrawRTickDetail::CDrawRTickDetail() : CDrawRTickDetail(QRect()) {}

CDrawRTickDetail::CDrawRTickDetail(const QRect& rect) : CDrawRTable(rect) {
  AddStyle(kStyleHiddenByShow);
  SetName("[个股-右小图明]");
}

int CDrawRTickDetail::SetupTable(views::CZQView* view, int kind) {
  if (kind == m_kind) return 0;
  m_kind = kind;
  settings::CSysConfig* config = settings::GetSysConfig();
  std::vector<TableLineDesc> columns;
  for (const TickColumn& c : TickColumns(kind)) {
    const bool first = columns.empty();
    const settings::CColorItem* text = first ? &config->Color(15) : (c.lastVolumeColour ? &config->Color(13) : nullptr);
    columns.emplace_back(c.flags, c.caption, first ? line_align::kLeft : line_align::kRight, &config->Color(5), text);
  }
  const TableLineDesc row(0, "", line_align::kRight);
  return InitTable(0xFFFF, static_cast<int>(columns.size()), 1, 1, &config->Font(2003), kInsideFramePenStyle, 1, 1,
                   &config->Color(17), &config->Color(18), columns, {row}, view);
}

bool CDrawRTickDetail::SetRectInView(const QRect& rect, views::CZQView* view) {
  const bool done = CDrawRTable::SetRectInView(rect, view);
  m_firstColumn = 0;
  m_firstRow = std::max(0, m_filledRows - m_rowsPerGroup);
  return done;
}

void CDrawRTickDetail::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRTable::SetTableStock(records, view);
  if (records.empty() || settings::GetMainHost() == nullptr) return;
  m_filledRows = 0;
  m_unit = PriceUnit();
  m_decimals = PriceDecimals();
  const foundation::StockCode code = GetStockRecord()->Code();
  m_lot = std::max(1, marketdata::GetVolumeUnit(&code, 0));
  ResetLast();
}

void CDrawRTickDetail::ResetLast() {
  m_lastTotal = 0;
  m_lastPrice = 0;
  m_lastCount = 0;
  m_lastBid = 0;
  m_lastAsk = 0;
  m_lastTime = -1;
}

std::string CDrawRTickDetail::TimeText(const TickTrade& trade, bool numbered) const {
  const foundation::MarketType type = GetStockRecord()->Code().marketType;
  const foundation::MarketType group = foundation::GetMarketGroup(type);
  char text[48] = {};
  const char markChar = static_cast<char>(trade.count & 0xFF);
  if (numbered) {
    std::snprintf(text, sizeof text, " %02d", m_filledRows);
  } else if (ClassOf(type) == foundation::kMarketClassHongKong && markChar != 'A') {
    const int minutes = marketdata::TrendIndexToTime(type, trade.timeIndex, nullptr);
    std::snprintf(text, sizeof text, "%02d:%02d%c", minutes / 60 % 24, minutes % 60, markChar != 0 ? markChar : ' ');
  } else if (ClassOf(type) != foundation::kMarketClassForeign || group == 0x4400 || group == 0x4900 || group == 0x5900) {
    const int minutes = marketdata::TrendIndexToTime(type, trade.timeIndex, nullptr);
    if (minutes <= 0) return std::string();
    if (trade.timeIndex == m_lastTime && trade.seconds != 0) {
      std::snprintf(text, sizeof text, "%-4s.%02d", "", trade.seconds % 100);
    } else {
      std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    }
  } else {
    const int minutes = marketdata::TrendIndexToTime(type, trade.timeIndex, nullptr);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes / 60 % 24, minutes % 60, trade.seconds % 100);
  }
  return text;
}

bool CDrawRTickDetail::AddTick(const TickTrade* trade, int row, std::int32_t previousClose, std::uint16_t answerType) {
  using namespace table_text;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (trade == nullptr || stock == nullptr || trade->price <= 0) return false;
  const bool numbered = answerType == 0x0B08 || answerType == 0x0B09;
  if (numbered && m_display != 2) return false;
  if ((m_display == 1 && trade->mark == 3) || (m_display == 2 && trade->mark == 0)) return false;
  const foundation::MarketType type = stock->Code().marketType;
  const foundation::MarketType cls = ClassOf(type);
  const foundation::MarketType group = foundation::GetMarketGroup(type);
  if (trade->volume == 0 && m_kind != 2 && m_kind != 3 && m_kind != 4 && cls != foundation::kMarketClassForeign &&
      group != 0x2300) {
    return false;
  }
  if (m_kind == 3 || m_kind == 4) {
    if (trade->price == m_lastPrice) return false;
    m_lastPrice = trade->price;
  }
  const std::int32_t lot = std::max(1, m_lot);
  if (!numbered && cls != foundation::kMarketClassForeign && cls != foundation::kMarketClassHongKong && m_kind != 4) {
    if (trade->volume < m_lastTotal) {
      // A new day or a correction: start again from this trade on.
      m_lastTotal = 0;
      m_lastCount = 0;
      m_lastBid = 0;
      m_lastAsk = 0;
      m_lastPrice = 0;
      return false;
    }
    if (trade->volume == m_lastTotal) return false;
    if (cls == foundation::kMarketClassStock && trade->volume - m_lastTotal < static_cast<std::uint32_t>(lot)) return false;
  }
  if (settings::GetMainHost() == nullptr) return false;
  if (row < 0) row = m_filledRows;
  if (IndexOfCell(0, row) < 0) AddRows(row + 1 - CellCount() / std::max(1, m_columns));
  if (IndexOfCell(0, row) < 0) return false;
  m_filledRows = std::max(m_filledRows, row + 1);
  if (cls == foundation::kMarketClassForeign && answerType != 0 && m_lastTotal == 0) m_lastTotal = trade->volume;
  const std::int32_t p = PreviousCloseOr(previousClose);
  SetCellText(0, row, TimeText(*trade, numbered));
  SetCellText(1, row, Signed(trade->price, p, m_unit, m_decimals));
  if (m_kind == 3) {
    const std::int32_t change = trade->price - p;
    SetCellText(2, row, change == 0 ? Empty() : Signed(change, 0, m_unit, m_decimals));
  }
  if (m_kind != 3 && m_kind != 4) {
    std::string volume;
    if (cls == foundation::kMarketClassHongKong || cls == foundation::kMarketClassForeign || numbered) {
      volume = ThousandsVolume(trade->volume);
    } else if (cls == foundation::kMarketClassFutures && m_lastTotal == 0) {
      volume = Empty();
    } else {
      volume = Signed(static_cast<std::int32_t>(trade->volume - m_lastTotal), 0, lot, 0);
    }
    const std::int32_t bid = m_lastBid != 0 ? m_lastBid : trade->bid;
    const std::int32_t ask = m_lastAsk != 0 ? m_lastAsk : trade->ask;
    const char direction = bid >= trade->price ? '-' : (trade->price < ask ? ' ' : '+');
    if (!volume.empty()) volume[0] = direction;
    SetCellText(2, row, volume);
    if (m_kind == 1) {
      std::uint32_t trades = 0;
      if (trade->mark == 3) trades = trade->count;
      else if (trade->count >= m_lastCount) trades = trade->count - m_lastCount;
      SetCellText(3, row, m_display == 2 ? std::string("　")
                                         : Signed(static_cast<std::int32_t>(trades), 0, 1, 0,
                                                  settings::value_format::kNoPlus | settings::value_format::kNoMinus));
    } else if (m_kind == 2) {
      const std::int64_t change = m_lastCount == 0 ? 0 : static_cast<std::int64_t>(trade->count) - m_lastCount;
      const std::int64_t traded = static_cast<std::int64_t>(trade->volume) - m_lastTotal;
      SetCellText(3, row, Signed(static_cast<std::int32_t>(change), 0, 1, 0));
      SetCellText(4, row, " " + marketdata::TradeNatureText(traded, change, trade->price == trade->bid));
    }
  }
  m_lastCount = trade->count;
  m_lastTotal = trade->volume;
  m_lastBid = trade->bid;
  m_lastAsk = trade->ask;
  m_lastPrice = trade->price;
  m_lastTime = trade->timeIndex;
  return true;
}

void CDrawRTickDetail::SetMemberRow(const foundation::CStockRecord& member, std::span<const std::byte> now) {
  using namespace table_text;
  if (settings::GetMainHost() == nullptr || now.size() < 16) return;
  std::string key = member.GetName();
  if (key.empty()) key = member.Code().GetCodeText();
  int row = 0;
  for (; row < m_filledRows; ++row) {
    std::string text;
    if (GetCellTextAt(0, row, text) && text == key) break;
  }
  if (IndexOfCell(0, row) < 0) AddRows(row + 1 - CellCount() / std::max(1, m_columns));
  if (IndexOfCell(0, row) < 0) return;
  m_filledRows = std::max(m_filledRows, row + 1);
  const foundation::StockCode code = member.Code();
  const std::int32_t last = I32At(now, 12);
  const std::int32_t close = member.PreviousClose();
  SetCellText(0, row, key);
  SetCellText(1, row, Signed(last, close, m_unit, m_decimals));
  const std::int32_t change = last - close;
  SetCellText(2, row, last == 0 || change == 0
                          ? Empty()
                          : Signed(change, 0, marketdata::GetPriceUnitOfCode(&code),
                                   static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code))));
  if (m_kind == 1) SetCellText(3, row, " ");
}

void CDrawRTickDetail::ShowNewest(views::CZQView* view) {
  if (m_filledRows - m_firstRow > m_rowsPerGroup) {
    m_firstRow = m_filledRows - m_rowsPerGroup;
    m_cursorRow = m_firstRow;
    m_cursorColumn = 0;
  }
  RedrawWhole(view);
}

int CDrawRTickDetail::OnCursorKey(int key, int, std::uint32_t, views::CZQView* view) {
  int row = m_firstRow;
  switch (key) {
    case platform::vk::kUp:
      if (row - 1 < 0) return 0;
      --row;
      break;
    case platform::vk::kDown:
      // Only while rows remain below what is shown.
      if (row + m_rowsPerGroup * m_groups >= m_filledRows) return 0;
      ++row;
      break;
    case platform::vk::kLeft:
      if (m_groups < 2) return 0;
      row = std::max(0, row - m_rowsPerGroup);
      break;
    case platform::vk::kRight:
      if (m_groups < 2 || row + m_rowsPerGroup >= m_filledRows) return 0;
      row += m_rowsPerGroup;
      break;
    default: return 0;
  }
  SetScrollPos(view, 0, row);
  return 1;
}

int CDrawRTickDetail::OnMouseWheel(std::uint32_t, int delta, int x, int y, views::CZQView* view) {
  if (!m_rect.contains(x, y)) return 0;
  const int notches = delta / 120;
  for (int i = 0; i < std::abs(notches); ++i) {
    OnCursorKey(notches > 0 ? platform::vk::kUp : platform::vk::kDown, 0, 0, view);
  }
  return 1;
}

}  // namespace charts
