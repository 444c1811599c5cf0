#include "listkits/ReportListCtrl.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include "controls/TradeColorScheme.h"
#include "frame/AppProfile.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

using listkits::CReportHeaderCtrl;
using listkits::CReportListCtrl;
namespace style = listkits::report_style;

std::vector<std::unique_ptr<listkits::ReportColumnDef>> ThreeDefinitions() {
  std::vector<std::unique_ptr<listkits::ReportColumnDef>> defs;
  for (const char* name : {"标题", "时间", "作者"}) {
    auto def = std::make_unique<listkits::ReportColumnDef>();
    def->name = name;
    def->width = 80;
    defs.push_back(std::move(def));
  }
  return defs;
}

// A shown list of `rows` rows with text in every cell, its own plain colours and no focus frame.
struct ShownList {
  QWidget window;
  CReportListCtrl* list = nullptr;

  explicit ShownList(int rows, int columns = 3) {
    list = new CReportListCtrl(&window);
    list->AttachHeader();
    for (int c = 0; c < columns; ++c) list->InsertColumnEx(c, "列" + std::to_string(c), 0, 80, 0);
    for (int r = 0; r < rows; ++r) {
      list->InsertItem(r, "a");
      for (int c = 1; c < columns; ++c) list->SetItemText(r, c, "b");
    }
    list->SetTextBkColor(0xFFFFFF);
    list->gridPen = QPen(QColor(255, 0, 0), 1);
    controls::CTradeColorScheme::Instance().listAlternateBackground = 0x00FF00;  // green
    list->setGeometry(0, 0, 400, 300);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
  }

  QImage Grab() const { return list->viewport()->grab().toImage(); }
  QRect Row(int r) const { return list->visualItemRect(list->topLevelItem(r)); }
  // The last pixel column of a cell, clear of its text.
  int CellRightInside(int logical) const {
    return list->columnViewportPosition(logical) + list->columnWidth(logical) - 5;
  }
};

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(ReportListFontTest, OnlyAValueOfExactlyOneRecordIsTakenAndAllLaterListsShareIt) {
  settings::LogFont logical;
  logical.height = -15;
  logical.weight = 700;
  logical.faceName = "宋体";
  const std::string value = CReportListCtrl::ListFontValue(logical);
  ASSERT_EQ(value.size(), 120u);
  settings::LogFont parsed;
  ASSERT_TRUE(CReportListCtrl::ParseListFontValue(value, parsed));
  EXPECT_EQ(parsed, logical);
  for (const std::string& wrong : {value.substr(0, 118), value + "00", std::string(), std::string(120, 'Z')}) {
    EXPECT_FALSE(CReportListCtrl::ParseListFontValue(wrong, parsed)) << wrong.size();
  }

  // Before the profile holds the value lists use the fixed font; afterwards the stored one.
  CReportListCtrl::ForgetListFont();
  ASSERT_TRUE(frame::InitApplicationProfile());
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), listkits::kListFontSection, listkits::kListFontKey,
                                           value.substr(0, 118)));
  CReportListCtrl first;
  EXPECT_NE(CReportListCtrl::ListFont(), logical);
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), listkits::kListFontSection, listkits::kListFontKey,
                                           value));
  CReportListCtrl second;
  settings::LogFont used;
  ASSERT_TRUE(second.GetListFont(used));
  EXPECT_EQ(used, logical);
  EXPECT_EQ(second.boldFont.weight(), QFont::Bold);
  // Bold list font: the underline and italic fonts are of default weight.
  EXPECT_TRUE(second.underlineFont.underline());
  EXPECT_NE(second.underlineFont.weight(), QFont::Bold);
  EXPECT_TRUE(second.italicFont.italic());
  EXPECT_NE(second.italicFont.weight(), QFont::Bold);
  ASSERT_TRUE(platform::DeleteProfileKey(frame::AppProfilePath(), listkits::kListFontSection, listkits::kListFontKey));
  CReportListCtrl third;
  ASSERT_TRUE(third.GetListFont(used));
  EXPECT_EQ(used, logical);
  CReportListCtrl::ForgetListFont();
}

TEST(ReportListTest, RowHeightFollowsTheFontOnceTheListIsCreated) {
  CReportListCtrl list;
  list.SetRowHeight(30, false);
  EXPECT_EQ(list.rowHeight, 30);
  list.AttachHeader();
  list.SetRowHeight(30, false);
  EXPECT_EQ(list.rowHeight, QFontMetrics(list.font).boundingRect(QStringLiteral("列表字体")).height() + 8);
  list.SetRowHeight(30, true);
  EXPECT_EQ(list.groupRowHeight, list.rowHeight);
}

TEST(ReportListTest, ColumnsTakeTheirFlagsByIdModulo32) {
  CReportListCtrl list;
  list.AttachHeader();
  EXPECT_EQ(list.InsertColumnEx(0, "a", 0, 50, listkits::report_column::kNumericSort), 0);
  list.InsertColumnEx(1, "b", 1, 50, listkits::report_column::kImage | listkits::report_column::kDescendingFirst);
  list.InsertColumnEx(35, "c", 2, 50, listkits::report_column::kFixedWidth | listkits::report_column::kDottedSort);
  EXPECT_EQ(list.numericSortColumns, 1u);
  EXPECT_EQ(list.imageColumns, 2u);
  EXPECT_TRUE(list.GetHeaderCtrl()->IsColumnAscending(1));
  EXPECT_EQ(list.dottedSortColumns, 8u);
  EXPECT_EQ(list.GetHeaderCtrl()->fixedWidthMask, 8u);
  EXPECT_EQ(list.GetColumnId(2), 35);
  EXPECT_EQ(list.GetColumnCount(), 3);
  list.DeleteAllColumns();
  EXPECT_EQ(list.GetColumnCount(), 0);
}

TEST(ReportListTest, LoadColumnsPutsAFixedArrowlessMarkerInFront) {
  CReportListCtrl list;
  auto defs = ThreeDefinitions();
  list.LoadColumns(defs, "", true, 0, true);
  EXPECT_TRUE(defs.empty());
  ASSERT_EQ(list.GetColumnCount(), 4);
  EXPECT_EQ(list.columnWidth(list.LogicalColumn(0)), 20);
  EXPECT_EQ(list.GetHeaderCtrl()->sectionResizeMode(list.LogicalColumn(0)), QHeaderView::Fixed);
  EXPECT_NE(list.GetHeaderCtrl()->noArrowMask & 1u, 0u);
  EXPECT_NE(list.GetHeaderCtrl()->fixedWidthMask & 1u, 0u);
  EXPECT_EQ(list.listStyle & 0xF, 0xFu);
  EXPECT_EQ(list.headerItem()->text(1).toStdString(), "标题");
  EXPECT_EQ(list.GetColumnId(3), 3);

  // Without the marker it is there but 0 wide; an empty array changes nothing.
  CReportListCtrl plain;
  auto more = ThreeDefinitions();
  plain.LoadColumns(more, "", false, 0, false);
  EXPECT_EQ(plain.columnWidth(plain.LogicalColumn(0)), 0);
  std::vector<std::unique_ptr<listkits::ReportColumnDef>> none;
  plain.LoadColumns(none, "", false, 0, true);
  EXPECT_EQ(plain.GetColumnCount(), 4);
}

TEST(ReportListTest, JunkStoredLayoutsStillGiveUsableColumns) {
  const std::string store = testsupport::ProgramFolder() + "Setting/Gfx-Column.ini";
  const std::string section = controls::CListColumnSet::SectionOf("junk");
  for (const char* numDef : {"999999", "-5", "3", "abc"}) {
    platform::WriteProfileString(store, section, "NumDef", numDef);
    platform::WriteProfileString(store, section, "DefColId 0", "77");
    platform::WriteProfileString(store, section, "DefColId 1", "2");
    platform::WriteProfileString(store, section, "DefColId 2", "2");
    platform::WriteProfileString(store, section, "DefColWidth 1", "-400");
    CReportListCtrl list;
    auto defs = ThreeDefinitions();
    list.LoadColumns(defs, "junk", true, 0, true);
    EXPECT_GE(list.GetColumnCount(), 1) << numDef;
    EXPECT_LE(list.GetColumnCount(), 4) << numDef;
    for (int c = 0; c < list.GetColumnCount(); ++c) EXPECT_GE(list.columnWidth(list.LogicalColumn(c)), 0);
  }
}

TEST(ReportListTest, RowsSelectionAndEmptyText) {
  CReportListCtrl list;
  list.AttachHeader();
  list.InsertColumnEx(0, "a", 0, 50, 0);
  EXPECT_FALSE(list.CanSelectNextRow());
  list.SelectFirstRow();  // nothing on an empty list
  EXPECT_EQ(list.GetSelectedRow(), -1);
  list.SetEmptyText("没有数据");
  EXPECT_EQ(list.EmptyText(), "没有数据");
  for (int r = 0; r < 3; ++r) EXPECT_EQ(list.InsertCallbackRow(r, 100 + r), r);
  EXPECT_EQ(list.GetItemData(2), 102);
  // Rows and no selection: the next row can be selected, not the previous.
  EXPECT_TRUE(list.CanSelectNextRow());
  EXPECT_FALSE(list.CanSelectPreviousRow());
  list.SetEmptyText("别的");
  EXPECT_EQ(list.EmptyText(), "没有数据");
  list.SelectLastRow();
  EXPECT_EQ(list.GetSelectedRow(), 2);
  EXPECT_FALSE(list.CanSelectNextRow());
  list.SelectNextRow();
  EXPECT_EQ(list.GetSelectedRow(), 2);

  list.GetHeaderCtrl()->SetSortColumn(0, 1);
  list.DeleteRowsByData(1, 0);
  EXPECT_EQ(list.GetItemCount(), 2);
  list.DeleteAllRows();
  EXPECT_EQ(list.GetHeaderCtrl()->sortColumn, -1);
  list.SetEmptyText("别的");
  EXPECT_EQ(list.EmptyText(), "别的");

  // Cell pictures only with the picture style.
  list.InsertItem(0, "x");
  list.ModifyListStyle(style::kImageCells, 0);
  EXPECT_FALSE(list.SetCellImage(0, 0, 4));
  list.ModifyListStyle(0, style::kImageCells);
  EXPECT_TRUE(list.SetCellImage(0, 0, 4));
  std::string text;
  list.GetCellText(0, 0, text);
  EXPECT_EQ(text, "4");
}

TEST(ReportListTest, ShortenTextFitsAndNeverCutsLongTextsShort) {
  const QFontMetrics metrics(QApplication::font());
  EXPECT_EQ(CReportListCtrl::ShortenText(metrics, QStringLiteral("ab"), 500, 0), QStringLiteral("ab"));
  EXPECT_EQ(CReportListCtrl::ShortenText(metrics, QString(), 1, 0), QString());
  const QString longText(100000, QLatin1Char('w'));
  const QString cut = CReportListCtrl::ShortenText(metrics, longText, 200, 10);
  EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
  EXPECT_LE(10 + metrics.horizontalAdvance(cut), 200);
  EXPECT_GT(cut.size(), 5);
  // The longest text that still fits: one more character would not.
  const QString oneMore = longText.left(cut.size() - 3 + 1) + QStringLiteral("...");
  EXPECT_GT(10 + metrics.horizontalAdvance(oneMore), 200);
}

TEST(ReportListTest, GeometryHitTestsAndColumnsInView) {
  ShownList shown(5);
  CReportListCtrl& list = *shown.list;
  const QRect row1 = shown.Row(1);
  int column = -1;
  EXPECT_EQ(list.HitTestCell(QPoint(85, row1.center().y()), &column), 1);
  EXPECT_EQ(column, 1);
  QRect cell;
  EXPECT_EQ(list.HitTestVisibleCell(QPoint(170, row1.center().y()), &cell, &column), 1);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(cell.left(), 160);
  EXPECT_EQ(list.HitTestVisibleCell(QPoint(1000, row1.center().y()), &cell, &column), -1);
  QRect rect;
  ASSERT_TRUE(list.GetCellRect(1, 2, rect));
  EXPECT_EQ(rect.left(), 160);
  EXPECT_EQ(rect.width(), 80);
  list.setColumnWidth(1, 4);
  EXPECT_FALSE(list.GetCellRect(1, 1, rect));
  EXPECT_FALSE(list.EnsureColumnVisible(1));
  EXPECT_TRUE(list.EnsureColumnVisible(2));
  EXPECT_FALSE(list.EnsureColumnVisible(7));
}

TEST(ReportListDrawTest, OddRowsAlternateExceptInColumnZero) {
  ShownList shown(4);
  const QImage image = shown.Grab();
  const QColor green(0, 255, 0);
  const int y1 = shown.Row(1).center().y();
  const int y2 = shown.Row(2).center().y();
  EXPECT_EQ(At(image, shown.CellRightInside(1), y1), green);
  EXPECT_EQ(At(image, shown.CellRightInside(2), y1), green);
  EXPECT_EQ(At(image, shown.CellRightInside(0), y1), QColor(Qt::white));
  EXPECT_EQ(At(image, shown.CellRightInside(1), y2), QColor(Qt::white));

  // A 100,000-character cell is drawn cut at its cell, the neighbour keeps its background.
  shown.list->SetItemText(1, 1, std::string(100000, 'W'));
  const QImage again = shown.Grab();
  EXPECT_EQ(At(again, shown.CellRightInside(2), y1), green);
}

TEST(ReportListDrawTest, TheBottomLineFollowsStylesAndTheOwnersAnswer) {
  struct Case {
    std::uint32_t style;
    int ownerAnswer;
    bool line;
  };
  const Case cases[] = {
      {style::kHorizontalGrid, 0, true},
      {style::kHorizontalGrid | style::kRowDrawnNotify, 0, true},
      {style::kHorizontalGrid | style::kRowDrawnNotify, 1, false},
      {style::kRowDrawnNotify, 0, false},
      {0, 0, false},
  };
  for (const Case& c : cases) {
    ShownList shown(2);
    int told = 0;
    shown.list->notifyCallback = [&](QWidget*, listkits::ReportCellNotify* record) {
      if (record->code != 3) return 0;
      ++told;
      return c.ownerAnswer;
    };
    shown.list->listStyle = c.style;
    const QImage image = shown.Grab();
    const QRect row = shown.Row(0);
    EXPECT_EQ(At(image, 40, row.bottom()) == QColor(255, 0, 0), c.line) << c.style << " " << c.ownerAnswer;
    EXPECT_EQ(told > 0, (c.style & style::kRowDrawnNotify) != 0);
  }
}

TEST(ReportListDrawTest, TheOwnerFillsEmptyCellsAndEmptyListsShowTheMessage) {
  ShownList shown(2);
  shown.list->SetItemText(0, 2, "");
  shown.list->notifyCallback = [](QWidget*, listkits::ReportCellNotify* record) {
    if (record->code != 0 || !record->text.empty()) return 0;
    record->flags |= listkits::report_answer::kFillEmpty;
    record->color = 0xFF0000;  // blue
    return 1;
  };
  QImage image = shown.Grab();
  EXPECT_EQ(At(image, shown.CellRightInside(2), shown.Row(0).center().y()), QColor(0, 0, 255));

  shown.list->DeleteAllRows();
  shown.list->SetEmptyText("请求数据中，请稍候...");
  image = shown.Grab();
  // The message sits centred a little below the middle: some pixel of the middle line is not white.
  bool text = false;
  const int y = image.height() / 2 + 11;
  for (int x = 0; x < image.width() && !text; ++x) {
    for (int dy = -6; dy <= 6 && !text; ++dy) text = At(image, x, y + dy) != QColor(Qt::white);
  }
  EXPECT_TRUE(text);
  EXPECT_EQ(At(image, 3, 3), QColor(Qt::white));
}

TEST(ReportListDrawTest, ABackgroundPictureTilesBehindTheRowsUntilRemoved) {
  ShownList shown(2);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const std::string path = testsupport::ProgramFolder() + "red.png";
  ASSERT_TRUE(red.save(QString::fromStdString(path)));
  ASSERT_TRUE(shown.list->SetBkImage(QString::fromStdString(path)));
  QImage image = shown.Grab();
  EXPECT_EQ(At(image, shown.CellRightInside(0), shown.Row(0).center().y()), QColor(255, 0, 0));
  EXPECT_EQ(At(image, 200, image.height() - 5), QColor(255, 0, 0));  // below the last row too
  // A picture that cannot be loaded fails and leaves none.
  EXPECT_FALSE(shown.list->SetBkImage(QString::fromStdString(testsupport::ProgramFolder() + "none.png")));
  image = shown.Grab();
  EXPECT_EQ(At(image, shown.CellRightInside(0), shown.Row(0).center().y()), QColor(Qt::white));
  ASSERT_TRUE(shown.list->SetBkImage(QString::fromStdString(path)));
  EXPECT_TRUE(shown.list->SetBkImage(-1));
  image = shown.Grab();
  EXPECT_EQ(At(image, 200, image.height() - 5), QColor(Qt::white));
}

TEST(ReportListDrawTest, CollapsedGroupsShowPlusAndAFullLineExpandedOnesMinusAndALineFrom16) {
  ShownList shown(4);
  CReportListCtrl& list = *shown.list;
  for (int r = 0; r < 4; ++r) list.SetItemData(r, r);
  list.groupRowClassifier = [](void*, controls::CListCategorySet& set, controls::ListRowValue* row) {
    const std::string key = *row < 2 ? "一" : "二";
    int at = set.FindTextCategory(key);
    if (at < 0) at = set.AddTextCategory(key, key);
    set.AddToCategory(at, *row);
  };
  list.groupRowColor = 0xFFFFFF;
  list.EnableGrouping(true);
  ASSERT_NE(list.GetGroupSet(), nullptr);
  list.GetGroupSet()->Categories()[1].expanded = true;
  list.GetGroupSet()->FillCategories(list);
  QApplication::processEvents();
  ASSERT_EQ(list.GetItemCount(), 4);  // collapsed 一, expanded 二 with two rows
  const QImage image = shown.Grab();
  const auto check = [&](int row, bool collapsed) {
    const QRect r = shown.Row(row);
    const int boxTop = r.top() + (r.height() - 12) / 2;
    const int innerTop = boxTop + 2;
    EXPECT_EQ(At(image, r.left() + 8, innerTop + 1) == QColor(Qt::black), collapsed) << row;
    EXPECT_EQ(At(image, r.left() + 6, innerTop + 3), QColor(Qt::black)) << row;
    EXPECT_EQ(At(image, r.left() + 5, r.bottom()) == QColor(128, 128, 128), collapsed) << row;
    EXPECT_EQ(At(image, r.left() + 30, r.bottom()), QColor(128, 128, 128)) << row;
  };
  check(0, true);
  check(1, false);
  list.EnableGrouping(false);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.GetGroupSet(), nullptr);
}

TEST(ReportListTest, GroupingWidensAZeroWideFirstColumnAndNarrowsItBackOnlyFrom18) {
  CReportListCtrl list;
  list.AttachHeader();
  list.InsertColumnEx(0, "", 0, 0, 0);
  list.InsertColumnEx(1, "a", 0, 50, 0);
  list.EnableGrouping(true);
  EXPECT_EQ(list.columnWidth(0), 18);
  list.EnableGrouping(false);
  EXPECT_EQ(list.columnWidth(0), 0);
  list.EnableGrouping(true);
  list.setColumnWidth(0, 25);
  list.EnableGrouping(false);
  EXPECT_EQ(list.columnWidth(0), 25);
}

TEST(ReportHeaderTest, DropPositionsAndFixedDividers) {
  CReportHeaderCtrl header;
  header.dragWidths = {20, 50, 50};
  struct Case {
    int x;
    int drop;
    int x0;
  };
  for (const Case& c : {Case{-5, 0, 0}, Case{0, 0, 0}, Case{19, 0, 0}, Case{20, 1, 20}, Case{119, 2, 70},
                        Case{120, 3, 120}, Case{5000, 3, 120}}) {
    int x0 = -1;
    EXPECT_EQ(header.DropPositionAt(c.x, &x0), c.drop) << c.x;
    EXPECT_EQ(x0, c.x0) << c.x;
  }
  CReportListCtrl list;
  list.AttachHeader();
  list.InsertColumnEx(0, "", 0, 100, listkits::report_column::kFixedWidth);
  list.InsertColumnEx(1, "a", 0, 100, 0);
  CReportHeaderCtrl& h = *list.GetHeaderCtrl();
  EXPECT_FALSE(h.IsDividerMovable(100));
  EXPECT_FALSE(h.IsDividerMovable(90));
  EXPECT_TRUE(h.IsDividerMovable(200));
  EXPECT_TRUE(h.IsDividerMovable(50));
  h.fixedWidthMask = 0;
  EXPECT_TRUE(h.IsDividerMovable(100));
  EXPECT_EQ(h.SetSortColumn(1, 0), -1);
  EXPECT_FALSE(h.IsColumnAscending(1));
  EXPECT_EQ(h.SetSortColumn(0, 1), 1);
  EXPECT_TRUE(h.IsColumnAscending(0));
}

TEST(ReportHeaderTest, AClickSavesTheLayoutAndADragMovesTheColumnWithItsArrow) {
  QWidget window;
  auto* list = new CReportListCtrl(&window);
  auto defs = ThreeDefinitions();
  list->LoadColumns(defs, "拖动", true, 0, true);
  list->setGeometry(0, 0, 400, 200);
  window.resize(400, 200);
  window.show();
  QApplication::processEvents();
  CReportHeaderCtrl& header = *list->GetHeaderCtrl();
  QWidget* surface = header.viewport();
  const int y = header.height() / 2;
  const std::string store = list->GetColumnStore()->StorePath();
  ASSERT_FALSE(testsupport::FileExists(store));

  // A click on caption 1 without a move: no drag, the layout is saved.
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, y));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, y));
  EXPECT_FALSE(header.dragging);
  EXPECT_TRUE(testsupport::FileExists(store));

  // Dragging caption 1 behind the last one moves it there and its arrow goes with it.
  header.SetSortColumn(1, 1);
  const int titleLogical = header.logicalIndex(1);
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, y));
  QMouseEvent first(QEvent::MouseMove, QPointF(70, y), surface->mapToGlobal(QPointF(70, y)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &first);
  EXPECT_TRUE(header.dragging);
  QMouseEvent second(QEvent::MouseMove, QPointF(390, y), surface->mapToGlobal(QPointF(390, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &second);
  EXPECT_EQ(header.dropIndex, 4);
  EXPECT_FALSE(header.lastDragRect.isEmpty());
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(390, y));
  EXPECT_FALSE(header.dragging);
  EXPECT_EQ(header.logicalIndex(3), titleLogical);
  EXPECT_EQ(header.sortColumn, 3);

  // Dropping a column in front of itself or of its right neighbour moves nothing.
  for (int x : {30, 120}) {
    const int before = header.logicalIndex(1);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, y));
    QMouseEvent start(QEvent::MouseMove, QPointF(61, y), surface->mapToGlobal(QPointF(61, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &start);
    QMouseEvent to(QEvent::MouseMove, QPointF(x, y), surface->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(header.logicalIndex(1), before) << x;
  }
}

TEST(ReportHeaderTest, APictureCaptionShowsOnlyItsImageCentred) {
  ShownList shown(1);
  std::vector<QPixmap> images;
  for (const QColor colour : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}) {
    QPixmap image(10, 10);
    image.fill(colour);
    images.push_back(image);
  }
  shown.list->SetHeaderImageList(&images);
  shown.list->SetHeaderPicture(1, 2);
  EXPECT_EQ(shown.list->headerItem()->text(1).toStdString(), "2_");
  shown.list->headerItem()->setText(2, QStringLiteral("2"));
  QApplication::processEvents();
  CReportHeaderCtrl& header = *shown.list->GetHeaderCtrl();
  const QImage image = header.viewport()->grab().toImage();
  const int y = image.height() / 2;
  EXPECT_EQ(At(image, 80 + 40, y), QColor(0, 0, 255));
  bool blue = false;
  for (int x = 160; x < 240; ++x) blue = blue || At(image, x, y) == QColor(0, 0, 255);
  EXPECT_FALSE(blue);
  // Image 7 does not exist: the caption "7_" shows nothing.
  shown.list->SetHeaderPicture(1, 7);
  const QImage none = header.viewport()->grab().toImage();
  EXPECT_NE(At(none, 80 + 40, y), QColor(0, 0, 255));
}

TEST(ListTipTest, OnlyCutOffTextsGetATipAndAClickThroughItReachesTheCell) {
  ShownList shown(3);
  CReportListCtrl& list = *shown.list;
  shown.window.activateWindow();
  list.setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() == nullptr) GTEST_SKIP() << "no focus on this platform";
  listkits::CListTipWnd& tip = list.GetTipWnd();
  QRect cell;
  ASSERT_TRUE(list.GetCellRect(1, 1, cell));
  tip.Show(cell, QStringLiteral("b"), 6);
  EXPECT_FALSE(tip.isVisible());
  const QString longText = QStringLiteral("一段很长很长的文字放不进这个八十像素宽的格子");
  list.SetItemText(1, 1, longText.toStdString());
  QTest::mouseMove(list.viewport(), cell.center());
  QApplication::processEvents();
  ASSERT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.Text(), longText);
  // Asking again while it is up changes nothing.
  tip.Show(cell, QStringLiteral("other"), 6);
  EXPECT_EQ(tip.Text(), longText);

  const QPoint inTip = tip.mapFromGlobal(list.viewport()->mapToGlobal(cell.center()));
  QTest::mousePress(&tip, Qt::LeftButton, {}, inTip);
  QApplication::processEvents();
  EXPECT_FALSE(tip.isVisible());
  EXPECT_EQ(list.GetSelectedRow(), 1);
}

}  // namespace
