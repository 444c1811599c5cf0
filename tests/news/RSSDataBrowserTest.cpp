// The news panel (columns, timers, rows, jobs and their detaching) and the article page (template,
// escaping, display dates).
#include "news/RSSDataBrowser.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <string>

#include "news/FeedHtml.h"
#include "news/RSSDetailInfo.h"
#include "settings/CSysConfig.h"
#include "tests/news/RSSNewsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

class RSSDataBrowserTest : public ::testing::Test {
 protected:
  RSSDataBrowserTest() {
    settings::GetSysConfig()->LoadDefaults();
    settings::GetSysConfig()->UserRights().Clear();
    server.WriteHostsFile();
    parent.resize(800, 600);
    parent.show();
  }
  ~RSSDataBrowserTest() override {
    if (panel != nullptr) news::DestroyRSSNewsPanel(panel);
    settings::GetSysConfig()->UserRights().Clear();
  }
  news::CRSSDataBrowser& Make() {
    panel = news::CreateRSSNewsPanel(&parent);
    EXPECT_NE(panel, nullptr);
    return *static_cast<news::CRSSDataBrowser*>(panel->GetWindow());
  }
  static std::vector<std::string> Rows(const news::CRSSDataBrowser& browser) {
    std::vector<std::string> rows;
    for (int row = 0; row < browser.List().GetItemCount(); ++row) {
      rows.push_back(browser.List().GetItemText(row, 0) + "|" + browser.List().GetItemText(row, 1) + "|" +
                     browser.List().GetItemText(row, 2));
    }
    return rows;
  }

  rsstest::LoopbackFeedServer server;
  QWidget parent;
  news::IRSSNewsPanel* panel = nullptr;
};

TEST_F(RSSDataBrowserTest, RightTwentyOfTheUserMakesNoPanel) {
  settings::CUserRights& rights = settings::GetSysConfig()->UserRights();
  // The main frame's own entry of the right takes nothing away.
  rights.Grant(20, 0);
  Make();
  EXPECT_EQ(news::DestroyRSSNewsPanel(panel), 1);
  panel = nullptr;
  // The right in the user's list, or all rights: no panel.
  rights.FillFromRightsText("FunList=3;20");
  EXPECT_EQ(news::CreateRSSNewsPanel(&parent), nullptr);
  rights.Clear();
  rights.values[3] = settings::CUserRights::kAllRights;
  EXPECT_EQ(news::CreateRSSNewsPanel(&parent), nullptr);
  EXPECT_EQ(news::DestroyRSSNewsPanel(nullptr), 0);
}

TEST_F(RSSDataBrowserTest, ColumnsFollowTheWidthAndTheRectangleMovesOnce) {
  // The panel is made while a page has the focus: the focus stays there.
  auto* focused = new QLineEdit(&parent);
  auto* next = new QLineEdit(&parent);
  focused->show();
  next->show();
  parent.activateWindow();
  focused->setFocus();
  rsstest::RunEventsFor(20);
  ASSERT_EQ(parent.focusWidget(), focused);
  news::CRSSDataBrowser& browser = Make();
  rsstest::RunEventsFor(20);
  EXPECT_EQ(parent.focusWidget(), focused);
  EXPECT_TRUE(browser.isHidden());
  EXPECT_EQ(browser.geometry(), QRect(0, 0, 0, 0));
  ASSERT_EQ(browser.List().GetColumnCount(), 3);
  EXPECT_EQ(browser.List().GetColumnWidth(1), 180);
  EXPECT_EQ(browser.List().GetColumnWidth(2), 120);
  EXPECT_TRUE(browser.List().isHeaderHidden());
  browser.SetRect(QRect(10, 20, 640, 200));
  browser.show();
  rsstest::RunEventsFor(20);
  EXPECT_EQ(browser.geometry(), QRect(10, 20, 640, 200));
  EXPECT_EQ(browser.List().GetColumnWidth(0), 320);
  EXPECT_TRUE(browser.RepaintPending());
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return !browser.RepaintPending(); }, 2000));
  // The same rectangle: no move, no repaint.
  browser.move(0, 0);
  browser.SetRect(QRect(10, 20, 640, 200));
  EXPECT_EQ(browser.pos(), QPoint(0, 0));
  EXPECT_FALSE(browser.RepaintPending());
}

TEST_F(RSSDataBrowserTest, ABurstOfInstrumentsFetchesOnceForTheLast) {
  server.Put("/news/rss/400.xml", rsstest::SmallFeed({"沪市一", "沪市二"}));
  news::CRSSDataBrowser& browser = Make();
  foundation::CStockRecord first = rsstest::Instrument(0x3000, "000001", 0);
  foundation::CStockRecord second = rsstest::Instrument(0x1101, "600000", 0);
  browser.ClearAndShowText(charts::kNewsListLoadingText);
  EXPECT_EQ(browser.SetInstrument(nullptr), 0);
  EXPECT_EQ(browser.SetInstrument(&first), 1);
  rsstest::RunEventsFor(100);
  QElapsedTimer clock;
  clock.start();
  browser.SetInstrument(&second);
  rsstest::RunEventsFor(400);
  EXPECT_EQ(browser.RequestCount(), 0);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.RequestCount() == 1; }, 2000));
  EXPECT_GE(clock.elapsed(), 480);
  EXPECT_EQ(browser.Instrument().Code().GetCodeText(), "600000");
  // The record asks for its market's news: feed 2.
  EXPECT_EQ(news::ReadRSSRequest(browser.Instrument()).kind, 'T');
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.ShownArticles().size() == 2; }, 10000));
  EXPECT_EQ(Rows(browser), (std::vector<std::string>{"沪市一|2009/12/12 10:05:00|作者", "沪市二|2009/12/12 10:05:00|作者"}));
  EXPECT_EQ(server.Hits("/news/rss/news.xml"), 0);
  EXPECT_EQ(server.Hits("/news/rss/400.xml"), 1);
  EXPECT_TRUE(rsstest::RunEventsUntil([&] { return browser.RunningJobs() == 0; }, 2000));
}

TEST_F(RSSDataBrowserTest, PlaceholderRowsAndDoubleClicks) {
  news::CRSSDataBrowser& browser = Make();
  browser.ClearAndShowText(charts::kNewsListLoadingText);
  EXPECT_EQ(Rows(browser), (std::vector<std::string>{std::string(charts::kNewsListLoadingText) + "||"}));
  EXPECT_EQ(browser.List().GetItemData(0), 0);
  // The waiting row and no selection open nothing.
  browser.OpenSelectedArticle();
  browser.List().SetSelectionMark(0);
  browser.OpenSelectedArticle();
  EXPECT_EQ(news::RSSDetailWindow(), nullptr);
  // A feed that could not be fetched empties the list.
  news::RSSItemList none;
  browser.DeliverItems(none);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.List().GetItemCount() == 0; }, 2000));
  browser.ClearAndShowText("");
  EXPECT_EQ(browser.List().GetItemCount(), 0);
}

TEST_F(RSSDataBrowserTest, ANewInstrumentDetachesTheJobsOfTheOneBefore) {
  server.Put("/news/rss/news.xml", rsstest::SmallFeed({"旧"}), 1500);
  server.Put("/news/rss/400.xml", rsstest::SmallFeed({"新"}));
  news::CRSSDataBrowser& browser = Make();
  foundation::CStockRecord old = rsstest::Instrument(0x3000, "000001", 0);
  foundation::CStockRecord fresh = rsstest::Instrument(0x1101, "600000", 0);
  browser.SetInstrument(&old);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.RequestCount() == 1; }, 2000));
  EXPECT_EQ(browser.RunningJobs(), 1u);
  browser.SetInstrument(&fresh);
  EXPECT_EQ(browser.RunningJobs(), 0u);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.ShownArticles().size() == 1; }, 10000));
  // The slow answer of the old instrument arrives later and changes nothing.
  rsstest::RunEventsUntil([&] { return server.Hits("/news/rss/news.xml") == 1; }, 3000);
  rsstest::RunEventsFor(1800);
  EXPECT_EQ(Rows(browser), (std::vector<std::string>{"新|2009/12/12 10:05:00|作者"}));
}

TEST_F(RSSDataBrowserTest, DestroyingDuringAJobLeavesTheJobAlone) {
  server.Put("/news/rss/news.xml", rsstest::SmallFeed({"慢"}), 600);
  news::CRSSDataBrowser& browser = Make();
  foundation::CStockRecord record = rsstest::Instrument(0x3000, "000001", 0);
  browser.SetInstrument(&record);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return browser.RequestCount() == 1; }, 2000));
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return server.Hits("/news/rss/news.xml") == 1; }, 3000));
  EXPECT_EQ(news::DestroyRSSNewsPanel(panel), 1);
  panel = nullptr;
  // The job answers into nothing (a call into the deleted panel would crash under the sanitizers).
  rsstest::RunEventsFor(1200);
}

class RSSDetailPageTest : public ::testing::Test {
 protected:
  RSSDetailPageTest() { news::CRSSDetailInfo::ForgetTemplate(); }
  ~RSSDetailPageTest() override { news::CRSSDetailInfo::ForgetTemplate(); }
};

TEST_F(RSSDetailPageTest, DisplayDates) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"2009/12/12 10:05:00", "2009/12/12 10:05:00"},
      {"Sat, 12 Dec 2009 10:05:00 -0800", "12 DEC 2009 10:05:00"},
      {"Sat, 12 Dec 2009 10:05:00 GMT", "12 DEC 2009 10:05:00"},
      {"mon, 1 est", "1"},
      {"2009-12-12", "2009-12-12"},  // five characters after the dash
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(news::CRSSDetailInfo::FormatDisplayDate(c.in), c.out) << c.in;
}

// The article window showed a feed's HTML description as literal tags: it shows as HTML, with
// nothing that runs, fetches or escapes the page.
TEST(FeedHtmlTest, DescriptionsKeepTheirFormattingAndLoseWhatCouldRunOrFetch) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"<p>第一段<br/>第二行</p>", "<p>第一段<br>第二行</p>"},
      {"<B class=x>粗</B> <em>斜</em>", "<b>粗</b> <em>斜</em>"},
      {"前<script>alert(1)</script>后", "前后"},
      {"前<SCRIPT type=x>a<b>c</sCrIpT >后", "前后"},
      {"<style>p{}</style>文字", "文字"},
      {"<iframe src=\"http://x\"></iframe>正文", "正文"},
      {"<img src=\"http://x/p.png\" alt=\"图<1>\" onerror=alert(1)>", "图&lt;1&gt;"},
      {"<a href=\"http://x/?a=1\" onclick=\"f()\">链接</a>", "<a href=\"http://x/?a=1\" rel=\"noopener noreferrer\">链接</a>"},
      {"<a href=\"javascript:alert(1)\">链接</a>", "<a>链接</a>"},
      {"<a href=' JavaScript:x'>链接</a>", "<a>链接</a>"},
      {"<font color=red>红</font><div onmouseover=x>块</div>", "红<div>块</div>"},
      {"1 < 2 & 3 > 2 &amp; &#20013;", "1 &lt; 2 &amp; 3 &gt; 2 &amp; &#20013;"},
      {"<!-- <script>x</script> -->文字<!DOCTYPE html>", "文字"},
      {"未完<script>alert(1)", "未完"},
      {"未完的标签<p class=\"x", "未完的标签&lt;p class=\"x"},
      {"<table><tr><td>格</td></tr></table>", "<table><tr><td>格</td></tr></table>"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(news::SanitizedFeedHtml(c.in), c.out) << c.in;
}

TEST_F(RSSDetailPageTest, TemplatePlaceholdersAreReplacedWithEscapedTexts) {
  news::CRSSItem article;
  article.title = "标题<script>alert(1)</script>";
  article.link = "http://x/?a=1&b=2";
  article.pubDate = "Sat, 12 Dec 2009 10:05:00 -0800";
  article.author = "作者";
  article.category = "分类";
  article.description = "<img src=x onerror=alert(1)>正文";
  // No template yet: an empty page; the file is tried again next time.
  EXPECT_EQ(news::CRSSDetailInfo::BuildPage(article), "");
  testsupport::WriteFile("RSSItemData/ReadTitle.txt",
                         "<h1>『strTitle』</h1><title>『strTitle』</title><a href=\"『strLink』\">『strDate』</a>"
                         "『strAuthor』『strCategory』<div>『strDescription』</div>");
  const std::string page = news::CRSSDetailInfo::BuildPage(article);
  EXPECT_EQ(page,
            "<h1>标题&lt;script&gt;alert(1)&lt;/script&gt;</h1><title>标题&lt;script&gt;alert(1)&lt;/script&gt;</title>"
            "<a href=\"http://x/?a=1&amp;b=2\">12 DEC 2009 10:05:00</a>作者分类"
            "<div>正文</div>");
  // The template is kept once read.
  testsupport::WriteFile("RSSItemData/ReadTitle.txt", "changed");
  EXPECT_EQ(news::CRSSDetailInfo::BuildPage(article), page);
  const std::string path = news::CRSSDetailInfo::WritePage(page);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(testsupport::ReadFile(path), page);
  EXPECT_EQ(path, foundation::GetPathByKind(foundation::path_kind::kRSSItemData) + "Disp.htm");
}

}  // namespace
