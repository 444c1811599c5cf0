#pragma once
// CListCategorySet: groups the rows of a report list under category header rows. When the list's
// category mode goes on, the set takes the list's rows, lets the list's owner file each row into a
// category (by a text, a range of times or a range of numbers), and refills the list with one header
// row per category, followed by its rows while the category is expanded. RestoreRows gives the list
// its rows back in their first order.
//
// A header row's item value is the address of its category record; a data row keeps its row value.
// The records live in a growing array, so a header row is pointed at its record again whenever the
// array moves.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace controls {

class CListCtrl;

using ListRowValue = std::intptr_t;

struct ListCategory {
  enum Kind : int { kText = 0, kTime = 2, kNumber = 4 };

  std::string name;
  std::vector<ListRowValue> rows;  // in the order they were added
  int count = 0;
  int kind = kText;
  bool expanded = false;
  std::string textKey;
  std::int64_t timeFrom = 0;  // inclusive
  std::int64_t timeTo = 0;    // exclusive
  double low = 0;             // inclusive
  double high = 0;            // exclusive
};

class CListCategorySet {
 public:
  // Files one row (its value may be changed through the pointer) into a category.
  using RowCallback = std::function<void(void* user, CListCategorySet& set, ListRowValue* row)>;
  // Files every row at once; the row values are then the row numbers.
  using BulkCallback = std::function<void(void* user, CListCategorySet& set)>;

  CListCategorySet() = default;
  CListCategorySet(const CListCategorySet&) = delete;
  CListCategorySet& operator=(const CListCategorySet&) = delete;

  void SetRowCallback(RowCallback callback) { m_rowCallback = std::move(callback); }
  void SetBulkCallback(BulkCallback callback) { m_bulkCallback = std::move(callback); }
  void SetUserValue(void* user) { m_user = user; }

  int FindTextCategory(const std::string& key) const;
  int FindTimeCategory(std::int64_t time) const;
  int FindNumberCategory(double value) const;
  int AddTextCategory(const std::string& name, const std::string& key);
  int AddTimeCategory(const std::string& name, std::int64_t from, std::int64_t to);
  int AddNumberCategory(const std::string& name, int low, int high);
  // Appends a row value to the category at `position`; nothing for a position out of range.
  void AddToCategory(int position, ListRowValue row);

  void BuildCategories(CListCtrl& list);
  void FillCategories(CListCtrl& list) const;
  void RestoreRows(CListCtrl& list);
  // The category whose record is at that address (a header row's value), or -1.
  int CategoryOf(ListRowValue address) const;
  void ExpandCategory(int position, int headerRow, CListCtrl& list) const;
  void CollapseCategory(int headerRow, CListCtrl& list) const;
  // Files a row added while the mode is on; the list row where it shows, or -1.
  int AddCategorizedRow(CListCtrl& list, ListRowValue row);

  // The text of a category's header row.
  static std::string HeaderText(const ListCategory& category);

  const std::vector<ListCategory>& Categories() const { return m_categories; }
  std::vector<ListCategory>& Categories() { return m_categories; }
  const std::vector<ListRowValue>& RowValues() const { return m_rowValues; }

 private:
  int InsertHeaderRow(CListCtrl& list, int at, const ListCategory& category) const;
  static int FindRowByValue(const CListCtrl& list, ListRowValue value);
  static ListRowValue AddressOf(const ListCategory& category) {
    return reinterpret_cast<ListRowValue>(&category);
  }

  RowCallback m_rowCallback;
  BulkCallback m_bulkCallback;
  std::vector<ListCategory> m_categories;
  std::vector<ListRowValue> m_rowValues;
  void* m_user = nullptr;
};

}  // namespace controls
