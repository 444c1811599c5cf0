#pragma once
// The base of the table fixtures: the column-property table and the profile of the test folder
// set up, and one shown table of the test's own class with its parent window, destroyed after
// each test.

#include <QtWidgets/QWidget>

#include <memory>

#include "grids/controls/CColumnPropertyTable.h"
#include "platform/Profile.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/support/TestFolder.h"
#include "views/GridSupport.h"

namespace tabletest {

template <class Table>
class OwnedTableFixture : public columntest::ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    views::ResetQuoteTableBigFontCache();
    grids::InitColumnPropertyTable();
    settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/FennoStar.ini");
  }
  void TearDown() override {
    if (m_table != nullptr) m_table->DestroyWindow();
    delete m_table;
    m_table = nullptr;
    m_parent.reset();
    ColumnTableFixture::TearDown();
  }

  std::unique_ptr<QWidget> m_parent;
  Table* m_table = nullptr;
};

}  // namespace tabletest
