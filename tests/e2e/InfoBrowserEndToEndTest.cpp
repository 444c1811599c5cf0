// The information browser (资讯浏览) reached as the user reaches it beside the test quote server: the
// K-line page of 600000 marks the days of its after-close items; Ctrl+Enter on the bar of its last marked day (two
// items) opens the browser with the instrument's items, newest first, with author and source, the
// bar's first item selected and its text stored as a page and shown below; a click on another row
// shows that item's page and marks it read; a click on 来源 sorts by source (GBK order), a second
// click reverses; a double click on an intraday marker opens it on that minute's item, one on a
// K-line marker on the bar's first item; dragging the divider makes the list higher and is kept
// when the browser closes.

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;

class InfoBrowserEndToEnd : public e2e::TerminalTest {
 protected:
  // The K-line page of 600000 with its information days marked, the cursor on the bar of the
  // last marked day, 2024-12-31 (the store's last day; the server's day comes after it).
  void OpenMarkedKLine(e2e::TerminalProcess& terminal) {
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    const std::string marks = terminal.Ask("await infomarks =20241231", "infomarks ");
    EXPECT_EQ(marks, "infomarks 4 4 20241231") << "five items on four days";
    ASSERT_TRUE(terminal.Do("key Left"));
    ASSERT_TRUE(terminal.Do("key Left"));
  }
  // The row that holds the text, up to its image: "text:author:source[:stars]:image".
  static std::string RowWith(const std::string& report, const std::string& text) {
    const std::string rows = "|" + Rows(report) + "|";
    const std::size_t at = rows.find(text);
    if (at == std::string::npos) return {};
    const std::size_t begin = rows.rfind('|', at) + 1;
    return rows.substr(begin, rows.find('|', at) - begin);
  }
  static std::string ImageOf(const std::string& row) { return row.substr(row.rfind(':') + 1); }
  static std::string Rows(const std::string& report) {
    const std::size_t at = report.find(" | rows=");
    return at == std::string::npos ? std::string() : report.substr(at + 8);
  }
};

TEST_F(InfoBrowserEndToEnd, CtrlEnterOnAMarkedBarListsTheItemsAndShowsTheChosenOne) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenMarkedKLine(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+Return"));
  std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
  EXPECT_NE(shown.find("caption=浦发银行-信息地雷 list:1 rows:5 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("cols=标题列表|作者|来源"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" reports:0 "), std::string::npos) << "the dialog's own selection is no reading";
  // Newest first: the two items of 2024-12-31, then the older ones; the bar's first item (09:30)
  // is selected and read (image 3 or 5 by today's date).
  const std::string rows = Rows(shown);
  EXPECT_EQ(rows.find("2024年12月31日15:05:00  董事会决议公告:李华:上交所:"), 0u) << rows;
  const std::string chosen = RowWith(shown, "年度业绩快报");
  EXPECT_EQ(chosen.find("2024年12月31日09:30:00  年度业绩快报:张明:证券时报:"), 0u) << rows;
  EXPECT_EQ(ImageOf(chosen), "5") << "read, of an earlier day";
  EXPECT_EQ(ImageOf(RowWith(shown, "分红实施公告")), "4") << "unread, of an earlier day";
  EXPECT_NE(RowWith(shown, "分红实施公告").find(":孙伟:证券日报:"), std::string::npos) << rows;
  EXPECT_NE(shown.find(" sel:1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("title=  年度业绩快报 | page=" + folder + "html/"), std::string::npos) << shown;
  EXPECT_NE(shown.find("text=【年度业绩快报】"), std::string::npos) << shown;
  // The read mark is kept in the service's file.
  const std::string marks =
      testsupport::ReadFile(folder + "Temp/0/3/3.dat") + testsupport::ReadFile(folder + "Temp/test/3/3.dat");
  EXPECT_FALSE(marks.empty());

  // A click on the HTML item shows its page; the row turns read.
  ASSERT_TRUE(ClickAt(terminal, "left", "inforow 0"));
  shown = terminal.Ask("await infobrowser =<h3>董事会决议公告</h3>", "infobrowser ");
  EXPECT_NE(shown.find("text=<html><body><h3>董事会决议公告</h3>"), std::string::npos) << shown;
  EXPECT_EQ(ImageOf(RowWith(shown, "董事会决议公告")), "5") << shown;

  // 来源 sorts ascending on the first click, descending on the second.
  ASSERT_TRUE(ClickAt(terminal, "left", "infohead 2"));
  shown = terminal.Ask("await infobrowser =rows=2024年12月20日14:00:00", "infobrowser ");
  EXPECT_EQ(Rows(shown).find("2024年12月20日14:00:00  股东增持计划:赵丽:上海证券报:"), 0u) << shown;
  ASSERT_TRUE(ClickAt(terminal, "left", "infohead 2"));
  shown = terminal.Ask("await infobrowser =rows=2024年12月27日", "infobrowser ");
  EXPECT_EQ(Rows(shown).find("2024年12月27日10:00:00  重大合同公告:王强:中国证券报:"), 0u) << shown;
  Quit(terminal);
}

TEST_F(InfoBrowserEndToEnd, DraggingTheDividerIsKeptWhenTheBrowserCloses) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenMarkedKLine(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+Return"));
  std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
  EXPECT_NE(shown.find(" listh:100 "), std::string::npos) << shown;
  const std::string where = terminal.Ask("where infodivider", "where ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(where.c_str(), "where infodivider %d %d", &x, &y), 2) << where;
  ASSERT_TRUE(terminal.Do("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " +
                          std::to_string(y + 30)));
  shown = terminal.Ask("await infobrowser =listh:130", "infobrowser ");
  EXPECT_NE(shown.find(" listh:130 "), std::string::npos) << shown;
  // Escape closes the browser, which keeps the list's height.
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 浦发银行-信息地雷 !1", "window "), "window 浦发银行-信息地雷 0");
  const std::string profile = testsupport::ReadFile(folder + "Setting/FennoStar.ini");
  EXPECT_NE(profile.find("sizeTopCtrlCY=130"), std::string::npos) << profile;
  Quit(terminal);
}

TEST_F(InfoBrowserEndToEnd, ADoubleClickOnAnIntradayMarkerOpensTheBrowserOnItsItem) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  EXPECT_EQ(terminal.Ask("await infomarks =1:2", "infomarks "), "infomarks trend 1:2") << "two minutes of one day";
  const std::string where = terminal.Ask("await where trendmarker", "where ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(where.c_str(), "where trendmarker %d %d", &x, &y), 2) << where;
  ASSERT_TRUE(terminal.Do("click double " + std::to_string(x) + " " + std::to_string(y)));
  const std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
  EXPECT_NE(shown.find("caption=浦发银行-信息地雷 list:1 rows:2 sel:1 "), std::string::npos) << shown;
  EXPECT_EQ(Rows(shown).find("2024年12月31日13:30:00  大宗交易信息:吴刚:上交所:"), 0u) << shown;
  EXPECT_NE(shown.find("text=【盘中异动提示】"), std::string::npos) << "the marker's item is shown" << shown;
  Quit(terminal);
}

// A double click on the information strip over the last marked K-line bar opens the browser on the
// instrument's items with that bar's first item shown, as Ctrl+Enter on the bar does.
TEST_F(InfoBrowserEndToEnd, ADoubleClickOnAKLineMarkerOpensTheBrowserOnTheBarsFirstItem) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenMarkedKLine(terminal));
  const std::string where = terminal.Ask("await where infomark", "where ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(where.c_str(), "where infomark %d %d", &x, &y), 2) << where;
  ASSERT_TRUE(terminal.Do("click double " + std::to_string(x) + " " + std::to_string(y)));
  const std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
  EXPECT_NE(shown.find("caption=浦发银行-信息地雷 list:1 rows:5 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("text=【年度业绩快报】"), std::string::npos) << "the bar's first item is shown" << shown;
  Quit(terminal);
}

// Beside the information server's sample tables the user's record opens star grades (the user's
// grade 1 is the one the first item asks for): the list has the column 星级 with each item's
// stars, and a click on it sorts by the stars, fewest first.
TEST_F(InfoBrowserEndToEnd, BesideTheInformationServerTheStarsColumnShowsEachItemsStars) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(
      StartBesideServer(server, terminal, {"--info", testsupport::SourceDir() + "/tools/quoteserver/info/"}));
  // The announcement's two requests (the services, then the user's record) have been answered.
  for (e2e::Deadline patience; patience.Pending();) {
    const std::vector<std::string> words = e2e::Words(server.Command("received 0x0C0A", "received ").value_or(""));
    if (words.size() >= 3 && std::stoi(words[2]) >= 2) break;
    QThread::msleep(100);
  }
  QThread::msleep(500);
  ASSERT_NO_FATAL_FAILURE(OpenMarkedKLine(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+Return"));
  std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
  EXPECT_NE(shown.find(" rows:5 "), std::string::npos) << "grade 1 and ungraded items all listed: " << shown;
  EXPECT_NE(shown.find("cols=标题列表|作者|来源|星级 |"), std::string::npos) << shown;
  const struct {
    const char* title;
    const char* stars;
  } items[] = {{"董事会决议公告:李华:上交所:", "★★★★★:"},
               {"年度业绩快报:张明:证券时报:", "★★★    :"},
               {"重大合同公告:王强:中国证券报:", "★        :"},
               {"股东增持计划:赵丽:上海证券报:", "★★★★  :"},
               {"分红实施公告:孙伟:证券日报:", "★★      :"}};
  for (const auto& item : items) {
    const std::string row = RowWith(shown, item.title);
    EXPECT_NE(row.find(std::string(item.title) + item.stars), std::string::npos) << row;
  }
  ASSERT_TRUE(ClickAt(terminal, "left", "infohead 3"));
  shown = terminal.Ask("await infobrowser =rows=2024年12月27日10:00:00", "infobrowser ");
  const std::string rows = Rows(shown);
  const std::size_t one = rows.find("重大合同公告");
  const std::size_t two = rows.find("分红实施公告");
  const std::size_t three = rows.find("年度业绩快报");
  const std::size_t four = rows.find("股东增持计划");
  const std::size_t five = rows.find("董事会决议公告");
  EXPECT_EQ(rows.find("2024年12月27日10:00:00  重大合同公告"), 0u) << "one star first: " << rows;
  EXPECT_TRUE(one < two && two < three && three < four && four < five && five != std::string::npos)
      << rows;
  Quit(terminal);
}

}  // namespace
