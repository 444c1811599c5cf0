// Flags, font zoom, item records and font helpers of the configuration object.

#include <gtest/gtest.h>

#include <bit>

#include "platform/Registry.h"
#include "settings/CSysConfig.h"
#include "settings/FontFaces.h"

namespace settings {
namespace {

constexpr std::string_view kZoomKey = "Software\\Varlo\\Client Software\\岚桥股票分析软件\\Font Settings";

TEST(DisplayFlagsTest, TestNeedsAMaskAndEveryGivenBit) {
  struct Case {
    std::uint32_t low, high, testLow, testHigh;
    bool expected;
  };
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0, 0, false},  // no mask bit at all
      {0x40000, 0, 0x40000, 0, true},         // forward ex-rights alone
      {0xC0000, 0, 0x40000, 0, true},         // bit 18 whatever bit 19
      {0x40000, 0, 0xC0000, 0, false},        // the pair needs both
      {0xC0000, 0, 0xC0000, 0, true},
      {0, 1, 0, 1, true},
      {0x80, 0, 0x80, 1, false},              // the high bit is missing
  };
  for (const Case& c : cases) {
    DisplayFlags flags{c.low, c.high};
    EXPECT_EQ(flags.Test(c.testLow, c.testHigh), c.expected) << std::hex << c.low << " " << c.testLow;
  }
  DisplayFlags flags;
  flags.Set(0x3800000, 0);
  flags.Clear(display_flag::kColourSetMask, 0);
  flags.Set(display_flag::kFirstColourSet, 0);
  EXPECT_EQ(flags.low, display_flag::kFirstColourSet);
}

TEST(FontZoomTest, StepsReachPointEightToOnePointTwo) {
  CSysConfig config;
  ASSERT_EQ(config.RawFontZoom(), 1.0f);
  EXPECT_FALSE(config.IsFontZoomAtLimit(false));
  EXPECT_TRUE(config.StepFontZoom(-1));
  EXPECT_FLOAT_EQ(config.RawFontZoom(), 0.9f);
  EXPECT_FALSE(config.IsFontZoomAtLimit(false));
  EXPECT_TRUE(config.StepFontZoom(-1));
  EXPECT_EQ(config.RawFontZoom(), 0.79999995f);
  EXPECT_TRUE(config.IsFontZoomAtLimit(false));
  EXPECT_FALSE(config.StepFontZoom(-1));
  EXPECT_EQ(config.RawFontZoom(), 0.79999995f);

  EXPECT_TRUE(config.StepFontZoom(0));
  EXPECT_FALSE(config.StepFontZoom(0));
  EXPECT_TRUE(config.StepFontZoom(1));
  EXPECT_TRUE(config.StepFontZoom(1));
  EXPECT_EQ(config.RawFontZoom(), 1.20000005f);
  EXPECT_TRUE(config.IsFontZoomAtLimit(true));
  EXPECT_FALSE(config.StepFontZoom(1));

  config.StepFontZoom(0);
  EXPECT_TRUE(config.StepFontZoom(2));
  EXPECT_EQ(config.RawFontZoom(), 1.20000005f);
  config.StepFontZoom(0);
  EXPECT_FALSE(config.StepFontZoom(3));
  EXPECT_EQ(config.RawFontZoom(), 1.0f);
}

TEST(FontZoomTest, ReadFromAndWrittenBackToTheRegistry) {
  using platform::RegistryRoot;
  platform::RegistryWriteDword(RegistryRoot::kCurrentUser, kZoomKey, "Font Zoom", std::bit_cast<std::uint32_t>(0.0f));
  {
    CSysConfig config;
    EXPECT_EQ(config.GetFontZoom(), 1.0);
  }
  platform::RegistryWriteDword(RegistryRoot::kCurrentUser, kZoomKey, "Font Zoom", std::bit_cast<std::uint32_t>(0.9f));
  {
    CSysConfig config;
    EXPECT_FLOAT_EQ(config.RawFontZoom(), 0.9f);
    config.StepFontZoom(-1);
  }
  const auto stored = platform::RegistryReadDword(RegistryRoot::kCurrentUser, kZoomKey, "Font Zoom");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::bit_cast<float>(*stored), 0.79999995f);
}

TEST(ColorItemTest, InverseAssignAndSet) {
  CColorItem item(0x336699, -1, 0);
  EXPECT_EQ(item.GetInverseColor(), 0xCC9966u);
  CColorItem target(7, 0x112233, "名称", 2, 3);
  target.Assign(nullptr);
  EXPECT_EQ(target.id, -1);
  EXPECT_EQ(target.colour, 0xFFFF00u);
  EXPECT_EQ(target.penStyle, 1);
  EXPECT_EQ(target.penWidth, 1);
  EXPECT_EQ(target.name, "名称");

  ColorItemList list;
  CColorItem unlisted;
  unlisted.Set(3, 0x10, "a", nullptr, 0, 0);
  EXPECT_TRUE(list.items.empty());
  CColorItem listed;
  listed.Set(4, 0x20, "b", &list, 0, 1);
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.defaults.size(), 1u);
  listed.colour = 0x30;
  EXPECT_EQ(list.defaults[0]->colour, 0x20u);  // the copy keeps the default
}

TEST(OptionItemTest, TheFirstOptionOfAKeyWins) {
  OptionItemList list;
  auto first = std::make_unique<CSysOptionItem>();
  first->Set(1, "一", 77, OptionKind::kValue, "a");
  auto second = std::make_unique<CSysOptionItem>();
  second->Set(2, "二", 77, OptionKind::kValue, "b");
  CSysOptionItem* firstRaw = list.Add(std::move(first));
  list.Add(std::move(second));
  EXPECT_EQ(list.byKey.at(77), firstRaw);
  EXPECT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.defaults.size(), 2u);
}

TEST(FontHelpersTest, MakeFontAndTheUnderlinedCopy) {
  EXPECT_EQ(MakeLogFont("", 30, kFontStyleBold), MakeLogFont("宋体", 16, 0));
  const LogFont italic = MakeLogFont("Arial", 12, kFontStyleItalic | kFontStyleUnderline | 1);
  EXPECT_EQ(italic.height, -12);
  EXPECT_EQ(italic.weight, 400);
  EXPECT_EQ(italic.italic, 1);
  EXPECT_EQ(italic.underline, 1);

  CSysConfig config;
  const auto system = CSysConfig::MakeFont("System", 16, kFontStyleBold);
  const CItemFont* underlined = config.MakeUnderlinedFont(system.get());
  ASSERT_NE(underlined, nullptr);
  EXPECT_EQ(underlined->Logical().faceName, "宋体");
  EXPECT_EQ(underlined->Logical().height, 14);  // negated, then two units toward zero
  EXPECT_EQ(underlined->Logical().underline, 1);
  const auto arial = CSysConfig::MakeFont("Arial", 12, 0);
  EXPECT_EQ(config.MakeUnderlinedFont(arial.get())->Logical().height, -10);
  EXPECT_EQ(config.MakeUnderlinedFont(nullptr), nullptr);
  // A damaged size makes no font.
  LogFont huge = MakeLogFont("Arial", 100000, 0);
  EXPECT_EQ(CItemFont::Create(huge), nullptr);
}

TEST(FontHelpersTest, FacesResolveThroughTheSubstitutionTable) {
  EXPECT_FALSE(SubstituteFacesFor("宋体").empty());
  EXPECT_EQ(SubstituteFacesFor("system"), SubstituteFacesFor("System"));
  EXPECT_TRUE(SubstituteFacesFor("No Such Face").empty());
  for (const FontFaceSubstitute& row : FontFaceSubstitutes()) EXPECT_FALSE(row.installed.empty()) << row.face;
  EXPECT_EQ(ResolveFontFace("No Such Face"), "No Such Face");
}

TEST(IndicatorLineTest, IndexOutsideTheLinesGivesNull) {
  CSysConfig config;
  config.LoadDefaults();
  ASSERT_NE(config.GetIndicatorLineColor(0), nullptr);
  EXPECT_EQ(config.GetIndicatorLineColor(0)->id, 97);
  EXPECT_EQ(config.GetIndicatorLineColor(22)->id, 119);
  EXPECT_EQ(config.GetIndicatorLineColor(23), nullptr);
  EXPECT_EQ(config.GetIndicatorLineColor(0x8000), nullptr);
  EXPECT_EQ(config.GetIndicatorLineColor(-1), nullptr);
  EXPECT_EQ(&config.Color(98), config.GetIndicatorLineColor(1));
}

TEST(SysConfigAccessTest, ScopedInstanceAndEmptyValueText) {
  CSysConfig mine;
  {
    ScopedSysConfig scope(&mine);
    EXPECT_EQ(GetSysConfig(), &mine);
  }
  EXPECT_NE(GetSysConfig(), &mine);
  EXPECT_EQ(GetEmptyValueText(), " \xEF\xBC\x8D");
  EXPECT_NE(OrvGetOrvMainMessage(), 0u);
  EXPECT_NE(OrvGetOrvMainMessage(), OrvOpenDetailReportMessage());
}

}  // namespace
}  // namespace settings
