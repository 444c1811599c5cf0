// The chart pages' information markers through the information library, reached as a user reaches
// them: beside the test quote server that is also the terminal's information site, the intraday page
// of 600000 marks the three minutes of the items that the information connection sends, read
// through "ExternDll/Nesper.so"; a double click on the first marker opens the information browser.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

TEST_F(TerminalTest, TheInformationSitesItemsMarkTheIntradayPageThroughTheLibrary) {
  ASSERT_TRUE(std::filesystem::exists(folder + "ExternDll/Nesper.so")) << "the folder carries the library";
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--info-site", "1"}));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  // Three items at 09:45, 10:30 and 14:15 of one day: three minutes marked (the quote connection's
  // own list, which the information site took over, would mark two).
  EXPECT_EQ(terminal.Ask("await infomarks =1:3", "infomarks "), "infomarks trend 1:3") << terminal.StandardError();
  const std::string where = terminal.Ask("await where trendmarker", "where ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(where.c_str(), "where trendmarker %d %d", &x, &y), 2) << where;
  ASSERT_TRUE(terminal.Do("click double " + std::to_string(x) + " " + std::to_string(y)));
  const std::string shown = terminal.Ask("await infobrowser =caption=浦发银行-信息地雷", "infobrowser ");
  EXPECT_NE(shown.find("caption=浦发银行-信息地雷 "), std::string::npos) << shown;
  Quit(terminal);
}

}  // namespace
