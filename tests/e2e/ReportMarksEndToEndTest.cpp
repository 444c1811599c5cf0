// The 雷 column of the quote list: the report information that the quote source sends with the
// list's requests (the codes that have a report, the sample's 600003) marks their rows with "*",
// the other rows stay blank, with the test quote server and with the program's own store.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

void ExpectMarkedRows(e2e::TerminalProcess& terminal) {
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  const std::string rows = terminal.Ask("await quoterows =*,600003,", "quoterows ");
  EXPECT_NE(rows.find("*,600003,招商银行,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("_,600000,浦发银行,"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("*,600519,"), std::string::npos) << rows;
}

TEST_F(TerminalTest, TheQuoteListMarksTheRowsThatHaveAReport) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(ExpectMarkedRows(terminal));
  Quit(terminal);
}

TEST_F(TerminalTest, TheQuoteListMarksTheRowsThatHaveAReportFromTheProgramsOwnStore) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(ExpectMarkedRows(terminal));
  Quit(terminal);
}

}  // namespace
