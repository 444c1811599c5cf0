#pragma once
// The page that hands the instrument chosen in one of its tables to other pages: the pane pages
// of the category home view. A table finds it among its ancestors (its owner page) and tells it
// whenever its chosen instrument changes; a page that is no such host keeps the table's choice to
// the table.

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace grids {

class CLinkedPagesHost {
 public:
  virtual ~CLinkedPagesHost() = default;
  // The table's chosen instrument: mode 0 when the table has also opened it in its linked member
  // table, 1 otherwise (after a double click without a linked table, or an answer the table took).
  virtual void PassStockToLinkedPages(const foundation::CStockRecord* stock, int mode) = 0;
};

}  // namespace grids
