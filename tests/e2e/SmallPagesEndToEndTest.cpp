// The small quote page and the small day-bar page reached as a user does: 系统 → 打开页面文件 with
// the sample folder's page file "SelfDir/SAMPLEPLUGIN.qte", a split page whose unit is a plug-in
// page naming the sample plug-in of "ExternDll/". Beside the test quote server the plug-in's view
// shows the quote card of the page's instrument with the server's prices, and the day-bar page its
// code, with the ten day bars the server sent cached newest first in LMEDATA/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

TEST_F(TerminalTest, SamplePluginShowsTheSmallQuoteAndDayBarPagesOfItsInstrument) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::string tabsBefore = terminal.Ask("pagetabs");
  ASSERT_EQ(tabsBefore.find("拆分页面"), std::string::npos) << tabsBefore;
  EXPECT_EQ(terminal.Ask("smallpages"), "smallpages none");
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, folder + "SelfDir/SAMPLEPLUGIN.qte"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =拆分页面", "pagetabsel "), "pagetabsel 拆分页面");
  std::string shown = terminal.Ask("await smallpages !values=－", "smallpages ");
  EXPECT_EQ(shown.rfind("smallpages SamplePlugin.so quote=600000 headline=", 0), 0u) << shown;
  EXPECT_NE(shown.find(" daybar=600000 "), std::string::npos) << shown;
  // Every price of the card from the server's answer: 最高, 最低, 开盘 and 昨收, none of them "－".
  const std::size_t valuesAt = shown.find(" values=");
  ASSERT_NE(valuesAt, std::string::npos) << shown;
  std::string values = shown.substr(valuesAt + 8);
  values = values.substr(0, values.find(' '));
  int prices = 0;
  for (std::size_t at = 0; at <= values.size();) {
    const std::size_t bar = std::min(values.find('|', at), values.size());
    const std::string value = values.substr(at, bar - at);
    EXPECT_NE(value.find_first_of("0123456789"), std::string::npos) << value << " in " << shown;
    ++prices;
    at = bar + 1;
  }
  EXPECT_EQ(prices, 4) << shown;

  // The day bars the server sent, cached whole: ten records, newest first, sound prices.
  shown = terminal.Ask("await smallpages =cached=10", "smallpages ");
  EXPECT_NE(shown.find(" cached=10 "), std::string::npos) << shown;
  std::ifstream in(folder + "LMEDATA/1-600000.dat", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 280u);
  std::int32_t previous = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 28) {
    std::int32_t date = 0;
    float price[4] = {};
    std::memcpy(&date, bytes.data() + at, 4);
    std::memcpy(price, bytes.data() + at + 4, sizeof price);
    if (at == 0) EXPECT_NE(shown.find(" newest=" + std::to_string(date)), std::string::npos) << shown;
    if (at > 0) EXPECT_LT(date, previous) << at;
    previous = date;
    // open, high, low, close in yuan
    EXPECT_GT(price[2], 0.0f) << date;
    EXPECT_LE(price[2], price[0]) << date;
    EXPECT_LE(price[2], price[3]) << date;
    EXPECT_GE(price[1], price[0]) << date;
    EXPECT_GE(price[1], price[3]) << date;
  }
  // The page closes through its own tab.
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 拆分页面"));
  ASSERT_EQ(terminal.Ask("await pagetabsel =拆分页面", "pagetabsel "), "pagetabsel 拆分页面");
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  EXPECT_EQ(terminal.Ask("await pagetabs !拆分页面", "pagetabs "), tabsBefore);
  EXPECT_EQ(terminal.Ask("smallpages"), "smallpages none");
  Quit(terminal);
}

}  // namespace
