#include <gtest/gtest.h>

#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QMenu>
#include <string>
#include <vector>

#include "controls/ChatRichEd.h"
#include "controls/ListCtrl.h"
#include "controls/OrvMenu.h"
#include "controls/OrvTabCtrl.h"
#include "tests/controls/WebLinkRecorder.h"

using controls::COrvMenu;
using controls::Rgb;
namespace mf = controls::mf;

namespace {

class ChatLog : public controls::CChatRichEd {
 public:
  using controls::CChatRichEd::OnLink;
};

TEST(ChatLog, OnlyWebLinksOpen) {
  struct Case {
    const char* link;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"https://example.com/notice", {"https://example.com/notice"}},
      {"www.example.com", {"http://www.example.com"}},
      {"file:///etc/passwd", {}},
      {"javascript:alert(1)", {}},
      {"/usr/bin/xterm", {}},
      {"附件.exe", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    testlinks::WebLinkRecorder links;
    ChatLog log;
    log.OnLink(QEvent::MouseButtonPress, QString::fromUtf8(c.link));
    log.OnLink(QEvent::MouseButtonRelease, QString::fromUtf8(c.link));  // the release opens nothing more
    EXPECT_EQ(links.opened, c.opened);
  }
}

TEST(ChatLog, DetectedAddressesBecomeLinksAndTheLogIsTrimmed) {
  ChatLog log;
  log.resize(400, 200);
  log.SetShowTime(false);
  log.SetAutoUrlDetect(true);
  log.AddLine("公告 https://example.com/a 结束\n", Rgb(255, 0, 0));
  const QTextCursor found = log.document()->find(QStringLiteral("example"));
  ASSERT_FALSE(found.isNull());
  EXPECT_EQ(found.charFormat().anchorHref(), QStringLiteral("https://example.com/a"));
  EXPECT_EQ(found.charFormat().foreground().color(), QColor(255, 0, 0));

  const std::string block(1000, 'x');
  for (int i = 0; i < 130; ++i) log.AppendText(block + "\n", Rgb(0, 0, 0));
  EXPECT_LE(log.TextLength(), controls::CChatRichEd::kTrimAbove + 1001);
}

TEST(Menu, ItemsCarryTheirCommandsAndStates) {
  COrvMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(menu.AppendMenu(mf::kString, 40001, "打开"));
  ASSERT_TRUE(menu.AppendMenu(mf::kSeparator, 0));
  ASSERT_TRUE(menu.AppendMenu(mf::kString | mf::kChecked, 40002, "置顶"));
  ASSERT_TRUE(menu.AppendMenu(mf::kString, -1, "无命令"));
  COrvMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  ASSERT_TRUE(sub.AppendMenu(mf::kString, 40010, "子项"));
  ASSERT_TRUE(menu.AppendMenu(mf::kPopup, sub, "更多"));

  EXPECT_EQ(menu.GetMenuItemCount(), 5);
  EXPECT_EQ(menu.GetMenuItemID(0), 40001);
  EXPECT_EQ(menu.GetMenuItemID(1), 0);   // separator
  EXPECT_EQ(menu.GetMenuItemID(3), 0);   // -1 stands for 0
  EXPECT_EQ(menu.GetMenuItemID(4), -1);  // sub-menu
  EXPECT_EQ(menu.GetMenuItemID(9), -1);
  ASSERT_NE(menu.GetSubMenu(4), nullptr);
  EXPECT_EQ(menu.GetSubMenu(4)->GetMenuItemID(0), 40010);

  EXPECT_EQ(menu.CheckMenuItem(40002, mf::kByCommand), static_cast<int>(mf::kChecked));
  EXPECT_EQ(menu.CheckMenuItem(40002, mf::kByCommand | mf::kChecked), 0);
  EXPECT_EQ(menu.EnableMenuItem(0, mf::kByPosition | mf::kGrayed), 0);
  EXPECT_EQ(menu.EnableMenuItem(0, mf::kByPosition), static_cast<int>(mf::kGrayed));
  EXPECT_EQ(menu.EnableMenuItem(49999, mf::kByCommand), -1);

  ASSERT_TRUE(menu.ModifyMenu("打开(&O)", 40001));
  std::string text;
  EXPECT_GT(menu.GetMenuString(40001, text, mf::kByCommand), 0);
  EXPECT_EQ(text, "打开(&O)");
  EXPECT_EQ(menu.GetMenuItemID(0), 40001);
  EXPECT_TRUE(menu.DeleteMenu(0, mf::kByPosition));
  EXPECT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_EQ(COrvMenu::TrackingMenu(), nullptr);
}

// A drawn tab control whose derived class gives some colours and leaves the others to the control.
class ColouredTabs : public controls::COrvDrawTabCtrl {
 public:
  const controls::ColorRef* GetSelTabColor() const override { return &m_selected; }

 private:
  controls::ColorRef m_selected = Rgb(0, 200, 0);
};

TEST(DrawnTabs, ColoursADerivedClassLeavesOutFallBackToTheDefaults) {
  for (const bool derived : {false, true}) {
    SCOPED_TRACE(derived);
    QWidget parent;
    parent.resize(300, 120);
    controls::COrvDrawTabCtrl* tabs = derived ? new ColouredTabs : new controls::COrvDrawTabCtrl;  // the parent owns it
    ASSERT_TRUE(tabs->Create(0, QRect(0, 0, 300, 120), &parent, 1));
    tabs->InsertItem(0, "行情");
    tabs->InsertItem(1, "资讯");
    tabs->SetCurSel(0);
    parent.show();
    QImage picture(parent.size(), QImage::Format_RGB32);
    parent.render(&picture);  // no colour given must not crash the drawing
    QRect selected;
    ASSERT_TRUE(tabs->ItemRect(0, selected));
    const QPoint inside = tabs->Strip()->mapTo(&parent, QPoint(selected.center().x(), selected.top() + 2));
    const bool green = picture.pixelColor(inside) == QColor(0, 200, 0);
    EXPECT_EQ(green, derived);
  }
}

}  // namespace

TEST(ReportList, AppendedRowsEqualRowsMadeOneByOne) {
  controls::CListCtrl byOne;
  controls::CListCtrl appended;
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  for (controls::CListCtrl* list : {&byOne, &appended}) {
    list->InsertColumn(0, "标题", 80);
    list->InsertColumn(1, "作者", 40);
    list->SetImageList({QPixmap::fromImage(red)});
    list->InsertItem(0, "先有的行");
  }
  byOne.InsertItem(1, "甲", 0);
  byOne.SetItemText(1, 1, "张三");
  byOne.SetItemData(1, 77);
  byOne.InsertItem(2, "乙", 5);
  const int first = appended.AppendRows({{{"甲", "张三", "beyond the columns"}, 0, 77}, {{"乙"}, 5, 0}});
  EXPECT_EQ(first, 1);
  ASSERT_EQ(appended.GetItemCount(), byOne.GetItemCount());
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) EXPECT_EQ(appended.GetItemText(row, column), byOne.GetItemText(row, column));
    EXPECT_EQ(appended.GetItemData(row), byOne.GetItemData(row));
    int a = -2, b = -2;
    appended.GetItemImage(row, a);
    byOne.GetItemImage(row, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(appended.topLevelItem(row)->icon(0).isNull(), byOne.topLevelItem(row)->icon(0).isNull()) << row;
  }
  EXPECT_FALSE(appended.topLevelItem(1)->icon(0).isNull()) << "image 0 is shown";
  EXPECT_TRUE(appended.topLevelItem(2)->icon(0).isNull()) << "no image 5";
}
