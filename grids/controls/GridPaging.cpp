// Paged rows and column groups: the page table of a long list of which the grid holds one screen
// page, how a page is sized from the window, moving between pages and by single rows, the paged
// scroll bars, and the column groups shown side by side.

#include <QtWidgets/QWidget>

#include <algorithm>

#include "controls/SkinScrollBar.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridHosts.h"
#include "platform/VirtualKeys.h"

namespace grids {
namespace {

// Page entries hold 16-bit rows.
constexpr int kMaxPagedRows = 32767;
// SetVirtualRowCount: build the table only, show nothing.
constexpr std::uint32_t kKeepPage = 0x1000000;

}  // namespace

bool CZQGridCtrl::UpdateClientCache() {
  GridRect area;
  GetGridClientRect(area);
  if (area.IsEmpty()) {
    // A grid not laid out yet takes the size of the window three levels up (its page).
    const QWidget* ancestor = parentWidget();
    for (int level = 1; level < 3 && ancestor != nullptr; ++level) ancestor = ancestor->parentWidget();
    if (ancestor != nullptr) area = GridRect(0, 0, ancestor->width(), ancestor->height());
  }
  area.top += GetTitleRowsHeight();
  if (area.Height() == m_clientCache.Height() && !m_clientCache.IsEmpty()) return false;
  m_clientCache = area;
  return true;
}

int CZQGridCtrl::SliceCount(int total) {
  if (total <= 0) return 0;
  UpdateClientCache();
  if (m_clientCache.IsEmpty()) return 0;
  int rowHeight = GetDefaultRowHeight();
  if (rowHeight <= 0) {
    rowHeight = 10;
    m_defaults.rowHeight = rowHeight;
  }
  // A window lower than one row still shows one row per slice (no slice of nothing).
  m_rowsPerSlice = std::max(1, m_clientCache.Height() / rowHeight);
  const int dataRows = std::max(0, total - m_fixedRows);
  return std::max(1, (dataRows + m_rowsPerSlice - 1) / m_rowsPerSlice);
}

bool CZQGridCtrl::SetVirtualRowCount(int total, int row, std::uint32_t flags) {
  total = std::min(total, kMaxPagedRows);
  const int slices = SliceCount(total);
  const int pageCount = (slices + m_columnGroups - 1) / m_columnGroups;
  m_totalRows = total;
  m_pageCount = pageCount;
  const int rowsPerPage = m_rowsPerSlice * m_columnGroups;
  m_pages.resize(static_cast<std::size_t>(std::max(0, pageCount)));
  for (auto& entry : m_pages) {
    if (entry == nullptr) entry = std::make_unique<PageEntry>();
  }
  if (m_pages.empty()) return false;
  int first = m_fixedRows;
  for (auto& entry : m_pages) {
    entry->first = static_cast<std::int16_t>(first);
    entry->last = static_cast<std::int16_t>(std::min(first + rowsPerPage - 1, total - 1));
    first = entry->last + 1;
  }
  m_pages.back()->last = static_cast<std::int16_t>(total - 1);
  UpdatePagedScrollBars(false);
  if ((flags & kKeepPage) == 0) ShowRow(row, true);
  return true;
}

const PageEntry* CZQGridCtrl::GetPageEntry(int index) const {
  if (index < 0 || index >= m_pageCount || static_cast<std::size_t>(index) >= m_pages.size()) return nullptr;
  return m_pages[static_cast<std::size_t>(index)].get();
}

const PageEntry* CZQGridCtrl::GetCurrentPage() const { return GetPageEntry(m_currentPage); }

void CZQGridCtrl::FindPageOfRow(int row) {
  if (row == -1) {
    m_currentPage = 0;
    return;
  }
  for (int i = m_pageCount - 1; i >= 0; --i) {
    const PageEntry* page = GetPageEntry(i);
    if (page != nullptr && row >= page->first && row <= page->last) {
      m_currentPage = i;
      return;
    }
  }
}

int CZQGridCtrl::ShowRow(int row, bool find) {
  if (row == -1 && m_pendingRow != -1) row = m_pendingRow;
  m_pendingRow = -1;
  if (find) FindPageOfRow(row);
  const PageEntry* page = GetCurrentPage();
  if (page == nullptr) return 0;
  if (row != -1) {
    m_focus = CGridCellId(row - page->first + 1, m_fixedCols);
    if (find) SetScrollPos32(sb::kVert, m_currentPage);
  }
  return OnPageChanged(page);
}

int CZQGridCtrl::GetFocusRowAbsolute() const {
  const PageEntry* page = GetCurrentPage();
  return (page != nullptr ? page->first : -1) + m_focus.row - m_fixedRows;
}

bool CZQGridCtrl::AppendPagedRows(int count) {
  if (count <= 0) return false;
  const int rowsPerPage = std::max(1, m_rowsPerSlice * m_columnGroups);
  const bool wasOnLast = m_pageCount == 0 || m_currentPage == m_pageCount - 1;
  int remaining = count;
  if (m_pages.empty() || m_pageCount == 0) {
    // The first page holds the first appended rows.
    m_pages.clear();
    auto page = std::make_unique<PageEntry>();
    page->first = static_cast<std::int16_t>(m_fixedRows);
    const int take = std::min(remaining, rowsPerPage);
    page->last = static_cast<std::int16_t>(m_fixedRows + take - 1);
    remaining -= take;
    m_pages.push_back(std::move(page));
    m_pageCount = 1;
  }
  bool opened = false;
  while (remaining > 0) {
    PageEntry& last = *m_pages[static_cast<std::size_t>(m_pageCount - 1)];
    const int room = rowsPerPage - (last.last - last.first + 1);
    if (room > 0) {
      const int take = std::min(room, remaining);
      if (last.last + take > kMaxPagedRows) return opened;
      last.last = static_cast<std::int16_t>(last.last + take);
      remaining -= take;
      continue;
    }
    // A full last page: the rows that follow open a new page (more than one page's worth of rows
    // fill as many pages as they need, so that none is left out of the table).
    if (last.last + 1 > kMaxPagedRows) return opened;
    auto page = std::make_unique<PageEntry>();
    page->first = static_cast<std::int16_t>(last.last + 1);
    page->last = page->first;
    --remaining;
    m_pages.resize(static_cast<std::size_t>(m_pageCount));
    m_pages.push_back(std::move(page));
    ++m_pageCount;
    opened = true;
  }
  if (opened && wasOnLast) ShowRow(m_pages[static_cast<std::size_t>(m_pageCount - 1)]->first, true);
  return opened;
}

bool CZQGridCtrl::ShiftPages(bool up, int row) {
  const int d = up ? 1 : -1;
  const int total = m_totalRows;
  if (total <= 0 || m_rowsPerSlice <= 0 || m_pageCount < 2) return false;
  if (up && m_currentPage == 0) return false;
  if (!up && m_currentPage == m_pageCount - 1 && row >= total - 1) return false;
  const int rowsPerPage = m_rowsPerSlice * m_columnGroups;
  m_pages.resize(static_cast<std::size_t>(m_pageCount));
  for (int i = 1; i < m_pageCount; ++i) {
    PageEntry& page = *m_pages[static_cast<std::size_t>(i)];
    if (i < m_pageCount - 1) {
      page.first = static_cast<std::int16_t>(page.first - d);
      page.last = static_cast<std::int16_t>(std::min(page.last - d, total - 1));
      continue;
    }
    page.first = static_cast<std::int16_t>(page.first - d);
    if (page.first < total) {
      if (page.last - page.first + 1 > rowsPerPage && total >= page.last + 1) {
        page.last = static_cast<std::int16_t>(page.last - d);
        if (page.last + 1 <= total - 1) {
          auto next = std::make_unique<PageEntry>();
          next->first = static_cast<std::int16_t>(page.last + 1);
          next->last = static_cast<std::int16_t>(total - 1);
          m_pages.push_back(std::move(next));
        }
      }
    } else {
      const PageEntry& previous = *m_pages[static_cast<std::size_t>(i - 1)];
      if (previous.last >= total - 1) {
        m_pages.erase(m_pages.begin() + i);
      } else {
        page.first = static_cast<std::int16_t>(previous.last + 1);
        page.last = static_cast<std::int16_t>(total - 1);
      }
    }
    break;
  }
  m_pageCount = static_cast<int>(m_pages.size());
  if (up) {
    if (m_pageCount >= 2 && m_pages[0]->first == m_pages[1]->first) {
      SetVirtualRowCount(total, GetFocusRowAbsolute(), 0);
    }
  } else if (m_pageCount >= 2 && m_pages[1]->first > m_pages[0]->last + 1) {
    auto inserted = std::make_unique<PageEntry>();
    inserted->first = static_cast<std::int16_t>(m_pages[0]->first + 1);
    inserted->last = static_cast<std::int16_t>(std::min(m_pages[0]->last + 1, total - 1));
    m_pages.insert(m_pages.begin() + 1, std::move(inserted));
    m_pageCount = static_cast<int>(m_pages.size());
  }
  ShowRow(row - d, true);
  OnRowsScrolled(0, 0);
  return true;
}

void CZQGridCtrl::OnPagedKey(int key) {
  if (m_pageCount <= 0) return;
  const int lastPage = m_pageCount - 1;
  int position = -1;
  switch (key) {
    case platform::vk::kPrior:
      if (m_currentPage - 1 < 0) {
        m_currentPage = lastPage;
        position = m_currentPage + 1;
      } else {
        --m_currentPage;
      }
      break;
    case platform::vk::kEnd:
      m_currentPage = lastPage;
      position = m_currentPage + 1;
      break;
    case platform::vk::kNext:
      if (m_currentPage + 1 > lastPage) {
        m_currentPage = 0;
      } else {
        ++m_currentPage;
        if (m_currentPage == lastPage) position = m_currentPage + 1;
      }
      break;
    case platform::vk::kHome:
      m_currentPage = 0;
      break;
    default:
      break;
  }
  if (m_currentPage == 0 && m_pageCount > 1) SetVirtualRowCount(m_totalRows, GetFocusRowAbsolute(), 0);
  OnPageChanged(GetCurrentPage());
  SetScrollPos32(sb::kVert, position >= 0 ? position : m_currentPage);
  StartPageReportTimer();
}

void CZQGridCtrl::StartPageReportTimer() {
  // Quick repeated keys report one change, 50 ms after the last.
  KillTimer(m_pageTimerId);
  m_pageTimerRunning = SetTimer(m_pageTimerId, kPageReportMs);
}

void CZQGridCtrl::OnPagedVScroll(int code, int position, QWidget*) {
  const int lastPage = m_pageCount - 1;
  int target = m_currentPage;
  switch (code) {
    case sb::kLineUp:
      OnGridKeyDown(platform::vk::kUp, 1, 0);
      return;
    case sb::kLineDown:
      OnGridKeyDown(platform::vk::kDown, 1, 0);
      return;
    case sb::kPageUp:
      target = std::max(0, m_currentPage - 1);
      break;
    case sb::kPageDown:
      target = std::min(lastPage, m_currentPage + 1);
      break;
    case sb::kTop:
      target = 0;
      break;
    case sb::kBottom:
      target = lastPage;
      break;
    case sb::kThumbPosition:
    case sb::kThumbTrack: {
      const int track = GetScrollPos32(sb::kVert, true);
      target = std::min(lastPage, std::max(0, track >= 0 ? track : position));
      break;
    }
    default:
      return;
  }
  if (lastPage < 0) return;
  // The page boundaries that row steps moved are put straight before the page changes.
  if (m_pageCount > 1) SetVirtualRowCount(m_totalRows, GetFocusRowAbsolute(), kKeepPage);
  m_currentPage = std::clamp(target, 0, std::max(0, m_pageCount - 1));
  ShowRow(m_pendingRow, false);
  SetScrollPos32(sb::kVert, m_currentPage == m_pageCount - 1 && code == sb::kPageDown ? m_currentPage + 1 : m_currentPage);
  OnRowsScrolled(0, 0);
}

void CZQGridCtrl::UpdatePagedScrollBars(bool horizontalOnly) {
  if (!HasStyle(grid_style::kAllowDraw) || !HasWindow() || HasTitleRow() || m_cols == 0) return;
  GridRect client;
  GetGridClientRect(client);
  const int nonFixedWidth = client.Width() - GetFixedColumnWidth();
  const int nonFixedHeight = client.Height() - GetFixedRowHeight();
  if (nonFixedWidth <= 0 || nonFixedHeight <= 0) return;
  int scrollable = 0;
  for (int c = m_fixedCols; c < m_cols; ++c) scrollable += GetColumnWidth(c);
  m_horzMax = std::max(0, scrollable - 1) * (horizontalOnly ? 2 : 1);
  m_vertMax = m_pageCount;
  const auto apply = [this](int bar, int max, int page) {
    controls::ScrollInfo info;
    GetBarInfo(bar, info);
    info.mask = controls::scroll_mask::kAll;
    info.min = 0;
    info.max = max;
    info.page = static_cast<unsigned>(page);
    if (controls::CSkinScrollBar* host = GetHostScrollBar(bar == sb::kVert)) {
      info.pos = 0;
      info.trackPos = 0;
      host->SetScrollInfo(info, true);
    }
    SetBarInfo(bar, info);
  };
  if (ShowHorzScrollBar()) apply(sb::kHorz, m_horzMax, nonFixedWidth);
  if (horizontalOnly) return;
  if (ShowVertScrollBar()) {
    apply(sb::kVert, m_vertMax, 1);
    if (auto* host = dynamic_cast<CGridScrollHost*>(parentWidget())) {
      if (GetHostScrollBar(true) != nullptr) host->RelayoutForGrid();
    }
  }
}

void CZQGridCtrl::SetPagedHorzScroll() { UpdatePagedScrollBars(true); }

void CZQGridCtrl::SetColumnGroupCount(int n) {
  m_columnGroups = std::clamp(n, 1, 16);
  m_style = (m_style & ~grid_style::kLineBits) | grid_style::kNoLines | grid_style::kNoFixedLines;
}

int CZQGridCtrl::GetTitleRowsHeight() const {
  const int height = GetFixedRowHeight();
  return height != 0 ? height : GetDefaultFixedRowHeight(0);
}

int CZQGridCtrl::GetFirstVisibleRowIndex() const { return GetVisibleNonFixedRange().row - 1; }

int CZQGridCtrl::GetVisibleRowCount() const {
  return GetVisibleNonFixedCellRange().maxRow - GetFirstVisibleRowIndex();
}

}  // namespace grids
