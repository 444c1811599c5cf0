#include "charts/tables/CDrawRTable.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/model/ListedRecords.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TextFitting.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"

namespace charts {

const platform::CRuntimeClass CDrawRTable::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRTable>("CDrawRTable", &CZQDrawObj::kRuntimeClass);
namespace {
constexpr int kValueFontId = 2030;  // "右边小图数字字体"
constexpr int kBackgroundColourId = 4;
constexpr int kRiseColourId = 9;
constexpr int kFallColourId = 10;
constexpr int kLevelColourId = 11;
constexpr int kBrokerColourIds[3] = {136, 137, 138};
constexpr int kNameColourId = 6;
// Pixels kept free right of right-aligned text for its mark, and the mark's box width.
constexpr int kMarkRoom = 10;

const TableLineDesc& DefaultDesc() {
  static const TableLineDesc desc;
  return desc;
}

int TextFlags(std::uint16_t align) {
  switch (align & 3) {
    case line_align::kCentre: return Qt::AlignHCenter;
    case line_align::kRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

QPen LinePen(const TableLinePen& pen, bool vertical) {
  QPen out(settings::ToQColor(vertical ? pen.VerticalColour() : pen.HorizontalColour()));
  out.setWidth(std::max(1, vertical ? pen.widthX : pen.widthY));
  if (pen.DrawsNothing()) out.setStyle(Qt::NoPen);
  return out;
}

// The first UTF-8 character of a text, in bytes.
std::size_t FirstCharBytes(const std::string& text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
  return std::min(n, text.size());
}

}  // namespace

void TableLineDesc::SetCaption(std::string_view text) {
  std::size_t n = std::min(text.size(), kCaptionBytes);
  // Never cut a character in half.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  caption.assign(text.substr(0, n));
}

CDrawRTable::CDrawRTable() = default;

CDrawRTable::CDrawRTable(const QRect& rect) : CZQDrawObj(rect) {}

CDrawRTable::~CDrawRTable() = default;

QFont CDrawRTable::TableFont() const {
  return m_font != nullptr ? m_font->GetFont() : settings::SharedDefaultFont().Font();
}

int CDrawRTable::InitTable(std::uint32_t style, int columns, int rowsPerGroup, int groups,
                           const settings::CFontItem* font, std::int32_t penStyle, int marginX, int marginY,
                           const settings::CColorItem* horizontal, const settings::CColorItem* vertical,
                           const std::vector<TableLineDesc>& columnDescs,
                           const std::vector<TableLineDesc>& rowDescs, views::CZQView* view) {
  m_columnDescs.clear();
  m_rowDescs.clear();
  if ((style & 0xFFFF) != 0xFFFF) m_style |= style & 0xFFFF;
  m_columns = std::max(0, columns);
  m_rowsPerGroup = rowsPerGroup;
  m_groups = std::max(1, groups);
  m_font = font;
  m_framePen = TableLinePen{penStyle, marginX, marginY, horizontal, vertical};
  const QFontMetrics metrics(TableFont());
  const int textHeight = metrics.height();
  m_captionWidth = 0;
  m_naturalCaptionWidth = 0;
  m_captionScale = 1.0;
  for (const TableLineDesc& given : rowDescs) {
    TableLineDesc desc = given;
    // One character past the caption, as the caption column leaves room for.
    const QSize caption = metrics.size(Qt::TextSingleLine, QString::fromStdString(desc.caption + " "));
    if (desc.size < textHeight) {
      desc.size = caption.height() + (caption.height() / 5) * 2;
      desc.minimum = caption.height() + 1;
    }
    if (HasStyle(table_style::kCaptionColumn)) m_captionWidth = std::max(m_captionWidth, caption.width());
    m_naturalCaptionWidth = m_captionWidth;
    m_rowDescs.push_back(std::move(desc));
  }
  if (m_rowDescs.size() > 1) {
    m_style |= table_style::kRowPerLine;
    m_rowsPerGroup = (static_cast<int>(m_rowDescs.size()) + m_groups - 1) / m_groups;
  }
  for (const TableLineDesc& given : columnDescs) {
    TableLineDesc desc = given;
    const int width = metrics.horizontalAdvance(QString::fromStdString(desc.caption));
    if (desc.size < width) {
      desc.size = width + 2;
      desc.minimum = 0;
    }
    m_columnDescs.push_back(std::move(desc));
  }
  if (!HasStyle(table_style::kRowPerLine) && !m_rowDescs.empty() && m_rowDescs[0].size > 0) {
    m_rowsPerGroup = m_rect.height() / m_rowDescs[0].size;
  }
  m_rowsPerGroup = std::max(1, m_rowsPerGroup);
  m_headerHeight = HasStyle(table_style::kHeaderRow) && !m_rowDescs.empty() ? m_rowDescs[0].size : 0;
  m_cells.assign(static_cast<std::size_t>(m_rowsPerGroup * m_columns * m_groups), std::string());
  if (view != nullptr) m_view = view;
  SetRectInView(m_rect, view);
  return 1;
}

void CDrawRTable::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  if (records.empty()) return;
  m_records = records;
  SetStockRecord(&m_records.front());
  m_cells.assign(static_cast<std::size_t>(m_rowsPerGroup * m_columns * m_groups), std::string());
  const settings::CColorItem* nameColour = &settings::GetSysConfig()->Color(kNameColourId);
  if (!m_columnDescs.empty() && m_columnDescs[0].textColour == nameColour && HasStyle(table_style::kHeaderRow)) {
    m_filledRows = std::min(static_cast<int>(m_records.size()), m_rowsPerGroup * m_groups);
    for (int row = 0; row < m_filledRows; ++row) {
      // A record's name always fits its 16 bytes.
      SetCellText(0, row, m_records[static_cast<std::size_t>(row)].GetName());
    }
  }
  m_firstColumn = 0;
  m_firstRow = 0;
  RedrawWhole(view);
}

bool CDrawRTable::TakeListedPreviousCloses() {
  bool changed = false;
  for (foundation::CStockRecord& record : m_records) changed = TakeListedPreviousClose(record) || changed;
  // The table's instrument is a copy of its first record.
  if (m_stockRecord != nullptr) changed = TakeListedPreviousClose(*m_stockRecord) || changed;
  return changed;
}

bool CDrawRTable::IsForStock(const foundation::StockCode& code) const {
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr && foundation::IsSameStockCode(&code, &own->Code());
}

bool CDrawRTable::IsHistoryDay() const {
  return HasStyle(table_style::kHistoryDay) || PageHistoryDay(OwnView()) > 0;
}

AnswerBytes CDrawRTable::TakenAnswer(const CommEvent* event) const {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return {};
  }
  // An answer still arriving is not read.
  if (event->receivedLength > 0 && event->receivedLength < event->totalLength) return {};
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (GetStockRecord() == nullptr || !IsCurrentAnswer(answer)) return {};
  return answer;
}

std::int32_t CDrawRTable::PriceUnit() const {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return 1000;
  const foundation::StockCode code = own->Code();
  return std::max(1, marketdata::GetPriceUnitOfCode(&code));
}

std::int16_t CDrawRTable::PriceDecimals() const {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return 2;
  const foundation::StockCode code = own->Code();
  return static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
}

std::int32_t CDrawRTable::PreviousCloseOr(std::int32_t given) const {
  if (given >= 1) return given;
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr ? own->PreviousClose() : 0;
}

// --- Layout ---

const TableLineDesc& CDrawRTable::ColumnDesc(int index) const {
  if (index >= 0 && index < static_cast<int>(m_columnDescs.size())) return m_columnDescs[static_cast<std::size_t>(index)];
  return m_columnDescs.empty() ? DefaultDesc() : m_columnDescs[0];
}

const TableLineDesc& CDrawRTable::RowDesc(int index) const {
  if (index >= 0 && index < static_cast<int>(m_rowDescs.size())) return m_rowDescs[static_cast<std::size_t>(index)];
  return m_rowDescs.empty() ? DefaultDesc() : m_rowDescs[0];
}

const TableLineDesc& CDrawRTable::GoverningDesc(int column, int row) const {
  return HasStyle(table_style::kCaptionColumn) ? RowDesc(row) : ColumnDesc(column);
}

QRect CDrawRTable::GetValueArea(const QRect& outer) const {
  const int mX = m_framePen.widthX;
  const int mY = m_framePen.widthY;
  int left = outer.left();
  int top = outer.top();
  int right = outer.left() + outer.width();
  int bottom = outer.top() + outer.height();
  if (HasStyle(table_style::kFrameLeft)) left += mX;
  if (HasStyle(table_style::kFrameTop)) top += mY;
  if (HasStyle(table_style::kFrameRight)) right -= mX;
  if (HasStyle(table_style::kFrameBottom)) bottom -= mY;
  if (HasStyle(table_style::kHeaderRow)) top += m_headerHeight + mY;
  right = left + (right - left) / m_groups - mX;
  if (HasStyle(table_style::kCaptionColumn)) left += m_captionWidth + mX;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect CDrawRTable::GetOuterRect(const QRect& valueArea) const {
  const int mX = m_framePen.widthX;
  const int mY = m_framePen.widthY;
  int left = valueArea.left();
  int top = valueArea.top();
  const int width = valueArea.width();
  int bottom = valueArea.top() + valueArea.height();
  if (HasStyle(table_style::kCaptionColumn)) left -= m_captionWidth + mX;
  // Each group holds its caption column, its values and the margin after them: the exact inverse of
  // the value area, so that fitting a fitted table changes nothing.
  const int groupWidth = width + mX + (HasStyle(table_style::kCaptionColumn) ? m_captionWidth + mX : 0);
  int right = left + groupWidth * m_groups;
  if (HasStyle(table_style::kHeaderRow)) top -= m_headerHeight + mY;
  if (HasStyle(table_style::kFrameLeft)) left -= mX;
  if (HasStyle(table_style::kFrameTop)) top -= mY;
  if (HasStyle(table_style::kFrameRight)) right += mX;
  if (HasStyle(table_style::kFrameBottom)) bottom += mY;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool CDrawRTable::SetRectInView(const QRect& rect, views::CZQView* view) {
  QRect fitted = rect;
  if (!m_rowDescs.empty() && !m_columnDescs.empty()) {
    const QRect old = m_rect;
    m_rect = rect;
    FitTable(rect);
    fitted = m_rect;
    m_rect = old;
  }
  return CZQDrawObj::SetRectInView(fitted, view);
}

void CDrawRTable::SetCaptionWidth(int width) {
  m_captionWidth = std::max(0, width);
  m_naturalCaptionWidth = m_captionWidth;
  m_captionScale = 1.0;
}

QFont CDrawRTable::CaptionFont() const { return text_fit::ScaledFont(TableFont(), m_captionScale); }

void CDrawRTable::FitCaptionColumn(const QRect& rect) {
  m_captionWidth = m_naturalCaptionWidth;
  m_captionScale = 1.0;
  if (!HasStyle(table_style::kCaptionColumn) || m_naturalCaptionWidth <= 0) return;
  // The captions take at most half of each group, in a font made smaller to match, so that a
  // narrow panel with long captions ("委买手数") still leaves its values their room.
  const int frame = (HasStyle(table_style::kFrameLeft) ? m_framePen.widthX : 0) +
                    (HasStyle(table_style::kFrameRight) ? m_framePen.widthX : 0);
  const int group = std::max(0, rect.width() - frame) / m_groups;
  const int most = std::max(1, group / 2);
  if (m_naturalCaptionWidth <= most) return;
  m_captionScale = static_cast<double>(most) / m_naturalCaptionWidth;
  const QFont font = CaptionFont();
  int widest = 0;
  const QFontMetrics metrics(font);
  for (const TableLineDesc& desc : m_rowDescs) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(desc.caption + " ")));
  }
  m_captionWidth = std::min(m_naturalCaptionWidth, std::max(widest, 1));
}

void CDrawRTable::FitTable(const QRect& rect) {
  FitCaptionColumn(rect);
  const QRect area = GetValueArea(rect);
  int cx = std::max(0, area.width());
  int cy = std::max(0, area.height());
  if (m_rowDescs.size() == 1) {
    TableLineDesc& row = m_rowDescs[0];
    if (!HasStyle(table_style::kRowPerLine)) {
      int fitting = row.size > 0 ? (cy + 10) / row.size : cy + 10;
      fitting = std::max(1, fitting);
      if (fitting > m_rowsPerGroup) {
        const int grow = fitting - std::max(m_rowsPerGroup, m_filledRows);
        if (grow > 0) AddRows(grow);
      }
      m_rowsPerGroup = fitting;
    } else if (row.Has(line_flag::kPercent)) {
      row.size = m_rowsPerGroup > 0 ? cy / m_rowsPerGroup : cy;
    }
    cy = std::max(cy, m_rowsPerGroup * row.size);
  } else if (m_rowDescs.size() > 1) {
    // The lowest an equal row may be: its caption's line, or given too little height, the values'.
    const int valueLine = QFontMetrics(ValueFont()).height();
    int lowest = 0;
    int tallest = 0;
    for (int group = 0; group < m_groups; ++group) {
      int height = 0;
      for (int r = 0; r < m_rowsPerGroup; ++r) {
        const int index = group * m_rowsPerGroup + r;
        if (index >= static_cast<int>(m_rowDescs.size())) break;
        TableLineDesc& row = m_rowDescs[static_cast<std::size_t>(index)];
        if (row.Has(line_flag::kPercent)) {
          const int percent = row.Percentage() > 100 ? 0 : row.Percentage();
          const int size = percent * cy / 100;
          if (size > row.minimum) row.size = size;
        }
        if (row.Has(line_flag::kEqualShare)) {
          const int size = cy / m_rowsPerGroup;
          const int least = m_rowsFitHeight ? std::min(row.minimum, valueLine) : row.minimum;
          row.size = size > least ? size : least;
          if (row.size < row.minimum) lowest = lowest == 0 ? row.size : std::min(lowest, row.size);
        }
        if (!row.Has(line_flag::kRemainder)) height += row.size;
      }
      tallest = std::max(tallest, height);
    }
    if (lowest > 0) {
      // The captions' font as low as the lowest row.
      const int captionLine = QFontMetrics(CaptionFont()).height() + 1;
      if (captionLine > lowest) {
        m_captionScale *= static_cast<double>(lowest) / captionLine;
        const QFontMetrics metrics(CaptionFont());
        int widest = 0;
        for (const TableLineDesc& desc : m_rowDescs) {
          widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(desc.caption + " ")));
        }
        m_captionWidth = std::min(m_captionWidth, std::max(widest, 1));
      }
    }
    cy = tallest;
  }
  int sum = 0;
  TableLineDesc* remainder = nullptr;
  for (TableLineDesc& column : m_columnDescs) {
    if (column.Has(line_flag::kPercent)) {
      const int size = column.Percentage() * cx / 100;
      if (size > column.minimum) column.size = size;
    }
    if (column.Has(line_flag::kEqualShare) && m_columns > 0) {
      const int size = cx / m_columns;
      if (size > column.minimum) column.size = size;
    }
    if (column.Has(line_flag::kRemainder)) {
      if (remainder != nullptr) sum += remainder->size;
      remainder = &column;
    } else {
      sum += column.size;
    }
  }
  if (remainder != nullptr) remainder->size = std::max(cx - sum, remainder->minimum);
  cx = sum + (remainder != nullptr ? remainder->size : 0);
  const QRect outer = GetOuterRect(QRect(0, 0, cx, cy));
  m_rect = QRect(m_rect.topLeft(), outer.size());
}

QRect CDrawRTable::GetFittedRect() const {
  if (m_rowsFitHeight && HasStyle(table_style::kRowPerLine)) return m_rect;
  const int line = m_view != nullptr ? QFontMetrics(TableFont()).height() : 20;
  QRect out = m_rect;
  out.setHeight(m_rowsPerGroup * line);
  return out;
}

// --- Cells ---

int CDrawRTable::IndexOfCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_columns) return -1;
  const long long n = static_cast<long long>(row) * m_columns + column;
  return n < static_cast<long long>(m_cells.size()) ? static_cast<int>(n) : -1;
}

QPoint CDrawRTable::CellFromIndex(int cell) const {
  if (cell < 0 || cell >= CellCount() || m_columns <= 0) return {-1, -1};
  return {cell % m_columns, cell / m_columns};
}

int CDrawRTable::SetCellText(int column, int row, const std::string& text) {
  const int cell = IndexOfCell(column, row);
  if (cell < 0) return -1;
  m_cells[static_cast<std::size_t>(cell)] = text;
  QRect rect;
  if (GetCellRect(column, row, rect)) m_oldRect = rect;
  return cell;
}

bool CDrawRTable::GetCellText(int cell, std::string& out) const {
  if (cell < 0 || cell >= CellCount()) return false;
  out = m_cells[static_cast<std::size_t>(cell)];
  return true;
}

bool CDrawRTable::GetCellTextAt(int column, int row, std::string& out) const {
  return GetCellText(IndexOfCell(column, row), out);
}

void CDrawRTable::AddRows(int rows) {
  if (rows <= 0 || m_columns <= 0) return;
  m_cells.resize(m_cells.size() + static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_columns));
}

bool CDrawRTable::GetCellRect(int column, int row, QRect& out) const {
  out = QRect();
  row -= m_firstRow;
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rowsPerGroup * m_groups) return false;
  const int group = row / m_rowsPerGroup;
  const int position = row % m_rowsPerGroup;
  const QRect area = GetValueArea(m_rect);
  int left = area.left() + group * (m_rect.width() / m_groups);
  for (int c = 0; c < column; ++c) left += ColumnDesc(c).size;
  int top = area.top();
  const int first = group * m_rowsPerGroup;
  if (HasStyle(table_style::kRowPerLine)) {
    for (int r = first; r < first + position; ++r) top += RowDesc(r).size;
  } else {
    top += position * RowDesc(0).size;
  }
  const int height = HasStyle(table_style::kRowPerLine) ? RowDesc(first + position).size : RowDesc(0).size;
  out = QRect(left, top, ColumnDesc(column).size, height);
  return true;
}

bool CDrawRTable::GetCellRectByIndex(int cell, QRect& out) const {
  const QPoint at = CellFromIndex(cell);
  if (at.x() < 0) {
    out = QRect();
    return false;
  }
  return GetCellRect(at.x(), at.y(), out);
}

std::string CDrawRTable::ShownText(const TableLineDesc& desc, const std::string& text) {
  // The code character is never shown, except a sign the line keeps ("-"; a "+" is still dropped).
  const bool keep = desc.Has(line_flag::kKeepSign) && !text.empty() && text[0] != '+';
  return keep ? text : text.substr(FirstCharBytes(text));
}

QFont CDrawRTable::ValueFont() const {
  return m_font != nullptr ? settings::GetSysConfig()->Font(kValueFontId).GetFont() : TableFont();
}

text_fit::Fitted CDrawRTable::FitCellText(QRect& rect, int cell) {
  if (cell < 0 || cell >= CellCount()) return {};
  std::string& text = m_cells[static_cast<std::size_t>(cell)];
  if (text.empty()) text = settings::GetEmptyValueText();
  const QPoint at = CellFromIndex(cell);
  const TableLineDesc& desc = GoverningDesc(at.x(), at.y());
  // The room of the text: the cell less the marks beside it (the rise/fall mark on the right, the
  // trend mark on the left) and a pixel on each side.
  const int rightRoom = desc.Has(line_flag::kRightMark) ? kMarkRoom + 2 : 0;
  const int leftRoom = desc.Has(line_flag::kTrendMark) ? kMarkRoom : 0;
  const int room = std::max(0, rect.width() - rightRoom - leftRoom - 2);
  text_fit::Fitted fitted = text_fit::FitText(ShownText(desc, text), ValueFont(), room);
  const int height = QFontMetrics(fitted.font).height();
  const int off = std::max(0, (rect.height() - height) / 2);
  rect.setTop(rect.top() + off);
  rect.setBottom(rect.bottom() - off);
  switch (desc.align & 3) {
    case line_align::kRight: {
      const int right = rect.right() - (desc.Has(line_flag::kRightMark) ? kMarkRoom : 0) - 1;
      rect.setRight(right);
      rect.setLeft(right - fitted.width + 1);
      break;
    }
    case line_align::kCentre: {
      const int side = std::max(0, (rect.width() - fitted.width) / 2);
      rect.adjust(side, 0, -side, 0);
      break;
    }
    default:
      rect.setLeft(rect.left() + leftRoom + 1);
      rect.setWidth(fitted.width);
      break;
  }
  rect.translate(0, 1);
  return fitted;
}

void CDrawRTable::GetCellTextRect(QRect& rect, int cell) { FitCellText(rect, cell); }

// --- Cursor and keys ---

void CDrawRTable::RedrawCell(int column, int row, views::CZQView* view) {
  QRect rect;
  if (view != nullptr && GetCellRect(column, row, rect)) InvalidatePart(rect.adjusted(-2, -2, 2, 2));
}

void CDrawRTable::RedrawWhole(views::CZQView* view) {
  m_oldRect = m_rect;
  if (view == nullptr) view = m_view;
  if (view != nullptr) view->RedrawRect(m_rect);
}

int CDrawRTable::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t) {
  if (!HasStyle(table_style::kCursorCell)) return 0;
  for (int cell = IndexOfCell(m_firstColumn, m_firstRow); cell >= 0 && cell < CellCount(); ++cell) {
    const QPoint at = CellFromIndex(cell);
    if (at.y() >= m_filledRows) break;
    QRect rect;
    if (!GetCellRect(at.x(), at.y(), rect)) break;
    GetCellTextRect(rect, cell);
    if (!rect.contains(point) || at.x() != 0) continue;
    if (!select && (at.x() != m_cursorColumn || at.y() != m_cursorRow)) {
      RedrawCell(m_cursorColumn, m_cursorRow, view);
      m_cursorColumn = at.x();
      m_cursorRow = at.y();
      RedrawCell(m_cursorColumn, m_cursorRow, view);
    } else if (select) {
      SetCursorCell(cell, view);
    }
    return cell + 1;
  }
  return 0;
}

int CDrawRTable::SetCursorCell(int cell, views::CZQView* view) {
  if (!HasStyle(table_style::kCursorCell)) return -1;
  RedrawCell(m_cursorColumn, m_cursorRow, view);
  const QPoint at = CellFromIndex(cell);
  m_cursorColumn = at.x();
  m_cursorRow = at.y();
  if (at.x() < 0) return -1;
  RedrawCell(m_cursorColumn, m_cursorRow, view);
  return cell;
}

void CDrawRTable::SetScrollPos(views::CZQView* view, int column, int row) {
  m_firstColumn = std::clamp(column, 0, std::max(0, m_columns));
  m_firstRow = std::clamp(row, 0, std::max(0, m_filledRows));
  RedrawWhole(view);
}

int CDrawRTable::OnCursorKey(int key, int, std::uint32_t, views::CZQView* view) {
  if (m_cells.empty() || m_filledRows <= 0 || IndexOfCell(m_cursorColumn, m_cursorRow) < 0) return 0;
  RedrawCell(m_cursorColumn, m_cursorRow, view);
  int row = m_cursorRow;
  switch (key) {
    case platform::vk::kLeft:
      if (m_groups < 2) return 0;
      row -= m_rowsPerGroup;
      if (row < 0) row += m_rowsPerGroup;
      break;
    case platform::vk::kUp:
      if (--row < 0) return 0;
      break;
    case platform::vk::kRight:
      if (m_groups < 2) return 0;
      row += m_rowsPerGroup;
      if (row >= m_filledRows) row %= m_rowsPerGroup;
      break;
    case platform::vk::kDown: {
      // A list scrolls only while rows remain below what is shown.
      QRect past;
      const int savedFirst = m_firstRow;
      if (GetCellRect(m_cursorColumn, m_filledRows, past) && m_rect.contains(past)) return 0;
      m_firstRow = savedFirst;
      if (++row >= m_filledRows) return 0;
      break;
    }
    default: return 0;
  }
  m_cursorRow = row;
  m_firstColumn = m_cursorColumn;
  m_firstRow = m_cursorRow;
  RedrawWhole(view);
  return 1;
}

int CDrawRTable::OnEnterKey(int flag, views::CZQView* view) {
  if (flag == 0 || view == nullptr) return 0;
  return view->OnHotKey(platform::vk::kReturn, 0, 0, view) != views::kHotKeyUnhandled ? 1 : 0;
}

childframe::RequestBuffer CDrawRTable::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                    childframe::StockItemList&) {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return {};
  childframe::RequestBuffer request = RealTimeRequestHead(tag, 1);
  const auto code = own->Code().ToBytes();
  request.insert(request.end(), code.begin(), code.end());
  return request;
}

childframe::RequestBuffer CDrawRTable::RealTimeRequestHead(std::int8_t tag, std::int16_t count) const {
  const foundation::CStockRecord* own = GetStockRecord();
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = static_cast<std::uint16_t>(foundation::PacketType::RealTime);
  head.tag = tag;
  head.key = RequestKey();
  if (own != nullptr) head.code = own->Code();
  head.count = count;
  head.Write(writer);
  const std::vector<std::byte> bytes = writer.TakeBytes();
  return {bytes.begin(), bytes.end()};
}

// --- Painting ---

void CDrawRTable::OnDraw(CChartDC& dc, const QRect& clip) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  painter->save();
  painter->setFont(TableFont());
  painter->setBackgroundMode(Qt::TransparentMode);
  PaintGrid(dc);
  PaintValues(dc, clip);
  painter->restore();
}

void CDrawRTable::PaintGrid(CChartDC& dc) {
  QPainter& painter = *dc.Painter();
  settings::CSysConfig* config = settings::GetSysConfig();
  const int mX = m_framePen.widthX;
  const int mY = m_framePen.widthY;
  QRect rect = m_rect;
  if (HasStyle(table_style::kFillBackground)) dc.FillSolidRect(rect, config->Color(kBackgroundColourId).GetColor());
  const bool framed = m_view == nullptr || (m_view->ViewFlags() & 0x04) == 0;
  if (framed && HasStyle(table_style::kFrameAny)) {
    dc.SelectPen(LinePen(m_framePen, true));
    if (HasStyle(table_style::kFrameLeft)) {
      painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
      rect.setLeft(rect.left() + mX);
    }
    if (HasStyle(table_style::kFrameRight)) {
      painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
      rect.setRight(rect.right() - mX);
    }
    dc.SelectPen(LinePen(m_framePen, false));
    if (HasStyle(table_style::kFrameTop)) {
      painter.drawLine(rect.left(), rect.top(), rect.right() + 1, rect.top());
      rect.setTop(rect.top() + mY);
    }
    if (HasStyle(table_style::kFrameBottom)) {
      painter.drawLine(rect.left(), rect.bottom(), rect.right() + 1, rect.bottom());
      rect.setBottom(rect.bottom() - mY);
    }
  }
  const int groupWidth = rect.width() / m_groups;
  const bool captions = HasStyle(table_style::kCaptionColumn);
  const int rowsTop = rect.top() + (HasStyle(table_style::kHeaderRow) ? m_headerHeight + mY : 0);
  if (HasStyle(table_style::kHeaderRow) && HasStyle(table_style::kHeaderBand)) {
    dc.FillSolidRect(QRect(rect.left(), rect.top() + m_headerHeight, rect.width(), mY), config->Color(kBackgroundColourId).GetColor());
  }
  for (int group = 0; group < m_groups; ++group) {
    const int groupLeft = rect.left() + group * groupWidth;
    if (HasStyle(table_style::kGroupBand) && group > 0) {
      dc.FillSolidRect(QRect(groupLeft - mX, rect.top(), mX, rect.height()), config->Color(kBackgroundColourId).GetColor());
    }
    int x = groupLeft + (captions ? m_captionWidth + mX : 0);
    for (int c = 0; c < m_columns; ++c) {
      const TableLineDesc& column = ColumnDesc(c);
      if (HasStyle(table_style::kHeaderRow)) {
        const settings::ColorRef old = dc.TextColor();
        if (column.captionColour != nullptr) dc.SetTextColor(column.captionColour->GetColor());
        dc.DrawText(QRect(x, rect.top(), column.size, m_headerHeight), TextFlags(column.align) | Qt::AlignVCenter | Qt::TextSingleLine,
                    QString::fromStdString(column.caption));
        dc.SetTextColor(old);
      }
      x += column.size;
      if (c + 1 < m_columns && !column.pen.DrawsNothing()) {
        dc.SelectPen(LinePen(column.pen, true));
        painter.drawLine(x, rect.top(), x, rect.bottom());
      }
    }
    if (captions && HasStyle(table_style::kHeaderBand)) {
      dc.FillSolidRect(QRect(groupLeft + m_captionWidth, rowsTop, mX, rect.bottom() - rowsTop), config->Color(kBackgroundColourId).GetColor());
    }
    int y = rowsTop;
    const int first = group * m_rowsPerGroup;
    for (int r = first; r < first + m_rowsPerGroup; ++r) {
      const int row = r + m_firstRow;
      if (row >= m_filledRows) break;
      const TableLineDesc& desc = HasStyle(table_style::kRowPerLine) ? RowDesc(row) : RowDesc(0);
      if (captions) {
        const settings::ColorRef old = dc.TextColor();
        if (desc.captionColour != nullptr) dc.SetTextColor(desc.captionColour->GetColor());
        if (m_captionScale < 1.0) painter.setFont(CaptionFont());
        dc.DrawText(QRect(groupLeft + 2, y, m_captionWidth, desc.size),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                    QString::fromStdString(desc.caption));
        if (m_captionScale < 1.0) painter.setFont(TableFont());
        dc.SetTextColor(old);
      }
      y += desc.size;
      if (r + 1 < first + m_rowsPerGroup && !desc.pen.DrawsNothing()) {
        dc.SelectPen(LinePen(desc.pen, false));
        painter.drawLine(groupLeft, y - 2, groupLeft + groupWidth + 4, y - 2);
      }
    }
  }
}

void CDrawRTable::PaintValues(CChartDC& dc, const QRect& clip) {
  const int first = IndexOfCell(m_firstColumn, m_firstRow);
  if (m_filledRows <= 0 || first < 0) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  QPainter& painter = *dc.Painter();
  const settings::ColorRef oldText = dc.SetTextColor(0);
  const QFont valueFont = config->Font(kValueFontId).GetFont();
  painter.setFont(valueFont);
  for (int cell = first; cell < CellCount(); ++cell) {
    const QPoint at = CellFromIndex(cell);
    if (at.y() >= m_filledRows) break;
    QRect rect;
    if (!GetCellRect(at.x(), at.y(), rect)) break;
    const text_fit::Fitted fitted = FitCellText(rect, cell);
    if (!clip.isNull() && (!rect.intersects(clip) || rect.top() > clip.bottom())) continue;
    const TableLineDesc& desc = GoverningDesc(at.x(), at.y());
    if (!desc.Has(line_flag::kPaintValues)) continue;
    const std::string& value = m_cells[static_cast<std::size_t>(cell)];
    const char code = value.empty() ? ' ' : value[0];
    settings::ColorRef colour = 0;
    if (desc.textColour != nullptr) {
      colour = desc.textColour->GetColor();
    } else {
      int id = kLevelColourId;
      if (code == '+') id = kRiseColourId;
      else if (code == '-') id = kFallColourId;
      else if (code == '~') id = kBrokerColourIds[0];
      else if (code == '`') id = kBrokerColourIds[1];
      else if (code == '^') id = kBrokerColourIds[2];
      colour = config->Color(id).GetColor();
    }
    const bool rising = code != '-';
    if (desc.Has(line_flag::kTrendMark) && value != settings::GetEmptyValueText()) {
      const QRect mark(rect.left() - 10, rect.top() + (QFontMetrics(fitted.font).height() - 10) / 2, 10, 10);
      settings::DrawTrendMark(painter, mark, colour, settings::TrendMarkStyle(0, rising));
    }
    const std::string& text = fitted.text;
    dc.SetTextColor(colour);
    painter.setFont(fitted.font);
    DrawCellText(dc, text, rect, TextFlags(desc.align) | Qt::TextSingleLine);
    painter.setFont(valueFont);
    const std::string shown = ShownText(desc, value);
    if (desc.Has(line_flag::kRightMark) && !shown.empty() && shown[0] != ' ') {
      const int boxLeft = rect.right() + 2;
      if (code == '+' || code == '-') {
        const QRect box = code == '+' ? QRect(boxLeft, rect.top() + 2, kMarkRoom, std::max(1, rect.height() - 3))
                                      : QRect(boxLeft, rect.top() + 2, kMarkRoom, 10);
        const int shape = HasStyle(table_style::kLetterMarks) ? 5 : 0;
        settings::DrawTrendMark(painter, box, config->Color(code == '+' ? kRiseColourId : kFallColourId).GetColor(),
                                settings::TrendMarkStyle(shape, code == '+'));
      } else {
        const int shape = HasStyle(table_style::kLetterMarks) ? 5 : 4;
        settings::DrawTrendMark(painter, QRect(boxLeft, rect.top() + 2, kMarkRoom, 10),
                                config->Color(kLevelColourId).GetColor(), settings::TrendMarkStyle(shape, true));
      }
    }
    if (HasStyle(table_style::kCursorCell) && at.x() == m_cursorColumn && at.y() == m_cursorRow) {
      painter.save();
      painter.setPen(QPen(QColor(255, 0, 0), 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(-1, -1, 1, 1));
      painter.restore();
    }
  }
  dc.SetTextColor(oldText);
}

void CDrawRTable::DrawCellText(CChartDC& dc, const std::string& text, const QRect& rect, int format) {
  if (dc.Painter() == nullptr) return;
  // The rectangle is the text's own (fitted to its cell): a pixel of rounding never cuts a digit.
  dc.DrawText(rect, format | Qt::AlignVCenter | Qt::TextDontClip, QString::fromStdString(text));
}

}  // namespace charts
