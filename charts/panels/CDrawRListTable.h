#pragma once
// A text table that shows a list longer than itself one page at a time under a title row with
// paging arrows ("<<<" and ">>>"). List positions run column by column and on across pages: list
// column c, row r lies on page c div columns. A click on an arrow turns the page.

#include <string>
#include <vector>

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRListTable : public CDrawRTable {
 public:
  explicit CDrawRListTable(const QRect& rect);

  void ClearList();
  // Pages for n more entries (rounded up); the list strings cover max(pages, 1) pages.
  void AddListPages(int entries);
  // Ignored outside the list strings.
  void SetListItem(int listColumn, int row, const std::string& text);
  // The list position of an entry (as SetListItem places it), and of the body cell under a point
  // on the page shown; -1 outside the list or for the title row.
  int ListIndex(int listColumn, int row) const;
  int ListIndexAt(QPoint point) const;
  // Copies the page's entries into the body cells (-1: the current page, 0 when beyond the last).
  void ShowPage(int page);
  void NextPage();
  void PrevPage();
  // A press on the title row's left or right quarter turns the page: 1 when it did.
  int OnPageClick(std::uint32_t flags, QPoint point);
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& clip) override;

  int CurrentPage() const { return m_page; }
  int PageCount() const { return m_pageCount; }
  int EntriesPerPage() const { return m_perPage; }
  int ListRows() const { return ColumnCount() > 0 ? m_perPage / ColumnCount() : 0; }
  const std::vector<std::string>& ListStrings() const { return m_list; }
  const std::string& Title() const { return m_title; }
  // Which arrow a title colour item names: true when the arrow can turn the page.
  bool CanGoBack() const { return m_page > 0; }
  bool CanGoForward() const { return m_page < m_pageCount - 1; }

 protected:
  void SetTitle(const std::string& title) { m_title = title; }
  void SetEntriesPerPage(int entries) { m_perPage = entries; }
  void SetTitleBackground(settings::ColorRef colour) { m_titleBackground = colour; m_ownBackground = true; }
  // Empties every cell and makes rows of empty cells.
  void ResetCells(int rows);
  // The title row's rectangle; false when it is not shown.
  bool TitleRect(QRect& out) const;
  // Dotted lines between the columns from `top` to `bottom`.
  void DrawColumnLines(QPainter& painter, int top, int bottom) const;

 private:
  std::vector<std::string> m_list;
  settings::ColorRef m_titleBackground = 0;
  bool m_ownBackground = false;
  std::string m_title;
  int m_page = 0;
  int m_pageCount = 0;
  int m_perPage = 0;
};

}  // namespace charts
