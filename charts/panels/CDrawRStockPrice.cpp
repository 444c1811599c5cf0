#include "charts/panels/CDrawRStockPrice.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/model/ListedRecords.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "foundation/PacketTypes.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr std::size_t kPriceTickBytes = 24;
constexpr std::uint32_t kPriceEmptyStyle = 8;
constexpr std::uint32_t kPriceNotHongKong = 0x400;
constexpr std::uint32_t kPriceHistoryStyle = 0x800000;
constexpr int kPriceMinGridHeight = 54;
constexpr int kPriceMinGridWidth = 72;
constexpr int kPriceHandleHalf = 6;
// Colour and font items of the configuration.
constexpr int kPriceBackground = 4;
constexpr int kPriceFixedText = 5;
constexpr int kPriceTitleText = 8;
constexpr int kPriceRise = 9;
constexpr int kPriceFall = 10;
constexpr int kPriceFlat = 11;
constexpr int kPriceGridLine = 17;
constexpr int kPriceCursorLine = 55;
constexpr int kPriceFixedFont = 2003;
constexpr int kPriceAxisFont = 2010;

settings::ColorRef PriceColour(int item) {
  if (settings::CSysConfig* config = settings::GetSysConfig(); config != nullptr && config->Color(item).id == item) {
    return config->Color(item).GetColor();
  }
  // Without the configuration's item the rise and fall sides keep their usual red and green.
  switch (item) {
    case kPriceRise: return settings::MakeColorRef(255, 60, 60);
    case kPriceFall: return settings::MakeColorRef(0, 230, 0);
    case kPriceBackground: return 0;
    case kPriceGridLine: return settings::MakeColorRef(128, 0, 0);
    default: return settings::MakeColorRef(192, 192, 192);
  }
}

QFont PriceFont(int item) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Font(item).GetFont() : QFont();
}

int Pow10(int n) {
  int value = 1;
  for (int i = 0; i < std::clamp(n, 0, 9); ++i) value *= 10;
  return value;
}

}  // namespace

CDrawRStockPrice::CDrawRStockPrice(const QRect& rect, const QMargins& margins) : CZQDrawObj(rect), m_margins(margins) {
  SetName(kStockPriceSection);
  DeriveGrid();
}

CDrawRStockPrice::~CDrawRStockPrice() = default;

// --- Instrument and layout ---

bool CDrawRStockPrice::IsHistory() const { return HasStyle(kPriceHistoryStyle); }

bool CDrawRStockPrice::IsHongKong() const { return (m_stock.Code().marketType & 0xF000) == 0x2000; }

void CDrawRStockPrice::OnCodeTablesBuilt() { TakeListedPreviousClose(m_stock); }

int CDrawRStockPrice::SetStock(const foundation::CStockRecord* stock, int, views::CZQView*) {
  if (stock == nullptr) return 0;
  m_stock = *stock;
  const foundation::StockCode code = m_stock.Code();
  m_priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  m_decimals = std::clamp(marketdata::GetStockDecimals(&m_stock), 0, 6);
  m_volumeUnit = std::max(1, marketdata::GetVolumeUnit(&code, 0));
  if (IsHongKong()) RemoveStyle(kPriceNotHongKong);
  else AddStyle(kPriceNotHongKong);
  return 0;
}

void CDrawRStockPrice::DeriveGrid() {
  m_grid = QRect(QPoint(m_rect.left() + m_margins.left(), m_rect.top() + m_margins.top()),
                 QPoint(m_rect.right() - m_margins.right(), m_rect.bottom() - m_margins.bottom()));
  if (m_grid.right() < 0 || m_grid.right() < m_grid.left()) m_grid.setLeft(0), m_grid.setRight(0);
  if (m_grid.bottom() < 0 || m_grid.bottom() < m_grid.top()) m_grid.setTop(0), m_grid.setBottom(0);
}

bool CDrawRStockPrice::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  DeriveGrid();
  RecalcGrid();
  return true;
}

void CDrawRStockPrice::RecalcGrid() {
  m_rowY.clear();
  m_columnX.clear();
  const int width = m_grid.right() - m_grid.left();
  const int height = m_grid.bottom() - m_grid.top();
  if (!m_columnsFixed) m_columns = m_columnWidth > 0 ? width / m_columnWidth : 0;
  else if (m_columns > 0) m_columnWidth = width / m_columns;
  if (m_columns <= 0) return;
  m_columnX.resize(static_cast<std::size_t>(m_columns) + 1);
  float f = static_cast<float>(m_grid.left());
  m_columnX[0] = m_grid.left();
  for (int i = 1; i < m_columns; ++i) {
    f += static_cast<float>(width) / static_cast<float>(m_columns);
    m_columnX[static_cast<std::size_t>(i)] = static_cast<int>(f + 0.5f);
  }
  m_columnX[static_cast<std::size_t>(m_columns)] = m_grid.right();
  if (!m_rowsFixed) m_rows = m_rowHeight > 0 ? height / m_rowHeight : 0;
  else if (m_rows > 0) m_rowHeight = height / m_rows;
  if (m_rows <= 0) return;
  m_rowY.resize(static_cast<std::size_t>(m_rows) + 1);
  f = static_cast<float>(m_grid.bottom());
  m_rowY[0] = m_grid.bottom();
  for (int j = 1; j < m_rows; ++j) {
    f -= static_cast<float>(height) / static_cast<float>(m_rows);
    m_rowY[static_cast<std::size_t>(j)] = static_cast<int>(f + 0.5f);
  }
  m_rowY[static_cast<std::size_t>(m_rows)] = m_grid.top();
}

void CDrawRStockPrice::MakeEvenGrid() {
  if (m_rowY.empty() || m_columnX.empty() || m_rows == 0 || m_columns == 0) return;
  if (m_rows % 2 != 0) {
    ++m_rows;
    m_rowsFixed = true;
  } else {
    m_rowHeight = 18;
  }
  if (m_columns % 2 != 0) {
    ++m_columns;
    m_columnsFixed = true;
  } else {
    m_columnWidth = 36;
  }
  RecalcGrid();
}

void CDrawRStockPrice::ApplyMinimumSize() {
  if (m_grid.bottom() - m_grid.top() < kPriceMinGridHeight) {
    m_grid.setBottom(m_grid.top() + kPriceMinGridHeight);
    m_rect.setTop(m_grid.top() - m_margins.top());
    m_rect.setBottom(m_grid.bottom() + m_margins.bottom());
  }
  if (m_grid.right() - m_grid.left() < kPriceMinGridWidth) {
    m_grid.setRight(m_grid.left() + kPriceMinGridWidth);
    m_rect.setLeft(m_grid.left() - m_margins.left());
    m_rect.setRight(m_grid.left() + m_margins.right() + kPriceMinGridWidth);
  }
}

// --- Requests and answers ---

childframe::RequestBuffer CDrawRStockPrice::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                         childframe::StockItemList& items) {
  if (m_stock.Code().IsNull()) return {};
  const bool history = IsHistory();
  if (history) m_entries.clear();
  childframe::RequestBuffer request(history ? 44 : 28);
  platform::ByteWriter writer(request);
  writer.WriteU16LE(history ? kStockPriceHistoryTicks : kStockPriceTicks);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(RequestKey());
  foundation::WriteStockCode(writer, m_stock.Code());
  writer.WriteU16LE(history ? 3 : 1);
  writer.WriteU16LE(0);
  foundation::WriteStockCode(writer, m_stock.Code());
  if (history) {
    writer.WriteU16LE(0xFFFF);
    writer.WriteU16LE(0);
    writer.WriteI32LE(PageHistoryDay(OwnView()));
  }
  items.push_back(&m_stock);
  return writer.Ok() ? request : childframe::RequestBuffer{};
}

void CDrawRStockPrice::TakeTickList(std::span<const std::byte> answer, std::size_t countAt, std::size_t ticksAt,
                                    bool complete, views::CZQView* view, std::int32_t reference) {
  const std::int32_t stated = table_text::I32At(answer, countAt);
  if (stated <= 0 || answer.size() < ticksAt) return;
  // The stated count is cut to the whole ticks the bytes hold.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(stated), (answer.size() - ticksAt) / kPriceTickBytes);
  std::vector<PriceTick> ticks(count);
  for (std::size_t n = 0; n < count; ++n) {
    const std::span<const std::byte> tick = answer.subspan(ticksAt + n * kPriceTickBytes, kPriceTickBytes);
    ticks[n] = {table_text::I32At(tick, 4), table_text::U32At(tick, 8), table_text::I32At(tick, 12),
                table_text::I32At(tick, 16)};
  }
  if (complete) ClearEntries(view);
  AddTicks(ticks, complete, view, reference);
}

void CDrawRStockPrice::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (!IsCurrentAnswer(answer) || m_stock.Code().IsNull()) return;
  if (IsAnswerType(answer, 0)) {
    if (IsHistory() || IsHongKong() || table_text::I32At(answer, 16) <= 0) return;
    AnswerBytes row;
    if (CollectInAnswer(answer, &row, &m_stock, nullptr) < 0) return;
    // The row's real-time part: the common head, then the now-data.
    if (row.size() < marketdata::kRealTimeCommonBytes + 68) return;
    const AnswerBytes now = row.subspan(marketdata::kRealTimeCommonBytes);
    const PriceTick tick{table_text::I32At(now, 12), table_text::U32At(now, 16), table_text::I32At(now, 24),
                         table_text::I32At(now, 64)};
    AddTicks(std::span<const PriceTick>(&tick, 1), false, view, 0);
    return;
  }
  if (!IsAnswerForStock(answer, &m_stock)) return;
  const auto type = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  if ((type & 0xFF00) != 0x0A00) {
    // A tick list names its instrument in the head: another one's list is never booked here.
    const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
    if (!foundation::IsSameStockCode(&code, &m_stock.Code())) return;
    if (settings::GetMainHost() == nullptr) return;
    if (IsHistory()) {
      if (type != kStockPriceHistoryTicks) return;
      TakeTickList(answer, 16, 20, true, view, HistoryPreviousClose(view, m_stock.Code()));
    } else if (type == kStockPriceTicks || type == kStockPriceHistoryTicks) {
      TakeTickList(answer, 16, 20, true, view, 0);
    }
    return;
  }
  if (IsHistory()) return;
  const std::int64_t at = FindInAnswer(answer, &m_stock);
  if (at < 0) return;
  const std::size_t entry = 20 + static_cast<std::size_t>(at);
  if (entry >= answer.size()) return;
  TakeTickList(answer.subspan(entry), 8, 12, false, view, 0);
}

// --- Booking ---

bool CDrawRStockPrice::FindPriceEntry(std::int32_t price, std::size_t& index) const {
  const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), price,
                                      [](const Entry& entry, std::int32_t value) { return entry.price > value; });
  index = static_cast<std::size_t>(found - m_entries.begin());
  return found != m_entries.end() && found->price == price;
}

void CDrawRStockPrice::ClearEntries(views::CZQView* view) {
  const bool had = !m_entries.empty();
  m_entries.clear();
  m_entryY.clear();
  if (had && view != nullptr) view->InvalidateObject(this);
}

void CDrawRStockPrice::AddTicks(std::span<const PriceTick> ticks, bool complete, views::CZQView* view,
                                std::int32_t reference) {
  if (ticks.empty() || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = m_stock.Code();
  m_priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  m_decimals = std::clamp<int>(settings::GetPriceDecimals(code), 0, 6);
  m_centre = reference != 0 ? reference : m_stock.PreviousClose();
  if (complete) {
    m_lastVolume = 0;
    m_entries.clear();
  }
  const bool hongKong = IsHongKong();
  for (const PriceTick& tick : ticks) {
    if (tick.volume == 0) continue;
    const std::int64_t v = hongKong ? static_cast<std::int64_t>(tick.volume)
                                    : static_cast<std::int64_t>(tick.volume) - static_cast<std::int64_t>(m_lastVolume);
    if (v < 1) {
      // The series started again: take its volume as the new base.
      m_lastVolume = tick.volume;
      continue;
    }
    std::size_t index = 0;
    if (!FindPriceEntry(tick.price, index)) {
      m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), Entry{tick.price, 0, 0});
    }
    Entry& entry = m_entries[index];
    const std::int64_t toBid = std::llabs(static_cast<std::int64_t>(tick.price) - tick.bid);
    const std::int64_t toAsk = std::llabs(static_cast<std::int64_t>(tick.price) - tick.ask);
    if (tick.price == tick.bid) entry.sell += v;
    else if (tick.price == tick.ask) entry.buy += v;
    else if (toBid == toAsk) entry.sell += v / 2, entry.buy += v / 2;
    else if (toBid < toAsk) entry.sell += v;
    else entry.buy += v;
    m_lastVolume = tick.volume;
  }
  // At least one price tick per grid row.
  const int halfRows = m_rows / 2;
  const double tickValue = m_decimals < 1 ? 1.0 : static_cast<double>(m_priceUnit) / Pow10(m_decimals);
  const auto minimum =
      static_cast<std::int32_t>(std::trunc(m_centre + halfRows * tickValue + 0.5)) - m_centre;
  m_maxVolume = 0;
  m_minVolume = 0;
  std::int64_t half = 0;
  for (std::size_t n = 0; n < m_entries.size(); ++n) {
    const Entry& entry = m_entries[n];
    m_maxVolume = std::max({m_maxVolume, entry.sell, entry.buy});
    m_minVolume = n == 0 ? std::min(entry.sell, entry.buy) : std::min({m_minVolume, entry.sell, entry.buy});
    half = std::max<std::int64_t>(half, std::llabs(static_cast<std::int64_t>(entry.price) - m_centre));
  }
  m_halfRange = static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(half, minimum), 0x3FFFFFFF));
  RecalcGrid();
  if (view != nullptr) view->InvalidateObject(this);
}

// --- Drawing ---

std::string CDrawRStockPrice::PriceText(std::int32_t price) const {
  if (m_decimals <= 0) return std::to_string(price / m_priceUnit);
  const int scale = Pow10(m_decimals);
  const std::int64_t whole = price / m_priceUnit;
  const std::int64_t rest = std::llabs(static_cast<std::int64_t>(price)) % m_priceUnit;
  const std::int64_t fraction = m_priceUnit < scale ? rest * (scale / m_priceUnit) : rest / std::max(1, m_priceUnit / scale);
  std::string digits = std::to_string(fraction);
  if (static_cast<int>(digits.size()) < m_decimals) digits.insert(0, static_cast<std::size_t>(m_decimals) - digits.size(), '0');
  return std::to_string(whole) + "." + digits;
}

bool CDrawRStockPrice::PriceToY(std::int32_t price, int& y) const {
  if (m_topPrice == m_bottomPrice || m_rowPrices.size() < 2 || price < m_rowPrices.front() || price > m_rowPrices.back()) {
    return false;
  }
  // The row line nearer the price among the two around it (the lower one on a tie).
  std::size_t k = 0;
  while (k + 1 < m_rowPrices.size() && m_rowPrices[k + 1] <= price) ++k;
  if (k + 1 < m_rowPrices.size() && m_rowPrices[k + 1] - price < price - m_rowPrices[k]) ++k;
  const std::int32_t d = m_rowPrices[k] - price;
  if (k == 0) {
    y = d != 0 ? (m_rowY[0] + m_rowY[1]) / 2 : m_rowY[0];
  } else {
    y = m_rowY[k] + static_cast<int>(std::trunc((m_rowY[k - 1] - m_rowY[k]) * d / m_step + 0.5));
  }
  y = std::clamp(y, m_grid.top() + m_lineWidth, m_grid.bottom() - m_lineWidth);
  return true;
}

void CDrawRStockPrice::OnDraw(CChartDC& dc, const QRect& clip) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  painter->save();
  painter->setBackgroundMode(Qt::TransparentMode);
  const std::uint32_t form = GetStyle() & kPriceFormMask;
  if (form == kPriceFormCompact) {
    ApplyMinimumSize();
    if (OwnView() != nullptr) OwnView()->FillBackground(*painter, m_rect, dc.IsPrinting());
    else dc.FillSolidRect(m_rect, PriceColour(kPriceBackground));
  }
  if (m_entries.empty()) {
    AddStyle(kPriceEmptyStyle);
    painter->restore();
    return;
  }
  RemoveStyle(kPriceEmptyStyle);
  if (!clip.isEmpty() && !m_rect.intersects(clip)) {
    painter->restore();
    return;
  }
  if (form == kPriceFormBoxed) {
    ApplyMinimumSize();
    dc.FillSolidRect(m_rect, PriceColour(kPriceBackground));
  }
  m_rowHeight = 18;
  m_columnWidth = 36;
  m_rowsFixed = false;
  m_columnsFixed = false;
  RecalcGrid();
  if (m_rows <= 0 || m_columns <= 0 || m_rowY.empty() || m_columnX.empty()) {
    painter->restore();
    return;
  }
  MakeEvenGrid();
  const double tickValue = static_cast<double>(m_priceUnit) / Pow10(m_decimals);
  m_step = std::max(2.0 * m_halfRange / m_rows, tickValue);
  m_topPrice = static_cast<std::int32_t>(std::trunc(m_centre + (m_rows / 2) * m_step + 0.5));
  m_bottomPrice = static_cast<std::int32_t>(std::trunc(m_centre - (m_rows / 2) * m_step + 0.5));
  m_thickness = std::max(1, (m_grid.bottom() - m_grid.top()) / 140);
  for (int allowed : {1, 2, 3, 5, 7}) {
    if (m_thickness <= allowed) {
      m_thickness = allowed;
      break;
    }
  }
  DrawGrid(dc);
  DrawBars(dc);
  DrawInfo(dc);
  painter->restore();
}

void CDrawRStockPrice::DrawGrid(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const settings::ColorRef lineColour = PriceColour(kPriceGridLine);
  const QPen solid = StyledPen(lineColour, m_lineWidth, 0);
  dc.SelectPen(solid);
  for (int y : m_rowY) painter->drawLine(m_grid.left(), y, m_grid.right(), y);
  painter->drawLine(m_grid.left(), m_grid.top() - 9, m_grid.right(), m_grid.top() - 9);
  painter->drawLine(m_grid.left(), m_grid.bottom() + 9, m_grid.right(), m_grid.bottom() + 9);
  const int centre = (m_columns + 1) / 2;
  for (int i = 0; i <= m_columns; ++i) {
    dc.SelectPen(i % 2 == 0 || i == centre ? solid : StyledPen(lineColour, 1, 2));
    const int x = m_columnX[static_cast<std::size_t>(i)];
    painter->drawLine(x, m_grid.top() - 9, x, m_grid.bottom() + 9);
  }
  const int cx = m_columnX[static_cast<std::size_t>(centre)];
  dc.SelectPen(solid);
  painter->drawLine(cx - m_lineWidth, m_grid.top() - 9, cx - m_lineWidth, m_grid.bottom() + 9);
  painter->drawLine(cx + m_lineWidth, m_grid.top() - 9, cx + m_lineWidth, m_grid.bottom() + 9);

  // Price labels left of the grid, coloured by their side of the centre row.
  painter->setFont(PriceFont(kPriceAxisFont));
  const double start = m_centre - m_rows * m_step / 2;
  m_rowPrices.assign(static_cast<std::size_t>(m_rows) + 1, 0);
  const int centreRow = (m_rows + 1) / 2;
  for (int i = 0; i <= m_rows; ++i) {
    const auto price = static_cast<std::int32_t>(std::trunc(start + i * m_step + 0.5));
    m_rowPrices[static_cast<std::size_t>(i)] = price;
    if (price / m_priceUnit < 0 || (m_decimals <= 0 && price < 0)) continue;
    dc.SetTextColor(PriceColour(i < centreRow ? kPriceFall : i == centreRow ? kPriceFlat : kPriceRise));
    const int y = m_rowY[static_cast<std::size_t>(i)];
    const int gap = m_decimals <= 0 ? 2 : 3;
    dc.DrawText(QRect(m_rect.left(), y - 8, m_grid.left() - gap - m_rect.left(), 16), Qt::AlignRight | Qt::AlignVCenter,
                QString::fromStdString(PriceText(price)));
  }
  // Volume labels under the grid: the buy half counts leftwards, the sell half rightwards.
  const double perColumn = 2.0 * static_cast<double>(m_maxVolume) / m_columns;
  for (int i = 0; i <= m_columns; i += 2) {
    double value = std::fabs(i * perColumn - static_cast<double>(m_maxVolume)) / m_volumeUnit;
    if (i == 0 || i == m_columns) value = static_cast<double>(m_maxVolume) / m_volumeUnit;
    dc.SetTextColor(i == centre ? settings::ColorRef{0xFFFFFF} : PriceColour(kPriceTitleText));
    const int x = m_columnX[static_cast<std::size_t>(i)];
    dc.DrawText(QRect(x - 30, m_grid.bottom() + 13, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                QString::number(static_cast<long long>(std::trunc(value + 0.5))));
  }
}

void CDrawRStockPrice::DrawBars(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const settings::ColorRef rise = PriceColour(kPriceRise);
  const settings::ColorRef fall = PriceColour(kPriceFall);
  const int cx = m_columnX[static_cast<std::size_t>((m_columns + 1) / 2)];
  const int width = m_grid.right() - m_grid.left();
  m_entryY.assign(m_entries.size(), -1);
  const auto bar = [&](int left, int right, int y, settings::ColorRef colour) {
    QRect box(QPoint(left, y - m_thickness / 2), QPoint(std::max(left, right), y - m_thickness / 2 + m_thickness - 1));
    dc.SelectPen(QPen(ColourOf(colour), 1));
    dc.FillSolidRect(box, colour);
    painter->drawLine(box.left(), box.top(), box.right(), box.top());
  };
  for (std::size_t n = 0; n < m_entries.size(); ++n) {
    const Entry& entry = m_entries[n];
    int y = 0;
    if (!PriceToY(entry.price, y) || m_maxVolume <= 0) continue;
    if (entry.sell != 0) {
      const auto w = static_cast<int>(static_cast<double>(width) * entry.sell / (2.0 * m_maxVolume));
      bar(cx + 2, cx + w, y, fall);
    }
    if (entry.buy != 0) {
      const auto w = static_cast<int>(static_cast<double>(width) * entry.buy / (2.0 * m_maxVolume));
      bar(cx - w, cx - 2, y, rise);
    }
    m_entryY[n] = y;
  }
  if (!m_cursorShown || m_entries.empty()) return;
  if (m_cursor >= static_cast<int>(m_entries.size())) m_cursor = static_cast<int>(m_entries.size()) - 1;
  const int y = m_entryY[static_cast<std::size_t>(m_cursor)];
  if (y < 0) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* item = config != nullptr ? &config->Color(kPriceCursorLine) : nullptr;
  dc.SelectPen(StyledPen(item != nullptr ? item->GetColor() : 0x808080, item != nullptr ? std::max(1, item->penWidth) : 1,
                         item != nullptr ? item->penStyle : 0));
  painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter->drawLine(m_grid.left() + 1, y, m_grid.right() - 1, y);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CDrawRStockPrice::DrawInfo(CChartDC& dc) {
  if (m_grid.top() - 9 <= m_rect.top()) return;
  const std::uint32_t form = GetStyle() & kPriceFormMask;
  const int left = form == kPriceFormCompact ? m_rect.left() + 10 : m_grid.left();
  const int right = form == kPriceFormCompact ? m_rect.right() : m_grid.right();
  const int field = (right - left) / 3;
  const QRect band(left, m_rect.top(), right - left, m_grid.top() - 9 - m_rect.top());
  const char* const boxed[] = {"价位:", "买量:", "卖量:"};
  const char* const compact[] = {"价:", "买:", "卖:"};
  QPainter* painter = dc.Painter();
  painter->setFont(PriceFont(kPriceFixedFont));
  for (int n = 0; n < 3 && (form == kPriceFormBoxed || form == kPriceFormCompact); ++n) {
    dc.SetTextColor(PriceColour(kPriceFixedText));
    dc.DrawText(QRect(left + n * field, band.top(), field, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromUtf8(form == kPriceFormBoxed ? boxed[n] : compact[n]));
  }
  if (!m_cursorShown || m_cursor < 0 || m_cursor >= static_cast<int>(m_entries.size())) return;
  const Entry& entry = m_entries[static_cast<std::size_t>(m_cursor)];
  const std::int64_t shown = 100LL * entry.price / m_priceUnit;
  const std::int64_t centre = 100LL * m_centre / m_priceUnit;
  dc.SetTextColor(PriceColour(shown > centre ? kPriceRise : shown < centre ? kPriceFall : kPriceFlat));
  dc.DrawText(QRect(left, band.top(), field - 4, band.height()), Qt::AlignRight | Qt::AlignVCenter,
              QString::fromStdString(PriceText(entry.price)));
  dc.SetTextColor(PriceColour(kPriceRise));
  dc.DrawText(QRect(left + field, band.top(), field - 4, band.height()), Qt::AlignRight | Qt::AlignVCenter,
              QString::number(static_cast<long long>(entry.buy / m_volumeUnit)));
  dc.SetTextColor(PriceColour(kPriceFall));
  dc.DrawText(QRect(left + 2 * field, band.top(), field - 4, band.height()), Qt::AlignRight | Qt::AlignVCenter,
              QString::number(static_cast<long long>(entry.sell / m_volumeUnit)));
}

// --- Cursor ---

void CDrawRStockPrice::SetCursor(int index, views::CZQView* view) {
  m_cursor = std::clamp(index, 0, std::max(0, static_cast<int>(m_entries.size()) - 1));
  if (view != nullptr) view->InvalidateObject(this);
}

int CDrawRStockPrice::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  for (int handle = 1; handle <= GetHandleCount(); ++handle) {
    const QPoint at = GetHandle(handle);
    if (QRect(at.x() - kPriceHandleHalf, at.y() - kPriceHandleHalf, 2 * kPriceHandleHalf, 2 * kPriceHandleHalf)
            .contains(point)) {
      return handle;
    }
  }
  const int height = m_grid.bottom() - m_grid.top();
  if (!select || !m_rect.contains(point) || m_entries.size() < 2 || height <= 0) return 0;
  const auto price = static_cast<std::int32_t>(std::trunc(static_cast<double>(m_grid.bottom() - point.y()) / height *
                                                          (m_topPrice - m_bottomPrice) + m_bottomPrice));
  // Entries run from the highest price down.
  if (price > m_entries.front().price) return 0;
  int chosen = static_cast<int>(m_entries.size()) - 1;
  for (std::size_t n = 0; n + 1 < m_entries.size(); ++n) {
    const std::int32_t high = m_entries[n].price;
    const std::int32_t low = m_entries[n + 1].price;
    if (price <= high && price >= low) {
      chosen = high - price < price - low ? static_cast<int>(n) : static_cast<int>(n + 1);
      break;
    }
  }
  m_cursorShown = true;
  SetCursor(chosen, view);
  (void)mouseFlags;
  return 0;
}

int CDrawRStockPrice::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  const int last = static_cast<int>(m_entries.size()) - 1;
  switch (key) {
    case platform::vk::kEscape:
      if (!m_cursorShown) return 0;
      m_cursorShown = false;
      break;
    case platform::vk::kEnd:
    case platform::vk::kHome:
      if (!m_cursorShown) return 0;
      m_cursor = key == platform::vk::kEnd ? last : 0;
      break;
    case platform::vk::kUp:
      if (!m_cursorShown) {
        if (m_entries.size() >= 2) m_cursorShown = true, m_cursor = last;
      } else {
        m_cursor = m_cursor <= 0 ? last : m_cursor - 1;
      }
      break;
    case platform::vk::kDown:
      if (!m_cursorShown) {
        if (m_entries.size() >= 2) m_cursorShown = true, m_cursor = 0;
      } else {
        m_cursor = m_cursor >= last ? 0 : m_cursor + 1;
      }
      break;
    default:
      return CZQDrawObj::OnCursorKey(key, repeat, flags, view);
  }
  SetCursor(m_cursor, view);
  return 1;
}

int CDrawRStockPrice::OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view) {
  if (!m_rect.contains(QPoint(x, y))) return 0;
  const int steps = static_cast<std::int16_t>(delta) / 120;
  for (int n = 0; n < std::abs(steps); ++n) OnCursorKey(steps > 0 ? platform::vk::kUp : platform::vk::kDown, 0, flags, view);
  return 1;
}

}  // namespace charts
