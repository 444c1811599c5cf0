#include <gtest/gtest.h>

#include <cstring>

#include "foundation/CStockRecord.h"
#include "pages/FieldMaskRequest.h"
#include "pages/LabelSettings.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

std::uint32_t ReadU32(const std::vector<std::byte>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

std::uint16_t ReadU16(const std::vector<std::byte>& bytes, std::size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

TEST(FieldMaskRequest, PacketLayoutPerListKind) {
  foundation::CStockRecord a, b;
  a.SetCode(foundation::StockCode(0x1101, "600000"));
  b.SetCode(foundation::StockCode(0x1201, "000001"));
  const foundation::CStockRecord* list[] = {&a, nullptr, &b};
  struct Case {
    std::int32_t kind;
    std::uint32_t second;
  };
  for (const Case& c : {Case{5, 0x00000001u}, Case{7, 0x03FFFFC1u}}) {
    const std::vector<std::byte> packet = pages::BuildFieldMaskRequest(list, c.kind);
    ASSERT_EQ(packet.size(), 44u);
    EXPECT_EQ(ReadU16(packet, 0), 0x0A0F);
    EXPECT_EQ(packet[2], std::byte{0});
    EXPECT_EQ(packet[3], std::byte{4});
    EXPECT_EQ(ReadU32(packet, 4), static_cast<std::uint32_t>(c.kind));
    EXPECT_EQ(ReadU32(packet, 8), 0x000183F8u);
    EXPECT_EQ(ReadU32(packet, 12), c.second);
    EXPECT_EQ(ReadU16(packet, 16), 3);
    EXPECT_EQ(ReadU16(packet, 18), c.kind);
    EXPECT_EQ(ReadU16(packet, 20), 0x1101);
    // The empty entry leaves its 8 bytes zero.
    for (std::size_t i = 28; i < 36; ++i) EXPECT_EQ(packet[i], std::byte{0});
    EXPECT_EQ(ReadU16(packet, 36), 0x1201);
  }
  EXPECT_TRUE(pages::BuildFieldMaskRequest({}, 5).empty());
}

TEST(BottomIndicatorList, BucketsPickTheClosestCategory) {
  const std::string cfg = testsupport::WriteFile(
      "Setting/AdvanceFile.cfg", platform::Utf8ToGbk("[底部指标列表标签]\n上海个股指标-1100=MACD;KDJ;\n深圳个股指标-1200=RSI;\n带-横线-1101=WR;\n外盘-5000=BOLL;\n"));
  struct Case {
    std::uint16_t type;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0x1101, {"MACD", "KDJ"}},  // same type less sub-type beats same class
      {0x1203, {"RSI"}},
      {0x5000, {"BOLL"}},
      {0x8100, {}},
  };
  for (const Case& c : cases) {
    foundation::CStockRecord stock;
    stock.SetCode(foundation::StockCode(c.type, "000001"));
    std::vector<std::string> names;
    EXPECT_EQ(pages::GetBottomIndicatorList(cfg, &stock, names), static_cast<int>(c.names.size()));
    EXPECT_EQ(names, c.names) << std::hex << c.type;
  }
  std::vector<std::string> none;
  EXPECT_EQ(pages::GetBottomIndicatorList(cfg, nullptr, none), 0);
}

TEST(BottomIndicatorList, CategoriesDefaultAndListsRoundTrip) {
  const std::string cfg = testsupport::ProgramFolder() + "Setting/AdvanceFile.cfg";
  std::vector<pages::IndicatorCategory> categories = pages::LoadIndicatorCategories(cfg);
  ASSERT_EQ(categories.size(), 10u);
  EXPECT_EQ(categories[2].Key(), "基金指标-1004");
  EXPECT_EQ(pages::MatchIndicatorCategory(categories, 0x1203), 1);
  ASSERT_TRUE(pages::WriteIndicatorList(cfg, categories[0].Key(), {"MACD", "", "KDJ"}));
  EXPECT_EQ(pages::ReadIndicatorList(cfg, categories[0].Key()), (std::vector<std::string>{"MACD", "KDJ"}));
  testsupport::WriteFile("Setting/AdvanceFile.cfg", platform::Utf8ToGbk("[底部指标分类设置]\n0=无类型\n1101=\n4500=股指\n"));
  categories = pages::LoadIndicatorCategories(cfg);
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0].Key(), "股指-4500");
}

TEST(TopTabButtons, TextFormReadsAndWrites) {
  pages::TopTabButton button;
  ASSERT_TRUE(pages::TopTabButton::FromText("pic.bmp,512,30012", button));
  EXPECT_EQ(button.caption, "pic.bmp");
  EXPECT_EQ(button.functionKind, 512);
  EXPECT_EQ(button.functionNumber, 30012);
  EXPECT_FALSE(pages::TopTabButton::FromText("pic.bmp,512", button));

  const std::string cfg = testsupport::ProgramFolder() + "Setting/AdvanceFile.cfg";
  const std::vector<pages::TopTabButton> buttons = {{"a.bmp", 0, 40002, "", "", "提示", "财务"},
                                                    {"b.bmp", 0x200, 27192, "x", "y", "", "设置"}};
  ASSERT_TRUE(pages::WriteTopTabButtons(cfg, pages::kTrendButtonSection, buttons));
  const std::vector<pages::TopTabButton> read = pages::ReadTopTabButtons(cfg, pages::kTrendButtonSection);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].ToText(), "b.bmp,512,27192,x,y,,设置");
  EXPECT_EQ(read[0].tip, "提示");
}

}  // namespace
