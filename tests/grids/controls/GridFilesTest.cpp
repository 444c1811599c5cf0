// The grid's files: the tab-separated table, the comma-separated text with its overwrite question
// and its load, the bitmap of the window, and the line style in the current colour scheme.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <string>
#include <vector>

#include "grids/controls/GridCsv.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "tests/grids/controls/GridTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace gridtest;

class GridFilesTest : public GridFixture {
 protected:
  std::string Path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)).toStdString(); }
  static std::string Read(const std::string& path) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
  }
  // "名称" and "现价" and the rows given (column 0, column 1).
  TestGrid& MakeQuotes(const std::vector<std::pair<std::string, std::string>>& rows) {
    TestGrid& grid = MakeGrid(300, 200, static_cast<int>(rows.size()) + 1, 2, 1, 0);
    grid.SetCellText(0, 0, "名称");
    grid.SetCellText(0, 1, "现价");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      grid.SetCellText(static_cast<int>(i) + 1, 0, rows[i].first);
      grid.SetCellText(static_cast<int>(i) + 1, 1, rows[i].second);
    }
    return grid;
  }
  QTemporaryDir m_folder;
};

TEST_F(GridFilesTest, TheTabSeparatedTableEndsEveryFieldWithATabAndEveryLineWithCrLf) {
  TestGrid& grid = MakeQuotes({{"A", "+10.50"}, {"浦发银行", "<sub>x</sub>9"}});
  const std::string path = Path("table.txt");
  EXPECT_EQ(grid.SaveToFile(path, 1), 1);
  EXPECT_EQ(platform::GbkToUtf8(Read(path)), "名称\t现价\t\r\nA\t+10.50\t\r\n浦发银行\tx9\t\r\n");
  EXPECT_EQ(Read(path).substr(0, 4), std::string("\xC3\xFB\xB3\xC6")) << "GBK on disk";

  // A column that draws no sign mark exports the value without it; the blank mark always goes.
  SetFields({10047, 10049});
  *m_columns[1]->mask |= grids::colf::kSignMark;
  grid.SetCellText(2, 1, " 9.80");
  EXPECT_EQ(grid.GetExportText(1, 1), "10.50");
  EXPECT_EQ(grid.GetExportText(2, 1), "9.80");
  // 涨跌 lost its minus: a column that shows the direction by an arrow keeps the sign, whatever
  // its decimal font or sign bits say.
  const struct {
    std::int32_t flags;
    const char* stored;
    const char* exported;
  } signs[] = {
      {grids::colf::kArrow | grids::colf::kDecimalFont, "-0.04", "-0.04"},
      {grids::colf::kArrow | grids::colf::kDecimalFont, "+0.12", "+0.12"},
      {grids::colf::kArrow | grids::colf::kSignMark, "-0.04", "-0.04"},
      {grids::colf::kArrow, " 0.00", "0.00"},
      {grids::colf::kDecimalFont, "-0.04", "0.04"},
      {grids::colf::kDecimalFont | grids::colf::kKeepMark, "-0.56%", "-0.56%"},
      {0, "-1.00", "-1.00"},
  };
  const std::int32_t kept = *m_columns[1]->mask;
  for (const auto& c : signs) {
    SCOPED_TRACE(c.stored);
    *m_columns[1]->mask = c.flags;
    grid.SetCellText(1, 1, c.stored);
    EXPECT_EQ(grid.GetExportText(1, 1), c.exported);
  }
  *m_columns[1]->mask = kept;
  // The titles the grid leaves undrawn (雷 and the rise/fall mark column) are no captions of the file.
  m_columns.clear();
  SetFields({10075, 10076});
  grid.SetCellText(0, 0, "雷");
  grid.SetCellText(0, 1, "10076");
  EXPECT_EQ(grid.GetExportText(0, 0), "");
  EXPECT_EQ(grid.GetExportText(0, 1), "");

  // A file that cannot be written is reported.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(grid.SaveToFile(path + "/under-a-file.txt", 1), 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Unable to save grid list"}));
}

TEST_F(GridFilesTest, TheCsvAsksBeforeOverwritingAndLoadsBackAsWritten) {
  TestGrid& grid = MakeQuotes({{"A", "1"}, {"B,C", "2 \"x\""}, {"", ""}});
  const std::string path = Path("quotes.TXT");
  ASSERT_TRUE(grid.WriteCsv(path));
  EXPECT_EQ(platform::GbkToUtf8(Read(path)), "名称,现价\r\nA,1\r\n\"B,C\",\"2 \"\"x\"\"\"\r\n,\r\n");

  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
    grid.SetCellText(1, 1, "changed");
    EXPECT_FALSE(grid.WriteCsv(path));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "文件\"" + path + "\"已经存在，确定覆盖吗(Y/N)？");
    EXPECT_EQ(boxes.Requests()[0].title, "提示：");
    EXPECT_NE(platform::GbkToUtf8(Read(path)).find("A,1\r\n"), std::string::npos) << "No keeps the old file";
  }

  TestGrid other(1, 1);
  other.SetAutoDelete(false);
  other.Create(QRect(0, 0, 200, 100), m_parent.get(), 0);
  ASSERT_TRUE(other.LoadCsv(path));
  ASSERT_EQ(other.GetColumnCount(), 2);
  ASSERT_EQ(other.GetRowCount(), 4);
  EXPECT_EQ(other.GetItemText(0, 1), "现价");
  EXPECT_EQ(other.GetItemText(2, 0), "B,C");
  EXPECT_EQ(other.GetItemText(2, 1), "2 \"x\"");
  EXPECT_EQ(other.GetItemText(3, 0), "");

  // Callback grids load nothing; a missing file is reported.
  other.SetCallbackMode(true);
  EXPECT_FALSE(other.LoadCsv(path));
  other.SetCallbackMode(false);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_FALSE(other.LoadCsv(Path("none.csv")));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Unable to load grid data"}));
  other.DestroyWindow();
}

TEST_F(GridFilesTest, CsvLinesOfAnyShape) {
  struct Case {
    const char* text;
    grids::CsvTable expected;
  };
  const std::string longLine(1500, 'x');
  const Case cases[] = {
      {"", {}},
      {"a,b\r\nc", {{"a", "b"}, {"c"}}},
      {"a,,b,\n", {{"a", "", "b", ""}}},
      {"\n\nz", {{""}, {""}, {"z"}}},
      {"\"q,\"\"r\"\"\",s\n", {{"q,\"r\"", "s"}}},
      {"\"open,to the end", {{"open,to the end"}}},
      {"\"a\"b,c", {{"ab", "c"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(grids::ParseCsv(c.text), c.expected) << c.text;
  // A long line stays one row.
  EXPECT_EQ(grids::ParseCsv(longLine + "\n" + "y"), (grids::CsvTable{{longLine}, {"y"}}));
  // Fields and cells within bounds.
  const grids::CsvTable wide = grids::ParseCsv(std::string(100000, ','));
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].size(), grids::kMaxCsvColumns);
  std::string many;
  for (int i = 0; i < 5000; ++i) many += std::string(255, ',') + "\n";
  std::size_t cells = 0;
  for (const auto& line : grids::ParseCsv(many)) cells += line.size();
  EXPECT_LE(cells, grids::kMaxCsvCells + grids::kMaxCsvColumns);
  EXPECT_GE(cells, grids::kMaxCsvCells);
}

TEST_F(GridFilesTest, BadFilesLoadWithinBounds) {
  TestGrid& grid = MakeQuotes({{"A", "1"}});
  std::string random;
  std::uint32_t seed = 81;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    random += static_cast<char>(seed >> 24);
  }
  std::string megabyteLine(1 << 20, 'x');
  for (std::size_t i = 0; i < megabyteLine.size(); i += 1000) megabyteLine[i] = ',';
  const std::string truncated = platform::Utf8ToGbk("名称,现价\r\n\"浦发,1").substr(0, 15);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"truncated", truncated}, Case{"random", random}, Case{"one long line", megabyteLine + "\n1,2\n"}}) {
    const std::string path = Path("bad.csv");
    ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes));
    ASSERT_TRUE(grid.LoadCsv(path)) << c.name;
    EXPECT_LE(grid.GetColumnCount(), static_cast<int>(grids::kMaxCsvColumns)) << c.name;
    EXPECT_GE(grid.GetRowCount(), 1) << c.name;
  }
  // The long line is one title row of capped columns; its data row follows.
  EXPECT_EQ(grid.GetColumnCount(), static_cast<int>(grids::kMaxCsvColumns));
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(grid.GetItemText(1, 1), "2");
}

TEST_F(GridFilesTest, TheBitmapIsTheWindowsPicture) {
  TestGrid& grid = MakeQuotes({{"A", "1"}});
  const std::string path = Path("grid.bmp");
  EXPECT_EQ(grid.SaveToFile(path, 2), 0);
  const QImage image(QString::fromStdString(path), "BMP");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), grid.size());
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(grid.SaveToFile(path + "/under-a-file.bmp", 2), -1);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"保存失败"}));
}

class LineStyleGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;
  int GetGridLineOptionId() const override { return optionId; }
  int optionId = 0;
};

TEST_F(GridFilesTest, TheLineStyleLivesInTheCurrentColourScheme) {
  settings::CSysOptionItem* option = nullptr;
  for (const auto& item : m_config.GetOptionList().items) {
    if (item->kind == settings::OptionKind::kValue) {
      option = item.get();
      break;
    }
  }
  ASSERT_NE(option, nullptr);
  LineStyleGrid grid(3, 2, 1, 0);
  grid.optionId = option->id;
  struct Case {
    const char* value;
    std::uint32_t style;
  };
  for (const Case& c : {Case{"1,横向表格线", grids::grid_style::kHorzLines}, Case{"2,纵向表格线", grids::grid_style::kVertLines},
                        Case{"3,纵横表格线", grids::grid_style::kBothLines}, Case{"4,无表格线", grids::grid_style::kNoLines},
                        Case{"", grids::grid_style::kNoLines}, Case{"x", grids::grid_style::kNoLines}}) {
    option->value = c.value;
    EXPECT_EQ(grid.ReadGridLineStyle(), c.style) << c.value;
  }
  // Two column groups draw no lines.
  option->value = "3,纵横表格线";
  grid.SetColumnGroupCount(2);
  EXPECT_EQ(grid.ReadGridLineStyle(), grids::grid_style::kNoLines);
  grid.SetColumnGroupCount(1);

  // Without a current scheme nothing is written; with one the entry lands in its section.
  grid.SaveGridLineStyle("2,纵向表格线");
  EXPECT_EQ(grid.ReadGridLineStyle(), grids::grid_style::kVertLines);
  const std::string schemes = settings::GetTemplateFilePath(settings::TemplateKind::kColor);
  const std::string key = settings::SchemeKey(option->name, option->id);
  EXPECT_TRUE(platform::ReadProfileSectionNames(schemes).empty());
  ASSERT_TRUE(platform::WriteProfileString(settings::GetProfileFilePath(), "system", "ColorTempl.cfg", "经典"));
  grid.SaveGridLineStyle("1,横向表格线");
  EXPECT_EQ(platform::ReadProfileString(schemes, "经典", key, ""),
            "8;" + std::to_string(option->id) + ";2;1,横向表格线");
}

}  // namespace
