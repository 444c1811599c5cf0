// The configuration's items after LoadDefaults, from an empty settings folder.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

class DefaultsTest : public testing::Test {
 protected:
  void SetUp() override { m_config.LoadDefaults(); }
  CSysConfig m_config;
};

TEST_F(DefaultsTest, ListsHoldTheListedItemsAndTheirDefaultCopies) {
  EXPECT_EQ(m_config.GetColorList().items.size(), 115u);
  EXPECT_EQ(m_config.GetColorList().defaults.size(), 115u);
  EXPECT_EQ(m_config.GetFontList().items.size(), 26u);
  EXPECT_EQ(m_config.GetFontList().defaults.size(), 26u);
  EXPECT_EQ(m_config.GetOptionList().items.size(), 53u);
  EXPECT_EQ(m_config.GetOptionList().defaults.size(), 53u);

  const auto& colours = m_config.GetColorList().items;
  const std::vector<int> firstIds = {colours[0]->id, colours[1]->id, colours[2]->id, colours[3]->id, colours[4]->id};
  EXPECT_EQ(firstIds, (std::vector<int>{4, 5, 6, 7, 9}));
  EXPECT_EQ(colours.back()->id, 140);
  for (int id = 97; id <= 119; ++id) {
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [id](const CColorItem* c) { return c->id == id; })) << id;
  }
  EXPECT_EQ(m_config.GetFontList().items.front()->id, 2001);
}

struct ColourRow {
  int id;
  const char* name;
  ColorRef colour;
  int penStyle;
  int penWidth;
};

TEST_F(DefaultsTest, ColourItemsCarryTheirDefaults) {
  const ColourRow rows[] = {
      {4, "背景", MakeColorRef(0, 0, 0), -1, 0},
      {9, "上涨", MakeColorRef(255, 60, 60), -1, 0},
      {19, "分时图，网格横线", MakeColorRef(128, 0, 0), 0, 1},
      {31, "分时图, 中间横线", MakeColorRef(128, 0, 0), 0, 2},
      {36, "ＡＤＬ指标线", MakeColorRef(255, 255, 255), 0, 0},
      {87, "日线图，网格横线", MakeColorRef(168, 0, 0), 2, 0},
      {91, "主标题线条", MakeColorRef(192, 192, 192), 2, 1},
      {97, "缺省指标线1", MakeColorRef(255, 255, 255), 0, 1},
      {119, "缺省指标线23", MakeColorRef(255, 255, 255), 0, 1},
      {140, "报表动态提示前景颜色", MakeColorRef(255, 255, 0), -1, 0},
  };
  for (const ColourRow& row : rows) {
    const CColorItem* item = m_config.FindColorItem(row.id);
    ASSERT_NE(item, nullptr) << row.id;
    EXPECT_EQ(item->name, row.name) << row.id;
    EXPECT_EQ(item->colour, row.colour) << row.id;
    EXPECT_EQ(item->penStyle, row.penStyle) << row.id;
    EXPECT_EQ(item->penWidth, row.penWidth) << row.id;
  }
  // Unlisted items have their ids and names but cannot be found in the list.
  EXPECT_EQ(m_config.FindColorItem(45), nullptr);
  EXPECT_EQ(m_config.FindColorItem(-1), nullptr);
  EXPECT_EQ(m_config.FindColorItem(2), nullptr);
  EXPECT_EQ(m_config.Color(2).name, "稷羽菜单文本");
  EXPECT_EQ(m_config.Color(54).colour, MakeColorRef(10, 36, 106));
  EXPECT_EQ(m_config.UnnamedColor(0).id, -1);
  EXPECT_EQ(m_config.UnnamedColor(3).colour, 0xFFFFFFu);
}

TEST_F(DefaultsTest, FontItemsCarryTheirFacesAndSizes) {
  struct Row {
    int id;
    const char* name;
    const char* face;
    int height;
    int weight;
  };
  const Row rows[] = {
      {2001, "指数条", "宋体", -12, 700},
      {2007, "报表动态文本", "System", -16, 700},
      {2010, "横向坐标", "Arial", -12, 400},
      {2019, "报价代码字体", "system", -16, 700},
      {2030, "右边小图数字字体", "system", -12, 400},
  };
  for (const Row& row : rows) {
    const CFontItem* item = m_config.FindFontItem(row.id);
    ASSERT_NE(item, nullptr) << row.id;
    ASSERT_NE(item->GetItemFont(), nullptr) << row.id;
    const LogFont& logical = item->GetItemFont()->Logical();
    EXPECT_EQ(item->name, row.name);
    EXPECT_EQ(logical.faceName, row.face);
    EXPECT_EQ(logical.height, row.height);
    EXPECT_EQ(logical.weight, row.weight);
    EXPECT_EQ(logical.charSet, 1);
    EXPECT_EQ(item->GetFont().pixelSize(), -row.height);
  }
  for (int unlisted : {2000, 2002, 2012, 2015, 2024, -1, 0}) {
    EXPECT_EQ(m_config.FindFontItem(unlisted), nullptr) << unlisted;
  }
  EXPECT_EQ(m_config.Font(2024).GetItemFont()->Logical().faceName, "Courier New");
  EXPECT_EQ(m_config.TitleBarMainFont().GetItemFont()->Logical().height, -16);
  EXPECT_EQ(m_config.TitleBarSubFont().GetItemFont()->Logical().weight, 400);
  // The unnamed font has none of its own; readers get the shared default font.
  EXPECT_EQ(m_config.UnnamedFont().GetItemFont(), nullptr);
  EXPECT_EQ(m_config.UnnamedFont().GetFont().pixelSize(), 18);
}

TEST_F(DefaultsTest, OptionsFlagsAndOtherDefaults) {
  EXPECT_EQ(m_config.FindOptionItem(4018), nullptr);
  const CSysOptionItem* hotKey = m_config.GetOptionItem(26228);
  ASSERT_NE(hotKey, nullptr);
  EXPECT_EQ(hotKey->name, "快速隐藏热键");
  EXPECT_EQ(hotKey->value, "131194");
  EXPECT_EQ(m_config.GetOptionInt(26170), 10);
  EXPECT_EQ(m_config.GetOptionInt(12345), 0);
  EXPECT_EQ(m_config.FindOptionItem(4014)->key, 0x40000u);
  EXPECT_EQ(m_config.FindOptionItem(4049)->value, "1, 单窗口风格");

  EXPECT_TRUE(m_config.TestFlags(0x80, 0));
  EXPECT_FALSE(m_config.TestFlags(0x100, 0));
  EXPECT_EQ(m_config.Flags(), (DisplayFlags{0x615310FA, 0}));
  EXPECT_EQ(DefaultFlags(), (DisplayFlags{0x615310FA, 0}));

  EXPECT_EQ(m_config.DefaultIndexCode(), "1A0001");
  EXPECT_EQ(m_config.MultiDayLimit(), 3);
  EXPECT_EQ(m_config.GetFavouritesName(), "自选板块");
  EXPECT_EQ(m_config.GetDynamicTipStyle().background, &m_config.Color(139));
  EXPECT_EQ(m_config.GetDynamicTipStyle().font, &m_config.Font(2018));
  EXPECT_NE(m_config.GetCursor(0), nullptr);
  EXPECT_NE(m_config.GetCursor(2), nullptr);
  EXPECT_EQ(m_config.GetCursor(3), nullptr);
  EXPECT_EQ(m_config.GetCursor(16), nullptr);
  EXPECT_EQ(m_config.GetCursor(17), nullptr);
}

TEST(DefaultsProfileTest, DefaultIndexCodeComesFromTheProfile) {
  platform::WriteProfileString(GetProfileFilePath(), "system", "DefBigCode", "399001");
  CSysConfig config;
  config.LoadDefaults();
  EXPECT_EQ(config.DefaultIndexCode(), "399001");
}

TEST(DefaultsProfileTest, DialogTipStyleIsHandedToTheTipWindow) {
  DialogTipStyle seen;
  InstallDialogTipStyleSink([&seen](const DialogTipStyle& style) { seen = style; });
  CSysConfig config;
  config.LoadDefaults();
  InstallDialogTipStyleSink(nullptr);
  EXPECT_EQ(seen.bodyFont, &config.Font(2022));
  EXPECT_EQ(seen.titleFont, &config.Font(2021));
  EXPECT_EQ(seen.bodyBackground, &config.Color(123));
  EXPECT_EQ(seen.titleText, &config.Color(122));
}

TEST_F(DefaultsTest, RestoreDefaultsBringsBackColoursFontsOptionsAndFlags) {
  CColorItem* background = m_config.FindColorItem(4);
  background->colour = 0x123456;
  background->penStyle = 2;
  background->name = "renamed";
  m_config.FindFontItem(2003)->SetItemFont(CSysConfig::MakeFont("Arial", 30, 0));
  m_config.GetOptionItem(26170)->value = "99";
  m_config.SetFlags(0x100, 1);

  m_config.RestoreDefaults();

  EXPECT_EQ(background->colour, 0u);
  EXPECT_EQ(background->penStyle, -1);
  EXPECT_EQ(background->name, "renamed");  // names are not restored
  EXPECT_EQ(m_config.FindFontItem(2003)->GetItemFont()->Logical(), MakeLogFont("宋体", 16, kFontStyleBold));
  EXPECT_EQ(m_config.GetOptionItem(26170)->value, "10");
  EXPECT_EQ(m_config.Flags(), (DisplayFlags{0x615310FA, 0}));
}

}  // namespace
}  // namespace settings
