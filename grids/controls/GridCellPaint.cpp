// The cell painters of the grid: fixed cells (title rows and fixed columns), text cells and value
// bars, with their colours (the sign of the text, the column, the selection and the sort), their
// decorations (lines, 3D edges, sort marks, arrows, highlight boxes) and their text layout
// (alignment, subscripts, the decimal font, two-level group headers).

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "controls/Resources.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridPaintSupport.h"
#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"
#include "settings/LineTextCache.h"

namespace grids {
namespace {

// Colour items by id.
constexpr int kBackground = 4;        // "背景"
constexpr int kRise = 9;              // "上涨"
constexpr int kFall = 10;             // "下跌"
constexpr int kLevel = 11;            // "平盘"
constexpr int kHorzLine = 78;         // "报表横线"
constexpr int kVertLine = 79;         // "报表竖线"
constexpr int kSelectBack = 89;       // "加亮背景颜色"
constexpr int kSelectText = 90;       // "加亮前景颜色"
constexpr int kSortDescending = 95;   // "报表降序加亮"
constexpr int kSortAscending = 96;    // "报表升序加亮"
constexpr int kTitleText = 125;       // "报表表头文本"
constexpr int kFixedText = 126;       // "报表固定文本"
constexpr int kDynamicText = 127;     // "报表动态文本"
constexpr settings::ColorRef kBlack = 0x000000;
constexpr settings::ColorRef kWhite = 0xFFFFFF;
constexpr settings::ColorRef kPureRed = 0x0000FF;
constexpr int kSortMarkBitmap = 28597;
constexpr int kSortMarkRoom = 12;
constexpr int kArrowBox = 10;
constexpr std::uint32_t kHighlightOption = 0x4000000;

settings::CSysConfig& Config() { return *settings::GetSysConfig(); }
settings::ColorRef Colour(int id) { return Config().Color(id).colour; }

// Loaded once per process; without it title cells show no sort arrow.
bool HaveSortMark() {
  static const bool loaded = !controls::LoadBitmapResource(kSortMarkBitmap).isNull();
  return loaded;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int QtAlignment(std::uint32_t format) {
  int flags = 0;
  if ((format & dt::kCenter) != 0) {
    flags |= Qt::AlignHCenter;
  } else if ((format & dt::kRight) != 0) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  const bool single = (format & dt::kSingleLine) != 0;
  if (single && (format & dt::kBottom) != 0) {
    flags |= Qt::AlignBottom;
  } else if (single && (format & dt::kVCenter) != 0) {
    flags |= Qt::AlignVCenter;
  } else {
    flags |= Qt::AlignTop;
  }
  if (single) {
    flags |= Qt::TextSingleLine;
  } else if ((format & dt::kWordBreak) != 0) {
    flags |= Qt::TextWordWrap;
  }
  return flags;
}

using gridpaint::IsSignMarker;
using gridpaint::PlainText;

// The sign colour of a text's first character: "平盘" for a blank and any other character, "上涨"
// for "+", "下跌" for "-"; none for "?".
settings::ColorRef SignColour(std::string_view text, bool* falling, bool* none) {
  const char first = text.empty() ? ' ' : text.front();
  if (falling != nullptr) *falling = first == '-';
  if (none != nullptr) *none = first == '?';
  switch (first) {
    case '+': return Colour(kRise);
    case '-': return Colour(kFall);
    default: return Colour(kLevel);
  }
}

void FillSolid(QPainter& painter, const GridRect& rect, settings::ColorRef colour) {
  if (!rect.IsEmpty()) painter.fillRect(rect.FillRect(), settings::ToQColor(colour));
}

void FrameRect(QPainter& painter, const GridRect& rect, settings::ColorRef colour) {
  if (rect.IsEmpty()) return;
  painter.save();
  painter.setPen(QPen(settings::ToQColor(colour), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
  painter.restore();
}

void Draw3DRect(QPainter& painter, const GridRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  if (rect.IsEmpty()) return;
  painter.save();
  painter.setPen(topLeft);
  gridpaint::DrawLine(painter, rect.left, rect.bottom - 1, rect.left, rect.top);
  gridpaint::DrawLine(painter, rect.left, rect.top, rect.right - 1, rect.top);
  painter.setPen(bottomRight);
  gridpaint::DrawLine(painter, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
  gridpaint::DrawLine(painter, rect.right - 1, rect.bottom - 1, rect.left - 1, rect.bottom - 1);
  painter.restore();
}

// The line style that decides a fill: the first of the listed bits that is set (none: no lines).
std::uint32_t LineStyle(std::uint32_t style, std::initializer_list<std::uint32_t> order) {
  for (std::uint32_t bit : order) {
    if ((style & bit) != 0) return bit;
  }
  return grid_style::kNoLines;
}

bool IsGroupHeaderField(int field) { return (field >= 10128 && field <= 10146) || (field >= 10204 && field <= 10236); }

}  // namespace

// ---- Shared helpers ----

namespace gridpaint {

LinePens MakeLinePens() {
  settings::CSysConfig& config = Config();
  const settings::CColorItem& horz = config.Color(kHorzLine);
  const settings::CColorItem& vert = config.Color(kVertLine);
  LinePens pens;
  pens.horzSolid = charts::StyledPen(horz.colour, horz.penWidth, horz.penStyle);
  pens.horzDot = charts::StyledPen(horz.colour, horz.penWidth, 2);
  pens.vertSolid = charts::StyledPen(vert.colour, vert.penWidth, vert.penStyle);
  pens.vertDot = charts::StyledPen(vert.colour, vert.penWidth, 2);
  return pens;
}

void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;
  if (x1 == x2) {
    painter.drawLine(x1, y1, x2, y2 > y1 ? y2 - 1 : y2 + 1);
  } else if (y1 == y2) {
    painter.drawLine(x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y2);
  } else {
    painter.drawLine(x1, y1, x2, y2);
  }
}

int HorizontalScrollBarHeight(const CZQGridCtrl& grid) {
  const QStyle* style = grid.style();
  return style != nullptr ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

}  // namespace gridpaint

using gridpaint::DrawLine;

int TextWidth(const QFont& font, std::string_view text) { return settings::LineTextWidth(font, text); }

int MeasureWrappedTextHeight(const QFont& font, const GridRect& rect, std::string_view text) {
  if (text.empty()) return 0;
  const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, rect.Width()), 10000),
                                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQString(text));
  return bounds.height();
}

void DrawGridText(QPainter& painter, const GridRect& rect, std::string_view text, std::uint32_t format) {
  if (rect.Width() <= 0 || rect.Height() <= 0 || text.empty()) return;
  if ((format & dt::kSingleLine) != 0) {
    // One line that fits its rectangle: placed by hand from a kept layout, which spares the text
    // layout of the rectangle form (most cells of a table are such numbers).
    const settings::LineMetrics metrics = settings::LineTextMetrics(painter.font());
    const int width = settings::LineTextWidth(painter.font(), text);
    if (width <= rect.Width() && metrics.height <= rect.Height()) {
      int x = rect.left;
      if ((format & dt::kCenter) != 0) {
        x = rect.left + (rect.Width() - width) / 2;
      } else if ((format & dt::kRight) != 0) {
        x = rect.right - width;
      }
      int y = rect.top + metrics.ascent;
      if ((format & dt::kBottom) != 0) {
        y = rect.bottom - metrics.descent;
      } else if ((format & dt::kVCenter) != 0) {
        y = rect.top + (rect.Height() - metrics.height) / 2 + metrics.ascent;
      }
      settings::DrawLineText(painter, x, y, text);
      return;
    }
  }
  painter.drawText(rect.FillRect(), QtAlignment(format), ToQString(text));
}

void DrawSubscriptText(QPainter& painter, std::string_view text, const GridRect& rect, std::uint32_t format) {
  const std::string plain = PlainText(text);
  const QFont font = painter.font();
  const QFontMetrics metrics(font);
  QFont subscript = font;
  const int height = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
  subscript.setPixelSize(std::max(1, height * 2 / 3));
  const int textWidth = metrics.horizontalAdvance(ToQString(plain));
  const int textHeight = metrics.height();
  int top = rect.top;
  if ((format & dt::kBottom) != 0) {
    top = rect.bottom - textHeight;
  } else if ((format & dt::kVCenter) != 0) {
    top = rect.top + (rect.Height() - textHeight) / 2;
  }
  int left = rect.left;
  if ((format & dt::kRight) != 0) {
    left = rect.right - textWidth;
  } else if ((format & dt::kCenter) != 0) {
    left = rect.left + (rect.Width() - textWidth) / 2;
  }
  top = std::max(top, rect.top);
  left = std::max(left, rect.left);
  const auto drawAt = [&](const QFont& pieceFont, std::string_view piece, int x, int y) {
    painter.setFont(pieceFont);
    painter.drawText(QPoint(x, y + QFontMetrics(pieceFont).ascent()), ToQString(piece));
  };
  std::string_view rest = text;
  int x = left;
  while (!rest.empty()) {
    const std::size_t open = rest.find("<sub>");
    if (open == std::string_view::npos) {
      drawAt(font, rest, x, top);
      break;
    }
    const std::string_view before = rest.substr(0, open);
    if (!before.empty()) drawAt(font, before, x, top);
    x += metrics.horizontalAdvance(ToQString(before));
    if (x > rect.right) break;
    rest.remove_prefix(open + 5);
    const std::size_t close = rest.find("</sub>");
    if (close == std::string_view::npos) continue;  // an opening tag alone is dropped
    const std::string_view inner = rest.substr(0, close);
    // The subscript's baseline a third of its height below the text's, inside the rectangle.
    const QFontMetrics subMetrics(subscript);
    const int baseline = top + metrics.ascent();
    const int subBaseline = std::max(std::min(baseline + subMetrics.ascent() / 3, rect.bottom - subMetrics.descent()), baseline);
    drawAt(subscript, inner, x, subBaseline - subMetrics.ascent());
    x += subMetrics.horizontalAdvance(ToQString(inner));
    rest.remove_prefix(close + 6);
    if (x > rect.right) break;
  }
  painter.setFont(font);
}

int DrawFieldText(QPainter& painter, std::string_view text, int fieldId, const GridRect& rect, std::uint32_t format) {
  if (fieldId < 0 || fieldId > 0xFFFF || !IsColumnDefined(static_cast<FieldId>(fieldId))) return 0;
  const CColumnProperty* property = FindColumnProperty(static_cast<FieldId>(fieldId));
  std::string shown = text.empty() ? settings::GetEmptyValueText() : std::string(text);
  settings::ColorRef colour = SignColour(shown, nullptr, nullptr);
  if (property != nullptr && property->captionColour != kUnset) colour = *GetCaptionColorPtr(property->captionColour);
  if (!shown.empty() && IsSignMarker(shown.front())) shown.erase(0, 1);
  painter.save();
  painter.setPen(settings::ToQColor(colour));
  DrawGridText(painter, rect, shown, format | dt::kSingleLine | dt::kVCenter);
  painter.restore();
  return rect.right;
}

// ---- Decisions of the painters ----

bool CZQGridCtrl::IsHighlightField(const CellHighlightStyle* highlight, CGridColumn* column) const {
  if (highlight == nullptr || column == nullptr || !Config().TestFlags(kHighlightOption, 0)) return false;
  switch (column->GetFieldId()) {
    case 10049: case 10050: case 10052: case 10055: case 10056: case 10057:
    case 10158: case 10159: case 10170: case 10175: case 10177: case 10178:
      return true;
    default:
      return false;
  }
}

bool CZQGridCtrl::SkipCellText(charts::CChartDC&, int row, int, const GridRect&, const CGridItem& item,
                               CGridColumn* column) {
  if (item.text.empty()) return true;
  if (row < m_fixedRows && column != nullptr) {
    const int field = column->GetFieldId();
    return field == 10075 || field == 10076;
  }
  return false;
}

bool CZQGridCtrl::DrawGroupHeader(charts::CChartDC& dc, int, int col, const GridRect& rect, const CGridItem&,
                                  CGridColumn* column) {
  if (column == nullptr || !IsGroupHeaderField(column->GetFieldId()) || (column->GetMask() & colf::kGroupHeader) == 0) {
    return false;
  }
  QPainter& painter = *dc.Painter();
  const CColumnProperty* property = column->GetProperty();
  if (property != nullptr && !property->groupCaption.empty()) {
    GridRect band = rect;
    const int spanned = static_cast<int>(property->subColumns.size());
    for (int c = col - 1; c >= 0 && c >= col - spanned; --c) band.left -= std::max(0, GetColumnWidth(c));
    band = band.Offset(0, 2);
    DrawGridText(painter, band, property->groupCaption, dt::kNoPrefix | dt::kSingleLine | dt::kCenter);
  }
  std::string caption = column->GetCaption();
  if (const std::size_t amp = caption.find('&'); amp != std::string::npos) caption.resize(amp);
  GridRect own = rect;
  own.bottom -= 2;
  DrawGridText(painter, own, caption, dt::kNoPrefix | dt::kSingleLine | dt::kBottom | dt::kCenter);
  return true;
}

// ---- Fixed cells ----

int CZQGridCtrl::DrawCell(charts::CChartDC& dc, const PaintArgs& args) {
  const int row = args.row;
  const int col = args.col;
  if (dc.Painter() == nullptr || (row < m_fixedRows && HasTitleRow()) || !HasStyle(grid_style::kAllowDraw)) return 0;
  QPainter& painter = *dc.Painter();
  CGridItem item;
  std::int32_t mask = 121;
  item.mask = &mask;
  item.row = row;
  item.column = col;
  CGridColumn* column = args.column;
  if (column != nullptr || args.format != nullptr) {
    if (!GetDisplayItem(item, column, args.format)) return 0;
  } else {
    column = GetColumnDescriptor(col);
    if (!GetDisplayItem(item, column, GetItemFormatPtr(row, col))) return 0;
  }
  if (column == nullptr) return 0;
  const std::int32_t flags = column->GetMask();
  const bool title = row < m_fixedRows;
  const std::uint32_t mode = args.mode & 0xFFFF;
  const bool printing = dc.IsPrinting();
  GridRect rect = args.rect;
  bool erase = args.erase;

  // Colour.
  settings::ColorRef colour = Colour(kDynamicText);
  if (title) {
    colour = Colour(kTitleText);
  } else if (col < m_fixedCols) {
    colour = Colour(IsUserSectorCode(item.text) ? kTitleText : kFixedText);
  }
  std::string markup = item.text;
  std::string text = PlainText(markup);
  if (text.empty()) text = " ";
  bool up = true;
  switch (text.front()) {
    case '!': text = " "; break;
    case '+': colour = Colour(kRise); break;
    case '-': colour = Colour(kFall); up = false; break;
    default: break;
  }
  if ((flags & colf::kOwnColour) != 0 && column->textColor != nullptr) colour = *column->textColor;
  const bool sorted = HasStyle(grid_style::kSortMark) && col == m_sortColumn && title;
  if (sorted) colour = Config().Color(m_sortAscending ? kSortAscending : kSortDescending).GetInverseColor();
  if (printing) colour = kBlack;
  if (item.GetBackColor() != kClrDefault) erase = true;

  // Background or selection.
  const std::uint32_t style = m_style;
  if ((item.state & cell_state::kSelected) != 0 && !title && !printing) {
    GridRect fill = rect;
    GridRect back = rect;
    switch (LineStyle(style, {grid_style::kVertLines, grid_style::kHorzLines, grid_style::kBothLines,
                              grid_style::kNoLines})) {
      case grid_style::kVertLines: fill.right -= 1; back.bottom += 1; break;
      case grid_style::kHorzLines:
        fill = GridRect(rect.left, rect.top + 1, rect.right + 1, rect.bottom - 1);
        back = GridRect(fill.left, fill.top - 1, fill.right, fill.bottom + 1);
        break;
      case grid_style::kBothLines: back.bottom += 1; break;
      default:
        fill = GridRect(rect.left, rect.top + 1, rect.right + 1, rect.bottom - 1);
        back = GridRect(rect.left, rect.top - 1, rect.right + 1, rect.bottom + 2);
        break;
    }
    FillSolid(painter, back, Colour(kBackground));
    FillSolid(painter, fill, Colour(kSelectBack));
    colour = Colour(kSelectText);
  } else if (erase && !printing) {
    GridRect back = rect;
    const std::uint32_t line = LineStyle(style, {grid_style::kVertLines, grid_style::kHorzLines, grid_style::kBothLines});
    if (line == grid_style::kVertLines || line == grid_style::kBothLines) {
      back.bottom += 1;
    } else if (line == grid_style::kHorzLines) {
      back.right += 2;
    } else {
      back.right += 1;
      back.bottom += 1;
    }
    FillSolid(painter, back, mode == paint_mode::kDragImage && line == grid_style::kNoLines ? kPureRed : Colour(kBackground));
  }
  dc.SetTextColor(colour);
  painter.setPen(settings::ToQColor(printing ? kBlack : colour));
  const QFont previousFont = painter.font();
  const QFont font = args.font != nullptr ? *args.font : GetCellFont(row, col);
  // An equal font is not set again: each setting gives the painter a new font whose glyphs are looked up anew.
  if (painter.font() != font) painter.setFont(font);

  // Edges and lines.
  if (HasStyle(grid_style::k3DFixed) && !(m_focus.row == row && !title)) {
    Draw3DRect(painter, GridRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), palette().color(QPalette::Light),
               palette().color(QPalette::Shadow));
  }
  if (HasStyle(grid_style::kNoFixedLines | grid_style::k3DFixed | grid_style::kNoLines) || mode == paint_mode::kDragImage) {
    if (rect.left != 0) rect.left -= 1;
  } else {
    PaintFixedCellLines(dc, args, flags, rect, *column);
  }
  rect.left += kCellMargin;
  rect.right -= kCellMargin;

  // Arrow of a value in a fixed column.
  const std::string& empty = settings::GetEmptyValueText();
  int textWidth = TextWidth(font, text);
  if ((flags & colf::kArrow) != 0 && !title && text != empty && text != " ") {
    const int width = column->GetFieldId() == 10076 ? TextWidth(font, "B") : textWidth;
    const QRect box(rect.right - width, rect.top + (rect.Height() - kArrowBox) / 2, kArrowBox, kArrowBox);
    settings::CSysConfig::DrawArrow(painter, box, colour, settings::TrendMarkStyle(0, up));
  }

  // Sort fill and sort arrow.
  if (sorted) {
    if (mode != paint_mode::kDragImage) {
      FillSolid(painter, GridRect(args.rect.left, args.rect.top, args.rect.right + 1, args.rect.bottom),
                Colour(m_sortAscending ? kSortAscending : kSortDescending));
    }
    const int cellWidth = rect.Width();
    if (HaveSortMark() && textWidth + 20 < cellWidth && cellWidth > 18 && rect.left < rect.right) {
      rect.right -= kSortMarkRoom;
      const std::int32_t format = item.GetFormat();
      int left = rect.left + textWidth;
      if ((format & dt::kCenter) != 0) {
        left = rect.left + (rect.Width() - textWidth) / 2 + textWidth;
      } else if ((format & dt::kRight) != 0) {
        left = rect.right;
      }
      const QRect box(left, rect.top + (rect.Height() - kArrowBox) / 2, kSortMarkRoom, kSortMarkRoom);
      settings::CSysConfig::DrawArrow(painter, box, colour, settings::TrendMarkStyle(3, m_sortAscending));
    }
  }

  // The sign character.
  if ((((flags & colf::kDecimalFont) != 0 && (flags & colf::kKeepMark) == 0) || (flags & colf::kSignMark) != 0 ||
       ((flags & colf::kArrow) != 0 && text.size() < 2)) &&
      !text.empty() && IsSignMarker(text.front())) {
    text.erase(0, 1);
    if (!markup.empty() && IsSignMarker(markup.front())) markup.erase(0, 1);
  }

  // Text.
  bool done = false;
  if (title) {
    if (DrawGroupHeader(dc, row, col, rect, item, column)) {
      done = true;
    } else {
      const int height = MeasureWrappedTextHeight(font, rect, text);
      if (height > 0) rect.top += (rect.Height() - height) / 2;
    }
  }
  CGridItem shown = item;
  shown.text = text;
  if (!done && !SkipCellText(dc, row, col, rect, shown, column)) {
    const std::uint32_t format = static_cast<std::uint32_t>(item.GetFormat()) | dt::kNoPrefix;
    const int limit = static_cast<int>(args.mode >> 16);
    if (mode != paint_mode::kLastGroupColumn || rect.right < limit) {
      if (markup.find("<sub>") != std::string::npos) {
        DrawSubscriptText(painter, markup, rect, format);
      } else {
        DrawGridText(painter, rect, text, format);
      }
    }
  }
  if (painter.font() != previousFont) painter.setFont(previousFont);
  return 1;
}

void CZQGridCtrl::PaintFixedCellLines(charts::CChartDC& dc, const PaintArgs& args, std::int32_t flags,
                                      const GridRect& cell, CGridColumn& column) {
  QPainter& painter = *dc.Painter();
  const gridpaint::LinePens pens = gridpaint::MakeLinePens();
  const std::uint32_t mode = args.mode & 0xFFFF;
  GridRect client;
  GetGridClientRect(client);
  const QPen previous = painter.pen();
  const bool title = args.row < m_fixedRows;
  if (title && (flags & colf::kGroupHeader) != 0) {
    // Two-level header: a line under the group caption, the right edge below it, and the whole
    // right edge for the group's last column.
    const CColumnProperty* property = column.GetProperty();
    const std::string groupCaption = property != nullptr ? property->groupCaption : std::string();
    const QFont font = args.font != nullptr ? *args.font : GetCellFont(args.row, args.col);
    const int line = cell.top + MeasureWrappedTextHeight(font, cell, groupCaption.empty() ? "A" : groupCaption) + 3;
    painter.setPen(pens.horzSolid);
    DrawLine(painter, cell.left, line, cell.right + 1, line);
    painter.setPen(pens.vertSolid);
    const bool last = property != nullptr && !property->subColumns.empty();
    DrawLine(painter, cell.right, last ? cell.top : line, cell.right, cell.bottom + 1);
    painter.setPen(previous);
    return;
  }
  if (HasStyle(grid_style::kHorzLines | grid_style::kBothLines)) {
    painter.setPen(pens.horzSolid);
    DrawLine(painter, cell.right, cell.bottom, cell.left - 1, cell.bottom);
    if (mode == paint_mode::kLastGroupColumn) {
      painter.setPen(pens.horzDot);
      DrawLine(painter, client.right, cell.bottom, cell.right, cell.bottom);
    }
  }
  if (HasStyle(grid_style::kVertLines | grid_style::kBothLines)) {
    painter.setPen(pens.vertSolid);
    const int left = cell.left != 0 ? cell.left - 1 : 0;
    DrawLine(painter, left, cell.top, left, cell.bottom + 1);
    DrawLine(painter, cell.right, cell.top, cell.right, cell.bottom + 1);
    if (mode == paint_mode::kLastRow) {
      const int bottom = client.bottom + gridpaint::HorizontalScrollBarHeight(*this);
      painter.setPen(bottom - cell.bottom >= 20 ? pens.vertDot : pens.vertSolid);
      DrawLine(painter, left, cell.bottom, left, bottom);
      DrawLine(painter, cell.right, cell.bottom, cell.right, bottom);
    }
  }
  painter.setPen(previous);
}

// ---- Normal cells ----

int CZQGridCtrl::DrawNormalCell(charts::CChartDC& dc, const PaintArgs& args, float barMax, float barMin,
                                const CellHighlightStyle* highlight) {
  const int row = args.row;
  const int col = args.col;
  if (dc.Painter() == nullptr || (row < m_fixedRows && HasTitleRow()) || !HasStyle(grid_style::kAllowDraw)) return 0;
  CGridItem item;
  std::int32_t mask = 123;
  item.mask = &mask;
  item.row = row;
  item.column = col;
  PaintArgs filled = args;
  if (args.column != nullptr || args.format != nullptr) {
    if (!GetDisplayItem(item, args.column, args.format)) return 0;
  } else {
    filled.column = GetColumnDescriptor(col);
    if (!GetDisplayItem(item, filled.column, GetItemFormatPtr(row, col))) return 0;
  }
  if (filled.column == nullptr) return 0;
  const std::int32_t* flags = GetColumnPropertyFlags(filled.column->GetFieldId());
  if (flags != nullptr && (*flags & colf::kAnyBar) != 0) return DrawBarCell(dc, filled, item, barMax, barMin);
  return DrawTextCell(dc, filled, item, highlight);
}

int CZQGridCtrl::DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item,
                              const CellHighlightStyle* highlight) {
  QPainter& painter = *dc.Painter();
  CGridColumn* column = args.column;
  const std::int32_t flags = column != nullptr ? column->GetMask() : colf::kSignMark;
  const bool arrowFlag = (flags & colf::kArrow) != 0;
  const bool printing = dc.IsPrinting();
  const std::uint32_t mode = args.mode & 0xFFFF;
  const bool highlighted = IsHighlightField(highlight, column);
  GridRect rect = args.rect;

  std::string markup = item.text;
  std::string text = PlainText(markup);
  if (text.empty()) text = " ";
  bool falling = false;
  bool noSign = false;
  settings::ColorRef signColour = SignColour(text, &falling, &noSign);
  const bool up = !falling;
  if (highlighted) noSign = true;

  // Text colour.
  settings::ColorRef colour = Colour(kDynamicText);
  const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
  if (highlighted && highlight->text != nullptr) {
    colour = highlight->text->colour;
  } else if (item.GetTextColor() != kClrDefault) {
    colour = item.GetTextColor();
  } else if (column != nullptr && column->textColor != nullptr &&
             ((flags & colf::kOwnColour) != 0 || (property != nullptr && property->captionColour != kUnset))) {
    colour = *column->textColor;
  } else if (!noSign) {
    colour = signColour;
  }
  if (printing && (colour & 0xFFFFFF) == kWhite) colour = kBlack;

  // Background: the focus-row highlight or the plain background.
  const std::uint32_t style = m_style;
  if ((item.state & cell_state::kFocusRow) != 0 && !printing) {
    GridRect cell = rect;
    GridRect back = rect;
    switch (LineStyle(style, {grid_style::kVertLines, grid_style::kBothLines, grid_style::kHorzLines,
                              grid_style::kNoLines})) {
      case grid_style::kVertLines:
        cell.right -= 1;
        back = GridRect(cell.left, cell.top, cell.right + 1, cell.bottom + 1);
        break;
      case grid_style::kBothLines:
        cell.right -= 1;
        back = GridRect(cell.left, cell.top, cell.right + 1, cell.bottom);
        break;
      case grid_style::kHorzLines:
        cell = GridRect(rect.left - 1, rect.top + 1, rect.right + 1, rect.bottom - 1);
        back = GridRect(cell.left, cell.top - 1, cell.right, cell.bottom + 1);
        break;
      default:
        cell = GridRect(rect.left - 1, rect.top + 1, rect.right + 1, rect.bottom - 1);
        back = GridRect(cell.left, cell.top - 1, cell.right, cell.bottom + 2);
        break;
    }
    FillSolid(painter, back, Colour(kBackground));
    FillSolid(painter, cell, Colour(kSelectBack));
  } else if (!printing || args.erase) {
    GridRect back = rect;
    if (!highlighted) {
      switch (LineStyle(style, {grid_style::kVertLines, grid_style::kBothLines, grid_style::kHorzLines,
                                grid_style::kNoLines})) {
        case grid_style::kVertLines: case grid_style::kBothLines: back.right -= 1; back.bottom += 1; break;
        default: back.right += 1; back.bottom += 1; break;
      }
    }
    FillSolid(painter, back, Colour(kBackground));
  }
  dc.SetTextColor(colour);
  painter.setPen(settings::ToQColor(colour));
  if ((item.state & cell_state::kDropTarget) != 0 && !printing) {
    FrameRect(painter, GridRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), kBlack);
  }

  const QFont previousFont = painter.font();
  QFont font = args.font != nullptr ? *args.font : GetCellFont(args.row, args.col);
  if (highlighted && highlight->font != nullptr) font = highlight->font->GetFont();
  // An equal font is not set again: each setting gives the painter a new font whose glyphs are looked up anew.
  if (painter.font() != font) painter.setFont(font);
  rect.left += kCellMargin;
  rect.right -= kCellMargin;

  const std::string& empty = settings::GetEmptyValueText();
  const std::uint32_t format = static_cast<std::uint32_t>(item.GetFormat());
  QFont decimal;
  bool useDecimal = false;
  if ((flags & colf::kDecimalFont) != 0 && text != empty) {
    decimal = args.decimalFont != nullptr ? *args.decimalFont : settings::CSysConfig::MakeDecimalFont(font);
    useDecimal = true;
  }
  const bool arrow = arrowFlag && text != empty && text != " " && !text.empty();
  if (arrow && (format & (dt::kRight | dt::kCenter)) == 0) rect.left += kArrowBox;
  if ((((flags & colf::kDecimalFont) != 0 && (flags & colf::kKeepMark) == 0) || (flags & colf::kSignMark) != 0 ||
       arrowFlag) &&
      !text.empty() && IsSignMarker(text.front())) {
    text.erase(0, 1);
    if (!markup.empty() && IsSignMarker(markup.front())) markup.erase(0, 1);
  }

  if (mode != paint_mode::kNoText) {
    const int textWidth = useDecimal ? settings::MeasureSplitNumber(painter, text, -1, &decimal).width()
                                     : TextWidth(font, text);
    if (highlighted || (item.state & cell_state::kHot) != 0) {
      GridRect box = rect;
      if ((format & dt::kCenter) != 0) {
        box = args.rect;
      } else if ((format & dt::kRight) != 0) {
        box = GridRect(rect.right - textWidth - 4, rect.top, rect.right + 2, rect.bottom);
      } else {
        box = GridRect(rect.left - 2, rect.top, rect.left - 2 + textWidth + 2, rect.bottom);
      }
      if ((item.state & cell_state::kHot) != 0) {
        if ((item.state & cell_state::kFocusRow) != 0) box.right -= 1;
        Draw3DRect(painter, box, Qt::white, Qt::white);
      } else {
        FillSolid(painter, args.rect, Colour(kBackground));
        const settings::ColorRef boxColour = highlight->background != nullptr ? highlight->background->colour : kBlack;
        FillSolid(painter, box, boxColour);
        FrameRect(painter, box, boxColour);
      }
    }
    const QRect textRect = rect.FillRect();
    if (markup.find("<sub>") != std::string::npos) {
      DrawSubscriptText(painter, markup, rect, format | dt::kNoPrefix);
    } else if (useDecimal && textRect.width() > 0) {
      rect.left = settings::CSysConfig::DrawDecimalText(painter, text, -1, textRect, format, &decimal, false);
    } else {
      DrawGridText(painter, rect, text, format | dt::kNoPrefix);
      if (arrow) {
        if ((format & dt::kCenter) != 0) {
          rect.left += (rect.Width() - textWidth) / 2;
        } else if ((format & dt::kRight) != 0) {
          rect.left = rect.right - textWidth;
        }
      }
    }
  }
  if (arrow) {
    const QRect box(rect.left - kArrowBox, rect.top + (rect.Height() - kArrowBox) / 2, kArrowBox, kArrowBox);
    settings::CSysConfig::DrawArrow(painter, box, colour, settings::TrendMarkStyle(0, up));
  }
  if (painter.font() != previousFont) painter.setFont(previousFont);
  return 1;
}

// ---- Value bars ----

int CZQGridCtrl::DrawBarCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item, float barMax,
                             float barMin) {
  QPainter& painter = *dc.Painter();
  CGridColumn* column = args.column;
  if (column != nullptr) {
    barMax = column->GetMaxValue();
    barMin = column->GetMinValue();
  }
  const bool printing = dc.IsPrinting();
  const GridRect rect = args.rect;
  const std::uint32_t style = m_style;
  const bool vertOrBoth = LineStyle(style, {grid_style::kVertLines, grid_style::kBothLines, grid_style::kHorzLines,
                                            grid_style::kNoLines}) != grid_style::kHorzLines &&
                          HasStyle(grid_style::kVertLines | grid_style::kBothLines);

  // Colours: the bar by the sign, the text by the item, the column or the sign.
  bool noSign = false;
  const settings::ColorRef barColour = SignColour(item.text, nullptr, &noSign);
  settings::ColorRef textColour = barColour;
  const std::int32_t flagsWord = column != nullptr ? column->GetMask() : 0;
  const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
  if (item.GetTextColor() != kClrDefault) {
    textColour = item.GetTextColor();
  } else if (column != nullptr && column->textColor != nullptr &&
             ((flagsWord & colf::kOwnColour) != 0 || (property != nullptr && property->captionColour != kUnset))) {
    textColour = *column->textColor;
  } else if (noSign) {
    textColour = Colour(kDynamicText);
  }
  if (printing) textColour = kBlack;

  // Background, focus row and sorted column.
  const bool sortedColumn = HasStyle(grid_style::kSortMark) && args.col == m_sortColumn;
  if ((item.state & cell_state::kFocusRow) != 0 && !printing) {
    GridRect fill = rect;
    if (vertOrBoth) {
      fill.right -= 1;
    } else {
      fill = GridRect(rect.left - 1, rect.top + 1, rect.right + 1, rect.bottom - 1);
    }
    FillSolid(painter, fill, Colour(kSelectBack));
  } else if (sortedColumn && !printing) {
    GridRect fill = rect;
    switch (LineStyle(style, {grid_style::kBothLines, grid_style::kVertLines, grid_style::kHorzLines,
                              grid_style::kNoLines})) {
      case grid_style::kBothLines: fill.right -= 1; break;
      case grid_style::kVertLines: fill.top -= 1; fill.right -= 1; break;
      case grid_style::kHorzLines: fill = GridRect(rect.left, rect.top + 1, rect.right + 1, rect.bottom - 1); break;
      default: fill.top -= 1; fill.right += 1; break;
    }
    FillSolid(painter, fill, Colour(kSelectBack));
  } else if (args.erase || !printing) {
    GridRect fill = rect;
    if (vertOrBoth) {
      fill.right -= 1;
    } else {
      fill = GridRect(rect.left, rect.top + 1, rect.right + 1, rect.bottom - 1);
    }
    if (args.erase || !printing) FillSolid(painter, fill, Colour(kBackground));
  }
  if ((item.state & cell_state::kDropTarget) != 0 && !printing) {
    FrameRect(painter, GridRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), kBlack);
  }
  dc.SetTextColor(textColour);

  // The value scaled into the range.
  const double value = std::atof(item.text.c_str());
  const double range = static_cast<double>(barMax) - static_cast<double>(barMin);
  const bool emptyRange = !(range > 0.0 || range < 0.0);
  const double ratio = emptyRange ? 0.0 : (value - static_cast<double>(barMin)) / range;
  const int w = rect.Width();
  const int h = rect.Height();
  const std::int32_t* flagsPtr = column != nullptr ? GetColumnPropertyFlags(column->GetFieldId()) : nullptr;
  const std::int32_t barFlags = flagsPtr != nullptr ? *flagsPtr : flagsWord;
  const std::int32_t format = item.GetFormat();
  const bool right = (format & dt::kCenter) == 0 && (format & dt::kRight) != 0;
  const bool centre = (format & dt::kCenter) != 0;
  const auto length = [](double v) { return static_cast<int>(v); };
  GridRect bar;
  bool vertical = false;
  bool withText = false;
  bool smallFont = false;
  if ((barFlags & colf::kHBar) != 0 || ((barFlags & colf::kBarText) != 0 && (barFlags & colf::kVBar) == 0)) {
    const bool textForm = (barFlags & colf::kHBar) == 0;
    withText = textForm;
    if (right) {
      bar = GridRect(rect.left + 3, rect.top + 3, 0, rect.bottom - 3);
      bar.right = bar.left + length(w * ratio);
      if (value == 0.0 || (emptyRange && !textForm)) bar.right = bar.left;
      if (emptyRange && textForm) bar.right = rect.right;
      smallFont = textForm;
    } else if (centre) {
      const int l = length((w - 6) * ratio * 0.8);
      bar = GridRect(rect.left + w / 2 - l / 2, rect.top + 3, 0, rect.bottom - 3);
      bar.right = bar.left + l;
    } else if (textForm) {
      bar = GridRect(rect.left, rect.top + 3, 0, rect.bottom - 3);
      bar.right = bar.left + length(w * ratio);
      if (value == 0.0 || emptyRange) bar.right = bar.left;
    } else {
      bar = GridRect(0, rect.top + 3, rect.right - 3, rect.bottom - 3);
      bar.left = bar.right - length((w - 6) * ratio * 0.8);
    }
    // Every horizontal bar shows at least one pixel.
    if (bar.left == bar.right) bar.right += 1;
  } else if ((barFlags & colf::kVBar) != 0) {
    vertical = true;
    if (right) {
      bar = GridRect(0, 0, rect.right - 3, rect.bottom - 3);
      bar.left = bar.right - (w - 3) / 2;
    } else if (centre) {
      bar = GridRect(rect.left, 0, rect.right - w / 4, rect.bottom - 3);
      bar.left += (bar.right - bar.left) / 4;
    } else {
      bar = GridRect(rect.left + 3, 0, 0, rect.bottom - 3);
      bar.right = bar.left + (w - 3) / 2;
    }
    bar.top = bar.bottom - length((h - 6) * ratio);
  } else {
    return 0;
  }
  if (!noSign) {
    const QRect fill(bar.left, bar.top, std::max(0, bar.right - bar.left), std::max(0, bar.bottom - bar.top));
    if (vertical) {
      if (fill.height() > 0) settings::CSysConfig::DrawVertBar(painter, fill, 1, barColour);
    } else if (fill.width() > 0 && fill.height() > 0) {
      settings::CSysConfig::DrawHorzBar(painter, fill, 128.0f, barColour);
    }
  }
  if (!withText) return 0;
  const QFont previousFont = painter.font();
  painter.setFont(smallFont ? Config().SmallTitleFont().GetFont()
                            : (args.font != nullptr ? *args.font : GetCellFont(args.row, args.col)));
  painter.setPen(settings::ToQColor(textColour));
  DrawGridText(painter, rect, item.text, static_cast<std::uint32_t>(format) | dt::kNoPrefix);
  painter.setFont(previousFont);
  return 1;
}

std::string gridpaint::PlainText(std::string_view text) {
  std::string plain(text);
  for (const char* tag : {"<sub>", "</sub>"}) {
    const std::string_view t(tag);
    for (std::size_t at = plain.find(t); at != std::string::npos; at = plain.find(t, at)) plain.erase(at, t.size());
  }
  return plain;
}

bool gridpaint::IsSignMarker(char c) { return c == '-' || c == '+' || c == ' '; }

}  // namespace grids
