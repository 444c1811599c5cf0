#pragma once
// The list views of the sector dialogs: rows with a text, an image number and item data (a
// record pointer or a range value), read and changed by row index. The image number doubles as
// the tick of check lists (1 ticked, 0 not). It also fills a list through the sector store's
// list interface.

#include <QtWidgets/QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/BlockStore.h"

namespace controls {

class SectorList : public settings::BlockListControl {
 public:
  SectorList() = default;
  explicit SectorList(QTreeWidget* view) : m_view(view) {}
  void Attach(QTreeWidget* view) { m_view = view; }
  QTreeWidget* View() const { return m_view; }
  explicit operator bool() const { return m_view != nullptr; }

  // Sets the columns (headings and pixel widths) and whether the header shows.
  void SetColumns(const std::vector<std::pair<std::string, int>>& columns, bool showHeader = true);

  int Count() const;
  int Append(std::string_view text, int image, std::intptr_t data);
  void DeleteAllItems() override;
  void AppendRow(std::string_view text, int image, foundation::CStockRecord* itemData) override;
  bool Delete(int row);

  std::string Text(int row, int column = 0) const;
  void SetText(int row, int column, std::string_view text);
  std::intptr_t Data(int row) const;
  foundation::CStockRecord* Record(int row) const { return reinterpret_cast<foundation::CStockRecord*>(Data(row)); }
  int Image(int row) const;
  void SetImage(int row, int image);

  // The selection mark (the current row), -1 for none.
  int SelectionMark() const;
  // Makes the row current, selected and visible (-1 clears the selection).
  void Select(int row);
  // Selected rows in ascending order.
  std::vector<int> SelectedRows() const;
  // The first row whose text equals the text exactly, or -1.
  int FindExact(std::string_view text) const;
  // The first row whose text begins with the text, from row `from`, or -1.
  int FindPrefix(std::string_view text, int from = 0) const;
  // Rows whose image is 1, in row order.
  std::vector<int> CheckedRows() const;
  void SetAllImages(int image);
  // Turns the list into a check list: each row shows a box that mirrors its image (1 ticked);
  // a click on the box changes the image and calls `toggled` with the row.
  void MakeCheckList(std::function<void(int row)> toggled);

 private:
  QTreeWidgetItem* Item(int row) const;
  QTreeWidget* m_view = nullptr;
  bool m_checkList = false;
  bool m_syncing = false;
};

}  // namespace controls
