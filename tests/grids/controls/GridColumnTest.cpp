// The item descriptor and the table column object: accessors with and without their words, the
// first column of a field filling in its entry, columns without an entry owning their words, and
// changes through one column showing in every column of the field.

#include <gtest/gtest.h>

#include <memory>

#include "grids/controls/CGridColumn.h"
#include "grids/controls/CGridItem.h"
#include "tests/grids/controls/ColumnTableFixture.h"

namespace {

using namespace columntest;
using grids::CGridColumn;
using grids::FieldId;
using grids::FindColumnProperty;

class GridColumnTest : public ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    grids::InitColumnPropertyTable();
  }
  settings::ColorRef* ColourOf(int item) { return &m_config.Color(item).colour; }
};

TEST_F(GridColumnTest, AnItemGivesItsWordsOrTheDefaults) {
  grids::CGridItem item;
  EXPECT_EQ(item.mask, nullptr);
  EXPECT_EQ(item.format, nullptr);
  EXPECT_TRUE(item.text.empty());
  EXPECT_EQ(item.GetMask(), 117);
  EXPECT_EQ(item.GetFormat(), 0x26);
  EXPECT_EQ(item.GetBackColor(), 0xFF000000u);
  EXPECT_EQ(item.GetTextColor(), 0xFF000000u);
  std::int32_t mask = 0x41;
  std::int32_t format = 0x25;
  settings::ColorRef back = 0x123456;
  settings::ColorRef fore = 0x654321;
  item.mask = &mask;
  item.format = &format;
  item.backColor = &back;
  item.textColor = &fore;
  EXPECT_EQ(item.GetMask(), 0x41);
  EXPECT_EQ(item.GetFormat(), 0x25);
  EXPECT_EQ(item.GetBackColor(), 0x123456u);
  EXPECT_EQ(item.GetTextColor(), 0x654321u);
}

TEST_F(GridColumnTest, DefaultFlagsFollowTheFieldsAttributesAndType) {
  const struct {
    FieldId id;
    std::int32_t flags;
  } cases[] = {
      {10047, 0x10175},    {10048, 0x20475},    {10050, 0x20675},    {10057, 0x20C75},
      {11002, 0x20C75},    {11021, 0x20475},    {11028, 0x20475},    {11029, 0x20175},
      {11066, 0x20475},    {10128, 0x10020075}, {10146, 0x10020075}, {10209, 0x10020075},
      {10216, 0x18020075}, {10227, 0x18020075}, {10236, 0x10020075}, {11068, 0x2000175},
      {11000, 0x10175},    {11060, 0x10175},    {10058, 0x20175},    {10083, 0x20175},
  };
  for (const auto& c : cases) EXPECT_EQ(grids::GetDefaultColumnFlags(c.id), c.flags) << c.id;
}

TEST_F(GridColumnTest, TheFirstColumnOfAFieldFillsInItsEntry) {
  grids::CColumnProperty* entry = FindColumnProperty(10047);
  CGridColumn first(10047);
  EXPECT_EQ(entry->flags, 0x10175);
  EXPECT_EQ(entry->headerFormat, 0x15);
  EXPECT_EQ(first.mask, &entry->flags);
  EXPECT_EQ(first.format, &entry->headerFormat);
  EXPECT_EQ(first.GetOwnership(), 0);
  EXPECT_EQ(first.GetProperty(), entry);
  EXPECT_EQ(first.text, "名称");
  EXPECT_EQ(first.GetCaption(), "名称");
  EXPECT_EQ(first.data, reinterpret_cast<std::uintptr_t>(&first));
  EXPECT_EQ(first.backColor, ColourOf(4));
  EXPECT_EQ(first.textColor, ColourOf(127));
  EXPECT_EQ(first.GetCellMask(), &entry->cellMask);
  EXPECT_EQ(*first.GetCellFormat(), 0x27);
  EXPECT_EQ(first.GetCharWidth(), 8);
  EXPECT_EQ(first.GetWidthOverride(), 0);
  EXPECT_EQ(first.GetMaxValue(), 0.0f);
  EXPECT_EQ(first.row, 0);

  // A second column finds the values and computes nothing.
  entry->flags = 0x20475;
  CGridColumn second(10047);
  EXPECT_EQ(second.GetMask(), 0x20475);
  EXPECT_EQ(first.GetMask(), 0x20475);
  EXPECT_EQ(second.GetCaption(), "名称");

  // Built-in values stay: 11068 keeps its header format 0.
  CGridColumn inner(11068);
  EXPECT_EQ(inner.GetMask(), 0x2000175);
  EXPECT_EQ(inner.GetFormat(), 0);
  EXPECT_EQ(inner.GetCharWidth(), 25);
}

TEST_F(GridColumnTest, AColumnWithoutEntryOwnsItsTwoWords) {
  auto column = std::make_unique<CGridColumn>(10083);
  EXPECT_EQ(column->GetOwnership(), CGridColumn::kOwnsMask | CGridColumn::kOwnsFormat);
  EXPECT_EQ(column->GetMask(), 0x20175);
  EXPECT_EQ(column->GetFormat(), 0x15);
  EXPECT_EQ(column->text, "无");
  EXPECT_EQ(column->GetCaption(), "无");
  EXPECT_EQ(column->GetProperty(), nullptr);
  EXPECT_EQ(column->GetCharWidth(), 7);
  EXPECT_EQ(*column->GetCellMask(), 117);
  EXPECT_EQ(*column->GetCellFormat(), 0x26);
  EXPECT_EQ(column->textColor, ColourOf(127));
  // Nothing to set, nothing made.
  column->SetCharWidth(20);
  EXPECT_EQ(column->GetCharWidth(), 7);
  EXPECT_FALSE(grids::IsColumnDefined(10083));
  // Its own header format changes only for it.
  column->SetFormat(0x25, 0);
  EXPECT_EQ(column->GetFormat(), 0x25);
  EXPECT_EQ(CGridColumn(10083).GetFormat(), 0x15);
  // The sanitizer run holds the destructor to freeing both words.
  column.reset();
}

TEST_F(GridColumnTest, ChangesThroughOneColumnShowInEveryColumnOfTheField) {
  CGridColumn one(10048);
  CGridColumn other(10048);
  one.SetFormat(0x22, 0);
  EXPECT_EQ(other.GetFormat(), 0x22);
  EXPECT_EQ(FindColumnProperty(10048)->headerFormat, 0x22);
  one.SetFormat(0x24, 1);
  EXPECT_EQ(*other.GetCellFormat(), 0x24);
  EXPECT_EQ(FindColumnProperty(10048)->headerFormat, 0x22);
  one.SetCharWidth(15);
  EXPECT_EQ(other.GetCharWidth(), 15);
  EXPECT_EQ(FindColumnProperty(10048)->width, 15);
}

TEST_F(GridColumnTest, CaptionColoursComeFromTheirItems) {
  // 10075 has caption colour 2; a stored id names its item; -1, ids of no item and the high half
  // of the word fall back to item 127.
  CGridColumn thunder(10075);
  EXPECT_EQ(thunder.textColor, ColourOf(2));
  EXPECT_NE(ColourOf(2), ColourOf(127));
  EXPECT_EQ(grids::GetCaptionColorPtr(0x50002), ColourOf(2));
  EXPECT_EQ(grids::GetCaptionColorPtr(-1), ColourOf(127));
  EXPECT_EQ(grids::GetCaptionColorPtr(0x9000), ColourOf(127));
  EXPECT_EQ(grids::GetCaptionColorPtr(30000), ColourOf(127));
  EXPECT_EQ(grids::GetHeaderBackColorPtr(10047), grids::GetHeaderBackColorPtr(11400));
  FindColumnProperty(10049)->captionColour = 5;
  EXPECT_EQ(CGridColumn(10049).textColor, ColourOf(5));
}

// A column made before the table looks its entry up again until it finds one.
TEST_F(GridColumnTest, AColumnFindsItsEntryOnceTheTableIsThere) {
  grids::DestroyColumnPropertyTable();
  CGridColumn early(10047);
  EXPECT_EQ(early.GetProperty(), nullptr);
  EXPECT_EQ(early.GetCaption(), "无");
  EXPECT_EQ(early.GetMask(), 0x10175);
  grids::InitColumnPropertyTable();
  EXPECT_EQ(early.GetProperty(), FindColumnProperty(10047));
  EXPECT_EQ(early.GetCaption(), "名称");
  EXPECT_EQ(*early.GetCellFormat(), 0x27);
}

// Columns may outlive the table (pages close after the page frame's clean-up): their entries are
// still there to read.
TEST_F(GridColumnTest, AColumnOutlivesTheTable) {
  CGridColumn column(10047);
  CGridColumn internal(11600);
  grids::DestroyColumnPropertyTable();
  EXPECT_EQ(column.GetMask(), 0x10175);
  EXPECT_EQ(column.GetFormat(), 0x15);
  EXPECT_EQ(*column.GetCellFormat(), 0x27);
  EXPECT_EQ(internal.GetProperty()->width, 12);
}

}  // namespace
