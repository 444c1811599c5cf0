#include "controls/ListCategorySet.h"

#include "controls/ListCtrl.h"

namespace controls {
namespace {

// Switches a list's painting off for the life of the guard.
class CategoryRedrawOff {
 public:
  explicit CategoryRedrawOff(CListCtrl& list) : m_list(list), m_was(list.updatesEnabled()) { m_list.setUpdatesEnabled(false); }
  ~CategoryRedrawOff() { m_list.setUpdatesEnabled(m_was); }
  CategoryRedrawOff(const CategoryRedrawOff&) = delete;
  CategoryRedrawOff& operator=(const CategoryRedrawOff&) = delete;

 private:
  CListCtrl& m_list;
  bool m_was;
};

// A data row: its text comes from the list's owner.
void InsertCategoryDataRow(CListCtrl& list, int at, ListRowValue value) {
  const int row = list.InsertItem(at, std::string());
  list.SetItemData(row, value);
}

}  // namespace

std::string CListCategorySet::HeaderText(const ListCategory& category) {
  return "分类: " + category.name + " (" + std::to_string(category.count) + " 项)";
}

int CListCategorySet::FindTextCategory(const std::string& key) const {
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    if (m_categories[i].kind == ListCategory::kText && m_categories[i].textKey == key) return static_cast<int>(i);
  }
  return -1;
}

int CListCategorySet::FindTimeCategory(std::int64_t time) const {
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    const ListCategory& c = m_categories[i];
    if (c.kind == ListCategory::kTime && c.timeFrom <= time && time < c.timeTo) return static_cast<int>(i);
  }
  return -1;
}

int CListCategorySet::FindNumberCategory(double value) const {
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    const ListCategory& c = m_categories[i];
    if (c.kind == ListCategory::kNumber && c.low <= value && value < c.high) return static_cast<int>(i);
  }
  return -1;
}

int CListCategorySet::AddTextCategory(const std::string& name, const std::string& key) {
  ListCategory category;
  category.name = name;
  category.kind = ListCategory::kText;
  category.textKey = key;
  category.rows.reserve(m_rowValues.size());
  m_categories.push_back(std::move(category));
  return static_cast<int>(m_categories.size()) - 1;
}

int CListCategorySet::AddTimeCategory(const std::string& name, std::int64_t from, std::int64_t to) {
  ListCategory category;
  category.name = name;
  category.kind = ListCategory::kTime;
  category.timeFrom = from;
  category.timeTo = to;
  category.rows.reserve(m_rowValues.size());
  m_categories.push_back(std::move(category));
  return static_cast<int>(m_categories.size()) - 1;
}

int CListCategorySet::AddNumberCategory(const std::string& name, int low, int high) {
  ListCategory category;
  category.name = name;
  category.kind = ListCategory::kNumber;
  category.low = low;
  category.high = high;
  category.rows.reserve(m_rowValues.size());
  m_categories.push_back(std::move(category));
  return static_cast<int>(m_categories.size()) - 1;
}

void CListCategorySet::AddToCategory(int position, ListRowValue row) {
  if (position < 0 || static_cast<std::size_t>(position) >= m_categories.size()) return;
  ListCategory& category = m_categories[static_cast<std::size_t>(position)];
  category.rows.push_back(row);
  category.count = static_cast<int>(category.rows.size());
}

void CListCategorySet::BuildCategories(CListCtrl& list) {
  m_rowValues.clear();
  const int n = list.GetItemCount();
  m_rowValues.resize(static_cast<std::size_t>(n));
  if (m_rowCallback) {
    for (int i = 0; i < n; ++i) {
      m_rowValues[static_cast<std::size_t>(i)] = list.GetItemData(i);
      m_rowCallback(m_user, *this, &m_rowValues[static_cast<std::size_t>(i)]);
    }
  } else if (m_bulkCallback) {
    for (int i = 0; i < n; ++i) m_rowValues[static_cast<std::size_t>(i)] = i;
    m_bulkCallback(m_user, *this);
  } else {
    // Nothing files the rows, but RestoreRows must still give them back as they were.
    for (int i = 0; i < n; ++i) m_rowValues[static_cast<std::size_t>(i)] = list.GetItemData(i);
  }
  FillCategories(list);
}

int CListCategorySet::InsertHeaderRow(CListCtrl& list, int at, const ListCategory& category) const {
  const int row = list.InsertItem(at, HeaderText(category));
  list.SetItemData(row, AddressOf(category));
  return row;
}

void CListCategorySet::FillCategories(CListCtrl& list) const {
  CategoryRedrawOff redraw(list);
  list.DeleteAllItems();
  int next = 0;
  for (const ListCategory& category : m_categories) {
    InsertHeaderRow(list, next++, category);
    if (!category.expanded) continue;
    for (ListRowValue value : category.rows) InsertCategoryDataRow(list, next++, value);
  }
}

int CListCategorySet::CategoryOf(ListRowValue address) const {
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    if (AddressOf(m_categories[i]) == address) return static_cast<int>(i);
  }
  return -1;
}

void CListCategorySet::ExpandCategory(int position, int headerRow, CListCtrl& list) const {
  if (position < 0 || static_cast<std::size_t>(position) >= m_categories.size()) return;
  CategoryRedrawOff redraw(list);
  int at = headerRow + 1;
  for (ListRowValue value : m_categories[static_cast<std::size_t>(position)].rows) InsertCategoryDataRow(list, at++, value);
}

void CListCategorySet::CollapseCategory(int headerRow, CListCtrl& list) const {
  CategoryRedrawOff redraw(list);
  const int next = headerRow + 1;
  while (next < list.GetItemCount() && CategoryOf(list.GetItemData(next)) < 0) list.DeleteItem(next);
}

int CListCategorySet::FindRowByValue(const CListCtrl& list, ListRowValue value) {
  const int rows = list.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    if (list.GetItemData(row) == value) return row;
  }
  return -1;
}

int CListCategorySet::AddCategorizedRow(CListCtrl& list, ListRowValue row) {
  m_rowValues.push_back(row);
  std::vector<int> counts;
  counts.reserve(m_categories.size());
  for (ListCategory& category : m_categories) {
    counts.push_back(category.count);
    category.rows.reserve(m_rowValues.size());
  }
  const ListCategory* oldBase = m_categories.data();
  const std::size_t oldSize = m_categories.size();

  if (m_rowCallback) m_rowCallback(m_user, *this, &m_rowValues.back());

  if (m_categories.data() != oldBase && oldSize > 0) {
    for (std::size_t i = 0; i < oldSize; ++i) {
      const int header = FindRowByValue(list, reinterpret_cast<ListRowValue>(oldBase + i));
      if (header >= 0) list.SetItemData(header, AddressOf(m_categories[i]));
    }
  }

  int shownAt = -1;
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    const ListCategory& category = m_categories[i];
    const bool isNew = i >= oldSize;
    if (!isNew && category.count == counts[i]) continue;
    const int header = FindRowByValue(list, AddressOf(category));
    if (header < 0) {
      // A new category is collapsed: its header row shows, the row does not.
      InsertHeaderRow(list, list.GetItemCount(), category);
      continue;
    }
    list.SetItemText(header, 0, HeaderText(category));
    if (category.expanded) {
      InsertCategoryDataRow(list, header + 1, m_rowValues.back());
      shownAt = header + 1;
    }
  }
  list.viewport()->update();
  return shownAt;
}

void CListCategorySet::RestoreRows(CListCtrl& list) {
  {
    CategoryRedrawOff redraw(list);
    list.DeleteAllItems();
    int at = 0;
    for (ListRowValue value : m_rowValues) InsertCategoryDataRow(list, at++, value);
  }
  for (ListCategory& category : m_categories) category.count = 0;
}

}  // namespace controls
