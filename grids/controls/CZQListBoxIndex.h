#pragma once
// CZQListBoxIndex: the list a tab strip shows in list mode in place of its painted tabs, one row a
// tab, drawn in the colours and the font of the information pages. It keeps its own copy of every
// row record it was given until FreeItems; a double click on a row makes that tab the strip's
// active one (told to the strip's parent) and folds the list away in the information page around
// it. User-interface thread only.

#include <QtWidgets/QListWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RuntimeClass.h"

namespace grids {

class COrvCoolTab;

// The control id the strip gives its list.
inline constexpr int kCoolTabListBoxId = 1001;
// A row record holds its tab text in this many bytes, the terminating zero included.
inline constexpr std::size_t kListRowRecordBytes = 256;

// What a row keeps of the tab record it was made from: the tab text (at most
// kListRowRecordBytes - 1 bytes, never a part of a character) and the tab's value.
struct ListRowRecord {
  std::string text;
  std::uintptr_t data = 0;
};

class CZQListBoxIndex : public QListWidget, public platform::CObject {
  Q_OBJECT
 public:
  explicit CZQListBoxIndex(QWidget* parent = nullptr);
  ~CZQListBoxIndex() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Copies the record (its text cut to the record's size) and appends a row for it; the row's index.
  int AddItem(std::string_view text, std::uintptr_t data = 0);
  // Empties the list and frees the copies, the last one first.
  void FreeItems();
  // The copies held (rows taken out of the list keep theirs until FreeItems).
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The copy behind a row of the list, or null.
  const ListRowRecord* RowRecord(int row) const;

  // One row's height: the text height of the "资讯浏览" font plus four times its external leading.
  int MeasureItem() const;
  // Paints one row into its rectangle (viewport coordinates); nothing for a row without a copy.
  void DrawItem(QPainter& painter, int row, const QRect& rect, bool selected) const;
  // Rows are never sorted: every pair compares equal.
  static int CompareItem(int, int) { return 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Tells the strip's parent which row became active and folds the nearest information page.
  void ActivateRow(int row);
  // The colours and font of the configuration, set on the viewport's palette.
  void ApplyColours();

  std::vector<std::unique_ptr<ListRowRecord>> m_rows;
};

}  // namespace grids
