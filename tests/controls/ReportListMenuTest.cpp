#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "controls/ReportListMenu.h"
#include "controls/skin/DrawGuards.h"
#include "platform/PopupMenu.h"
#include "tests/controls/Pictures.h"

namespace report_list_menu_test {

using controls::CReportListMenu;
using controls::MenuItemRecord;
using controls::MenuItemState;
namespace cmd = controls::report_list_cmd;
namespace code = controls::menu_code;

QAction* ActionOf(QMenu* menu, int command) { return platform::FindCommandAction(*menu, static_cast<std::uint32_t>(command)); }

TEST(ReportListMenu, TheKitsToolBarGivesEveryHeaderCommandButFormatAnImage) {
  CReportListMenu menu;
  ASSERT_TRUE(menu.LoadToolBarImages(controls::kReportListToolBar));
  EXPECT_EQ(menu.IconSize(), QSize(16, 15));
  EXPECT_EQ(menu.Images().size(), 7u);
  const struct {
    int command;
    int image;
  } cases[] = {{cmd::kCut, 0},          {cmd::kCopy, 1},          {cmd::kPaste, 2},           {cmd::kUndo, 3},
               {cmd::kChooseColumns, 4}, {cmd::kSortAscending, 5}, {cmd::kSortDescending, 6}, {cmd::kFormatColumns, -1}};
  for (const auto& c : cases) EXPECT_EQ(menu.ImageOf(c.command), c.image) << c.command;
  EXPECT_FALSE(menu.LoadToolBarImages(4711));
}

TEST(ReportListMenu, MakingOwnerDrawnGivesEachItemItsRecordOnce) {
  CReportListMenu menu;
  menu.AppendHeaderItems();
  menu.LoadToolBarImages(controls::kReportListToolBar);
  controls::COrvMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(controls::mf::kString, 901, "子项");
  menu.AppendMenu(controls::mf::kPopup, sub, "更多");
  menu.AppendMenu(controls::mf::kString, 902, std::string(200, 'x'));
  menu.MakeOwnerDrawn(menu.Menu());

  const struct {
    int command;
    int image;
    const char* text;
  } cases[] = {{cmd::kSortAscending, 5, "升序"}, {cmd::kSortDescending, 6, "降序"}, {cmd::kChooseColumns, 4, "显示列/字段"},
               {cmd::kFormatColumns, -1, "列格式设置"}, {901, -1, "子项"}};
  for (const auto& c : cases) {
    const MenuItemRecord* record = menu.RecordOf(ActionOf(menu.Menu(), c.command));
    ASSERT_NE(record, nullptr) << c.text;
    EXPECT_EQ(record->image, c.image) << c.text;
    EXPECT_EQ(record->command, c.command) << c.text;
    EXPECT_EQ(record->text, c.text);
  }
  const QList<QAction*> actions = menu.Menu()->actions();
  const MenuItemRecord* separator = menu.RecordOf(actions.at(2));
  ASSERT_NE(separator, nullptr);
  EXPECT_EQ(separator->command, code::kSeparator);
  EXPECT_EQ(separator->text, "--");
  const MenuItemRecord* top = menu.RecordOf(actions.at(5));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->command, code::kTopSubMenu);
  EXPECT_EQ(menu.RecordOf(actions.at(6))->text.size(), 127u);

  // A second pass leaves converted items alone.
  const MenuItemRecord* before = menu.RecordOf(actions.at(0));
  menu.MakeOwnerDrawn(menu.Menu());
  EXPECT_EQ(menu.RecordOf(actions.at(0)), before);
}

TEST(ReportListMenu, ItemsWithoutAHandlerAreDisabled) {
  CReportListMenu menu;
  menu.AppendEditItems();
  CReportListMenu::UpdateItems(menu.Menu(), [](int command) -> std::optional<controls::MenuCommandState> {
    if (command == cmd::kCopy) return controls::MenuCommandState{true, true};
    if (command == cmd::kPaste) return controls::MenuCommandState{false, false};
    return std::nullopt;
  });
  EXPECT_TRUE(ActionOf(menu.Menu(), cmd::kCopy)->isEnabled());
  EXPECT_TRUE(ActionOf(menu.Menu(), cmd::kCopy)->isChecked());
  EXPECT_FALSE(ActionOf(menu.Menu(), cmd::kPaste)->isEnabled());
  EXPECT_FALSE(ActionOf(menu.Menu(), cmd::kUndo)->isEnabled());
  EXPECT_FALSE(ActionOf(menu.Menu(), cmd::kCut)->isEnabled());
}

TEST(ReportListMenu, ItemsAreMeasuredByTextAndIcon) {
  CReportListMenu menu;
  menu.LoadToolBarImages(controls::kReportListToolBar);
  const QFontMetrics metrics(QApplication::font("QMenu"));
  const QSize text = metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic, "显示列/字段", 8);
  const int height = std::max(15 + 5, text.height());
  EXPECT_EQ(menu.MeasureItem({4, cmd::kChooseColumns, "显示列/字段"}), QSize(text.width() + 17 + std::max(16, height), height));
  EXPECT_EQ(menu.MeasureItem({code::kSeparator, code::kSeparator, "--"}), QSize(10, 6));
  EXPECT_EQ(menu.MeasureItem({-1, 5, ""}), QSize(100, 20));
}

TEST(ReportListMenu, DrawingHighlightsDisablesAndSplitsAtTheTab) {
  CReportListMenu menu;
  menu.LoadToolBarImages(controls::kReportListToolBar);
  const QRect rect(0, 0, 200, 22);
  const QColor highlight = QColor::fromRgb(controls::GetSysColor(controls::SysColor::Highlight) & 0xFF,
                                           (controls::GetSysColor(controls::SysColor::Highlight) >> 8) & 0xFF,
                                           (controls::GetSysColor(controls::SysColor::Highlight) >> 16) & 0xFF);
  auto paint = [&](const MenuItemRecord& record, const MenuItemState& state) {
    return testpictures::Paint(rect.size(), [&](QPainter& painter) { menu.DrawItem(painter, rect, record, state); });
  };
  // No image: the highlight covers the whole item, the icon square included.
  const QImage plain = paint({-1, cmd::kFormatColumns, "列格式设置"}, {true, false, false, false});
  EXPECT_EQ(QColor(plain.pixel(2, 2)), highlight);
  // With an image the icon square keeps the menu colour.
  const QImage imaged = paint({4, cmd::kChooseColumns, "显示列/字段"}, {true, false, false, false});
  EXPECT_NE(QColor(imaged.pixel(1, 11)), highlight);
  EXPECT_EQ(QColor(imaged.pixel(40, 2)), highlight);
  // A tab puts its second part flush right.
  const QImage tabbed = paint({-1, 1, "复制\tCtrl+C"}, {false, false, false, false});
  bool inkNearRight = false;
  for (int x = 200 - 15 - 10; x < 200 - 15; ++x) {
    for (int y = 0; y < 22; ++y) inkNearRight |= QColor(tabbed.pixel(x, y)).lightness() < 100;
  }
  EXPECT_TRUE(inkNearRight);
  // Disabled and not selected: embossed, with highlight-coloured ink below the grey one.
  const QImage disabled = paint({-1, 1, "撤消"}, {false, true, false, false});
  testpictures::Keep(disabled, "report-list-menu-disabled-item");
}

TEST(ReportListMenu, APictureOfTheHeaderMenu) {
  CReportListMenu menu;
  menu.AppendHeaderItems();
  menu.LoadToolBarImages(controls::kReportListToolBar);
  menu.MakeOwnerDrawn(menu.Menu());
  ActionOf(menu.Menu(), cmd::kSortDescending)->setEnabled(false);
  menu.Menu()->setActiveAction(ActionOf(menu.Menu(), cmd::kChooseColumns));
  menu.Menu()->adjustSize();
  const QImage picture = menu.Menu()->grab().toImage();
  testpictures::Keep(picture, "report-list-header-menu");
  EXPECT_GE(picture.height(), 4 * 20 + 6);
}

}  // namespace report_list_menu_test
