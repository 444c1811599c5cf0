// The grid's painting frame: the whole paint into one back buffer (fixed cells, normal cells and
// grid lines, one pass per column group), immediate repaints of single cells and rows through the
// back buffer, the focus-row highlight and invalidation.

#include <QtGui/QPainter>

#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridHosts.h"
#include "grids/controls/GridPaintSupport.h"
#include "settings/CSysConfig.h"

namespace grids {

using namespace gridpaint;

// ---- Back buffer and contexts ----

CGridDC::CGridDC(CZQGridCtrl& grid) {
  if (grid.m_backBuffer.isNull() || grid.m_backBufferStale || grid.m_drawInPage) return;
  m_painter = std::make_unique<QPainter>(&grid.m_backBuffer);
  m_dc = std::make_unique<charts::CChartDC>(*m_painter);
}

CGridDC::~CGridDC() {
  m_dc.reset();
  if (m_painter != nullptr) m_painter->end();
}

bool CGridDC::IsValid() const { return m_dc != nullptr; }

std::unique_ptr<CGridDC> CZQGridCtrl::GetGridDC() { return std::make_unique<CGridDC>(*this); }

void CZQGridCtrl::OnPaint(QPainter& painter, const QRect& dirty) {
  const QSize size(std::max(1, width()), std::max(1, height()));
  if (m_drawInPage) {
    // The page paints the grid inside its own paint.
    painter.fillRect(dirty, settings::ToQColor(GetGridBkColour()));
    return;
  }
  if (m_backBuffer.size() != size || m_backBufferStale) {
    if (m_backBuffer.size() != size) m_backBuffer = QImage(size, QImage::Format_RGB32);
    QPainter buffer(&m_backBuffer);
    charts::CChartDC dc(buffer);
    PaintPass(*this, dc);
    buffer.end();
    m_backBufferStale = false;
  }
  painter.drawImage(dirty, m_backBuffer, dirty);
  PaintDragMark(painter);
}

void CZQGridCtrl::OnDrawGroups(charts::CChartDC& dc) {
  QPainter* target = dc.Painter();
  if (target == nullptr) return;
  if (dc.IsPrinting() || m_drawInPage) {
    PaintPass(*this, dc);
    return;
  }
  const QSize size(std::max(1, width()), std::max(1, height()));
  if (m_backBuffer.size() != size) m_backBuffer = QImage(size, QImage::Format_RGB32);
  {
    QPainter buffer(&m_backBuffer);
    charts::CChartDC bufferDC(buffer);
    PaintPass(*this, bufferDC);
  }
  m_backBufferStale = false;
  target->drawImage(QPoint(0, 0), m_backBuffer);
}

QImage CZQGridCtrl::RenderToImage() {
  QImage image(QSize(std::max(1, width()), std::max(1, height())), QImage::Format_RGB32);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  PaintPass(*this, dc);
  painter.end();
  return image;
}

void gridpaint::PaintPass(CZQGridCtrl& grid, charts::CChartDC& dc) {
  QPainter& painter = *dc.Painter();
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const GridRect window(0, 0, grid.width(), grid.height());
  GridRect client;
  grid.GetGridClientRect(client);
  const GridRect whole = grid.IsDrawInPage() ? GridRect(client.left, client.top, client.left + client.Width() * grid.GetColumnGroupCount(), client.bottom) : window;
  painter.fillRect(whole.FillRect(), settings::ToQColor(grid.GetGridBkColour()));
  if (!client.IsEmpty()) {
    for (int g = 0; g < grid.GetColumnGroupCount(); ++g) grid.OnDraw(dc, g * client.Width(), g);
  }
  painter.restore();
}

// ---- One pass over one column group ----

void CZQGridCtrl::OnDraw(charts::CChartDC& dc, int x, int group) {
  QPainter& painter = *dc.Painter();
  const QPen previousPen = painter.pen();
  GridRect client;
  GetGridClientRect(client);
  const int groupWidth = client.Width();
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  GridRect visibleRect;
  const CGridCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);
  int offset = m_pagedMode ? std::max(0, visible.minRow - m_fixedRows) : 0;
  if (group > 0) offset = group * visible.maxRow + offset;
  const LinePens pens = MakeLinePens();
  const bool horzLines = HasStyle(grid_style::kBothLines | grid_style::kHorzLines);
  const bool vertLines = HasStyle(grid_style::kBothLines | grid_style::kVertLines);
  const int clientRight = client.right + x;
  const int groupRight = (group + 1) * groupWidth;
  const int scrollHeight = HorizontalScrollBarHeight(*this);

  // Title rows.
  const QFont headerFont = GetGridFont(kFontHeader);
  const QFont headerDecimal = settings::CSysConfig::MakeDecimalFont(headerFont);
  int y = 0;
  for (int r = 0; r < m_fixedRows; ++r) {
    const int height = GetRowHeight(r);
    const GridRect rowRect(client.left + 1 + x, y, clientRight - 1, y + height - 1);
    if (HasTitleRow()) {
      painter.setFont(headerFont);
      if (DrawTitleRow(dc, rowRect.left, rowRect.top, rowRect.right, rowRect.bottom, headerFont)) {
        SetRowHeight(r, QFontMetrics(headerFont).height() + 5);
      }
      y += GetRowHeight(r);
      continue;
    }
    int left = x;
    for (int c = 0; c < m_fixedCols; ++c) {
      const int w = GetColumnWidth(c);
      if (GetItemData(0, c) != 0) {
        PaintArgs args{r, c, GridRect(left, y, left + w - 1, y + height - 1), false, paint_mode::kOrdinary,
                       nullptr, nullptr, &headerFont, &headerDecimal};
        DrawCell(dc, args);
      }
      left += w;
    }
    left = x + fixedWidth;
    for (int c = visible.minCol; c <= visible.maxCol && c < m_cols; ++c) {
      const int w = GetColumnWidth(c);
      if (GetItemData(0, c) != 0) {
        const bool lastColumn = IsMultiGroup() && c == visible.maxCol;
        PaintArgs args{r, c, GridRect(left, y, left + w - 1, y + height - 1), false,
                       paint_mode::WithRightLimit(lastColumn ? paint_mode::kLastGroupColumn : 0, groupRight), nullptr,
                       nullptr, &headerFont, &headerDecimal};
        if (lastColumn) NarrowLastGroupColumn(args, client, x, group);
        DrawCell(dc, args);
      }
      left += w;
    }
    y += height;
  }

  // Data rows: their fixed columns, then the horizontal lines.
  const QFont fixedFont = GetGridFont(kFontFixed);
  const QFont fixedDecimal = settings::CSysConfig::MakeDecimalFont(fixedFont);
  const auto rowLines = [&](int top, int bottom) {
    if (!horzLines) return;
    painter.setPen(pens.horzSolid);
    DrawLine(painter, fixedWidth + x, bottom, visibleRect.right + x, bottom);
    painter.setPen(pens.horzDot);
    DrawLine(painter, visibleRect.right + x, bottom, clientRight, bottom);
    if (HasTitleRow() && top == fixedHeight) {
      painter.setPen(pens.horzSolid);
      DrawLine(painter, fixedWidth + x, top, visibleRect.right + x, top);
      painter.setPen(pens.horzDot);
      DrawLine(painter, visibleRect.right + x, top, clientRight, top);
    }
  };
  y = fixedHeight;
  for (int r = visible.minRow; r <= visible.maxRow && r < m_rows; ++r) {
    const int height = GetRowHeight(r);
    int left = x;
    for (int c = 0; c < m_fixedCols; ++c) {
      const int w = GetColumnWidth(c);
      if (GetItemData(0, c) != 0) {
        PaintArgs args{r + offset, c, GridRect(left, y, left + w - 1, y + height - 1), false,
                       r == visible.maxRow ? paint_mode::kLastRow : paint_mode::kOrdinary, nullptr, nullptr,
                       nullptr, &fixedDecimal};
        // The code column keeps its own font (GetCellFont); the others take the fixed-column font.
        const CGridColumn* column = GetColumnDescriptor(c);
        if (column == nullptr || column->GetFieldId() != kFieldCode || HasStyle(grid_style::kLargeFont)) {
          args.font = &fixedFont;
        }
        DrawCell(dc, args);
      }
      left += w;
    }
    rowLines(y, y + height - 1);
    y += height;
  }

  // Data rows: the normal cells.
  const QFont cellFont = GetGridFont(kFontCell);
  const QFont cellDecimal = settings::CSysConfig::MakeDecimalFont(cellFont);
  y = fixedHeight;
  int lastBottom = fixedHeight;
  for (int r = visible.minRow; r <= visible.maxRow && r < m_rows; ++r) {
    const int height = GetRowHeight(r);
    int left = x + fixedWidth;
    for (int c = visible.minCol; c <= visible.maxCol && c < m_cols; ++c) {
      const int w = GetColumnWidth(c);
      const GridRect cell(left, y, left + w - 1, y + height - 1);
      left += w;
      if (GetItemData(0, c) == 0) continue;
      if (vertLines) {
        painter.setPen(pens.vertSolid);
        DrawLine(painter, cell.right, fixedHeight, cell.right, cell.bottom + 1);
      }
      PaintArgs args{r + offset, c, cell, false, r == visible.maxRow ? paint_mode::kLastRow : paint_mode::kOrdinary,
                     nullptr, nullptr, &cellFont, &cellDecimal};
      if (IsMultiGroup() && c == visible.maxCol) NarrowLastGroupColumn(args, client, x, group);
      const int row = r + offset;
      CGridColumn* column = GetColumnDescriptor(c);
      args.column = column;
      args.format = column != nullptr ? column->GetCellFormat() : nullptr;
      if (row < m_rows) DrawNormalCell(dc, args, 0.0f, 0.0f, nullptr);
    }
    rowLines(y, y + height - 1);
    lastBottom = y + height;
    y += height;
  }

  // The column edges continue below the last row.
  const int bottom = client.bottom + scrollHeight;
  if (vertLines) {
    painter.setPen(bottom - lastBottom < 20 ? pens.vertSolid : pens.vertDot);
    int left = x;
    for (int c = 0; c < m_fixedCols; ++c) left += GetColumnWidth(c);
    for (int c = visible.minCol; c <= visible.maxCol && c < m_cols; ++c) {
      left += GetColumnWidth(c);
      DrawLine(painter, left - 1, lastBottom, left - 1, bottom);
    }
  }

  // The top edge, the group separator and the line under the title rows.
  if (m_cols > 0) {
    painter.setPen(pens.horzSolid);
    if (!HasStyle(grid_style::kNoLines)) DrawLine(painter, client.left, 0, client.left + groupWidth, 0);
    if (x > 0) DrawLine(painter, x - 2, fixedHeight, x - 2, bottom + 3);
    if (!HasStyle(grid_style::kVertLines)) DrawLine(painter, x, fixedHeight - 1, x + groupWidth, fixedHeight - 1);
  }
  painter.setPen(previousPen);
}

void CZQGridCtrl::NarrowLastGroupColumn(PaintArgs& args, const GridRect& client, int x, int group) const {
  const int groupRight = (group + 1) * client.Width();
  std::uint32_t mark = paint_mode::kOrdinary;
  if (groupRight < args.rect.right) {
    args.rect.right = client.right + x - 5;
    mark = paint_mode::kNoText;
  } else {
    args.rect.right -= 5;
  }
  if (group == m_columnGroups - 1) args.rect.right += 4;
  const std::uint32_t low = (args.mode & 0xFFFF) == paint_mode::kLastGroupColumn ? paint_mode::kLastGroupColumn : mark;
  args.mode = paint_mode::WithRightLimit(low, groupRight);
}

// ---- Immediate repaints ----

bool CZQGridCtrl::RedrawCell(int row, int col, charts::CChartDC* dc, const CellHighlightStyle* highlight) {
  if (!HasStyle(grid_style::kAllowDraw) || !IsCellVisible(row, col)) return false;
  GridRect cell;
  if (!GetCellRect(row, col, cell)) return false;
  if (IsMultiGroup() || m_drawInPage) {
    InvalidateGridRect(GridRect(cell.left, cell.top, cell.right + 1, cell.bottom + 1), false);
    return true;
  }
  std::unique_ptr<CGridDC> own;
  if (dc == nullptr) {
    own = GetGridDC();
    if (!own->IsValid()) {
      // Nothing painted yet: the next paint draws the cell with everything else.
      InvalidateGridRect(GridRect(cell.left, cell.top, cell.right + 1, cell.bottom + 1), false);
      return HasWindow();
    }
    dc = &own->DC();
  }
  QPainter& painter = *dc->Painter();
  bool painted = false;
  if (row < m_fixedRows || col < m_fixedCols) {
    if (HasTitleRow()) return false;
    PaintArgs args{row, col, cell, true, paint_mode::kOrdinary, nullptr, nullptr, nullptr, nullptr};
    painted = DrawCell(*dc, args) != 0;
  } else {
    CGridColumn* column = GetColumnDescriptor(col);
    PaintArgs args{row, col, cell, true, paint_mode::kOrdinary, column,
                   column != nullptr ? column->GetCellFormat() : nullptr, nullptr, nullptr};
    painted = DrawNormalCell(*dc, args, 0.0f, 0.0f, highlight) != 0;
  }
  if (HasStyle(grid_style::kHorzLines | grid_style::kVertLines | grid_style::kBothLines)) {
    const LinePens pens = MakeLinePens();
    const QPen previous = painter.pen();
    if (HasStyle(grid_style::kBothLines | grid_style::kHorzLines)) {
      painter.setPen(pens.horzSolid);
      DrawLine(painter, cell.left, cell.bottom, cell.right + 1, cell.bottom);
    }
    if (HasStyle(grid_style::kBothLines | grid_style::kVertLines)) {
      painter.setPen(pens.vertSolid);
      DrawLine(painter, cell.right, cell.top, cell.right, cell.bottom + 1);
    }
    painter.setPen(previous);
  }
  update(QRect(cell.left, cell.top, cell.Width() + 2, cell.Height() + 2));
  return painted;
}

bool CZQGridCtrl::RedrawRow(int row) {
  std::unique_ptr<CGridDC> own = GetGridDC();
  bool all = true;
  for (int c = 0; c < m_cols; ++c) {
    if (!RedrawCell(row, c, own->IsValid() ? &own->DC() : nullptr)) all = false;
  }
  return all;
}

bool CZQGridCtrl::InvalidateCellRect(const CGridCellId& cell) {
  if (!HasWindow() || !HasStyle(grid_style::kAllowDraw) || !IsCellVisible(cell.row, cell.col)) return false;
  GridRect rect;
  if (!GetCellRect(cell.row, cell.col, rect)) return false;
  InvalidateGridRect(GridRect(rect.left, rect.top, rect.right + 2, rect.bottom + 2), false);
  return true;
}

void CZQGridCtrl::Redraw(bool) {
  m_backBufferStale = true;
  if (m_drawInPage) {
    if (CGridPageHost* page = FindParentCutPage()) page->InvalidateGridArea(page->GetGridDrawArea());
    return;
  }
  if (HasWindow()) update();
}

void CZQGridCtrl::InvalidateGridRect(const GridRect& rect, bool) {
  m_backBufferStale = true;
  if (m_drawInPage) {
    if (CGridPageHost* page = FindParentCutPage()) page->InvalidateGridArea(rect.FillRect());
    return;
  }
  if (HasWindow()) update(rect.FillRect());
}

void CZQGridCtrl::RedrawVisibleRows() {
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  std::unique_ptr<CGridDC> own = GetGridDC();
  for (int r = visible.minRow; r <= visible.maxRow; ++r) {
    for (int c = 0; c <= visible.maxCol; ++c) RedrawCell(r, c, own->IsValid() ? &own->DC() : nullptr);
  }
}

void CZQGridCtrl::RedrawTitleRows() {
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  std::unique_ptr<CGridDC> own = GetGridDC();
  for (int r = 0; r < m_fixedRows; ++r) {
    for (int c = 0; c <= visible.maxCol; ++c) RedrawCell(r, c, own->IsValid() ? &own->DC() : nullptr);
  }
}

void CZQGridCtrl::SetRowHighlight(charts::CChartDC* dc, int first, int last, bool set, std::uint32_t flags) {
  if (first < m_fixedRows || last < m_fixedRows || last >= m_rows) return;
  std::unique_ptr<CGridDC> own;
  if (dc == nullptr && HasStyle(grid_style::kAllowDraw)) {
    own = GetGridDC();
    if (own->IsValid()) dc = &own->DC();
  }
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  GridRect client;
  GetGridClientRect(client);
  bool invalidate = false;
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < m_cols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (cell == nullptr) continue;
      const std::uint32_t key = (static_cast<std::uint32_t>(c & 0xFFFF) << 16) | static_cast<std::uint32_t>(r & 0xFFFF);
      if (set) {
        if ((cell->state & cell_state::kSelected) == 0) m_selected[key] = CGridCellId(r, c);
        cell->state |= cell_state::kSelected | cell_state::kFocusRow;
      } else if ((flags & 8) == 0) {
        if ((cell->state & cell_state::kSelected) != 0) m_selected.erase(key);
        cell->state &= ~(cell_state::kSelected | cell_state::kFocusRow);
      } else {
        cell->state &= ~cell_state::kFocusRow;
      }
      if (c > visible.maxCol || !HasStyle(grid_style::kAllowDraw)) continue;
      GridRect rect;
      if (!IsCellVisible(r, c) || !GetCellRect(r, c, rect)) continue;
      if (dc == nullptr) {
        invalidate = true;
        continue;
      }
      PaintArgs args{r, c, rect, true, paint_mode::kOrdinary, nullptr, nullptr, nullptr, nullptr};
      if (c < m_fixedCols) {
        DrawCell(*dc, args);
      } else {
        if (IsMultiGroup() && c == visible.maxCol) {
          const int groupIndex = m_rowsPerSlice > 0 ? (r - 1) / m_rowsPerSlice + 1 : 1;
          if (args.rect.right > groupIndex * client.Width()) {
            args.rect.right = groupIndex * client.Width() - 5;
            args.mode = paint_mode::kNoText;
          } else {
            args.rect.right -= 5;
          }
          if (groupIndex == m_columnGroups) args.rect.right += 4;
        }
        args.column = GetColumnDescriptor(c);
        args.format = args.column != nullptr ? args.column->GetCellFormat() : nullptr;
        DrawNormalCell(*dc, args, 0.0f, 0.0f, nullptr);
      }
      update(QRect(rect.left, rect.top, rect.Width() + 2, rect.Height() + 2));
    }
  }
  if (invalidate) Redraw();
}

bool CZQGridCtrl::SetCellHot(int row, int col, bool clear) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr || !IsCellVisible(row, col)) return false;
  if (clear) {
    cell->state &= ~cell_state::kHot;
  } else {
    cell->state |= cell_state::kHot;
  }
  GridRect rect;
  if (!GetCellRect(row, col, rect)) return false;
  std::unique_ptr<CGridDC> own = GetGridDC();
  if (!own->IsValid()) {
    InvalidateGridRect(GridRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), false);
    return true;
  }
  CGridColumn* column = GetColumnDescriptor(col);
  PaintArgs args{row, col, rect, true, paint_mode::kOrdinary, column,
                 column != nullptr ? column->GetCellFormat() : nullptr, nullptr, nullptr};
  DrawNormalCell(own->DC(), args, 0.0f, 0.0f, nullptr);
  update(QRect(rect.left, rect.top, rect.Width() + 2, rect.Height() + 2));
  return true;
}

}  // namespace grids
