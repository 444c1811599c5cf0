#include "charts/panels/CDrawRListTable.h"

#include "charts/panels/HKPanelShared.h"
#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {



}  // namespace

CDrawRListTable::CDrawRListTable(const QRect& rect) : CDrawRTable(rect) {}

void CDrawRListTable::ClearList() {
  m_list.clear();
  m_pageCount = 0;
}

void CDrawRListTable::AddListPages(int entries) {
  if (m_perPage <= 0 || entries < 0) return;
  m_pageCount += (entries + m_perPage - 1) / m_perPage;
  m_list.resize(static_cast<std::size_t>(std::max(m_pageCount, 1)) * static_cast<std::size_t>(m_perPage));
}

int CDrawRListTable::ListIndex(int listColumn, int row) const {
  const int columns = ColumnCount();
  if (columns <= 0 || listColumn < 0 || row < 0) return -1;
  const long long at = static_cast<long long>(row) * columns + listColumn % columns +
                       static_cast<long long>(listColumn / columns) * m_perPage;
  return at < static_cast<long long>(m_list.size()) ? static_cast<int>(at) : -1;
}

int CDrawRListTable::ListIndexAt(QPoint point) const {
  const int columns = ColumnCount();
  if (columns <= 0 || m_perPage <= 0) return -1;
  // Body rows start under the title row; cell (c, r) shows the page's entry (r - 1) * columns + c.
  for (int row = 1; row * columns < columns + m_perPage; ++row) {
    for (int column = 0; column < columns; ++column) {
      QRect cell;
      if (!GetCellRect(column, row, cell) || !cell.contains(point)) continue;
      const long long at = static_cast<long long>(m_page) * m_perPage + static_cast<long long>(row - 1) * columns + column;
      return at < static_cast<long long>(m_list.size()) ? static_cast<int>(at) : -1;
    }
  }
  return -1;
}

void CDrawRListTable::SetListItem(int listColumn, int row, const std::string& text) {
  const int at = ListIndex(listColumn, row);
  if (at >= 0) m_list[static_cast<std::size_t>(at)] = text;
}

void CDrawRListTable::ResetCells(int rows) {
  m_cells.assign(static_cast<std::size_t>(std::max(0, rows)) * static_cast<std::size_t>(std::max(0, ColumnCount())),
                 std::string());
}

void CDrawRListTable::ShowPage(int page) {
  if (page < 0) page = m_page >= m_pageCount ? 0 : m_page;
  m_page = page;
  const int columns = ColumnCount();
  for (int i = 0; i < m_perPage; ++i) {
    const std::size_t at = static_cast<std::size_t>(page) * static_cast<std::size_t>(m_perPage) + static_cast<std::size_t>(i);
    const std::size_t cell = static_cast<std::size_t>(columns + i);
    if (cell >= m_cells.size()) break;
    m_cells[cell] = at < m_list.size() ? m_list[at] : std::string();
  }
  RedrawWhole(OwnView());
}

void CDrawRListTable::NextPage() {
  if (m_page < m_pageCount - 1) ShowPage(m_page + 1);
}

void CDrawRListTable::PrevPage() {
  if (m_page > 0) ShowPage(m_page - 1);
}

bool CDrawRListTable::TitleRect(QRect& out) const {
  if (FilledRows() <= 0 || !GetCellRect(0, 0, out)) return false;
  out = QRect(QPoint(m_rect.left(), out.top() - 1), QPoint(m_rect.right() + 4, out.bottom()));
  return true;
}

int CDrawRListTable::OnPageClick(std::uint32_t, QPoint point) {
  QRect title;
  if (!IsVisible() || !TitleRect(title) || !title.contains(point)) return 0;
  const int quarter = (m_rect.width() - 1) / 4;
  if (point.x() < m_rect.left() + quarter) {
    PrevPage();
    return 1;
  }
  if (point.x() >= m_rect.right() - quarter) {
    NextPage();
    return 1;
  }
  return 0;
}

int CDrawRListTable::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView*) {
  return OnPageClick(flags, QPoint(x, y));
}

void CDrawRListTable::DrawColumnLines(QPainter& painter, int top, int bottom) const {
  const int columns = ColumnCount();
  if (columns <= 1) return;
  painter.setPen(QPen(HKItemColour(hk_item::kHorizontal), 1, Qt::DotLine));
  const int step = (m_rect.width() - 1) / columns;
  for (int c = 1; c < columns; ++c) painter.drawLine(m_rect.left() + c * step, top, m_rect.left() + c * step, bottom);
}

void CDrawRListTable::OnDraw(CChartDC& dc, const QRect& clip) {
  CDrawRTable::OnDraw(dc, clip);
  QPainter* painter = dc.Painter();
  settings::CSysConfig* config = settings::GetSysConfig();
  QRect title;
  if (painter == nullptr || config == nullptr || !TitleRect(title)) return;
  if (!clip.isNull() && (!title.intersects(clip) || clip.bottom() < title.bottom())) return;
  painter->save();
  painter->setBackgroundMode(Qt::TransparentMode);
  painter->setFont(config->Font(hk_item::kTableFont).GetFont());
  painter->fillRect(title, m_ownBackground ? ColourOf(m_titleBackground) : HKItemColour(hk_item::kTitleBackground));
  painter->setPen(QPen(HKItemColour(hk_item::kHorizontal), 1));
  painter->drawLine(title.left(), title.bottom(), title.right(), title.bottom());
  const int quarter = (title.width() - 1) / 4;
  const QRect left(title.left(), title.top(), quarter, title.height());
  const QRect right(title.right() - quarter, title.top(), quarter, title.height());
  painter->setPen(HKItemColour(CanGoBack() ? hk_item::kArrowOn : hk_item::kArrowOff));
  painter->drawText(left, Qt::AlignCenter | Qt::TextSingleLine, "<<<");
  painter->setPen(HKItemColour(CanGoForward() ? hk_item::kArrowOn : hk_item::kArrowOff));
  painter->drawText(right, Qt::AlignCenter | Qt::TextSingleLine, ">>>");
  QRect text = title;
  text.setTop(title.top() < 0 ? 1 : title.top() + 1);
  painter->setPen(HKItemColour(hk_item::kTitleText));
  painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(m_title));
  painter->restore();
}

}  // namespace charts
