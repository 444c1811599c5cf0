// Figures of the panels and detail tables beside the test quote server (the terminal's own market
// a trading day on, as the README's run command serves it), reached as a user reaches them and
// compared with the records of the server's store: the futures holdings table of spot silver from
// the tab strip's menu, and the minute detail of 上证指数 (F3, then F1).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "platform/ByteWriter.h"
#include "platform/ProgramFolder.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;
using e2e::Words;

bool ShownIn(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The value a report shows after "caption=", up to the next "|"; "(none)" without the caption.
std::string ValueOf(const std::string& line, const std::string& caption) {
  const std::string key = (line.find(" " + caption + "=") != std::string::npos ? " " : "|") + caption + "=";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "(none)";
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('|', start) - start);
}

std::int32_t WordAt(const std::vector<std::byte>& bytes, std::size_t offset) {
  std::int32_t value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// The now-data of an instrument in the store of a program folder (the type block of its record).
std::vector<std::byte> StoredNowData(const std::string& programFolder, const foundation::StockCode& code) {
  std::vector<std::byte> now;
  platform::SetProgramFolder(programFolder);
  {
    e2e::FolderData data;
    marketdata::OpenAllMarketStores();
    std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
    if (marketdata::ReadStockSnapshot(code, record)) now.assign(record.begin() + marketdata::kTypeBlockOffset, record.end());
    marketdata::ReleaseMarketStores();
  }
  return now;
}

// The day's 16-byte minute records of an index in the store of a program folder, as the store
// answers a 0x0605 request: per minute the value, the day's volume in shares and amount so far.
std::vector<std::byte> StoredIndexMinutes(const std::string& programFolder, const foundation::StockCode& code) {
  std::vector<std::byte> records;
  platform::SetProgramFolder(programFolder);
  {
    e2e::FolderData data;
    platform::ByteWriter request;
    request.WriteU16LE(0x0605);
    request.WriteZeros(6);
    foundation::WriteStockCode(request, code);
    request.WriteU16LE(1);
    request.WriteU16LE(0);
    foundation::WriteStockCode(request, code);
    const std::vector<std::byte> answer = marketdata::local_answers::AnswerDayRecords16(request.Bytes());
    if (answer.size() >= 20) records.assign(answer.begin() + 20, answer.end());
  }
  return records;
}

// The shown text of a price against a reference at the unit 1 and no decimals, as a panel's report
// gives it (the mark of a rise or fall, none when equal; "－" for no price).
std::string MarkedWhole(std::int32_t value, std::int32_t reference) {
  if (value == 0) return "－";
  return std::string(value > reference ? "+" : value < reference ? "-" : "") + std::to_string(value);
}

// 多空统计表 of spot silver beside the server: 现结 is the day's settlement of the server's record
// against its previous settlement, and 空头平仓 stays empty: the record holds no short closing
// volume, its word at byte 88 being the day's average price (the information table's 均价).
TEST_F(TerminalTest, TheFuturesHoldingsShowTheServersSettlementAndNoPriceAsAVolume) {
  const foundation::StockCode silver(0x4901, "ag2506");
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "127"}));
  const std::vector<std::byte> now = StoredNowData(folder + "server/", silver);
  platform::SetProgramFolder(folder);
  ASSERT_GE(now.size(), 96u);
  const std::int32_t previous = WordAt(now, 40);
  const std::int32_t settlement = WordAt(now, 44);
  const std::int32_t average = WordAt(now, 88);
  ASSERT_GT(previous, 0);
  ASSERT_GT(average, 0);

  ASSERT_NE(OpenInstrument(terminal, "ag2506"), "");
  const std::string quote = terminal.Ask("await panelcells =均价=" + std::to_string(average), "panelcells ");
  ASSERT_EQ(ValueOf(quote, "昨结算"), std::to_string(previous)) << quote;
  ASSERT_EQ(ValueOf(quote, "均价"), std::to_string(average)) << "the word at byte 88: " << quote;
  ASSERT_TRUE(terminal.Do("pick 多空统计表"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 报"));
  const std::string holdings = terminal.Ask("await modecells !持仓=－", "modecells ");
  ASSERT_TRUE(ShownIn(holdings, "modecells 40028 ")) << holdings;
  EXPECT_EQ(ValueOf(holdings, "现结"), MarkedWhole(settlement, previous)) << holdings;
  EXPECT_EQ(ValueOf(holdings, "空头平仓"), "－") << holdings;
  EXPECT_NE(ValueOf(holdings, "持仓"), "－") << holdings;
  Quit(terminal);
}

// 上证指数's minute detail beside the server: the last row's value is the server's last minute; its
// day volume is the server's in hands, from its minute record while the record holds it, from its
// quote (whole, in lots) on a row the quote adds, and nothing (never the record's bound read as
// 21474836 hands) on a row of a record past its bound.
TEST_F(TerminalTest, TheIndexMinuteDetailShowsTheServersVolumesOrNoneBeyondTheRecords) {
  const foundation::StockCode index(0x1100, "000001");
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::vector<std::byte> minutes = StoredIndexMinutes(folder + "server/", index);
  platform::SetProgramFolder(folder);
  ASSERT_GE(minutes.size(), 16u);
  const std::size_t lastAt = (minutes.size() / 16 - 1) * 16;
  const std::int32_t lastValue = WordAt(minutes, lastAt);
  const std::int32_t lastVolume = WordAt(minutes, lastAt + 4);
  const std::vector<std::byte> quote = StoredNowData(folder + "server/", index);
  platform::SetProgramFolder(folder);
  ASSERT_GE(quote.size(), 20u);
  const std::string quoteLots = "+" + std::to_string(static_cast<std::uint32_t>(WordAt(quote, 16)));
  ASSERT_NE(terminal.Ask("await marketdate 600000 =20250102", "marketdate ").find(" 20250102 "), std::string::npos);

  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_TRUE(terminal.Do("key F1"));
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", lastValue / 1000.0);
  std::vector<std::string> detail = Words(terminal.Ask("await detailtable =" + std::string(value), "detailtable "));
  ASSERT_EQ(detail.size(), 5u) << terminal.Ask("detailtable");
  EXPECT_EQ(detail[1], "CGridMajorIndexDetail");
  std::vector<std::string> cells(1);
  for (const char c : detail[4]) {
    if (c == ',') cells.emplace_back();
    else cells.back() += c;
  }
  ASSERT_EQ(cells.size(), 10u) << detail[4];
  EXPECT_NE(cells[1].find(value), std::string::npos) << detail[4];
  const std::string total = cells[8];
  if (cells[0] != "15:00") {
    // The server's last minute record.
    EXPECT_EQ(total, lastVolume == 0x7FFFFFFF ? "_－" : "+" + std::to_string(lastVolume / 100)) << detail[4];
    if (lastVolume == 0x7FFFFFFF) EXPECT_EQ(cells[9], "_－") << detail[4];
  } else {
    // The row of the server's quote after its minutes.
    EXPECT_EQ(total, quoteLots) << detail[4];
  }
  for (const std::string& cell : cells) EXPECT_EQ(cell.find("21474836"), std::string::npos) << detail[4];
  Quit(terminal);
}

// 上证指数's day page opened at once at start-up (F3, F5), before the server's code tables may
// have named its trading day, beside a server that pushes no rows: once they have, the page shows
// a bar of the server's day made from the server's quote of the index (its open and price), after
// the store's bars.
TEST_F(TerminalTest, TheIndexDayPageOpenedAtStartUpGetsTheBarOfTheServersDay) {
  const foundation::StockCode index(0x1100, "000001");
  const std::string served = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(served, e2e::kTerminalSeed, &error, e2e::kServerMarketOptions)) << error;
  const std::vector<std::byte> now = StoredNowData(served, index);
  platform::SetProgramFolder(folder);
  ASSERT_GE(now.size(), 16u);
  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(served, folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("await page =CCutTechAnalysis", "page ")).rfind("36 6 000001", 0), 0u);
  ASSERT_NE(terminal.Ask("await marketdate 000001 =20250102", "marketdate ").find(" 20250102 "), std::string::npos);
  std::vector<std::string> last = Words(terminal.Ask("await lastbar 0 =20250102", "lastbar "));
  ASSERT_GE(last.size(), 8u) << terminal.Ask("lastbar 0");
  EXPECT_EQ(last[1], "000001");
  EXPECT_EQ(last[3], "20250102") << terminal.Ask("lastbar 0") << " " << terminal.Ask("klinelive");
  EXPECT_EQ(last[4], std::to_string(WordAt(now, 0))) << "the server's open";
  EXPECT_EQ(last[7], std::to_string(WordAt(now, 12))) << "the server's price";
  const std::vector<std::string> before = Words(terminal.Ask("lastbar 1", "lastbar "));
  ASSERT_GE(before.size(), 8u);
  EXPECT_EQ(before[3], "20241231") << "the store's last bar before it";
  Quit(terminal);
}

}  // namespace
