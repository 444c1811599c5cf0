// The transfer of one address against a loopback HTTP server (request form, statuses, lengths,
// slow and over-long bodies, progress), the template sections, replace-all and field splitting, and
// the report table built from the report server's list.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "info/browse/PimReplaceText.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "tests/info/browse/PimLoopbackHttp.h"
#include "tests/support/TestFolder.h"

using info::CPimReplaceText;

namespace {

class PimBoxRecorder {
 public:
  PimBoxRecorder() {
    m_previous = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      texts.push_back(request.text);
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
  }
  ~PimBoxRecorder() { platform::SetMessageBoxAnswerer(m_previous); }
  std::vector<std::string> texts;

 private:
  platform::MessageBoxAnswerer m_previous;
};

TEST(PimFetch, SendsAPostWithTheHeaderBlockAndDropsTheUrlPrefix) {
  pimtest::PimLoopbackHttp server;
  server.Set("/list?a=1", {pimtest::PimLoopbackHttp::Ok("body text")});
  EXPECT_EQ(CPimReplaceText::GetFromWeb("URL: " + server.Url("/list?a=1"), "", false, 0, true), "body text");
  const std::string request = server.LastRequest();
  EXPECT_EQ(request.rfind("POST /list?a=1 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nAccept:   */*   User-Agent:HttpClient   \r\n"), std::string::npos) << request;
  // Without the text kept the result is "1" and the body lands in the file.
  const std::string path = testsupport::ProgramFolder() + "got.bin";
  EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url("/list?a=1"), path, false, 0, false), "1");
  EXPECT_EQ(testsupport::ReadFile(path), "body text");
}

TEST(PimFetch, BadAddressesFailAtOnceWithTheirMessagesOnlyWhenAsked) {
  PimBoxRecorder boxes;
  EXPECT_EQ(CPimReplaceText::GetFromWeb("http", "", true, 0, true), "");
  EXPECT_EQ(CPimReplaceText::GetFromWeb("ftp://127.0.0.1/x", "", true, 0, true), "");
  EXPECT_EQ(CPimReplaceText::GetFromWeb("ftp://127.0.0.1/x", "", false, 0, true), "");
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"URL格式错误！", "URL出错!"}));
}

TEST(PimFetch, RefusedRedirectedAndUnmeasuredAnswersGiveNothingAndNoFile) {
  pimtest::PimLoopbackHttp server;
  server.Set("/moved", {"HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"});
  server.Set("/denied", {"HTTP/1.1 401 No\r\nContent-Length: 2\r\nConnection: close\r\n\r\nno"});
  server.Set("/nolength", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end"});
  server.Set("/chunked", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"});
  server.Set("/short", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789"});
  server.Set("/badlength", {"HTTP/1.1 200 OK\r\nContent-Length: 9999999999\r\nConnection: close\r\n\r\nxx"});
  PimBoxRecorder boxes;
  for (const char* path : {"/moved", "/denied", "/nolength", "/chunked", "/short", "/badlength"}) {
    const std::string file = testsupport::ProgramFolder() + "out.dat";
    EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url(path), file, true, 0, true), "") << path;
    EXPECT_FALSE(testsupport::FileExists(file)) << path;
  }
  EXPECT_TRUE(boxes.texts.empty()) << "these failures are silent";
}

// An error page was once saved and opened as if it were the document: every status other than a
// success is a failure with its status, and nothing is written.
TEST(PimFetch, ErrorStatusesAreFailuresWithTheirStatusAndWriteNothing) {
  pimtest::PimLoopbackHttp server;
  server.Set("/missing", {pimtest::PimLoopbackHttp::Ok("not here", 404)});
  server.Set("/broken", {pimtest::PimLoopbackHttp::Ok("server error", 500)});
  server.Set("/teapot", {pimtest::PimLoopbackHttp::Ok("no", 418)});
  server.Set("/typed", {"HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 2\r\n\r\nok"});
  PimBoxRecorder boxes;
  for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{{"/missing", 404}, {"/broken", 500}, {"/teapot", 418}}) {
    const std::string file = testsupport::ProgramFolder() + "error.dat";
    info::WebFetchAnswer answer;
    EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url(path), file, true, 0, true, &answer), "") << path;
    EXPECT_EQ(answer.status, status) << path;
    EXPECT_FALSE(testsupport::FileExists(file)) << path;
  }
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"下载失败：服务器回答 404 (Page or file not found)",
                                                   "下载失败：服务器回答 500 (Network error 500)",
                                                   "下载失败：服务器回答 418 (Network error 418)"}));
  info::WebFetchAnswer typed;
  EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url("/typed"), "", false, 0, true, &typed), "ok");
  EXPECT_EQ(typed.status, 200);
  EXPECT_EQ(typed.contentType, "application/pdf");
}

TEST(PimFetch, SlowBodiesArriveInPiecesWithProgressUpToTheTotalAndNothingPastIt) {
  pimtest::PimLoopbackHttp server;
  std::string body(5000, 'a');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n";
  server.Set("/slow", {head + body + "EXTRA BYTES PAST THE LENGTH", 700, 5});
  std::vector<info::FetchProgress> seen;
  info::WebFetchOptions options;
  options.keepText = true;
  options.progress = [&](const info::FetchProgress& p) { seen.push_back(p); };
  std::string text;
  const std::string path = testsupport::ProgramFolder() + "slow.bin";
  ASSERT_EQ(info::FetchFromWeb(server.Url("/slow"), path, options, text), info::WebFetchEnd::kDone);
  EXPECT_EQ(text, body);
  EXPECT_EQ(testsupport::ReadFile(path), body);
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen.front().received, 0);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].total, 5000);
    if (i > 0) {
      EXPECT_GT(seen[i].received, seen[i - 1].received);
      EXPECT_LE(seen[i].received - seen[i - 1].received, 1023);
    }
  }
  EXPECT_EQ(seen.back().received, 5000);
}

TEST(PimFetch, AStopEndsTheTransferAndRemovesThePartialFile) {
  pimtest::PimLoopbackHttp server;
  server.Set("/slow", {pimtest::PimLoopbackHttp::Ok(std::string(4000, 'x')), 500, 20});
  info::WebFetchOptions options;
  int pieces = 0;
  options.progress = [&](const info::FetchProgress&) { ++pieces; };
  options.stopRequested = [&] { return pieces >= 2; };
  std::string text;
  const std::string path = testsupport::ProgramFolder() + "part.bin";
  EXPECT_EQ(info::FetchFromWeb(server.Url("/slow"), path, options, text), info::WebFetchEnd::kStopped);
  EXPECT_FALSE(testsupport::FileExists(path));
}

TEST(PimFetch, AFileThatCannotBeCreatedIsToldWhenAsked) {
  pimtest::PimLoopbackHttp server;
  server.Set("/ok", {pimtest::PimLoopbackHttp::Ok("abc")});
  PimBoxRecorder boxes;
  EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url("/ok"), testsupport::ProgramFolder() + "no/such/dir/f", true, 0, false), "");
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"无法创建文件,文件是否打开?"}));
}

TEST(PimFetch, TruncatedAndRandomAnswersNeverReportMoreThanTheyAnnounce) {
  pimtest::PimLoopbackHttp server;
  const std::string whole = pimtest::PimLoopbackHttp::Ok("0123456789");
  std::mt19937 random(7);
  for (std::size_t cut = 0; cut <= whole.size(); cut += 3) {
    server.Set("/cut", {whole.substr(0, cut)});
    const std::string got = CPimReplaceText::GetFromWeb(server.Url("/cut"), "", false, 0, true);
    EXPECT_TRUE(got.empty() || (cut == whole.size() && got == "0123456789")) << cut << " " << got;
  }
  for (int round = 0; round < 8; ++round) {
    std::string noise(200, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    server.Set("/noise", {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + noise});
    EXPECT_EQ(CPimReplaceText::GetFromWeb(server.Url("/noise"), "", false, 0, true), noise.substr(0, 40));
  }
}

TEST(PimTemplates, SectionsRunFromBehindTheirTagToTheNextEnd) {
  const std::string path = testsupport::WriteFile(
      "Setting/Style_HTML.dat", platform::Utf8ToGbk("[TABLE_TR]\r\n<tr>@@@CODE@@@</tr>[END]\r\n[HTML_BODY]<p>标题</p>[END]\r\n[BROKEN]no end"));
  EXPECT_EQ(CPimReplaceText::LoadStyleTemplate("[TABLE_TR]"), "\r\n<tr>@@@CODE@@@</tr>");
  EXPECT_EQ(CPimReplaceText::LoadStyleTemplate("[HTML_BODY]", path), "<p>标题</p>");
  EXPECT_EQ(CPimReplaceText::LoadStyleTemplate("[BROKEN]"), "");
  EXPECT_EQ(CPimReplaceText::LoadStyleTemplate("[MISSING]"), "");
  EXPECT_EQ(CPimReplaceText::LoadStyleTemplate("[TABLE_TR]", path + ".none"), "");
}

TEST(PimTemplates, ReplaceAllAndSplitFields) {
  EXPECT_EQ(CPimReplaceText::ReplaceText("@@", "x", "a@@b@@@@"), "axbxx");
  EXPECT_EQ(CPimReplaceText::ReplaceText("", "x", "abc"), "abc");
  EXPECT_EQ(CPimReplaceText::ReplaceText("a", "aa", "aba"), "aabaa");
  struct Case {
    std::string text, separator;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a,,c,", ",", {"a", "", "c"}},
      {",", ",", {}},
      {"abc", ",", {}},
      {"ab", "abc", {}},
      {"x||y", "||", {"x", "y"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields{"stale"};
    EXPECT_EQ(CPimReplaceText::SplitFields(c.text, c.separator, fields), static_cast<int>(c.fields.size())) << c.text;
    EXPECT_EQ(fields, c.fields) << c.text;
  }
}

// The report table over simple templates whose markup shows every cell plainly.
class PimReportTable : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile("Setting/Style_HTML.dat",
                           "[TABLE_TR]<tr>@@@CODE@@@</tr>[END][TABLE_TITLETD]<th>@@@CODE@@@</th>[END]"
                           "[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]"
                           "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]");
  }
  std::string Build(const std::string& list) {
    context.setStatus = [this](const std::string& text) { status = text; };
    context.state = &state;
    return info::BuildReportHtml(list, "http://r/f?wjs=[WJ]", context);
  }
  std::atomic<std::int32_t> state{2};
  info::ReportBuildContext context;
  std::string status;
};

TEST_F(PimReportTable, HeadersWithoutEnoughColumnsOrRequiredKeysGiveNoTable) {
  for (const char* list : {"WJ,BT,BBRQ\r\n1,t,2024", "WJ,BBRQ,CC,ZZ\r\n1,2,3,4", "BT,BBRQ,CC,ZZ\r\nt,2,3,4", "WJ,BT,CC,ZZ"}) {
    context.rowCounter = 42;
    EXPECT_EQ(Build(list), "") << list;
    EXPECT_EQ(status, "没有相应的标题数据！") << list;
    EXPECT_EQ(context.rowCounter, 42) << list;
  }
}

TEST_F(PimReportTable, RowsTakeTheHeaderOrderQuotedTitlesAndAlternatingClasses) {
  const std::string html = Build(
      " wj ,BT,bbrq,CC,LX,CODE\r\n"
      "101,\"Growth, margins, outlook\",20240105,Desk A,2,600000\r\n"
      "102,Plain title,20240106,Desk B,,600001\r\n"
      "103,Third <b>,20240107,Desk C,1,600002\r\n");
  const std::string header = "<tr><th>标题</th>\r\n<th>日期</th>\r\n<th>出处</th>\r\n<th>代码</th>\r\n</tr>";
  ASSERT_EQ(html.rfind(header, 0), 0u) << html;
  EXPECT_NE(html.find("<td class=lb5><a href=\"http://r/f?wjs=101&amp;ZQINFOZQURL&amp;101&amp;2\">Growth, margins, "
                      "outlook</a></td>\r\n<td class=lb5>20240105</td>\r\n<td class=lb5>Desk A</td>\r\n<td "
                      "class=lb5>600000</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("wjs=102&amp;ZQINFOZQURL&amp;102&amp;0\">Plain title</a></td>\r\n<td class=lb6>20240106"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td class=lb5><a href=\"http://r/f?wjs=103&amp;ZQINFOZQURL&amp;103&amp;1\">Third &lt;b&gt;</a>"),
            std::string::npos)
      << "server text is escaped in the page: " << html;
  EXPECT_EQ(context.rowCounter, 4);
  EXPECT_EQ(status, "获取标题数据80%...");
}

TEST_F(PimReportTable, ARecordOverTwoLinesGivesOneRowAndJoinedRecordsSplitAgain) {
  const std::string html = Build(
      "WJ,BT,BBRQ,CC\r\n"
      "1,Broken,\r\n"
      "2024,Desk\r\n"
      "2,Short\r\n"
      "3,Whole,2025,Desk Z\r\n");
  EXPECT_NE(html.find(">Broken</a></td>\r\n<td class=lb5>2024</td>\r\n<td class=lb5>Desk</td>"), std::string::npos)
      << html;
  EXPECT_EQ(html.find("Short"), std::string::npos) << html;
  EXPECT_NE(html.find(">Whole</a></td>\r\n<td class=lb6>2025</td>"), std::string::npos) << html;
  EXPECT_EQ(context.rowCounter, 3);
}

TEST_F(PimReportTable, AStopRequestEndsTheTableEmpty) {
  state = 3;
  EXPECT_EQ(Build("WJ,BT,BBRQ,CC\r\n1,t,2,3\r\n"), "");
  state = 4;
  EXPECT_EQ(Build("WJ,BT,BBRQ,CC\r\n1,t,2,3\r\n"), "");
}

TEST_F(PimReportTable, EveryPrefixAndRandomBytesAreReadWithinBounds) {
  const std::string list = "WJ,BT,BBRQ,CC,WZWJ,LX\r\n\"7\",\"A \"\"quoted\"\", title\",2024,\"x\r\ny\",,3\r\n8,b,c,d,e,f\r\n";
  for (std::size_t cut = 0; cut <= list.size(); ++cut) Build(list.substr(0, cut));
  std::mt19937 random(11);
  const char alphabet[] = "\",\r\nWJBTabc";
  for (int round = 0; round < 300; ++round) {
    std::string text = "WJ,BT,BBRQ,CC\r\n";
    for (int i = 0; i < 60; ++i) text += alphabet[random() % (sizeof(alphabet) - 1)];
    Build(text);
  }
  SUCCEED();
}

}  // namespace
