#include "grids/reports/CGridSpread.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "foundation/MarketType.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/reports/DetailTexts.h"
#include "settings/CSysConfig.h"

namespace grids {

const platform::CRuntimeClass CGridSpread::kRuntimeClass =
    platform::MakeRuntimeClass<CGridSpread>("CGridSpread", &CGridTableDetailBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kSpreadRegistered = platform::RegisterRuntimeClass(&CGridSpread::kRuntimeClass);

constexpr int kColourRise = 9;    // "上涨"
constexpr int kColourFall = 10;   // "下跌"
constexpr std::int32_t kBarKinds = 0x0E000000;
constexpr std::int32_t kTextWithBar = 0x08000000;  // "图文结合"
constexpr int kBarInset = 3;

bool IsBarField(int fieldId) { return fieldId == kFieldSpreadInner || fieldId == kFieldSpreadOuter; }

QColor ConfigColour(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetQColor() : QColor(id == kColourRise ? Qt::red : Qt::green);
}

}  // namespace

BarCellGeometry ComputeBarCell(int fieldId, const QRect& cell, double value, double top, double bottom) {
  BarCellGeometry geometry;
  const int width = cell.width();
  const double span = top - bottom;
  const double proportion = span > 0 ? std::clamp((value - bottom) / span, 0.0, 1.0) : 0.0;
  if (fieldId == kFieldSpreadInner) {
    const int split = cell.left() + static_cast<int>(0.7 * width);
    geometry.text = QRect(QPoint(split, cell.top()), cell.bottomRight());
    geometry.align = Qt::AlignRight;
    geometry.area = QRect(QPoint(cell.left(), cell.top()), QPoint(split - 1, cell.bottom())).adjusted(kBarInset, kBarInset, -kBarInset, -kBarInset);
    const int length = std::max(1, static_cast<int>(0.7 * width * proportion));
    geometry.bar = QRect(geometry.area.left(), geometry.area.top(), std::min(length, std::max(1, geometry.area.width())),
                         geometry.area.height());
  } else {
    const int split = cell.left() + static_cast<int>(0.3 * width);
    geometry.text = QRect(QPoint(cell.left(), cell.top()), QPoint(split - 1, cell.bottom()));
    geometry.align = Qt::AlignLeft;
    geometry.area = QRect(QPoint(split, cell.top()), cell.bottomRight()).adjusted(kBarInset, kBarInset, -kBarInset, -kBarInset);
    const int length = std::max(1, static_cast<int>(geometry.area.width() * proportion));
    geometry.bar = QRect(geometry.area.right() - length + 1, geometry.area.top(), length, geometry.area.height());
  }
  return geometry;
}

CGridSpread::CGridSpread(QWidget* host) : CGridTableDetailBase(host, 2) { SetName(kSpreadName); }

CGridSpread::~CGridSpread() = default;

int CGridSpread::CreateSpread(const QRect& rect, QWidget* parent, int id) {
  const int created = CreateTable(rect, parent, id);
  if (created == 0) return 0;
  SetColumnGroupCount(1);
  ApplyGridLineStyle(false);
  SetGridStyle(GetGridStyle() | grid_style::kAllowDraw | grid_style::kFitColumns);
  return created;
}

void CGridSpread::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (const int field : {kFieldSpreadPrice, kFieldSpreadTrades, kFieldSpreadAverage, kFieldSpreadVolume,
                          kFieldSpreadShare, kFieldSpreadOuter, kFieldSpreadInner}) {
    AddFieldColumn(field);
  }
  for (const int field : {kFieldSpreadOuter, kFieldSpreadInner}) {
    if (FindColumnByField(field) < 0) continue;
    if (std::int32_t* flags = GetColumnPropertyFlags(field)) *flags = (*flags & ~kBarKinds) | kTextWithBar;
  }
  CZQGridTable::SetColumnSet(name);
}

childframe::RequestBuffer CGridSpread::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList* stockList,
                                                       childframe::RequestList* requests) {
  if (m_stock == nullptr) return {};
  return detail_texts::BuildDetailRequests(*m_stock, tag, RequestKey(), stockList, requests);
}

void CGridSpread::OnCommData(const CommEvent& event) {
  std::span<const std::byte> answer;
  if (!detail_texts::CompleteAnswer(event, answer) || m_stock == nullptr) return;
  const foundation::MarketType marketClass = foundation::GetMarketClass(m_stock->Code().marketType);
  if (marketClass == foundation::kMarketClassForex) return;
  const std::uint16_t type = detail_texts::AnswerType(answer);
  if (type == 0x0A01) {
    if (marketClass == foundation::kMarketClassHongKong) return;
    std::span<const std::byte> record;
    if (FindStockInAnswer(answer, &record, m_stock.get(), nullptr) < 0) return;
    if (AddQuote(record) && HasWindow()) Redraw();
    return;
  }
  if (!IsAnswerForMyStock(answer) || !IsOwnAnswer(answer)) return;
  if (charts::IsPerStockAnswer(answer)) {
    if (HasStyle(0x800000)) return;
    const std::vector<detail::TickRecord> ticks = detail::ReadPerStockTicks(answer, m_stock->Code());
    if (!ticks.empty()) TakePerStockTicks(ticks);
  } else if (type == 0x0601) {
    TakeTickAnswer(answer);
  } else {
    return;
  }
  if (HasWindow()) Redraw();
}

void CGridSpread::TakeTickAnswer(std::span<const std::byte> answer) {
  if (m_stock == nullptr) return;
  m_levels.Clear();
  TakePerStockTicks(detail::ReadTickAnswer(answer));
  LayoutBarColumns();
}

void CGridSpread::TakePerStockTicks(std::span<const detail::TickRecord> ticks) {
  if (m_stock == nullptr || ticks.empty()) return;
  const foundation::MarketType type = m_stock->Code().marketType;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  const int current = detail_texts::CurrentMinute(type);
  const bool single = marketClass == foundation::kMarketClassHongKong || marketClass == foundation::kMarketClassForeign;
  m_levels.AddTicks(ticks, current >= 0 ? current : 240, single);
  RebuildPagedRows();
}

bool CGridSpread::AddQuote(std::span<const std::byte> record) {
  if (m_stock == nullptr) return false;
  const foundation::MarketType type = m_stock->Code().marketType;
  const detail_texts::QuoteFields quote = detail_texts::ReadQuote(record, type);
  if (!quote.valid || quote.price == 0) return false;
  int at = -1;
  const int result = m_levels.AddQuote(quote.price, quote.volume, quote.bid, quote.ask,
                                       foundation::IsIndexOrOtherStock(type), &at);
  if (result == 0) return false;
  ShowAfterChange(result == 2 ? at : -1);
  return true;
}

void CGridSpread::ShowAfterChange(int inserted) {
  if (GetPageCount() == 0) {
    RebuildPagedRows();
    return;
  }
  if (inserted >= 0 && AppendPagedRows(1)) return;
  ShowCurrentPage();
}

detail::BarScale CGridSpread::HandScale() const {
  detail::BarScale scale = m_levels.Scale();
  if (!scale.valid || m_stock == nullptr) return scale;
  const int lot = detail_texts::MarketLotSize(m_stock->Code().marketType);
  scale.top /= lot;
  scale.bottom /= lot;
  return scale;
}

int CGridSpread::FillRow(int row, int position, int unit, int decimals, std::int32_t reference) {
  const int index = position - GetFixedRowCount();
  const std::vector<detail::PriceLevel>& levels = m_levels.Levels();
  if (m_stock == nullptr || index < 0 || index >= static_cast<int>(levels.size())) return 0;
  const detail::PriceLevel& level = levels[static_cast<std::size_t>(index)];
  const int lot = detail_texts::MarketLotSize(m_stock->Code().marketType);
  const std::int64_t total = m_levels.TotalVolume();
  char share[48] = " ";
  // The share stays blank while the day has no volume.
  if (total != 0) std::snprintf(share, sizeof share, "%4.2f  ", static_cast<double>(level.volume) * 100.0 / static_cast<double>(total));
  SetFieldText(row, kFieldSpreadPrice, detail_texts::Signed(level.price, reference, unit, static_cast<std::int16_t>(decimals)), false);
  SetFieldText(row, kFieldSpreadVolume, detail_texts::Signed(level.volume, 0, lot, 0), false);
  SetFieldText(row, kFieldSpreadTrades, detail_texts::SignedDouble(level.trades, 0, 1, 0), false);
  SetFieldText(row, kFieldSpreadAverage, detail_texts::SignedDouble(level.average, 0, lot, 0), false);
  SetFieldText(row, kFieldSpreadShare, share, false);
  SetFieldText(row, kFieldSpreadOuter, detail_texts::Signed(level.outer, 0, lot, 0), false);
  SetFieldText(row, kFieldSpreadInner, detail_texts::Signed(level.inner, 0, lot, 0), false);
  return 1;
}

double CGridSpread::GetLevelValue(const detail::PriceLevel& level, int fieldId) const {
  switch (fieldId) {
    case kFieldSpreadPrice: return level.price;
    case kFieldSpreadVolume: return level.volume;
    case kFieldSpreadInner: return level.inner;
    case kFieldSpreadOuter: return level.outer;
    case kFieldSpreadShare:
      return m_levels.LastVolume() != 0 ? static_cast<double>(level.volume) * 100.0 / m_levels.LastVolume() : 0.0;
    default: return 0;
  }
}

void CGridSpread::SortRecords(int fieldId) {
  SortByKeys(m_levels.MutableLevels(), [&](const detail::PriceLevel& level, std::size_t) {
    return GetLevelValue(level, fieldId);
  });
  ShowCurrentPage();
}

bool CGridSpread::CanDragColumn(int, int col) const {
  const CGridColumn* column = ColumnAt(col);
  if (column == nullptr) return true;
  switch (column->GetFieldId()) {
    case kFieldSpreadInner:
    case kFieldSpreadOuter:
    case kFieldSpreadPrice:
    case kFieldSpreadShare:
    case kFieldSpreadVolume: return false;
    default: return true;
  }
}

void CGridSpread::LayoutBarColumns() {
  if (!HasWindow()) return;
  AutoSizeColumns(true);
  const int outer = FindColumnByField(kFieldSpreadOuter);
  const int inner = FindColumnByField(kFieldSpreadInner);
  if (GetColumnCount() > 0 && outer >= 0 && inner >= 0) {
    GridRect client;
    GetGridClientRect(client);
    int others = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      if (col != outer && col != inner) others += GetColumnWidth(col);
    }
    const int each = std::max(0, (client.Width() - 2 - others) / 2);
    SetColumnWidth(outer, each);
    SetColumnWidth(inner, each);
  }
  if (HasStyle(grid_style::kAllowDraw)) Redraw();
  ResetScrollBars();
}

void CGridSpread::OnSize(int width, int height) {
  CGridTableDetailBase::OnSize(width, height);
  if (IsVirtualMode() && RecordCount() > 0 && UpdateClientCache()) {
    const int focused = GetFocusRowAbsolute();
    SetVirtualRowCount(RecordCount() + GetFixedRowCount(), focused >= GetFixedRowCount() ? focused : -1, 0);
  }
  LayoutBarColumns();
}

int CGridSpread::DrawCell(charts::CChartDC& dc, const PaintArgs& args) {
  if (args.row >= GetFixedRowCount() && HasStyle(grid_style::kAllowDraw)) {
    const CGridColumn* column = ColumnAt(args.col);
    const int field = column != nullptr ? column->GetFieldId() : 0;
    if (IsBarField(field)) {
      const std::int32_t* flags = GetColumnPropertyFlags(field);
      if (flags != nullptr && (*flags & kBarKinds) != 0) {
        PaintArgs background = args;
        background.mode = (args.mode & 0xFFFF0000u) | paint_mode::kNoText;
        CGridTableDetailBase::DrawCell(dc, background);
        DrawBarCellContent(dc, args, field, GetItemText(args.row, args.col));
        return 1;
      }
    }
  }
  return CGridTableDetailBase::DrawCell(dc, args);
}

int CGridSpread::DrawBarCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item, float barMax,
                             float barMin) {
  const CGridColumn* column = args.column != nullptr ? args.column : ColumnAt(args.col);
  const int field = column != nullptr ? column->GetFieldId() : 0;
  if (args.row < GetFixedRowCount() || !IsBarField(field)) {
    return CGridTableDetailBase::DrawBarCell(dc, args, item, barMax, barMin);
  }
  // Background, focus and lines as every text cell; the bar and its number over them.
  CGridItem blank = item;
  blank.text = " ";
  CGridTableDetailBase::DrawTextCell(dc, args, blank, nullptr);
  DrawBarCellContent(dc, args, field, item.text);
  return 1;
}

bool CGridSpread::DrawBarCellContent(charts::CChartDC& dc, const PaintArgs& args, int fieldId,
                                     const std::string& text) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return false;
  const detail::BarScale scale = HandScale();
  if (!scale.valid) return false;
  std::size_t start = text.find_first_not_of(" +-");
  if (start == std::string::npos) return false;
  char* end = nullptr;
  const double value = std::fabs(std::strtod(text.c_str() + start, &end));
  if (end == text.c_str() + start || value > static_cast<double>(scale.top)) return false;
  const QRect cell(QPoint(args.rect.left, args.rect.top), QPoint(args.rect.right, args.rect.bottom));
  const BarCellGeometry geometry =
      ComputeBarCell(fieldId, cell, value, static_cast<double>(scale.top), static_cast<double>(scale.bottom));
  const QColor colour = ConfigColour(fieldId == kFieldSpreadInner ? kColourFall : kColourRise);
  painter->save();
  if (args.font != nullptr) painter->setFont(*args.font);
  painter->setPen(colour);
  painter->drawText(geometry.text, static_cast<int>(geometry.align | Qt::AlignVCenter),
                    QString::fromStdString(text.substr(start)));
  if (!geometry.bar.isEmpty()) {
    QLinearGradient gradient(geometry.bar.topLeft(), geometry.bar.bottomLeft());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, QColor(128, 0, 0));
    painter->fillRect(geometry.bar, gradient);
  }
  if (!HasStyle(grid_style::kVertLines)) {
    GridRect client;
    GetGridClientRect(client);
    const int x = fieldId == kFieldSpreadOuter ? cell.left() : cell.right() + 1;
    painter->setPen(QColor(128, 128, 128));
    painter->drawLine(x, GetFixedRowHeight(), x, client.bottom);
  }
  painter->restore();
  return true;
}

}  // namespace grids
