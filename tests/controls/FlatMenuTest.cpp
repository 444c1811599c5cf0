// A menu flattened for a menu bar and built again from its records: the pop-ups keep their own
// entries (also a pop-up inside a pop-up at the same position as another), the states and the
// commands survive, and long captions are cut on a character boundary.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <string>
#include <vector>

#include "controls/OrvMenu.h"
#include "platform/PopupMenu.h"

namespace flat_menu_test {

using controls::FlatMenuItem;
namespace mf = controls::mf;

QAction* AddCommand(QMenu& menu, const char* text, std::uint32_t command) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  platform::SetCommandId(action, command);
  return action;
}

// The menu tree as text: entries by "|", a pop-up as "title>[…]", "~" before a disabled entry,
// "*" after a checked one, each command after "#".
std::string Shape(const QMenu& menu) {
  std::string text;
  for (const QAction* action : menu.actions()) {
    if (!text.empty()) text += "|";
    if (action->isSeparator()) {
      text += "-";
      continue;
    }
    if (!action->isEnabled()) text += "~";
    if (const QMenu* sub = action->menu()) {
      text += sub->title().toStdString() + ">[" + Shape(*sub) + "]";
      continue;
    }
    text += action->text().toStdString() + "#" + std::to_string(platform::CommandIdOf(action));
    if (action->isChecked()) text += "*";
  }
  return text;
}

TEST(FlatMenu, AMenuTreeComesBackFromItsRecords) {
  QMenu menu;
  AddCommand(menu, "技术分析", 30012);
  menu.addSeparator();
  QMenu* sectors = menu.addMenu(QStringLiteral("加入到板块"));
  AddCommand(*sectors, "自选板块", 26258);
  QMenu* inner = sectors->addMenu(QStringLiteral("行业"));
  AddCommand(*inner, "银行", 26265);
  // A pop-up at the same position of the top menu as "行业" has in its own.
  QMenu* second = menu.addMenu(QStringLiteral("排序"));
  AddCommand(*second, "升序排列", 27433)->setEnabled(false);
  QAction* checked = AddCommand(*second, "降序排列", 27434);
  checked->setCheckable(true);
  checked->setChecked(true);

  std::vector<FlatMenuItem> items;
  EXPECT_EQ(controls::FlattenMenu(items, menu, 0, false), 9);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[1].caption, "-");
  EXPECT_EQ(items[1].state, mf::kSeparator);
  EXPECT_EQ(items[2].command, -1);
  EXPECT_NE(items[2].state & mf::kPopup, 0u);
  EXPECT_EQ(items[3].parent, 3) << "an entry names the record of its pop-up + 1";
  EXPECT_EQ(items[4].parent, 3);
  EXPECT_EQ(items[5].parent, 5);
  EXPECT_EQ(items[6].parent, 0);
  EXPECT_EQ(items[7].parent, 7);
  EXPECT_NE(items[7].state & mf::kGrayed, 0u);
  EXPECT_NE(items[8].state & mf::kChecked, 0u);

  QMenu rebuilt;
  controls::FillMenuFromFlat(rebuilt, items);
  EXPECT_EQ(Shape(rebuilt), Shape(menu));
  EXPECT_EQ(Shape(rebuilt),
            "技术分析#30012|-|加入到板块>[自选板块#26258|行业>[银行#26265]]|排序>[~升序排列#27433|降序排列#27434*]");
}

TEST(FlatMenu, DisabledEntriesOfTheTopMenuMayBeLeftOutAndLongCaptionsAreCutWhole) {
  QMenu menu;
  AddCommand(menu, "个股资料", 30014)->setEnabled(false);
  // 30 three-byte characters: 90 bytes, cut to the 21 characters within 63 bytes.
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "字";
  AddCommand(menu, longText.c_str(), 30015);
  std::vector<FlatMenuItem> items;
  EXPECT_EQ(controls::FlattenMenu(items, menu, 0, true), 1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].command, 30015);
  EXPECT_EQ(items[0].caption.size(), 63u);
  EXPECT_EQ(QString::fromStdString(items[0].caption).size(), 21);
}

}  // namespace flat_menu_test
