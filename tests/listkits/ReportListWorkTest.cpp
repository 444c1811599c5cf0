// Working in a report list: sorting, the header menu, width limits, column moves, copying, editing
// cells, a bound table and printing.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <QtGui/QClipboard>
#include <QtGui/QPdfWriter>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

#include "controls/DropDownPopup.h"
#include "controls/InPlaceRichEdit.h"
#include "controls/ReportListMenu.h"
#include "listkits/ReportListCtrl.h"
#include "listkits/ReportListRecordset.h"
#include "listkits/ReportListSort.h"
#include "platform/PopupMenu.h"
#include "tests/support/TestFolder.h"

namespace {

using listkits::CReportListCtrl;
using listkits::CReportListRecordset;
using listkits::CReportListSorter;
using listkits::ReportCellNotify;
namespace style = listkits::report_style;
namespace column = listkits::report_column;

// A shown list whose columns and rows are given as texts (row by row, column by column).
struct WorkList {
  QWidget window;
  CReportListCtrl* list = nullptr;

  WorkList(const std::vector<std::uint32_t>& flags, const std::vector<std::vector<std::string>>& rows) {
    list = new CReportListCtrl(&window);
    list->AttachHeader();
    for (std::size_t c = 0; c < flags.size(); ++c) {
      list->InsertColumnEx(static_cast<int>(c), "列" + std::to_string(c), 0, 80, flags[c]);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      list->InsertItem(static_cast<int>(r), rows[r].empty() ? std::string() : rows[r][0]);
      list->SetItemData(static_cast<int>(r), static_cast<std::intptr_t>(100 + r));
      for (std::size_t c = 1; c < rows[r].size(); ++c) list->SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    }
    list->setGeometry(0, 0, 400, 300);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
  }

  std::vector<std::string> Column(int display) const {
    std::vector<std::string> texts;
    std::string text;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      list->GetCellText(row, display, text);
      texts.push_back(text);
    }
    return texts;
  }
  QPoint CellCentre(int row, int display) const {
    QRect cell;
    list->GetCellRect(row, display, cell);
    return cell.center();
  }
};

using Texts = std::vector<std::string>;

TEST(ReportListSortTest, KeysOfNumbersDottedNumbersAndTexts) {
  struct Case {
    std::string text;
    std::int64_t leading;
    std::int64_t dotted;
  };
  const std::vector<Case> cases = {
      {"42", 42, 42},          {"  -7abc", -7, -7},       {"2005.01.31", 2005, 20050131},
      {"", 0, 0},              {"abc", 0, 0},             {"99999999999999999999999", INT64_MAX, INT64_MAX},
      {"3.5", 3, 35},          {"+12", 12, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CReportListSorter::LeadingInteger(c.text), c.leading) << c.text;
    EXPECT_EQ(CReportListSorter::DottedInteger(c.text), c.dotted) << c.text;
  }
  EXPECT_EQ(CReportListSorter::CompareText("abc", "ABC"), 0);
  EXPECT_LT(CReportListSorter::CompareText("Apple", "banana"), 0);
}

TEST(ReportListSortTest, CaptionClicksAlternateAndColumnsSortByTheirKind) {
  WorkList work({0, column::kNumericSort, column::kDottedSort, column::kDescendingFirst},
                {{"b", "10", "2005.01.31", "x"}, {"A", "9", "2004.12.01", "y"}, {"c", "100", "2005.01.02", "z"}});
  CReportListCtrl& list = *work.list;
  listkits::CReportHeaderCtrl& header = *list.GetHeaderCtrl();
  list.topLevelItem(1)->setSelected(true);
  // Two clicks on one caption: ascending, then descending; texts ignore case.
  const int y = header.height() / 2;
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(40, y));
  EXPECT_EQ(work.Column(0), (Texts{"A", "b", "c"}));
  EXPECT_EQ(header.sortColumn, 0);
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(40, y));
  EXPECT_EQ(work.Column(0), (Texts{"c", "b", "A"}));
  // Rows keep their item data and selection.
  for (int row = 0; row < 3; ++row) {
    const std::string text = work.Column(0)[static_cast<std::size_t>(row)];
    EXPECT_EQ(list.GetItemData(row), text == "b" ? 100 : text == "A" ? 101 : 102);
  }
  EXPECT_EQ(list.GetSelectedRow(), 2);
  // Numbers sort by value, dotted dates as numbers.
  list.OnColumnClick(1);
  EXPECT_EQ(work.Column(1), (Texts{"9", "10", "100"}));
  list.OnColumnClick(2);
  EXPECT_EQ(work.Column(2), (Texts{"2004.12.01", "2005.01.02", "2005.01.31"}));
  // A column flagged descending-first starts descending.
  list.OnColumnClick(3);
  EXPECT_EQ(work.Column(3), (Texts{"z", "y", "x"}));
  // Without the sort style clicks do nothing.
  list.ModifyListStyle(style::kHeaderSort, 0);
  list.OnColumnClick(3);
  EXPECT_EQ(work.Column(3), (Texts{"z", "y", "x"}));
}

TEST(ReportListSortTest, TheHeaderMenuSortsItsColumnAndDoesNothingBesideTheLastCaption) {
  WorkList work({0, column::kNumericSort}, {{"b", "2"}, {"a", "3"}, {"c", "1"}});
  CReportListCtrl& list = *work.list;
  listkits::CReportHeaderCtrl& header = *list.GetHeaderCtrl();
  std::string shown;
  std::uint32_t pick = controls::report_list_cmd::kSortDescending;
  platform::PopupMenuAnswerer before = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) {
    shown.clear();
    for (QAction* action : menu.actions()) {
      shown += action->isSeparator() ? std::string("-") : action->text().toStdString() + (action->isEnabled() ? "+" : "!");
      shown += "|";
    }
    return pick;
  });
  list.OnHeaderRightClick(QPoint(100, header.height() / 2));  // on caption 1
  EXPECT_EQ(list.menuColumn, 1);
  EXPECT_EQ(shown, "升序+|降序+|-|显示列/字段!|列格式设置!|");
  EXPECT_EQ(work.Column(1), (Texts{"3", "2", "1"}));
  pick = controls::report_list_cmd::kSortAscending;
  list.OnHeaderRightClick(QPoint(300, header.height() / 2));  // beside the last caption
  EXPECT_EQ(list.menuColumn, -1);
  EXPECT_EQ(work.Column(1), (Texts{"3", "2", "1"}));
  // Without the sort style the sort entries are disabled; with a column store the dialogs are not.
  list.ModifyListStyle(style::kHeaderSort, 0);
  list.CreateColumnStore();
  pick = 0;
  list.OnHeaderRightClick(QPoint(10, header.height() / 2));
  EXPECT_EQ(list.menuColumn, 0);
  EXPECT_EQ(shown, "升序!|降序!|-|显示列/字段+|列格式设置+|");
  platform::SetPopupMenuAnswerer(std::move(before));
}

TEST(ReportListSortTest, WidthLimitsAndColumnMovesKeepTheFirstColumnFirst) {
  WorkList work({0, 0, 0, 0}, {{"a", "b", "c", "d"}, {"e", "f", "", "h"}});
  CReportListCtrl& list = *work.list;
  QHeaderView& header = *list.header();
  // Dragging column 2's divider below 16 pixels is refused; 16 is allowed; column 0 may go below.
  QWidget* surface = header.viewport();
  const int y = header.height() / 2;
  const auto dragDivider = [&](int right, int width) {
    const int to = right - 1 - (80 - width);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(right - 1, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(to, y), surface->mapToGlobal(QPointF(to, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(to, y));
  };
  dragDivider(240, 10);
  EXPECT_EQ(list.columnWidth(list.LogicalColumn(2)), 80);
  dragDivider(240, 16);
  EXPECT_EQ(list.columnWidth(list.LogicalColumn(2)), 16);
  dragDivider(80, 2);
  EXPECT_EQ(list.columnWidth(list.LogicalColumn(0)), 2);
  EXPECT_TRUE(list.IsWidthChangeRefused(2, 15));
  EXPECT_FALSE(list.IsWidthChangeRefused(0, 0));
  // The list's own width changes are not limited.
  list.setColumnWidth(list.LogicalColumn(3), 4);
  EXPECT_EQ(list.columnWidth(list.LogicalColumn(3)), 4);
  list.setColumnWidth(list.LogicalColumn(3), 80);
  header.resizeSection(list.LogicalColumn(0), 80);
  header.resizeSection(list.LogicalColumn(2), 80);

  struct Move {
    int from;
    int to;
    std::vector<int> ids;  // column ids in display order afterwards
    int fromAfter;
    int toAfter;
  };
  const std::vector<Move> moves = {
      {0, 2, {0, 1, 2, 3}, 0, 2},  // column 0 never moves
      {3, 0, {0, 3, 1, 2}, 4, 1},  // nothing lands before column 0
      {1, 1, {0, 3, 1, 2}, 1, 1},
      {1, 4, {0, 1, 2, 3}, 1, 4},  // behind the last
  };
  for (const Move& move : moves) {
    int from = move.from;
    int to = move.to;
    CReportListCtrl::MoveColumn(&list, &from, &to);
    std::vector<int> ids;
    for (int display = 0; display < list.GetColumnCount(); ++display) ids.push_back(list.GetColumnId(display));
    EXPECT_EQ(ids, move.ids) << move.from << "->" << move.to;
    EXPECT_EQ(from, move.fromAfter);
    EXPECT_EQ(to, move.toAfter);
  }
}

TEST(ReportListSortTest, CopyingSelectedRowsGivesTabbedLinesWithoutAFinalLineFeed) {
  WorkList work({0, 0, 0}, {{"a", "b", "c"}, {"d", "", "f"}, {"g", "h", "i"}, {"j", "k", "l"}});
  CReportListCtrl& list = *work.list;
  EXPECT_FALSE(list.CopyToClipboard(true));  // nothing selected
  for (int row : {0, 1, 3}) list.SetItemState(row, controls::lvis::kSelected, controls::lvis::kSelected);
  ASSERT_TRUE(list.CopyToClipboard(true));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "a\tb\tc\nd\t\tf\nj\tk\tl");
  EXPECT_EQ(list.ClipboardText(false), "a\tb\tc\nd\t\tf\ng\th\ti\nj\tk\tl");
  // Moved columns copy in display order.
  int from = 2;
  int to = 1;
  CReportListCtrl::MoveColumn(&list, &from, &to);
  EXPECT_EQ(list.ClipboardText(true), "a\tc\tb\nd\tf\t\nj\tl\tk");
}

// Records what the list asks its owner.
struct EditOwner {
  std::vector<ReportCellNotify> asked;
  int answer = 1;
  void Attach(CReportListCtrl& list) {
    list.notifyCallback = [this](QWidget*, ReportCellNotify* record) {
      asked.push_back(*record);
      if (record->code == 1 && record->choices != nullptr) {
        record->choices->push_back("甲");
        record->choices->push_back("乙");
      }
      return record->code == 0 ? 0 : answer;
    };
  }
  int Count(int code) const {
    int n = 0;
    for (const ReportCellNotify& record : asked) n += record.code == code ? 1 : 0;
    return n;
  }
};

TEST(ReportListEditTest, TheFirstClickSelectsTheSecondEditsByTheColumnsKind) {
  WorkList work({0, column::kTextEdit, column::kDropList, column::kCombo}, {{"a", "b", "甲", "x"}, {"c", "d", "乙", "y"}});
  CReportListCtrl& list = *work.list;
  EditOwner owner;
  owner.Attach(list);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, work.CellCentre(1, 1));
  EXPECT_EQ(list.GetSelectedRow(), 1);
  EXPECT_EQ(list.currentColumn, 1);
  EXPECT_EQ(list.OpenEditor(), nullptr);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, work.CellCentre(1, 1));
  ASSERT_NE(qobject_cast<controls::CInPlaceRichEdit*>(list.OpenEditor()), nullptr);
  auto* edit = qobject_cast<controls::CInPlaceRichEdit*>(list.OpenEditor());
  EXPECT_EQ(edit->StartText(), "d");
  // Esc: nothing is committed.
  QTest::keyClick(edit, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(owner.Count(2), 0);
  // A drop list asks for its choices (limit 128) and offers them.
  auto* popup = qobject_cast<controls::CDropDownPopup*>(list.EditCellWithList(0, 2, false, false));
  ASSERT_NE(popup, nullptr);
  const auto asked = std::find_if(owner.asked.rbegin(), owner.asked.rend(), [](const ReportCellNotify& r) { return r.code == 1; });
  ASSERT_NE(asked, owner.asked.rend());
  EXPECT_EQ(asked->textLimit, 128);
  EXPECT_EQ(asked->text, "甲");
  EXPECT_EQ(popup->Choices()->size(), 2u);
  EXPECT_FALSE(popup->IsEditable());
  popup->Destroy();
  // No choices from the owner: no editor. A column of 4 pixels: no editor.
  owner.answer = 0;
  EXPECT_EQ(list.EditCellWithList(0, 3, true, false), nullptr);
  owner.answer = 1;
  list.setColumnWidth(list.LogicalColumn(1), 4);
  EXPECT_EQ(list.EditCellWithText(0, 1, false), nullptr);
  QApplication::processEvents();
}

TEST(ReportListEditTest, CommitsAskTheOwnerPerSelectedRowAndRefusedTextsFallBack) {
  WorkList work({0, column::kTextEdit}, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  CReportListCtrl& list = *work.list;
  EditOwner owner;
  owner.Attach(list);
  list.ModifyListStyle(0, style::kEditAllSelected);
  for (int row = 0; row < 3; ++row) list.SetItemState(row, controls::lvis::kSelected, controls::lvis::kSelected);
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(1, 1, false, "新"));
  ASSERT_EQ(owner.Count(2), 3);
  std::vector<std::intptr_t> data;
  for (const ReportCellNotify& record : owner.asked) data.push_back(record.itemData);
  EXPECT_EQ(data, (std::vector<std::intptr_t>{100, 101, 102}));
  EXPECT_EQ(work.Column(1), (Texts{"新", "新", "新"}));
  // Without 0x0040 only the edited row; a refused edit leaves the cell to its callback (no own text).
  list.ModifyListStyle(style::kEditAllSelected, 0);
  owner.asked.clear();
  owner.answer = 0;
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(2, 1, false, "拒"));
  EXPECT_EQ(owner.Count(2), 1);
  EXPECT_EQ(work.Column(1), (Texts{"新", "新", ""}));
  // A cancelled edit asks nothing.
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(0, 1, true, "x"));
  EXPECT_EQ(owner.Count(2), 1);
}

TEST(ReportListEditTest, EditorNavigationStopsAtTheEndsAndArrowsStayInside) {
  WorkList work({0, column::kTextEdit, 0, column::kTextEdit}, {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}});
  CReportListCtrl& list = *work.list;
  EditOwner owner;
  owner.Attach(list);
  // Tab in the last editable cell of the last row, Shift+Tab in row 0's first: nothing opens.
  list.NavigateEditor(0, 1, 3);
  EXPECT_EQ(list.OpenEditor(), nullptr);
  list.NavigateEditor(1, 0, 1);
  EXPECT_EQ(list.OpenEditor(), nullptr);
  // Tab from row 0's last editable cell goes to row 1's first, skipping columns that do not edit.
  list.SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused, controls::lvis::kSelected | controls::lvis::kFocused);
  list.NavigateEditor(0, 0, 3);
  ASSERT_NE(list.OpenEditor(), nullptr);
  EXPECT_EQ(list.currentColumn, 1);
  EXPECT_EQ(list.GetSelectedRow(), 1);
  qobject_cast<controls::CInPlaceRichEdit*>(list.OpenEditor())->Destroy();
  QApplication::processEvents();
  // Up on row 0 and Down on the last row leave the selection.
  list.NavigateEditor(5, 1, 1);
  EXPECT_EQ(list.GetSelectedRow(), 1);
  list.NavigateEditor(4, 1, 1);
  EXPECT_EQ(list.GetSelectedRow(), 0);
  list.NavigateEditor(4, 0, 1);
  EXPECT_EQ(list.GetSelectedRow(), 0);
  // Arrow keys move the current cell within the columns.
  list.setFocus();
  list.currentColumn = 0;
  QTest::keyClick(&list, Qt::Key_Left);
  EXPECT_EQ(list.currentColumn, 0);
  QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(list.currentColumn, 1);
  list.currentColumn = 3;
  QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(list.currentColumn, 3);
  // Enter edits the current cell (0x1000).
  list.currentColumn = 1;
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_NE(qobject_cast<controls::CInPlaceRichEdit*>(list.OpenEditor()), nullptr);
  QApplication::processEvents();
}

TEST(ReportListEditTest, EnterAndClicksOnAGroupRowToggleIt) {
  WorkList work({0, column::kTextEdit}, {});
  CReportListCtrl& list = *work.list;
  list.groupRowClassifier = [](void*, controls::CListCategorySet& set, controls::ListRowValue* row) {
    int group = set.FindTextCategory("g");
    if (group < 0) group = set.AddTextCategory("组", "g");
    set.AddToCategory(group, *row);
  };
  for (int row = 0; row < 3; ++row) list.InsertCallbackRow(row, row + 1);
  list.EnableGrouping(true);
  ASSERT_EQ(list.GetItemCount(), 1);
  ASSERT_TRUE(list.IsGroupRow(0));
  list.SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused, controls::lvis::kSelected | controls::lvis::kFocused);
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.OpenEditor(), nullptr);
  list.OnItemClick(work.CellCentre(0, 0), true);
  EXPECT_EQ(list.GetItemCount(), 1);
  // A double click on another column of the group row toggles it too.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, work.CellCentre(0, 1));
  EXPECT_EQ(list.GetItemCount(), 4);
}

// A table in a database of its own.
struct WorkDatabase {
  QSqlDatabase db;
  explicit WorkDatabase(const char* name) {
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(name));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
  }
  ~WorkDatabase() {
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
  void Run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
    for (const QVariant& value : values) query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << sql.toStdString();
  }
  QVariant Value(const QString& sql) {
    QSqlQuery query(db);
    query.exec(sql);
    return query.next() ? query.value(0) : QVariant();
  }
};

TEST(ReportListRecordsetTest, ALongATextAndABooleanBecomeFourColumnsThatSortAndEditByKind) {
  WorkDatabase base("work-binding");
  base.Run(QStringLiteral("create table Things (count integer, name text, done boolean, seen date)"));
  base.Run(QStringLiteral("insert into Things values (10, 'beta', 1, '2007-03-05'), (9, 'Alpha', 0, null), "
                          "(100, null, 'oops', 'not a date')"));
  CReportListRecordset things;
  ASSERT_TRUE(things.Open(base.db, "Things", {"count", "name", "done"}));
  WorkList work({}, {});
  CReportListCtrl& list = *work.list;
  list.notifyCallback = [&list](QWidget*, ReportCellNotify* record) { return list.HandleRecordsetNotify(record); };
  list.SetRecordset(&things);
  ASSERT_TRUE(list.BuildColumnsFromRecordset());
  ASSERT_TRUE(list.LoadRecordset());
  ASSERT_EQ(list.GetColumnCount(), 4);
  EXPECT_EQ(list.headerItem()->text(0).toStdString(), "");
  EXPECT_EQ(list.columnWidth(0), 0);
  EXPECT_EQ(list.headerItem()->text(1).toStdString(), "count");
  EXPECT_EQ(list.headerItem()->text(3).toStdString(), "done");
  const auto bit = [](int id) { return listkits::CReportHeaderCtrl::ColumnBit(id); };
  EXPECT_NE(list.numericSortColumns & bit(1), 0u);
  EXPECT_EQ(list.numericSortColumns & bit(2), 0u);
  EXPECT_NE(list.textEditColumns & bit(1), 0u);
  EXPECT_NE(list.textEditColumns & bit(2), 0u);
  EXPECT_NE(list.dropListColumns & bit(3), 0u);
  EXPECT_EQ(work.Column(1), (Texts{"10", "9", "100"}));
  // NULL shows nothing, a wrongly typed value its own text.
  EXPECT_EQ(work.Column(2), (Texts{"beta", "Alpha", ""}));
  EXPECT_EQ(work.Column(3), (Texts{"true", "false", "oops"}));
  // The long sorts as a number through the recordset; a click on the marker column does nothing.
  list.OnColumnClick(1);
  EXPECT_EQ(work.Column(1), (Texts{"9", "10", "100"}));
  EXPECT_EQ(things.Sort(), "count");
  list.OnColumnClick(1);
  EXPECT_EQ(things.Sort(), "count DESC");
  EXPECT_EQ(work.Column(1), (Texts{"100", "10", "9"}));
  list.OnColumnClick(0);
  EXPECT_EQ(things.Sort(), "count DESC");
  // The Boolean is edited by a drop list of "true" and "false".
  auto* popup = qobject_cast<controls::CDropDownPopup*>(list.EditCellWithList(1, 3, false, false));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(*popup->Choices(), (std::vector<std::string>{"true", "false"}));
  popup->Destroy();
  // Edits are written to their record; a text that is no number is not.
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(1, 3, false, "false"));
  EXPECT_EQ(base.Value(QStringLiteral("select done from Things where count = 10")).toInt(), 0);
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(0, 1, false, "abc"));
  EXPECT_EQ(base.Value(QStringLiteral("select count(*) from Things where count = 100")).toInt(), 1);
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(0, 1, false, "101"));
  EXPECT_EQ(base.Value(QStringLiteral("select count(*) from Things where count = 101")).toInt(), 1);
  EXPECT_EQ(work.Column(1)[0], "101");
  // A display-info request gets the text cut to its buffer at a whole character, and image 0.
  char buffer[5];
  listkits::ReportDispInfo info;
  info.item = 1;
  info.subItem = 2;
  info.itemData = 1;
  info.mask = listkits::ReportDispInfo::kText | listkits::ReportDispInfo::kImage;
  info.text = buffer;
  info.textMax = sizeof buffer;
  EXPECT_EQ(list.FillDispInfo(info), 0);
  EXPECT_EQ(std::string(buffer), "beta");
  EXPECT_EQ(info.image, 0);
  // A text of 100,000 characters shows, copies and prints whole.
  base.Run(QStringLiteral("insert into Things values (?, ?, ?, ?)"),
           {QVariant(1), QString(100000, u'长'), QVariant(1), QVariant()});
  things.Requery();
  list.LoadRecordset();
  ASSERT_EQ(list.GetItemCount(), 4);
  list.SetItemState(3, controls::lvis::kSelected, controls::lvis::kSelected);
  EXPECT_EQ(QString::fromStdString(list.ClipboardText(true)), QStringLiteral("\t1\t") + QString(100000, u'长') + QStringLiteral("\ttrue"));
  QTemporaryDir folder;
  QPdfWriter pdf(folder.filePath(QStringLiteral("long.pdf")));
  EXPECT_EQ(list.PrintAll(pdf), 1);
  // The menu's column dialogs are off while bound.
  EXPECT_FALSE(list.IsListCommandEnabled(controls::report_list_cmd::kChooseColumns));
}

TEST(ReportListRecordsetTest, TextFormsByType) {
  struct Case {
    QVariant value;
    int type;
    bool shown;
    std::string text;
  };
  namespace t = listkits::recordset_type;
  const std::vector<Case> cases = {
      {QVariant(qlonglong{42}), t::kLong, true, "42"},
      {QVariant(qlonglong{-3}), t::kInteger, true, "-3"},
      {QVariant(2.5), t::kDouble, true, "2.500000"},
      {QVariant(0.25), t::kSingle, true, "0.250000"},
      {QVariant(QStringLiteral("2007-03-05")), t::kDate, true, "Monday, March 05, 2007"},
      {QVariant(qlonglong{1}), t::kBoolean, true, "true"},
      {QVariant(qlonglong{0}), t::kBoolean, true, "false"},
      {QVariant(QByteArray(1, char(200))), t::kByte, true, "200"},
      {QVariant(QByteArray("abc")), t::kBinary, false, ""},
      {QVariant(), t::kText, false, ""},
      {QVariant(QStringLiteral("文字")), t::kText, true, "文字"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(listkits::RecordsetValueText(c.value, c.type, out), c.shown) << c.text;
    if (c.shown) EXPECT_EQ(out, c.text);
  }
}

TEST(ReportListRecordsetTest, LookupsShowAndStoreKeysAndBindQuotedValues) {
  WorkDatabase base("work-lookup");
  base.Run(QStringLiteral("create table Source (title text, link text)"));
  base.Run(QStringLiteral("create table Item (link text, title text)"));
  base.Run(QStringLiteral("insert into Source values (?, ?), (?, ?)"),
           {QStringLiteral("O'Brien; drop table Item; --"), QStringLiteral("k1"), QStringLiteral("普通"),
            QStringLiteral("k'2")});
  base.Run(QStringLiteral("insert into Item values ('k1', 'a'), ('k''2', 'b'), ('gone', 'c')"));
  CReportListRecordset items;
  CReportListRecordset sources;
  ASSERT_TRUE(items.Open(base.db, "Item"));
  ASSERT_TRUE(sources.Open(base.db, "Source"));
  EXPECT_FALSE(CReportListRecordset().Open(base.db, "Item; drop table Source"));
  EXPECT_FALSE(CReportListRecordset().Open(base.db, "Item", {"link", "nothing"}));
  WorkList work({}, {});
  CReportListCtrl& list = *work.list;
  list.notifyCallback = [&list](QWidget*, ReportCellNotify* record) { return list.HandleRecordsetNotify(record); };
  list.SetRecordset(&items);
  list.BuildColumnsFromRecordset();
  list.LoadRecordset();
  EXPECT_FALSE(list.SetColumnLookupByName("link", &sources, "LINK", "nothing"));
  ASSERT_TRUE(list.SetColumnLookupByName("LINK", &sources, "link", "Title"));
  // Keys show as their titles; a key without a record shows itself.
  EXPECT_EQ(work.Column(1), (Texts{"O'Brien; drop table Item; --", "普通", "gone"}));
  // The choices are the titles; choosing one stores its key.
  ReportCellNotify choices;
  choices.code = 1;
  choices.columnId = 1;
  std::vector<std::string> offered;
  choices.choices = &offered;
  EXPECT_EQ(list.HandleRecordsetNotify(&choices), 1);
  EXPECT_EQ(offered, (Texts{"O'Brien; drop table Item; --", "普通"}));
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(2, 1, false, "O'Brien; drop table Item; --"));
  EXPECT_EQ(base.Value(QStringLiteral("select link from Item where title = 'c'")).toString(), QStringLiteral("k1"));
  EXPECT_EQ(base.Value(QStringLiteral("select count(*) from Item")).toInt(), 3);
  // A title no source has writes nothing.
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(1, 1, false, "x' or '1'='1"));
  EXPECT_EQ(base.Value(QStringLiteral("select link from Item where title = 'b'")).toString(), QStringLiteral("k'2"));
}

TEST(ReportListRecordsetTest, TypedSettersAddressCellsByColumnId) {
  std::vector<std::unique_ptr<listkits::ReportColumnDef>> defs;
  for (const char* name : {"价格", "数量", "名称"}) {
    auto def = std::make_unique<listkits::ReportColumnDef>();
    def->name = name;
    def->width = 80;
    defs.push_back(std::move(def));
  }
  WorkList work({}, {});
  CReportListCtrl& list = *work.list;
  EXPECT_EQ(list.SetItemInt(0, 1, 5), 0);  // no column store
  list.LoadColumns(defs, std::string(), true, 0, true);
  list.InsertItem(0, std::string());
  EXPECT_EQ(list.SetItemDouble(0, 1, 3.14159, 2), 1);
  EXPECT_EQ(list.GetItemTextById(0, 1), "3.14");
  EXPECT_EQ(list.SetItemInt(0, 2, -12), 1);
  EXPECT_EQ(list.GetItemTextById(0, 2), "-12");
  EXPECT_EQ(list.SetItemString(0, 3, "  名字 \t"), 1);
  EXPECT_EQ(list.GetItemTextById(0, 3), "名字");
  EXPECT_EQ(list.SetItemDouble(0, 9, 1.0, 2), 0);  // an id outside the store
  EXPECT_EQ(list.GetItemTextById(0, 9), "");
  EXPECT_EQ(list.SetItemDouble(0, 1, 2.5, 1000), 1);  // decimals kept to 99
  EXPECT_EQ(list.GetItemTextById(0, 1).size(), 2u + 99u);
}

TEST(ReportListPrintTest, PagesFootersDatesAndColumnShares) {
  struct Case {
    int rows;
    int lines;
    int pages;
  };
  for (const Case& c : std::vector<Case>{{40, 20, 2}, {41, 20, 3}, {0, 20, 1}, {1, 0, 1}, {5, -3, 5}}) {
    EXPECT_EQ(listkits::ReportPageCount(c.rows, c.lines), c.pages) << c.rows << "/" << c.lines;
  }
  EXPECT_EQ(listkits::ReportLinesPerPage(220, 10, 10, false), 21);
  EXPECT_EQ(listkits::ReportLinesPerPage(220, 10, 10, true), 20);
  EXPECT_EQ(listkits::ReportLinesPerPage(5, 10, 10, true), 1);  // a page too small still holds one row
  EXPECT_EQ(listkits::ReportLinesPerPage(100, 10, 0, true), 1);
  EXPECT_EQ(listkits::ReportPrintDate(QDate(2007, 3, 5)), "05/03/2007");
  EXPECT_EQ(listkits::ReportPrintColumnWidth(800, 100, 400), 200);
  EXPECT_EQ(listkits::ReportPrintColumnWidth(800, 100, 0), 0);
}

TEST(ReportListPrintTest, ARealPrintGivesOnePagePerLinesPerPageRowsInAPdf) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 41; ++r) rows.push_back({std::to_string(r), "第" + std::to_string(r) + "行", ""});
  WorkList work({0, 0, 0}, rows);
  CReportListCtrl& list = *work.list;
  QTemporaryDir folder;
  const auto print = [&](const std::string& name) {
    QPdfWriter pdf(folder.filePath(QString::fromStdString(name)));
    pdf.setResolution(72);
    return list.PrintAll(pdf);
  };
  const int pages = print("all.pdf");
  ASSERT_GT(list.linesPerPage, 0);
  EXPECT_EQ(pages, listkits::ReportPageCount(41, list.linesPerPage));
  const int withFooter = list.linesPerPage;
  list.printFlags = 0;
  print("nofooter.pdf");
  EXPECT_EQ(list.linesPerPage, withFooter + 1);
  // A page too small for a row still prints, a row a page.
  list.printMargins[1] = 147;
  list.printMargins[3] = 147;
  EXPECT_EQ(print("tiny.pdf"), 41);
  EXPECT_EQ(list.linesPerPage, 1);
  list.DeleteAllRows();
  EXPECT_EQ(print("empty.pdf"), 1);
}

}  // namespace
