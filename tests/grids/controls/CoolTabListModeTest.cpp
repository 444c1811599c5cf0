// A tab strip in list mode: its items become the rows of CZQListBoxIndex, which keeps copies of
// them, paints in the information colours, keeps Enter and Esc while a row is chosen, and on a
// double click tells the strip's parent and folds the information page around it.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <string>
#include <vector>

#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CZQListBoxIndex.h"
#include "grids/controls/CoolTabHosts.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/CoolTabTestSupport.h"

namespace {

using cooltabtest::NoticeWindow;
using grids::COrvCoolTab;
using grids::CZQListBoxIndex;
namespace ct = grids::cool_tab;

constexpr settings::ColorRef kListBackTest = 0x00301020;    // "资讯背景颜色"
constexpr settings::ColorRef kListSelectTest = 0x00A04080;  // "加亮背景颜色"

class CoolTabListMode : public testing::Test {
 protected:
  void SetUp() override {
    settings::CSysConfig& config = *settings::GetSysConfig();
    m_back = config.Color(83).colour;
    m_select = config.Color(89).colour;
    config.Color(83).colour = kListBackTest;
    config.Color(89).colour = kListSelectTest;
  }
  void TearDown() override {
    settings::CSysConfig& config = *settings::GetSysConfig();
    config.Color(83).colour = m_back;
    config.Color(89).colour = m_select;
    grids::InstallInfoTabListFolder({});
  }
  static CZQListBoxIndex* ListOf(COrvCoolTab& strip) {
    return strip.findChild<CZQListBoxIndex*>(QStringLiteral("1001"), Qt::FindDirectChildrenOnly);
  }
  static QImage Paint(CZQListBoxIndex& list) {
    list.resize(200, 120);
    list.show();
    QCoreApplication::processEvents();
    return list.viewport()->grab().toImage();
  }
  static void DoubleClick(CZQListBoxIndex& list, int row) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QWidget* port = list.viewport();
    const QPointF global(port->mapToGlobal(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(port, &event);
    }
  }

  settings::ColorRef m_back = 0;
  settings::ColorRef m_select = 0;
};

TEST_F(CoolTabListMode, TheStripsItemsAreTheRowsOfItsList) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->SetListMode(false), 0);
  EXPECT_EQ(strip->SetListMode(true), 1);
  ASSERT_TRUE(strip->IsListMode());
  CZQListBoxIndex* list = ListOf(*strip);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::string(list->GetRuntimeClass()->className), "CZQListBoxIndex");

  EXPECT_EQ(strip->AddItem(0, 0, "公司概况", -1, 11), 0);
  EXPECT_EQ(strip->AddItem(0, 0, "", -1, 12), 1);
  // A tab text longer than a row record keeps 255 bytes, never half a character.
  const std::string longText(85, 'a');
  std::string chinese;
  for (int i = 0; i < 60; ++i) chinese += "财";
  EXPECT_EQ(strip->AddItem(0, 0, longText + chinese, -1, 13), 2);
  EXPECT_EQ(strip->GetItemCount(), 3);
  EXPECT_EQ(list->RowCount(), 3);
  ASSERT_NE(list->RowRecord(2), nullptr);
  EXPECT_EQ(list->RowRecord(2)->text, longText + chinese.substr(0, 56 * 3));
  EXPECT_EQ(list->RowRecord(0)->text, "公司概况");
  EXPECT_EQ(list->RowRecord(3), nullptr);
  EXPECT_EQ(strip->FindItemByData(12), 1);
  EXPECT_EQ(strip->FindItemByData(99), -1);
  EXPECT_EQ(strip->SetCurSel(1), 1);
  EXPECT_EQ(strip->GetCurSel(), 1);
  // The strip's own items are not touched meanwhile.
  EXPECT_EQ(strip->GetItemPtr(0), nullptr);
  // The value of a row is asked through the strip (the information page finds the title of the
  // row chosen so); nothing else of a row is, and a row past the end has none.
  grids::CCoolTabItemQuery query;
  query.mask = grids::CCoolTabItemQuery::kData;
  ASSERT_EQ(strip->GetItem(1, query), 1);
  EXPECT_EQ(query.data, 12u);
  EXPECT_EQ(strip->GetItem(3, query), 0);
  query.mask = grids::CCoolTabItemQuery::kText;
  EXPECT_EQ(strip->GetItem(0, query), 0);

  // A row taken out: the rows after it keep their own copies.
  EXPECT_EQ(strip->DeleteItem(0), 1);
  EXPECT_EQ(strip->GetItemCount(), 2);
  ASSERT_NE(list->RowRecord(0), nullptr);
  EXPECT_EQ(list->RowRecord(0)->data, 12u);
  EXPECT_EQ(list->RowRecord(1)->data, 13u);
  EXPECT_EQ(strip->FindItemByData(13), 1);

  EXPECT_EQ(strip->DeleteAllItems(), 1);
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->count(), 0);

  // Off: the list hides and items are tabs again; on again: the same list comes back.
  EXPECT_EQ(strip->SetListMode(false), 1);
  EXPECT_FALSE(strip->IsListMode());
  EXPECT_TRUE(list->isHidden());
  EXPECT_EQ(strip->AddItem(0, 0, "标签"), 0);
  ASSERT_NE(strip->GetItemPtr(0), nullptr);
  EXPECT_EQ(strip->SetListMode(true), 1);
  EXPECT_EQ(ListOf(*strip), list);
  EXPECT_FALSE(list->isHidden());
  EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(CoolTabListMode, RowsPaintInTheInformationColours) {
  CZQListBoxIndex list;
  // No rows: the whole area in the information background.
  QImage empty = Paint(list);
  ASSERT_FALSE(empty.isNull());
  for (QPoint at : {QPoint(1, 1), QPoint(100, 60), QPoint(empty.width() - 2, empty.height() - 2)}) {
    EXPECT_EQ(empty.pixelColor(at), settings::ToQColor(kListBackTest)) << at.x() << "," << at.y();
  }
  EXPECT_GT(list.MeasureItem(), 0);
  list.AddItem("甲");
  list.AddItem("");  // no text: the row's fill and focus frame only
  list.setCurrentRow(1);
  const QImage rows = Paint(list);
  const QRect second = list.visualItemRect(list.item(1));
  const QRect first = list.visualItemRect(list.item(0));
  EXPECT_EQ(second.height(), list.MeasureItem());
  EXPECT_EQ(rows.pixelColor(second.center()), settings::ToQColor(kListSelectTest));
  EXPECT_EQ(rows.pixelColor(QPoint(first.right() - 2, first.center().y())), settings::ToQColor(kListBackTest));
  EXPECT_EQ(rows.pixelColor(QPoint(100, second.bottom() + 20)), settings::ToQColor(kListBackTest));
  EXPECT_EQ(CZQListBoxIndex::CompareItem(0, 1), 0);
}

TEST_F(CoolTabListMode, EnterAndEscStayInTheListOnlyWithAChosenRow) {
  struct Case {
    int key;
    bool chosen;
    bool kept;
  };
  const Case cases[] = {
      {Qt::Key_Return, true, true}, {Qt::Key_Enter, true, true}, {Qt::Key_Escape, true, true},
      {Qt::Key_Return, false, false}, {Qt::Key_Escape, false, false}, {Qt::Key_F1, true, false},
  };
  for (const Case& c : cases) {
    CZQListBoxIndex list;
    list.AddItem("甲");
    list.AddItem("乙");
    if (c.chosen) list.setCurrentRow(1);
    QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
    key.setAccepted(false);
    QCoreApplication::sendEvent(&list, &key);
    EXPECT_EQ(key.isAccepted(), c.kept) << c.key << " chosen " << c.chosen;
    EXPECT_EQ(list.currentRow(), c.chosen ? 1 : -1);
  }
}

TEST_F(CoolTabListMode, ADoubleClickMakesTheRowActiveAndFoldsTheNearestInformationPage) {
  NoticeWindow page;
  COrvCoolTab* strip = cooltabtest::MakeStrip(page, ct::kTop);
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->SetListMode(true), 1);
  strip->AddItem(0, 0, "甲");
  strip->AddItem(0, 0, "乙");
  strip->resize(300, 120);
  CZQListBoxIndex* list = ListOf(*strip);
  ASSERT_NE(list, nullptr);
  list->setGeometry(0, 0, 300, 120);
  page.show();
  QCoreApplication::processEvents();

  // Outside an information page: the change is told and nothing folds.
  DoubleClick(*list, 1);
  ASSERT_EQ(page.notices.size(), 1u);
  EXPECT_EQ(page.notices[0].message, grids::CoolTabChangeMessage());
  EXPECT_EQ(page.notices[0].wParam, 1u);
  EXPECT_EQ(page.notices[0].code, ct::kNotifySelected);

  // Inside one: asked from the nearest window out, the page folds and the walk stops there.
  std::vector<QWidget*> asked;
  grids::InstallInfoTabListFolder([&asked, &page](QWidget& window) {
    asked.push_back(&window);
    return &window == &page;
  });
  DoubleClick(*list, 0);
  ASSERT_EQ(page.notices.size(), 2u);
  EXPECT_EQ(page.notices[1].wParam, 0u);
  EXPECT_EQ(asked, (std::vector<QWidget*>{strip, &page}));

  // A list whose strip has no window around it tells nobody.
  CZQListBoxIndex alone;
  alone.AddItem("丙");
  alone.resize(100, 60);
  alone.show();
  QCoreApplication::processEvents();
  asked.clear();
  DoubleClick(alone, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(page.notices.size(), 2u);
}

}  // namespace
