#pragma once
// CGridTableDetailBase: the base of the detail tables of one instrument (the tick detail, the price
// table and the other detail tables that the detail table window makes by class name). A detail
// table keeps its own records in time order, shows them in paged rows that start at the last page
// with the newest record focused, lays a page out in column groups side by side, fills each grid row
// from one record and sorts its records itself by a clicked column title. The instrument is fixed
// by the first record whose code the code tables know. User-interface thread only.

#include <memory>
#include <optional>

#include "charts/model/CNamedObject.h"
#include "grids/framework/CZQGridTable.h"

namespace grids {

// The display option that holds the detail tables' grid-line style ("财务分析系列表格线").
inline constexpr int kDetailGridLineOption = 26190;

class CGridTableDetailBase : public CZQGridTable, public charts::CNamedObject {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // groups: the column groups the table asks for (see ChooseColumnGroups).
  explicit CGridTableDetailBase(QWidget* host = nullptr, int groups = 1);
  ~CGridTableDetailBase() override;

  // Creates the grid window and chooses its column groups; 0 when the window was not made.
  int CreateTable(const QRect& rect, QWidget* parent, int id);
  // The groups a table that asks for n gets in its page frame: 1 for n <= 1 or without a frame; in
  // a frame of several views n only with the configuration's mode bit 0x04 or 0x80; else n.
  int ChooseColumnGroups(int n) const;

  // The record (kept as the table's market); the instrument only from the first record whose code
  // is known.
  void SetCurrentMarket(const settings::CodeRecord& record) override;
  // Makes an owned copy of the instrument the table shows, when it has none yet.
  virtual void AdoptStock(const foundation::CStockRecord& stock);
  const foundation::CStockRecord* GetCurrentStock() const { return m_stock.get(); }
  const foundation::CStockRecord* GetFocusStock() const override { return m_stock.get(); }
  // The instrument's code tables' record, when they know it; else the table's copy.
  bool IsAnswerForMyStock(std::span<const std::byte> answer) const;

  // ---- Rows ----
  virtual int RecordCount() const { return 0; }
  // Fills the grid row from the record at `position` (list index + fixed rows); 1 when filled.
  virtual int FillRow(int row, int position, int unit, int decimals, std::int32_t reference);
  // Re-orders the records by a field and shows the current page again.
  virtual void SortRecords(int fieldId);
  // Fills the rows of one page.
  virtual void ShowRows(const PageEntry* page);
  int OnPageChanged(const PageEntry* page) override;
  // The paged rows for the records again: the last page, the newest record focused.
  void RebuildPagedRows();
  // After one record was appended: the page grows (or a new page opens: true); the new row is
  // filled while the last page is shown.
  bool AppendLiveRow();
  void ShowCurrentPage();
  // The price unit, decimals and reference (the previous close) of the instrument.
  void PriceFormat(int& unit, int& decimals, std::int32_t& reference) const;

  // ---- Sorting, keys and mouse ----
  void OnTitleClick(const CGridCellId& cell, int direction) override;
  // Escape: clears the sort, else the next page window comes up. 1.
  virtual int OnEscape();
  void OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  int GetGridLineOptionId() const override { return kDetailGridLineOption; }
  // The Tab key switches no column set and a name cell opens nothing.
  bool CanSwitchColumnSet() const override { return false; }
  bool OnNameClick(std::uint32_t, QPoint) override { return false; }
  // The table's own request key (a live token).
  std::uint32_t RequestKey() const { return static_cast<std::uint32_t>(GetIdentity()); }

 protected:
  // Cell text by field: skipped when the table has no column of the field; the column widens to
  // the text with `widen`.
  void SetFieldText(int row, int fieldId, const std::string& text, bool widen);
  // One record's sort key and its place in the list.
  struct SortKey {
    double key = 0;
    std::uint64_t index = 0;
  };
  // Sorts the keys in the table's direction.
  void SortKeys(std::vector<SortKey>& keys) const;
  // Re-orders the records by their keys in the table's direction.
  template <typename Record, typename KeyOf>
  void SortByKeys(std::vector<Record>& records, KeyOf keyOf);

  QWidget* m_host = nullptr;
  int m_requestedGroups = 1;
  std::unique_ptr<foundation::CStockRecord> m_stock;
};

template <typename Record, typename KeyOf>
void CGridTableDetailBase::SortByKeys(std::vector<Record>& records, KeyOf keyOf) {
  std::vector<SortKey> keys(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) keys[i] = SortKey{keyOf(records[i], i), static_cast<std::uint64_t>(i)};
  SortKeys(keys);
  std::vector<Record> sorted;
  sorted.reserve(records.size());
  for (const SortKey& key : keys) sorted.push_back(records[key.index]);
  records.swap(sorted);
}

}  // namespace grids
