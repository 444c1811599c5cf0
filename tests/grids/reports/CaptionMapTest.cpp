// Column captions by market and sector from "TableColMap.cfg": the market key, which section a
// market or a sector selects, and what a section's values give.

#include <gtest/gtest.h>

#include "foundation/MarketAccess.h"
#include "grids/reports/CaptionMap.h"
#include "tests/grids/reports/ReportFixture.h"

namespace reporttest {
namespace {

using Sections = std::vector<std::string>;

TEST(CaptionMapTest, TheMarketKeyIsTheLastFourHexDigitsInUpperCase) {
  EXPECT_EQ(foundation::MarketKeyText(0x1101), "1101");
  EXPECT_EQ(foundation::MarketKeyText(0x5a00), "5A00");
  EXPECT_EQ(foundation::MarketKeyText(0xF10B), "F10B");
  EXPECT_EQ(foundation::MarketKeyText(0x0100), "100");
}

TEST(CaptionMapTest, MarketsSelectTheirSectionInFileOrder) {
  struct Case {
    Sections sections;
    std::string key;
    int expected;
  };
  for (const Case& c : {
           Case{{"1101", "110*"}, "1101", 0},
           Case{{"1101", "110*"}, "1102", 1},
           // The key itself wins at once, over a "110*" before it.
           Case{{"110*", "A,1102,B", "110*"}, "1102", 1},
           // Of two "110*" sections the later one.
           Case{{"110*", "X,110*", "5600"}, "1103", 1},
           // "1***" only while nothing else matched.
           Case{{"1***", "120*"}, "1203", 1},
           Case{{"120*", "1***"}, "1203", 0},
           Case{{"1101", "1***"}, "1203", 1},
           Case{{"1***", "2***"}, "1203", 0},
           // Keys are upper case; short keys select nothing.
           Case{{"110a"}, "110A", -1},
           Case{{"100", "1***"}, "100", -1},
           Case{{}, "1101", -1},
       }) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(grids::CaptionSectionOfMarket(c.sections, c.key), c.expected);
  }
}

TEST(CaptionMapTest, SectorPatternsWithAndWithoutStars) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  for (const Case& c : {Case{"银行", "国有银行板块", true}, Case{"*银行", "银行板块", false},
                        Case{"*银行", "国有银行", true}, Case{"银行*", "国有银行", false},
                        Case{"银行*", "银行板块", true}, Case{"*银行*", "国有银行板块", true},
                        Case{"*银行*", "银行", false}, Case{"ST", "ST股票", true}, Case{"", "银行", false},
                        Case{"*", "银行", false}, Case{"**", "银行", false}}) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    EXPECT_EQ(grids::SectorPatternMatches(c.pattern, c.name), c.matches);
  }
  // The first section with a matching pattern; the patterns of a name are split at ",".
  EXPECT_EQ(grids::CaptionSectionOfSector({"1101", "*银行,证券*", "证券"}, "证券公司"), 1);
  EXPECT_EQ(grids::CaptionSectionOfSector({"1101", "*银行,证券*"}, "证券"), -1);
  EXPECT_EQ(grids::CaptionSectionOfSector({"*银行,证券*"}, ""), -1);
}

class CaptionFileTest : public ReportFixture {
 protected:
  static std::map<int, std::string> Captions(const settings::CodeRecord& record) {
    return grids::ReadCaptionOverrides(grids::GetCaptionMapPath(), &record);
  }
};

TEST_F(CaptionFileTest, ValuesOfTheSelectedSection) {
  const std::string longAscii(200, 'x');
  std::string longChinese;
  for (int i = 0; i < 100; ++i) longChinese += "价";
  WriteSettingFile("TableColMap.cfg", "[1101]\n10049=最新\n10049=第二个\n10050=\n10051=" + longAscii + "\n10052=" +
                                          longChinese + "\nabc=零\n[110*]\n10049=沪市价\n[银行*,*证券]\n10047=板块名\n");
  const std::map<int, std::string> captions = Captions(Market(0x1101));
  EXPECT_EQ(captions.at(10049), "最新");
  EXPECT_EQ(captions.count(10050), 0u);
  EXPECT_EQ(captions.at(10051), std::string(127, 'x'));
  // 127 bytes hold 63 two-byte characters.
  EXPECT_EQ(platform::Utf8ToGbk(captions.at(10052)).size(), 126u);
  EXPECT_EQ(captions.at(0), "零");
  EXPECT_EQ(Captions(Market(0x1102)), (std::map<int, std::string>{{10049, "沪市价"}}));
  // A sector takes a section by its name only when its market key selects none.
  settings::CodeRecord sector = Sector("银行板块");
  EXPECT_EQ(Captions(sector), (std::map<int, std::string>{{10047, "板块名"}}));
  sector.code.marketType = 0x1101;
  EXPECT_EQ(Captions(sector).at(10049), "最新");
  // A market record never looks at its name; no file, no captions.
  settings::CodeRecord market = Market(0x5600);
  market.SetName("银行板块");
  EXPECT_TRUE(Captions(market).empty());
  EXPECT_TRUE(grids::ReadCaptionOverrides(grids::GetCaptionMapPath(), nullptr).empty());
  testsupport::WriteFile("Setting/TableColMap.cfg", "");
  platform::ClearProfileCache();
  EXPECT_TRUE(Captions(Market(0x1101)).empty());
}

}  // namespace
}  // namespace reporttest
