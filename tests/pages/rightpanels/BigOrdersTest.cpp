#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "grids/controls/CColumnPropertyTable.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "pages/MassDataWindow.h"
#include "pages/rightpanels/BigOrderDialogs.h"
#include "pages/rightpanels/BigOrders.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace pages::rightpanels;

std::int32_t I32(std::span<const std::byte> bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  reader.Seek(at);
  std::int32_t value = 0;
  reader.ReadI32LE(value);
  return value;
}
std::uint16_t U16(std::span<const std::byte> bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  reader.Seek(at);
  std::uint16_t value = 0;
  reader.ReadU16LE(value);
  return value;
}

// A 0x0901 answer with `count` at 144 and the records.
std::vector<std::byte> MassAnswer(std::uint32_t key, std::int32_t count, const std::vector<MassTrade>& trades) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0901);
  writer.WriteU16LE(0);
  writer.WriteU32LE(key);
  writer.WriteZeros(136);
  writer.WriteI32LE(count);
  for (const MassTrade& trade : trades) {
    writer.WriteI32LE(trade.time);
    foundation::WriteStockCode(writer, trade.code);
    writer.WriteI32LE(trade.price);
    writer.WriteI32LE(static_cast<std::int32_t>(trade.volume));
    writer.WriteI32LE(trade.trades);
  }
  return writer.TakeBytes();
}

MassTrade Trade(const char* code, std::int32_t time, std::int32_t price, std::int64_t volume, std::int32_t trades = 3,
                foundation::MarketType type = 0x1101) {
  MassTrade trade;
  trade.time = time;
  trade.code = foundation::StockCode(type, code);
  trade.price = price;
  trade.volume = volume;
  trade.trades = trades;
  return trade;
}

// ---- The band, the texts and the packets ----

TEST(BigOrderDataTest, BandRuleAndCaption) {
  const MassLevels levels;  // 4 and 8
  const struct {
    std::int64_t lots;
    bool listed;
  } cases[] = {{0, false}, {399, false}, {400, true}, {799, true}, {800, false}, {-400, false}, {1LL << 40, false}};
  for (const auto& c : cases) EXPECT_EQ(InMassBand(c.lots, levels), c.listed) << c.lots;
  EXPECT_EQ(MassCaption(levels), " >= 400手 < 800手的大单");
  EXPECT_EQ(MassCaption({4, 30000}), " >= 400手 < 3000000手的大单");
  EXPECT_TRUE(InMassBand(2999999, {4, 30000})) << "the widest band does not overflow";

  const struct {
    std::int64_t lower, upper;
    BandCheck check;
  } bands[] = {{4, 30000, BandCheck::kValid},          {4, 5, BandCheck::kValid},
               {3, 8, BandCheck::kOutOfRange},         {4, 30001, BandCheck::kOutOfRange},
               {10, 10, BandCheck::kNotIncreasing},    {11, 10, BandCheck::kNotIncreasing},
               {0, 0, BandCheck::kNotIncreasing},      {-5, 8, BandCheck::kOutOfRange},
               {4, 1LL << 40, BandCheck::kOutOfRange}};
  for (const auto& b : bands) EXPECT_EQ(CheckMassBand(b.lower, b.upper), b.check) << b.lower << "/" << b.upper;
  EXPECT_NE(BandMessage(BandCheck::kOutOfRange).find("〔4 - 30000 百手〕"), std::string::npos);
  EXPECT_NE(BandMessage(BandCheck::kNotIncreasing).find("右区间必须大于左区间"), std::string::npos);
  EXPECT_TRUE(BandMessage(BandCheck::kValid).empty());

  EXPECT_EQ(MassTradeCountText(0), "");
  EXPECT_EQ(MassTradeCountText(1), "+1");
  EXPECT_EQ(MassTradeCountText(999998), "+999998");
  EXPECT_EQ(MassTradeCountText(999999), "");
  EXPECT_EQ(MassTradeCountText(-3), "");
  EXPECT_EQ(MassVolumeText(450, '+'), "+450");
  EXPECT_EQ(MassVolumeText(450, '-'), "-450");
}

TEST(BigOrderDataTest, RequestLayoutAndMarketSubTypes) {
  const struct {
    std::uint16_t type, sent;
  } types[] = {{0x1100, 0x1101}, {0x1101, 0x1101}, {0x1102, 0x1102}, {0x1103, 0x1101},
               {0x1104, 0x1101}, {0x1105, 0x1105}, {0x2103, 0x2101}, {0x2102, 0x2102}};
  for (const auto& t : types) EXPECT_EQ(MassRequestMarketType(t.type), t.sent) << std::hex << t.type;

  const childframe::RequestBuffer request =
      BuildMassRequest(7, 0x12345678, foundation::StockCode(0x1103, "600000"), MassLevels{5, 9});
  ASSERT_EQ(request.size(), kMassRequestBytes);
  EXPECT_EQ(U16(request, 0), 0x0901);
  EXPECT_EQ(std::to_integer<int>(request[2]), 7);
  EXPECT_EQ(std::to_integer<int>(request[3]), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(I32(request, 4)), 0x12345678u);
  EXPECT_EQ(U16(request, 8), 0x1103) << "the instrument's own code";
  EXPECT_EQ(std::memcmp(request.data() + 10, "600000", 6), 0);
  EXPECT_EQ(U16(request, 16), 18);
  EXPECT_EQ(U16(request, 18), 0);
  EXPECT_EQ(U16(request, 20), 5);
  EXPECT_EQ(U16(request, 22), 9);
  for (std::size_t i = 24; i < 152; ++i) ASSERT_EQ(std::to_integer<int>(request[i]), 0) << i;
  EXPECT_EQ(I32(request, 152), 1);
  EXPECT_EQ(U16(request, 156), 0x1101) << "sub-type 3 is asked as 1";
  for (std::size_t i = 158; i < 164; ++i) EXPECT_EQ(std::to_integer<int>(request[i]), 0) << i;
}

// Answers and pushes are read only as far as whole records were received, whatever count they
// claim (2^31 included), at every length.
TEST(BigOrderDataTest, AnswersAndPushesAreReadWithinTheirBytes) {
  const std::vector<MassTrade> trades = {Trade("600000", 5, 1010, 400), Trade("600001", 6, 990, 500)};
  const std::vector<std::byte> answer = MassAnswer(1, 2, trades);
  ASSERT_EQ(answer.size(), 148u + 48u);
  const std::vector<MassTrade> read = ReadMassAnswer(answer);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].time, 6);
  EXPECT_EQ(read[1].code, foundation::StockCode(0x1101, "600001"));
  EXPECT_EQ(read[1].price, 990);
  EXPECT_EQ(read[1].volume, 500);
  EXPECT_EQ(read[1].trades, 3);
  for (std::size_t n = 0; n <= answer.size(); ++n) {
    const std::size_t whole = n < 148 ? 0 : (n - 148) / 24;
    EXPECT_EQ(ReadMassAnswer(std::span(answer).first(n)).size(), whole) << n;
  }
  for (const std::int32_t count : {0, -1, 1, 3, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)}) {
    const std::size_t expected = count < 1 ? 0 : std::min<std::size_t>(2, static_cast<std::size_t>(count));
    EXPECT_EQ(ReadMassAnswer(MassAnswer(1, count, trades)).size(), expected) << count;
  }

  std::vector<MassTrade> pushed = {Trade("600000", 9, 1005, 40000), Trade("600001", 10, 995, 39999)};
  const std::vector<std::byte> stream = BuildTradeStream(pushed);
  ASSERT_EQ(stream.size(), 18u + 40u);
  EXPECT_TRUE(IsTradeStream(stream));
  const std::vector<MassTrade> got = ReadTradeStream(stream);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].volume, 40000);
  EXPECT_EQ(got[1].time, 10);
  EXPECT_EQ(got[1].price, 995);
  for (std::size_t n = 0; n <= stream.size(); ++n) {
    const std::size_t whole = n < 18 ? 0 : (n - 18) / 20;
    EXPECT_EQ(ReadTradeStream(std::span(stream).first(n)).size(), n < 8 ? 0u : whole) << n;
  }
  std::vector<std::byte> claimed = stream;
  claimed[16] = std::byte{0xFF};
  claimed[17] = std::byte{0x7F};
  EXPECT_EQ(ReadTradeStream(claimed).size(), 2u) << "a count of 32767 reads the two records there are";
  claimed[17] = std::byte{0xFF};
  EXPECT_TRUE(ReadTradeStream(claimed).empty()) << "a negative count reads none";
  std::vector<std::byte> otherKey = stream;
  otherKey[4] = std::byte{0x02};
  EXPECT_FALSE(IsTradeStream(otherKey)) << "a data list of a requester is no trade stream";
  EXPECT_TRUE(ReadTradeStream(otherKey).empty());
}

// ---- The table and the panel ----

class BigOrdersTest : public columntest::ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    grids::InitColumnPropertyTable();
    settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/FennoStar.ini");
    platform::DeleteProfileKey(settings::GetProfileFilePath(), kMassSection, kMassLowerKey);
    platform::DeleteProfileKey(settings::GetProfileFilePath(), kMassSection, kMassUpperKey);
    AddMarket("上海", 0x1100, {{0x1101, "Ａ股"}},
              {{0x1101, "600000", "浦发银行", 1000}, {0x1101, "600001", "邯郸钢铁", 2000}});
    AddMarket("香港", 0x2100, {{0x2101, "主板"}}, {{0x2101, "00700 ", "腾讯控股", 300000}});
    m_parent.resize(300, 500);
    m_parent.show();
  }
  void TearDown() override {
    marketdata::DestroyAllTables();
    ColumnTableFixture::TearDown();
  }

  struct Instrument {
    foundation::MarketType type;
    const char* code;
    const char* name;
    std::int32_t close;
  };
  void AddMarket(const char* name, foundation::MarketType group,
                 std::vector<std::pair<foundation::MarketType, const char*>> types, std::vector<Instrument> instruments) {
    marketdata::CodeTableMarket market;
    market.name = name;
    market.marketType = group;
    market.date = 20241231;
    for (const auto& [type, typeName] : types) market.entries.push_back(marketdata::MakeTypeEntry(typeName, type));
    for (const Instrument& instrument : instruments) {
      marketdata::CodeTableInstrument row;
      row.code = foundation::StockCode(instrument.type, instrument.code);
      row.name = instrument.name;
      row.previousClose = instrument.close;
      market.instruments.push_back(row);
    }
    market.FillEntryRanges();
    const std::string record = marketdata::WriteMarketRecord(market);
    ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}), 1);
  }
  const foundation::CStockRecord* Stock(foundation::MarketType type, const char* code) {
    const foundation::StockCode key(type, code);
    return marketdata::FindStock(&key, false);
  }
  std::unique_ptr<CDefMassData> Panel() {
    auto panel = std::make_unique<CDefMassData>();
    panel->Create(&m_parent, kBigOrderPanel);
    panel->resize(280, 400);
    return panel;
  }

  platform::Window m_parent;
};

// A request only for another market (or when forced), none at level 0; the request clears the rows.
TEST_F(BigOrdersTest, RequestsAskOnlyForAnotherMarket) {
  const foundation::CStockRecord* first = Stock(0x1101, "600000");
  const foundation::CStockRecord* second = Stock(0x1101, "600001");
  const foundation::CStockRecord* hongKong = Stock(0x2101, "00700 ");
  ASSERT_TRUE(first != nullptr && second != nullptr && hongKong != nullptr);
  auto panel = Panel();
  CGridMassData* grid = panel->MassGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->Requested());
  EXPECT_EQ(grid->LastMarketType(), -1);

  const childframe::RequestBuffer request = grid->BuildRequest(first, 3, false);
  ASSERT_EQ(request.size(), kMassRequestBytes);
  EXPECT_EQ(static_cast<std::uint32_t>(I32(request, 4)), grid->GetIdentity()) << "the table's live token is the key";
  EXPECT_TRUE(grid->Requested());
  EXPECT_EQ(grid->LastMarketType(), 0x1101);
  grid->TakeAnswer({Trade("600000", 5, 1010, 400)});
  ASSERT_EQ(grid->RowRecords().size(), 1u);

  const struct {
    const foundation::CStockRecord* stock;
    bool force;
    bool asks;
    const char* what;
  } steps[] = {{second, false, false, "another Shanghai stock"},
               {first, false, false, "the same stock"},
               {hongKong, false, true, "a Hong Kong stock"},
               {hongKong, true, true, "forced"},
               {nullptr, true, false, "no instrument"}};
  for (const auto& s : steps) EXPECT_EQ(!grid->BuildRequest(s.stock, 1, s.force).empty(), s.asks) << s.what;
  EXPECT_TRUE(grid->RowRecords().empty()) << "a new request starts with no rows";
  grid->SetLevels({0, 8});
  EXPECT_TRUE(grid->BuildRequest(first, 1, true).empty()) << "level 0 asks nothing";

  // The page's request form: the panel puts the table's request into the record.
  grid->SetLevels({4, 8});
  views::PanelPageCommand ask;
  ask.code = kBigOrderPanel;
  ask.stock = first;
  ask.tag = 9;
  EXPECT_EQ(platform::SendMessage(panel->Handle(), ParentMessage(), kBigOrderPanel, reinterpret_cast<platform::LParam>(&ask)), 1);
  ASSERT_EQ(ask.request.size(), kMassRequestBytes);
  EXPECT_EQ(std::to_integer<int>(ask.request[2]), 9);
  EXPECT_EQ(platform::SendMessage(panel->Handle(), ParentMessage(), kBigOrderPanel, reinterpret_cast<platform::LParam>(&ask)), 0)
      << "the same market again asks nothing";
}

// The answer's rows: the band and the code tables filter, the cells read as the table shows them;
// pushed trades are filtered by lots (shares / 100) and accumulate.
TEST_F(BigOrdersTest, AnswerAndPushedTradesFillTheRows) {
  auto panel = Panel();
  CGridMassData* grid = panel->MassGrid();
  ASSERT_NE(grid, nullptr);
  panel->show();
  const std::vector<std::byte> answer =
      MassAnswer(grid->GetIdentity(), 5,
                 {Trade("600000", 65, 1010, 400, 12), Trade("600001", 5, 1990, 800), Trade("600001", 6, 1990, 799, 0),
                  Trade("999999", 7, 1000, 500), Trade("600000", 3, 990, 450, 999999)});
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  grid->OnCommData(event);
  ASSERT_EQ(grid->RowRecords().size(), 3u) << "800 lots and the unknown code are left out";
  const struct {
    std::size_t index;
    const char* time;
    const char* price;
    const char* volume;
    const char* trades;
  } rows[] = {{0, "10:35", "+1.01", "+400", "+12"}, {1, "09:36", "-1.99", "+799", ""}, {2, "09:33", "-0.99", "+450", ""}};
  for (const auto& r : rows) {
    EXPECT_EQ(grid->RowCellText(r.index, kMassTimeField), r.time) << r.index;
    EXPECT_EQ(grid->RowCellText(r.index, kMassPriceField), r.price) << r.index;
    EXPECT_EQ(grid->RowCellText(r.index, kMassVolumeField), r.volume) << r.index;
    EXPECT_EQ(grid->RowCellText(r.index, kMassTradesField), r.trades) << r.index;
  }
  EXPECT_EQ(grid->GetRowCount(), 4) << "the title and three trades";
  EXPECT_EQ(grid->GetItemText(1, grid->FindColumnByField(kMassTimeField)), "09:33") << "sorted by time";
  EXPECT_EQ(grid->GetItemText(3, grid->FindColumnByField(kMassNameField)), "浦发银行");

  // Another table's answer (another key) changes nothing.
  const std::vector<std::byte> foreign = MassAnswer(grid->GetIdentity() + 1000, 1, {Trade("600000", 1, 1000, 500)});
  event.answer = foreign.data();
  event.totalLength = static_cast<std::int32_t>(foreign.size());
  grid->OnCommData(event);
  EXPECT_EQ(grid->RowRecords().size(), 3u);

  const std::vector<std::byte> stream = BuildTradeStream(
      {Trade("600000", 70, 1020, 39999), Trade("600000", 71, 980, 40000), Trade("999999", 72, 1000, 50000),
       Trade("600001", 73, 2010, 79999)});
  event.answer = stream.data();
  event.totalLength = static_cast<std::int32_t>(stream.size());
  grid->OnCommData(event);
  ASSERT_EQ(grid->RowRecords().size(), 5u) << "399 lots and the unknown code are left out, the rest accumulate";
  EXPECT_EQ(grid->RowCellText(3, kMassVolumeField), "-400") << "in lots, in the price's colour";
  EXPECT_EQ(grid->RowCellText(3, kMassPriceField), "-0.98");
  EXPECT_EQ(grid->RowCellText(4, kMassVolumeField), "+799");
  EXPECT_EQ(grid->RowCellText(4, kMassTimeField), "10:43");
  EXPECT_EQ(grid->GetRowCount(), 6);

  // Truncated streams at every length add only whole records.
  for (std::size_t n = 0; n < stream.size(); ++n) {
    const std::size_t before = grid->RowRecords().size();
    event.answer = stream.data();
    event.totalLength = static_cast<std::int32_t>(n);
    grid->OnCommData(event);
    const std::size_t whole = n < 18 ? 0 : (n - 18) / 20;
    const std::size_t passed = whole >= 4 ? 2 : whole >= 2 ? 1 : 0;
    EXPECT_EQ(grid->RowRecords().size() - before, passed) << n;
  }

  // A hidden table keeps the pushed trades without laying out its rows again.
  panel->hide();
  const int shown = grid->GetRowCount();
  const std::size_t kept = grid->RowRecords().size();
  event.answer = stream.data();
  event.totalLength = static_cast<std::int32_t>(stream.size());
  grid->OnCommData(event);
  EXPECT_EQ(grid->RowRecords().size(), kept + 2);
  EXPECT_EQ(grid->GetRowCount(), shown);
}

// In the narrow panel every caption stays on one line: the columns that lack width for their caption
// take it from those wider than their texts, with and without rows.
TEST_F(BigOrdersTest, NarrowPanelKeepsEveryCaptionWhole) {
  auto panel = Panel();
  panel->resize(200, 400);
  CGridMassData* grid = panel->MassGrid();
  ASSERT_NE(grid, nullptr);
  panel->show();
  const QFont header = grid->GetGridFont(grids::CZQGridCtrl::kFontHeader);
  auto expectWhole = [&](const char* what) {
    int total = 0;
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
      EXPECT_GE(grid->GetColumnWidth(c), grids::TextWidth(header, grid->GetItemText(0, c))) << what << " " << grid->GetItemText(0, c);
      total += grid->GetColumnWidth(c);
    }
    EXPECT_LE(total, grid->width()) << what << ": the columns still share the panel's width";
  };
  grid->TakeAnswer({});
  expectWhole("no rows");
  grid->TakeAnswer({Trade("600000", 65, 1010, 400, 12), Trade("600001", 5, 1990, 799, 123456)});
  expectWhole("two trades");
}

// The caption band, the settings button and the level dialog's outcome; Up and Down page the grid.
TEST_F(BigOrdersTest, PanelCaptionButtonLevelsAndKeys) {
  auto panel = Panel();
  ASSERT_NE(panel->SettingsButton(), nullptr);
  EXPECT_EQ(panel->SettingsButton()->toolTip(), QString::fromUtf8(kMassSettingsTip));
  EXPECT_EQ(panel->SettingsButton()->geometry(), QRect(QPoint(1, 0), QPoint(16, 16)));
  EXPECT_FALSE(panel->SettingsButton()->NormalImage().isNull()) << "the button's picture is there";
  EXPECT_EQ(panel->Grid()->geometry().top(), kMassCaptionHeight);

  // Cancelled: nothing changes; OK: the band is kept and written to the profile.
  int runs = 0;
  MassLevels answer{};
  bool ok = false;
  const auto before = CDefMassData::InstallLevelDialogRunner([&](QWidget*, MassLevels& levels) {
    ++runs;
    EXPECT_EQ(levels, (MassLevels{4, 8}));
    if (ok) levels = answer;
    return ok;
  });
  panel->OpenLevelDialog();
  EXPECT_EQ(panel->MassGrid()->Levels(), (MassLevels{4, 8}));
  ok = true;
  answer = {6, 20};
  platform::SendMessage(panel->Handle(), platform::kMsgCommand, kMassSettingsButton, 0);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(panel->MassGrid()->Levels(), (MassLevels{6, 20}));
  EXPECT_EQ(ReadMassLevels(), (MassLevels{6, 20})) << "new tables start with the band";
  CDefMassData::InstallLevelDialogRunner(before);
  EXPECT_EQ(CGridMassData().Levels(), (MassLevels{6, 20}));

  // Up and Down offered by the grid become Page Up and Page Down for the grid itself.
  std::array<std::byte, 28> record{};
  for (const auto& [key, paged] : {std::pair{platform::vk::kUp, platform::vk::kPrior}, std::pair{platform::vk::kDown, platform::vk::kNext}}) {
    const auto code = static_cast<std::uint32_t>(key);
    std::memcpy(record.data() + 8, &code, 4);
    EXPECT_EQ(platform::SendMessage(panel->Handle(), ParentMessage(), panel->Grid()->GetIdentity(),
                                    reinterpret_cast<platform::LParam>(record.data())),
              0);
    std::uint32_t now = 0;
    std::memcpy(&now, record.data() + 8, 4);
    EXPECT_EQ(now, static_cast<std::uint32_t>(paged));
  }
  // The refresh timer runs under a live token of its own, once.
  EXPECT_NE(panel->MassGrid()->RefreshTimer(), 0u);
  EXPECT_NE(panel->MassGrid()->RefreshTimer(), panel->MassGrid()->GetIdentity());
  panel->MassGrid()->OnTimer(panel->MassGrid()->RefreshTimer());
  EXPECT_EQ(panel->MassGrid()->RefreshTimer(), 0u) << "it fires once";
}

// ---- The dialogs ----

TEST_F(BigOrdersTest, LevelDialogChecksTheBand) {
  const struct {
    const char* lower;
    const char* upper;
    bool accepted;
    const char* message;
  } cases[] = {{"4", "30000", true, nullptr},
               {"3", "8", false, "〔4 - 30000 百手〕"},
               {"4", "30001", false, "〔4 - 30000 百手〕"},
               {"10", "10", false, "右区间必须大于左区间"},
               {"", "8", false, "〔4 - 30000 百手〕"},
               {"99999999999", "8", false, "右区间必须大于左区间"}};
  for (const auto& c : cases) {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    MassLevels out{1, 2};
    CDlgMassSetting dialog(nullptr, 4, 8, &out);
    ASSERT_TRUE(dialog.Create(kMassSettingTemplate, nullptr));
    EXPECT_EQ(dialog.GetDlgItemText(kMassLowerEdit), "4");
    EXPECT_EQ(dialog.GetDlgItemText(kMassRangeText), kMassDefaultRange);
    EXPECT_EQ(dialog.StartDate().minimumDate(), QDate(1978, 1, 1));
    EXPECT_EQ(dialog.EndDate().maximumDate(), QDate(2038, 1, 1));
    dialog.SetDlgItemText(kMassLowerEdit, c.lower);
    dialog.SetDlgItemText(kMassUpperEdit, c.upper);
    EXPECT_EQ(dialog.ApplyOk(), c.accepted) << c.lower << "/" << c.upper;
    if (c.accepted) {
      EXPECT_TRUE(boxes.Requests().empty());
      EXPECT_EQ(out, (MassLevels{4, 30000}));
    } else {
      ASSERT_EQ(boxes.Requests().size(), 1u) << c.lower << "/" << c.upper;
      EXPECT_NE(boxes.Requests()[0].text.find(c.message), std::string::npos) << boxes.Requests()[0].text;
      EXPECT_EQ(boxes.Requests()[0].title, "错误");
      EXPECT_EQ(boxes.Requests()[0].style.icon, platform::MessageBoxIcon::Error);
      EXPECT_EQ(out, (MassLevels{1, 2})) << "a refused band is not handed back";
    }
  }
  // The edits take digits only.
  CDlgMassSetting dialog(nullptr, 4, 8, nullptr);
  ASSERT_TRUE(dialog.Create(kMassSettingTemplate, nullptr));
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(kMassUpperEdit));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->validator(), nullptr);
  QString text = QStringLiteral("12a");
  int at = 0;
  EXPECT_EQ(edit->validator()->validate(text, at), QValidator::Invalid);
  // The range dialog hands its items over; the dialog's list can be asked for.
  const std::vector<settings::ObjectPair> range = {{"上海Ａ股", 0x1101}, {"自选板块", 0}};
  EXPECT_EQ(dialog.OnCompileData(1, reinterpret_cast<platform::LParam>(&range)), 1);
  EXPECT_EQ(dialog.GetDlgItemText(kMassRangeText), "上海Ａ股,自选板块");
  EXPECT_EQ(dialog.OnCompileData(3, 0), reinterpret_cast<platform::LResult>(&dialog.Range()));
  EXPECT_EQ(dialog.OnCompileData(1, 0), 0) << "nothing without a list";
  EXPECT_EQ(dialog.OnCompileData(7, 0), 0);
}

TEST_F(BigOrdersTest, BigOrderWindowAppliesOnlyAChangedValidBand) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDlgMassData* window = ShowMassDataWindow(&m_parent);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ShowMassDataWindow(&m_parent), window) << "the second command shows the same window";
  EXPECT_EQ(MassDataWindow(), window);
  ASSERT_NE(window->Grid(), nullptr);
  EXPECT_EQ(window->Grid()->parentWidget(), window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("大单"));
  EXPECT_EQ(window->GetDlgItemText(kMassLowerEdit), "4");
  EXPECT_EQ(window->GetDlgItemText(kMassUpperEdit), "8");
  QWidget* edit = window->GetDlgItem(kMassLowerEdit);
  ASSERT_NE(edit, nullptr);
  EXPECT_LT(window->Grid()->geometry().bottom(), edit->geometry().top()) << "the table above the band";

  EXPECT_FALSE(window->Apply()) << "an unchanged band asks nothing";
  EXPECT_TRUE(boxes.Requests().empty());
  window->SetDlgItemText(kMassLowerEdit, "10");
  window->SetDlgItemText(kMassUpperEdit, "10");
  EXPECT_FALSE(window->Apply());
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_NE(boxes.Requests()[0].text.find("右区间必须大于左区间"), std::string::npos);
  EXPECT_EQ(window->GetDlgItemText(kMassLowerEdit), "4") << "the edits go back to the table's band";
  window->SetDlgItemText(kMassLowerEdit, "5");
  window->SetDlgItemText(kMassUpperEdit, "12");
  EXPECT_TRUE(window->Apply());
  EXPECT_EQ(window->Grid()->Levels(), (MassLevels{5, 12}));
  EXPECT_EQ(ReadMassLevels(), (MassLevels{5, 12}));
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete MassDataWindow();
  EXPECT_EQ(MassDataWindow(), nullptr);
}

}  // namespace
