// The K-line page's own record in page files (round trip through a ".qte" file, older versions,
// damaged and hostile records refused with the page unchanged), the daily defaults it leaves in the
// profile, the layout of a unit descriptor, and its visible bars saved as text.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "frame/AppProfile.h"

namespace charts {
namespace {
using techpage::PageStock;
using techpage::TechPageFixture;

std::string AreasWithIds(const CCutTechAnalysis& cut) { return techpage::AreaText(cut, true); }

std::vector<std::byte> Stored(CCutTechAnalysis& cut) {
  platform::Archive archive;
  EXPECT_TRUE(cut.Serialize(archive));
  return {archive.Bytes().begin(), archive.Bytes().end()};
}

using TechPageRecordTest = TechPageFixture;

TEST_F(TechPageRecordTest, TwoAreaPageReopensFromAPageFileAndSavesTheSameBytes) {
  CCutTechAnalysis saved(QRect(0, 0, 800, 600), nullptr, &stock_, 2, 6, 0, 0, nullptr);
  saved.SetRectInView(QRect(0, 0, 800, 600), nullptr);
  ASSERT_EQ(saved.PaneAreas().size(), 2u);
  const std::vector<std::byte> bytes = Stored(saved);

  QTemporaryDir folder;
  const std::string path = folder.filePath("日线.qte").toStdString();
  platform::Archive file;
  ASSERT_TRUE(saved.Serialize(file));
  ASSERT_TRUE(file.SaveToFile(path));

  platform::Archive load = platform::Archive::LoadFile(path);
  load.SetLoadVersion(kTechPageFileVersion);
  const foundation::CStockRecord other = PageStock(0x1101, "600001");
  CCutTechAnalysis reopened(QRect(0, 0, 800, 600), nullptr, &other, 3, 7, 0, 0, nullptr);
  ASSERT_TRUE(reopened.Serialize(load)) << reopened.PageRecordError();
  EXPECT_EQ(load.Remaining(), 0u);
  EXPECT_EQ(AreasWithIds(reopened), AreasWithIds(saved));
  EXPECT_EQ(reopened.PeriodType(), 6);
  EXPECT_EQ(reopened.GetStockRecord()->GetCodeText(), "600000");
  EXPECT_EQ(reopened.GetMainPane()->GetId(), kPaneKLine);
  EXPECT_EQ(reopened.MainData()->Figure(), reopened.GetMainPane());
  for (std::size_t i = 0; i < kPaneRatioCount; ++i) EXPECT_EQ(reopened.PaneRatios()[i], saved.PaneRatios()[i]) << i;
  const CDrawTechKLine* volume = reopened.FindPane(kPaneVolume);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->MainChart()->GetExpression(), settings::FindFormula("VOL", 1));
  EXPECT_EQ(Stored(reopened), bytes);

  // The plain page left its layout as the daily defaults.
  const std::string profile = frame::AppProfilePath();
  EXPECT_EQ(platform::ReadProfileString(profile, "日线初始指标组合", "日线初始指标组合", ""), "KLINE,MA:1,净值;VOL:1;");
  const std::string ratios = platform::ReadProfileString(profile, "日线初始指标组合", "日线初始比例", "");
  EXPECT_EQ(ratios.substr(0, ratios.find(',')), "2");
  EXPECT_EQ(std::count(ratios.begin(), ratios.end(), ','), kPaneRatioCount);
}

// A cut shown under a section of its own (the graphic-analysis and arbitrage pages) saves its
// record but leaves the daily defaults of the plain K-line page as they were.
TEST_F(TechPageRecordTest, ACutUnderAnotherSectionLeavesTheDailyDefaultsAlone) {
  const std::string profile = frame::AppProfilePath();
  ASSERT_TRUE(platform::WriteProfileString(profile, "日线初始指标组合", "日线初始指标组合", "KLINE,MA:1;VOL:1;MACD:1;"));
  ASSERT_TRUE(platform::WriteProfileString(profile, "日线初始指标组合", "日线初始比例", "3,0.6,0.2,0.2"));
  CCutTechAnalysis arbitrage(QRect(0, 0, 800, 600), nullptr, &stock_, 2, 6, 0, 0, nullptr);
  arbitrage.SetRectInView(QRect(0, 0, 800, 600), nullptr);
  arbitrage.SetName("[图形分析]");
  EXPECT_FALSE(Stored(arbitrage).empty());
  EXPECT_EQ(platform::ReadProfileString(profile, "日线初始指标组合", "日线初始指标组合", ""), "KLINE,MA:1;VOL:1;MACD:1;");
  EXPECT_EQ(platform::ReadProfileString(profile, "日线初始指标组合", "日线初始比例", ""), "3,0.6,0.2,0.2");

  // Back under the technical-analysis section, the same cut leaves its layout.
  arbitrage.SetName("[技术分析]");
  EXPECT_FALSE(Stored(arbitrage).empty());
  EXPECT_EQ(platform::ReadProfileString(profile, "日线初始指标组合", "日线初始指标组合", ""), "KLINE,MA:1,净值;VOL:1;");
}

TEST_F(TechPageRecordTest, CombinationTextOfTheDailyDefaults) {
  TechPageRecord record;
  record.areas = {{{true, "KLINE", 0, kPaneKLine}, {true, "MA", 1, 7}, {false, "", 0, 0}},
                  {{true, "MACD", 1, 9}},
                  {{false, "", 0, 0}}};
  EXPECT_EQ(IndicatorCombinationText(record), "KLINE,MA:1;MACD:1;");
  std::array<float, kTechMaxAreas> ratios{};
  ratios[0] = 0.5f;
  const std::string text = RatioProfileText(2, ratios);
  EXPECT_EQ(text.substr(0, 12), "2,0.500000,0");
}

// Writes the page's own record in the layout of a version, the cut's part first.
std::vector<std::byte> RecordOfVersion(CCutTechAnalysis& cut, int version, const std::vector<std::vector<TechPageMember>>& areas,
                                       std::int32_t areaCount, const char* caption = "周线") {
  platform::Archive archive;
  EXPECT_TRUE(cut.CCutBase::Serialize(archive));
  archive.WriteByte(3);
  archive.WriteLong(7);
  archive.WriteString(caption);
  archive.WriteLong(2);
  if (version >= 7) {
    archive.WriteLong(0);
    archive.WriteWord(0);
    archive.WriteWord(1);
  }
  archive.WriteLong(areaCount);
  if (version >= 5) {
    for (int i = 0; i < kTechMaxAreas; ++i) archive.WriteFloat(i < 2 ? 0.5f : 0.0f);
  }
  for (const auto& area : areas) {
    archive.WriteLong(static_cast<std::int32_t>(area.size()));
    for (const TechPageMember& member : area) {
      archive.WriteLong(member.present ? 1 : 0);
      if (!member.present) continue;
      archive.WriteString(member.name);
      archive.WriteLong(member.kind);
      archive.WriteDword(member.id);
    }
  }
  return {archive.Bytes().begin(), archive.Bytes().end()};
}

TEST_F(TechPageRecordTest, OlderVersionsLoad) {
  const std::vector<std::vector<TechPageMember>> areas = {{{true, "KLINE", 0, kPaneKLine}, {false, "", 0, 0}, {true, "MA", 1, 0x30001}},
                                                          {{true, "KDJ", 1, 0x30002}}};
  struct Case {
    int version;
    float firstShare;  // 0: the defaults
  };
  for (const Case c : {Case{4, 0.0f}, Case{6, 0.5f}, Case{7, 0.5f}}) {
    CCutTechAnalysis source(QRect(0, 0, 800, 600), nullptr, &stock_, 1, 6, 0, 0, nullptr);
    platform::Archive load(RecordOfVersion(source, c.version, areas, 2));
    load.SetLoadVersion(c.version);
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock_, 3, 6, 0, 0, nullptr);
    ASSERT_TRUE(cut.Serialize(load)) << c.version << " " << cut.PageRecordError();
    EXPECT_EQ(load.Remaining(), 0u) << c.version;
    EXPECT_EQ(AreasWithIds(cut), "KLINE#131072,MA#196609;KDJ#196610") << c.version;
    EXPECT_EQ(cut.PeriodType(), 7) << c.version;
    EXPECT_EQ(cut.PeriodName(), "周线") << c.version;
    EXPECT_EQ(cut.PageFlag(), 3) << c.version;
    EXPECT_EQ(cut.GetSecondPane()->Name(), "KDJ") << c.version;
    if (c.firstShare > 0.0f) {
      EXPECT_EQ(cut.PaneRatios()[0], c.firstShare) << c.version;
    } else {
      EXPECT_GT(cut.PaneRatios()[0], 0.0f) << c.version;
    }
  }
}

TEST_F(TechPageRecordTest, DamagedAndHostileRecordsAreRefusedAndThePageStays) {
  const TechPageMember main{true, "KLINE", 0, kPaneKLine};
  const TechPageMember volume{true, "VOL", 1, kPaneVolume};
  struct Case {
    const char* what;
    std::vector<std::vector<TechPageMember>> areas;
    std::int32_t areaCount;
  };
  const std::vector<std::vector<TechPageMember>> good = {{main}, {volume}};
  const Case cases[] = {
      {"no area", {}, 0},
      {"negative areas", good, -1},
      {"37 areas", std::vector<std::vector<TechPageMember>>(37, {volume}), 37},
      {"more areas than written", good, 3},
      {"no price pane", {{volume}}, 1},
      {"a repeated id", {{main}, {volume}, {volume}}, 3},
      {"only empty entries", {{TechPageMember{}}}, 1},
  };
  CCutTechAnalysis source(QRect(0, 0, 800, 600), nullptr, &stock_, 1, 6, 0, 0, nullptr);
  std::vector<std::pair<std::string, std::vector<std::byte>>> inputs;
  for (const Case& c : cases) inputs.emplace_back(c.what, RecordOfVersion(source, 7, c.areas, c.areaCount));
  // A member count far beyond the bytes, and every cut of a good record.
  std::vector<std::byte> huge = RecordOfVersion(source, 7, {}, 1);
  for (std::byte b : {std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0x7F}}) huge.push_back(b);
  inputs.emplace_back("huge member count", huge);
  const std::vector<std::byte> whole = RecordOfVersion(source, 7, good, 2);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    inputs.emplace_back("cut at " + std::to_string(n), std::vector<std::byte>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
  }

  const foundation::CStockRecord shown = PageStock(0x1101, "600001");
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &shown, 3, 8, 0, 0, nullptr);
  const std::string areas = AreasWithIds(cut);
  const std::uint32_t id = cut.GetId();
  for (const auto& [what, bytes] : inputs) {
    platform::Archive load(bytes);
    load.SetLoadVersion(7);
    EXPECT_FALSE(cut.Serialize(load)) << what;
    EXPECT_FALSE(cut.PageRecordError().empty() && bytes.size() > whole.size() / 2) << what;
    EXPECT_EQ(AreasWithIds(cut), areas) << what;
    EXPECT_EQ(cut.GetStockRecord()->GetCodeText(), "600001") << what;
    EXPECT_EQ(cut.GetId(), id) << what;
    EXPECT_EQ(cut.PeriodType(), 8) << what;
  }
  platform::Archive load(whole);
  load.SetLoadVersion(7);
  EXPECT_TRUE(cut.Serialize(load));
  EXPECT_EQ(AreasWithIds(cut), "KLINE#131072;VOL#131073");
}

// A record of week bars that kept the caption of another period (a page file saved while the
// page was still named 日线): the week bars are named 周线 all the same.
TEST_F(TechPageRecordTest, AFixedPeriodIsNamedByItselfWhateverCaptionTheRecordKept) {
  const std::vector<std::vector<TechPageMember>> areas = {{{true, "KLINE", 0, kPaneKLine}}, {{true, "KDJ", 1, 0x30002}}};
  CCutTechAnalysis source(QRect(0, 0, 800, 600), nullptr, &stock_, 1, 6, 0, 0, nullptr);
  platform::Archive load(RecordOfVersion(source, 7, areas, 2, "日线"));
  load.SetLoadVersion(7);
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock_, 3, 6, 0, 0, nullptr);
  ASSERT_TRUE(cut.Serialize(load)) << cut.PageRecordError();
  EXPECT_EQ(cut.PeriodType(), 7);
  EXPECT_EQ(cut.PeriodName(), "周线");
}

TEST_F(TechPageRecordTest, LayoutOfAUnitDescriptor) {
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock_, 3, 6, 5, 0, nullptr);
  TechUnitLayout layout;
  layout.caption = "kept";
  cut.ExportLayout(layout, true);
  EXPECT_EQ(layout.caption, "kept");
  cut.ExportLayout(layout, false);
  EXPECT_EQ(layout.setting, 5);
  EXPECT_EQ(layout.periodType, 6);
  EXPECT_EQ(layout.caption, "日线");
  ASSERT_EQ(layout.areaCount, 3);
  ASSERT_EQ(layout.areas[0].size(), 3u);
  EXPECT_EQ(std::string(layout.areas[0][0].name.data(), 5), "KLINE");
  EXPECT_EQ(layout.areas[1][0].kind, 1);
  // "净值" in GBK, zero-padded.
  EXPECT_EQ(std::string(layout.areas[0][2].name.data()), platform::Utf8ToGbk("净值"));
}

// --- The bars as text ---

std::string FileText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return platform::GbkToUtf8(file.readAll().toStdString());
}

TEST_F(TechPageRecordTest, VisibleBarsAsTextEqualTheFixture) {
  // Shares whose prices count hundredths, in the code tables.
  marketdata::CodeTableMarket market;
  market.name = "上海";
  market.marketType = 0x1100;
  market.date = 20240105;
  market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", 0x1101)};
  market.entries[1].priceDecimals = 2;
  for (const auto& [code, name] : {std::pair{"600000", "样本"}, std::pair{"600001", "叠加"}}) {
    marketdata::CodeTableInstrument instrument;
    instrument.code = foundation::StockCode(0x1101, code);
    instrument.name = name;
    market.instruments.push_back(instrument);
  }
  market.FillEntryRanges();
  const std::string table = marketdata::WriteMarketRecord(market);
  ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(table.data()), table.size()}, nullptr), 1);
  struct TablesGone {
    ~TablesGone() { marketdata::DestroyAllTables(); }
  } tablesGone;
  const foundation::CStockRecord stock = PageStock(0x1101, "600000");
  ASSERT_EQ(marketdata::GetPriceUnitOfCode(&stock.Code()), 100);
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 2, 6, 0, 0, nullptr);
  cut.SetRectInView(QRect(0, 0, 800, 600), nullptr);
  std::vector<marketdata::DayRecord> bars(2);
  bars[0] = {20240102, 1200, 1250, 1190, 1234, 123456, 5000, 0, 0, 0};
  bars[1] = {20240103, 1234, 1300, 1230, 1290, 99, 7, 0, 0, 0};
  cut.TakeBars(*cut.MainData(), bars);
  const foundation::CStockRecord overlaid = PageStock(0x1101, "600001");
  OverlayRequest overlay;
  overlay.stock = &overlaid;
  overlay.target = kPaneKLine;
  ASSERT_EQ(cut.AddOverlay(overlay), 0);
  ASSERT_EQ(cut.Series().size(), 2u);
  cut.TakeBars(*cut.Series()[1], std::vector<marketdata::DayRecord>{{20240102, 500, 520, 490, 510, 1000, 30, 0, 0, 0}});
  std::string text;
  ASSERT_TRUE(cut.BuildExportText(text));
  const std::string expected =
      "股票名:样本\t股票代码:600000\r\n"
      "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
      "20240102\t12.000\t12.500\t11.900\t12.340\t5000\t12.346\t\r\n"
      "20240103\t12.340\t13.000\t12.300\t12.900\t7\t0.010\t\r\n"
      "\r\n以下为叠加股票行情数据"
      "\r\n股票名:叠加\t股票代码:600001\r\n"
      "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
      "20240102\t5.000\t5.200\t4.900\t5.100\t30\t0.100\t\r\n";
  EXPECT_EQ(text, expected);

  QTemporaryDir folder;
  const std::string path = folder.filePath("bars.txt").toStdString();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // Without the main host nothing is written, silently.
  EXPECT_EQ(cut.SaveDataAsText(path, 0), -1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_TRUE(boxes.Texts().empty());
  settings::CMainHost host;
  ASSERT_EQ(cut.SaveDataAsText(path, 0), 1);
  EXPECT_EQ(FileText(path), expected);
  EXPECT_TRUE(boxes.Texts().empty());
  // A file that cannot be made, and a page without an instrument: "保存失败", nothing written.
  EXPECT_EQ(cut.SaveDataAsText(folder.filePath("bars.txt/inside.txt").toStdString(), 1), -1);
  CCutTechAnalysis empty(QRect(0, 0, 800, 600), nullptr, nullptr, 2, 6, 0, 0, nullptr);
  EXPECT_EQ(empty.SaveDataAsText(path, 0), -1);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"保存失败", "保存失败"}));
  EXPECT_EQ(FileText(path), expected);
}

}  // namespace
}  // namespace charts
