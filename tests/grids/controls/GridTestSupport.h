#pragma once
// A grid control in a parent window of a chosen size, over the column-property table of the
// configuration: title cells of columns carry column objects of the fields given, and the table
// hooks that the tests watch are counted.

#include <QtWidgets/QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "platform/Messages.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "views/GridSupport.h"

namespace gridtest {

class TestGrid : public grids::CZQGridCtrl {
 public:
  using CZQGridCtrl::CZQGridCtrl;
  using CZQGridCtrl::OnKeyDown;
  using CZQGridCtrl::OnMouseDown;
  using CZQGridCtrl::OnMouseMove;
  using CZQGridCtrl::OnMouseUp;

  void OnRowsScrolled(int, int) override { ++rowsScrolled; }
  void OnColumnsChanged() override { ++columnsChanged; }
  bool MoveStockRow(int from, int to) override {
    stockMoves.emplace_back(from, to);
    return true;
  }
  const foundation::CStockRecord* GetFocusStock() const override { return focusStock; }
  void OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t) override { keys.emplace_back(key, repeat); }
  int FindColumnByField(int field) const override {
    for (int c = 0; c < GetColumnCount(); ++c) {
      grids::CGridColumn* column = GetColumnDescriptor(c);
      if (column != nullptr && column->GetFieldId() == field) return c;
    }
    return -1;
  }

  int rowsScrolled = 0;
  int columnsChanged = 0;
  std::vector<std::pair<int, int>> stockMoves;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
  const foundation::CStockRecord* focusStock = nullptr;
};

class GridFixture : public columntest::ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    views::ResetQuoteTableBigFontCache();
    grids::InitColumnPropertyTable();
  }
  void TearDown() override {
    m_parent.reset();
    m_columns.clear();
    ColumnTableFixture::TearDown();
  }

  // A shown grid of rows × columns filling a parent of the size given.
  TestGrid& MakeGrid(int width, int height, int rows, int cols, int fixedRows = 1, int fixedCols = 0,
                     std::uint32_t windowStyle = 0) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(width, height);
    m_grid = new TestGrid(rows, cols, fixedRows, fixedCols);
    m_grid->SetAutoDelete(false);
    m_grid->Create(QRect(0, 0, width, height), m_parent.get(), 0, windowStyle);
    m_parent->show();
    return *m_grid;
  }

  // Column objects of the fields in the title cells of columns 0, 1, ...
  void SetFields(std::initializer_list<int> fields) {
    int col = 0;
    for (int field : fields) {
      m_columns.push_back(std::make_unique<grids::CGridColumn>(field));
      m_grid->GetCell(0, col)->data = reinterpret_cast<std::uintptr_t>(m_columns.back().get());
      ++col;
    }
  }

  // The fields of the columns, left to right (0 for a column without an object).
  std::vector<int> Fields() const {
    std::vector<int> fields;
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
      grids::CGridColumn* column = m_grid->GetColumnDescriptor(c);
      fields.push_back(column != nullptr ? column->GetFieldId() : 0);
    }
    return fields;
  }

  void FireTimer(platform::TimerId id) { m_grid->DispatchMessage(platform::kMsgTimer, id, 0); }

  std::vector<std::unique_ptr<grids::CGridColumn>> m_columns;
  std::unique_ptr<QWidget> m_parent;
  TestGrid* m_grid = nullptr;
};

}  // namespace gridtest
