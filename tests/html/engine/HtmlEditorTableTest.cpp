// The editor's tables on the real engine: the column arithmetic of rows and cells, merging and
// splitting, rows and columns in and out, the grid check with its messages and the attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QWebEnginePage>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CDomTable.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/DomBridge.h"
#include "platform/MessageBox.h"

namespace {

using htmleditor::CDomElement;
using htmleditor::CDomTable;
using htmleditor::CDomTableCell;
using htmleditor::CDomTableRow;

class HtmlEditorTable : public ::testing::Test {
 protected:
  void SetUp() override { document.Attach(&page, &editor); }

  void Load(const std::string& html) { ASSERT_TRUE(document.LoadHtml(html)) << html; }

  std::string Js(const std::string& body) {
    const auto answer = htmleditor::DomBridge::ForPage(&page)->Call(QString::fromStdString(body));
    return answer ? answer->toString().toStdString() : std::string("<failed>");
  }

  CDomElement ById(const std::string& id) {
    htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
    return CDomElement(htmleditor::MakeHandle(
        bridge, bridge->Call(QStringLiteral("return B.hold(document.getElementById(%1));").arg(htmleditor::JsString(id)))));
  }
  CDomTable Table(const std::string& id = "t") { return CDomTable(ById(id)); }
  CDomTableCell Cell(const std::string& id) { return CDomTableCell(ById(id)); }

  // The table's column spans, row by row: "2,1|1,1,1"; "none" when there is no such table.
  std::string Shape(const std::string& id = "t") {
    return Js("var t=document.getElementById('" + id + "');if(!t)return 'none';"
              "return Array.prototype.map.call(t.rows,function(r){return Array.prototype.map.call(r.cells,"
              "function(c){return String(c.colSpan);}).join(',');}).join('|');");
  }

  QWebEnginePage page;
  htmleditor::CHtmlEditor editor;
  htmleditor::CDomDocument document;
};

TEST_F(HtmlEditorTable, WrappersSpansAndPositions) {
  Load("<BODY><TABLE id=t><TR id=r0><TD id=a colspan=2><SPAN id=in>x</SPAN></TD><TD id=b>y</TD></TR>"
       "<TR id=r1><TH id=h>h</TH><TD id=c>z</TD><TD id=d rowspan=0>w</TD></TR></TABLE><DIV id=out>o</DIV></BODY>");
  const CDomTable table = Table();
  ASSERT_TRUE(table.IsValid());
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_FALSE(table.GetRow(2).IsValid());
  EXPECT_FALSE(table.GetRow(-1).IsValid());
  EXPECT_EQ(table.GetRow(1).GetCellCount(), 3);
  EXPECT_FALSE(table.GetRow(0).GetCell(2).IsValid());

  // Kinds: a wrapper on another element is invalid while its element part works.
  EXPECT_FALSE(CDomTable(ById("a")).IsValid());
  EXPECT_FALSE(CDomTableRow(ById("a")).IsValid());
  EXPECT_FALSE(Cell("r0").IsValid());
  EXPECT_EQ(Cell("r0").GetTagName(), "TR");
  EXPECT_TRUE(Cell("h").IsValid());  // a header cell is a cell

  EXPECT_EQ(ById("in").GetParentRow().GetAttribute("id"), "r0");
  EXPECT_EQ(ById("in").GetParentTable().GetAttribute("id"), "t");
  EXPECT_TRUE(ById("t").GetParentTable().IsValid());
  EXPECT_FALSE(ById("out").GetParentRow().IsValid());
  EXPECT_FALSE(ById("out").GetParentTable().IsValid());

  struct CellCase {
    const char* id;
    int colSpan;
    int rowSpan;
    int column;
    int row;
  };
  for (const CellCase& c : {CellCase{"a", 2, 1, 0, 0}, CellCase{"b", 1, 1, 2, 0}, CellCase{"h", 1, 1, 0, 1},
                            CellCase{"c", 1, 1, 1, 1}, CellCase{"d", 1, 0, 2, 1}}) {
    const CDomTableCell cell = Cell(c.id);
    EXPECT_EQ(cell.GetColSpan(), c.colSpan) << c.id;
    EXPECT_EQ(cell.GetRowSpan(), c.rowSpan) << c.id;
    EXPECT_EQ(cell.GetColumnIndex(), c.column) << c.id;
    EXPECT_EQ(cell.GetRowIndex(), c.row) << c.id;
  }
  EXPECT_TRUE(Cell("b").SetColSpan(3));
  EXPECT_EQ(Cell("b").GetColSpan(), 3);
  Cell("b").SetBgColor("#00FF00");
  EXPECT_EQ(Cell("b").GetAttribute("bgcolor"), "#00FF00");
}

TEST_F(HtmlEditorTable, CellAtColumnWithAndWithoutCovering) {
  Load("<BODY><TABLE id=t><TR><TD id=first colspan=2>a</TD><TD id=second>b</TD></TR></TABLE></BODY>");
  const CDomTableRow row = Table().GetRow(0);
  struct AtCase {
    int column;
    bool covering;
    const char* id;  // "" for none
  };
  const AtCase cases[] = {
      {0, false, "first"}, {1, true, "first"},  {1, false, ""},        {2, false, "second"},
      {2, true, "second"}, {5, true, "second"}, {5, false, ""},        {-1, true, ""},
  };
  for (const AtCase& c : cases) {
    const CDomTableCell cell = row.GetCellAtColumn(c.column, c.covering);
    EXPECT_EQ(cell.IsValid() ? cell.GetAttribute("id") : std::string(), c.id) << c.column << " " << c.covering;
  }
  EXPECT_EQ(Table().GetCellAt(0, 1, true).GetAttribute("id"), "first");
  EXPECT_FALSE(Table().GetCellAt(1, 0, true).IsValid());
}

TEST_F(HtmlEditorTable, MergeRightJoinsContentAndSpansThenDropsEmptyColumns) {
  Load("<BODY><TABLE id=t><TR><TD id=a0><P>word&nbsp;</P></TD><TD id=b0><P>&nbsp;two</P></TD><TD>c</TD></TR>"
       "<TR><TD id=a1>中</TD><TD>文</TD><TD id=last>z</TD></TR></TABLE></BODY>");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  ASSERT_TRUE(Cell("a0").MergeRight());
  EXPECT_EQ(Cell("a0").GetInnerHtml(), "<p>word&nbsp;two</p>");
  // One row merged: column 1 still has a cell starting in the second row.
  EXPECT_EQ(Shape(), "2,1|1,1,1");
  ASSERT_TRUE(Cell("a1").MergeRight());
  EXPECT_EQ(Js("return document.getElementById('a1').innerHTML;"), "<p>中&nbsp;文</p>");
  // Both rows merged: the empty column 1 goes, the merged cells narrow to one column.
  EXPECT_EQ(Shape(), "1,1|1,1");
  // The last cell of a row has nothing to its right.
  const std::string before = Js("return document.body.innerHTML;");
  EXPECT_FALSE(Cell("last").MergeRight());
  EXPECT_EQ(Js("return document.body.innerHTML;"), before);
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(HtmlEditorTable, SplitKeepsEveryRowAsWideAsTheFirst) {
  // A one-column cell: the table gains a column, the cells over it in the other rows widen.
  Load("<BODY><TABLE id=t><TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD id=s>d</TD></TR>"
       "<TR><TD>e</TD><TD>f</TD></TR></TABLE></BODY>");
  Cell("s").Split();
  EXPECT_EQ(Shape(), "1,2|1,1,1|1,2");
  EXPECT_EQ(Js("return document.getElementById('s').nextElementSibling.innerHTML;"), "<p>&nbsp;</p>");
  EXPECT_EQ(Table().GetColumnCount(), 3);

  // A wider cell: s / 2 and the rest, in that order; the table keeps its width.
  Load("<BODY><TABLE id=t><TR><TD id=w colspan=3>wide</TD></TR><TR><TD>1</TD><TD>2</TD><TD>3</TD></TR></TABLE></BODY>");
  Cell("w").Split();
  EXPECT_EQ(Shape(), "1,2|1,1,1");
  EXPECT_EQ(Js("return document.getElementById('w').textContent;"), "wide");
}

TEST_F(HtmlEditorTable, RowsAndColumnsInAndOut) {
  Load("<BODY><TABLE id=t><TR><TD colspan=2>a</TD><TD>b</TD><TD>c</TD></TR></TABLE></BODY>");
  // A negative count takes the column count.
  const CDomTableRow added = Table().InsertRow(1, -1);
  ASSERT_TRUE(added.IsValid());
  EXPECT_EQ(added.GetRowIndex(), 1);
  EXPECT_EQ(Shape(), "2,1,1|1,1,1,1");
  EXPECT_EQ(Js("return document.getElementById('t').rows[1].cells[3].innerHTML;"), "<p>&nbsp;</p>");
  EXPECT_FALSE(Table().InsertRow(9, 1).IsValid());

  // A column falling inside a wider cell widens it; one at a cell's start adds a cell before it.
  ASSERT_TRUE(Table().InsertColumn(1));
  EXPECT_EQ(Shape(), "3,1,1|1,1,1,1,1");
  ASSERT_TRUE(Table().InsertColumn(5));  // after the last cell
  EXPECT_EQ(Shape(), "3,1,1,1|1,1,1,1,1,1");
  ASSERT_TRUE(Table().DeleteColumn(0));  // narrows the wide cell, removes the one-column one
  EXPECT_EQ(Shape(), "2,1,1,1|1,1,1,1,1");
  EXPECT_FALSE(Table().GetRow(0).DeleteCellAtColumn(9));

  // Deleting a row leaves the table's empty columns behind it.
  Load("<BODY><TABLE id=t><TR><TD colspan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE></BODY>");
  ASSERT_TRUE(Table().DeleteRow(1));
  EXPECT_EQ(Shape(), "1,1");
  EXPECT_FALSE(Table().DeleteRow(5));

  // The last row and the last column take the table with them.
  ASSERT_TRUE(Table().DeleteRow(0));
  EXPECT_EQ(Shape(), "none");
  Load("<BODY><TABLE id=t><TR><TD>a</TD></TR><TR><TD>b</TD></TR></TABLE><P id=p>x</P></BODY>");
  ASSERT_TRUE(Table().DeleteColumn(0));
  EXPECT_EQ(Shape(), "none");
  EXPECT_EQ(Js("return document.body.firstElementChild.id;"), "p");
}

TEST_F(HtmlEditorTable, TheGridCheckRefusesRowSpansAndRaggedRowsWithOneMessage) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  Load("<BODY><TABLE id=t><TR><TD colspan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE></BODY>");
  int rows = -1;
  int columns = -1;
  std::vector<int> grid;
  ASSERT_TRUE(Table().CheckTableRowSpans(rows, columns, grid));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(grid, (std::vector<int>{2, 0, 1, 1, 1, 1}));
  EXPECT_TRUE(boxes.Requests().empty());

  struct BadCase {
    const char* name;
    const char* html;
    const char* message;
  };
  const BadCase cases[] = {
      {"row span 2", "<TR><TD rowspan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR>", htmleditor::kRowSpanMessage},
      // A row span of 0 reaches to the end of the table: it spans rows too.
      {"row span 0", "<TR><TD>a</TD><TD rowspan=0>b</TD></TR><TR><TD>c</TD></TR>", htmleditor::kRowSpanMessage},
      {"3 and 4 columns", "<TR><TD>a</TD><TD>b</TD><TD>c</TD></TR><TR><TD>1</TD><TD>2</TD><TD>3</TD><TD>4</TD></TR>",
       htmleditor::kColumnCountMessage},
      {"3 and 2 columns", "<TR><TD colspan=3>a</TD></TR><TR><TD>1</TD><TD>2</TD></TR>", htmleditor::kColumnCountMessage},
  };
  for (const BadCase& c : cases) {
    Load(std::string("<BODY><TABLE id=t>") + c.html + "</TABLE></BODY>");
    const std::string before = Js("return document.body.innerHTML;");
    const std::size_t shown = boxes.Requests().size();
    grid.assign(3, 7);
    EXPECT_FALSE(Table().CheckTableRowSpans(rows, columns, grid)) << c.name;
    EXPECT_TRUE(grid.empty()) << c.name;
    // Removing empty columns of such a table changes nothing after its one message.
    Table().RemoveEmptyColumns();
    EXPECT_EQ(Js("return document.body.innerHTML;"), before) << c.name;
    ASSERT_EQ(boxes.Requests().size(), shown + 2) << c.name;
    for (std::size_t i = shown; i < boxes.Requests().size(); ++i) {
      const platform::MessageBoxRequest& box = boxes.Requests()[i];
      EXPECT_EQ(box.text, c.message) << c.name;
      EXPECT_EQ(box.title, "错误");
      EXPECT_EQ(box.style.icon, platform::MessageBoxIcon::Error);
      EXPECT_EQ(box.style.buttons, platform::MessageBoxButtons::Ok);
    }
  }
  // A table without rows is no grid, and says nothing.
  Load("<BODY><TABLE id=t></TABLE></BODY>");
  const std::size_t shown = boxes.Requests().size();
  EXPECT_FALSE(Table().CheckTableRowSpans(rows, columns, grid));
  EXPECT_EQ(boxes.Requests().size(), shown);
  // A merge in a ragged table still merges, then says why the columns stay.
  Load("<BODY><TABLE id=t><TR><TD id=a>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR></TABLE></BODY>");
  EXPECT_TRUE(Cell("a").MergeRight());
  EXPECT_EQ(Shape(), "2|1");
  ASSERT_EQ(boxes.Requests().size(), shown + 1);
  EXPECT_EQ(boxes.Requests().back().text, htmleditor::kColumnCountMessage);
}

TEST_F(HtmlEditorTable, AttributesReadWithTheirDefaults) {
  Load("<BODY><TABLE id=t><TR><TD>a</TD></TR></TABLE><TABLE id=set border=3 cellspacing=4 cellpadding=5 "
       "bordercolor=red bgcolor=blue rules=COLS><TR><TD>b</TD></TR></TABLE></BODY>");
  const CDomTable plain = Table();
  EXPECT_EQ(plain.GetBorder(), "0");
  EXPECT_EQ(plain.GetCellSpacing(), "2");
  EXPECT_EQ(plain.GetCellPadding(), "1");
  EXPECT_EQ(plain.GetBorderColor(), "");
  EXPECT_EQ(plain.GetBgColor(), "");
  EXPECT_EQ(plain.GetRules(), htmleditor::kRulesAll);
  const CDomTable set = Table("set");
  EXPECT_EQ(set.GetBorder(), "3");
  EXPECT_EQ(set.GetCellSpacing(), "4");
  EXPECT_EQ(set.GetCellPadding(), "5");
  EXPECT_EQ(set.GetBorderColor(), "RED");
  EXPECT_EQ(set.GetBgColor(), "blue");
  EXPECT_EQ(set.GetRules(), htmleditor::kRulesCols);

  struct RulesCase {
    const char* value;
    int rules;
  };
  for (const RulesCase& c : {RulesCase{"rows", 1}, RulesCase{"Cols", 2}, RulesCase{"NONE", 3}, RulesCase{"all", 0},
                             RulesCase{"groups", 0}, RulesCase{"", 0}}) {
    ASSERT_TRUE(plain.SetAttribute("rules", c.value));
    EXPECT_EQ(plain.GetRules(), c.rules) << c.value;
  }
  for (int rules : {3, 2, 1, 0}) {
    EXPECT_TRUE(plain.SetRules(rules));
    EXPECT_EQ(plain.GetRules(), rules);
  }
  EXPECT_FALSE(plain.SetRules(4));
  EXPECT_TRUE(plain.SetBorder("2"));
  EXPECT_TRUE(plain.SetCellSpacing("0"));
  EXPECT_TRUE(plain.SetCellPadding("6"));
  EXPECT_TRUE(plain.SetBorderColor("#00ff00"));
  plain.SetBgColor("#FFFFFF");
  EXPECT_EQ(Js("return document.getElementById('t').outerHTML.split('>')[0];"),
            "<table id=\"t\" rules=\"all\" border=\"2\" cellspacing=\"0\" cellpadding=\"6\" bordercolor=\"#00ff00\" "
            "bgcolor=\"#FFFFFF\"");
  EXPECT_EQ(plain.GetBorderColor(), "#00FF00");
}

}  // namespace
