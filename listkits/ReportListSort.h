#pragma once
// CReportListSorter: sorts the rows of a report list by one column, for the length of one sort. The
// key of a row is the cell's text, or its integer value (numeric columns), or the integer value of
// the text without its points (dotted columns such as 2005.01.31); texts compare without regard to
// case. Every row keeps its item data and its selection.

#include <cstdint>
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace listkits {

class CReportListCtrl;

class CReportListSorter {
 public:
  // `dotted` wins over `numeric`.
  CReportListSorter(CReportListCtrl& list, int displayIndex, bool numeric, bool dotted);
  ~CReportListSorter();
  CReportListSorter(const CReportListSorter&) = delete;
  CReportListSorter& operator=(const CReportListSorter&) = delete;

  void Sort(bool ascending);

  // The integer value of the leading digits of a text (after blanks and a sign), 0 when none.
  static std::int64_t LeadingInteger(const std::string& text);
  // The same after every "." has been taken out.
  static std::int64_t DottedInteger(const std::string& text);
  // Case-insensitive comparison: below, equal or above zero.
  static int CompareText(const std::string& a, const std::string& b);

 private:
  struct SortRecord {
    std::int64_t number = 0;
    std::string text;
    std::intptr_t previousData = 0;
    QTreeWidgetItem* item = nullptr;
    bool selected = false;
  };

  CReportListCtrl& m_list;
  bool m_numeric;
  std::vector<SortRecord> m_records;
};

}  // namespace listkits
