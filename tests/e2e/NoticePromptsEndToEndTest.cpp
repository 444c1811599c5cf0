// The pop-up notices beside the test quote server: an information prompt pushed by the server
// shows at the main window's corner and is kept in the prompt list of the server's folder (the
// same title twice is kept once); an alarm notice fills the
// alarm pop-up with a line per known instrument; a server text message opens the notice window
// sized to its lines, an HTML one shows as a page captioned with its title.

#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

class NoticePromptsTest : public TerminalTest {
 protected:
  std::string PromptList() const { return folder + "/Temp/行情测试服务器/2/PrompList.dat"; }
  int PromptListValue(const char* key) const {
    platform::ClearProfileCache();
    return platform::ReadProfileInt(PromptList(), "PROMP", key, -1);
  }
};

TEST_F(NoticePromptsTest, ServerPromptsShowAtTheCornerAndAreKeptOncePerTitle) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  server.Command("prompt 3 Info\\News\\公告0001.txt [公告]系统维护");
  const std::string shown = terminal.Ask("await infoprompt =body=系统维护", "infoprompt ");
  EXPECT_NE(shown.find("server:shown:1 corner:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("header=公告 body=系统维护"), std::string::npos) << shown;
  // At the main window's bottom right (its frame as the desktop reports it may differ a little).
  const std::size_t corner = shown.find("corner:") + 7;
  const int right = std::stoi(shown.substr(corner));
  const int bottom = std::stoi(shown.substr(shown.find(',', corner) + 1));
  EXPECT_TRUE(right >= 0 && right <= 8 && bottom >= 20 && bottom <= 30) << shown;
  EXPECT_NE(shown.find("express:-"), std::string::npos) << shown;
  EXPECT_EQ(PromptListValue("LISTCOUNT"), 20);
  EXPECT_EQ(PromptListValue("LIST"), 1);

  // The same title again (in other case letters the same) is shown but not kept again; another is.
  server.Command("prompt 4 Info\\News\\公告0001.txt [公告]系统维护");
  server.Command("prompt 5 Info\\News\\公告0002.txt 交易时间调整");
  const std::string next = terminal.Ask("await infoprompt =body=交易时间调整", "infoprompt ");
  EXPECT_NE(next.find("header= body=交易时间调整"), std::string::npos) << next;
  EXPECT_EQ(PromptListValue("LIST"), 2);
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(PromptList(), "PROMP", "1", "").size(), 680u);
  EXPECT_EQ(platform::ReadProfileString(PromptList(), "PROMP", "2", ""), "");
  Quit(terminal);
}

TEST_F(NoticePromptsTest, AlarmNoticesAndServerTextsPopUp) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // An alarm notice of two known instruments and an unknown one: two lines.
  server.Command("alarm 0x1101:600000|价格上穿10.00|10.05 0x1101:609999|未知|1.00 0x1101:600001|放量|+3.50%");
  const std::string alarm = terminal.Ask("await alarmpopup =shown:1", "alarmpopup ");
  EXPECT_NE(alarm.find("]<br>条件：价格上穿10.00 <br>现价/盈亏：10.05 <br>["), std::string::npos) << alarm;
  EXPECT_NE(alarm.find("]<br>条件：放量 <br>现价/盈亏：+3.50%"), std::string::npos) << alarm;
  EXPECT_EQ(alarm.find("未知"), std::string::npos) << alarm;

  // A text message: the notice window with its strip, 200 pixels wide for two short lines.
  server.Command("notice 系统将于今晚维护\\n请提前保存页面");
  const std::string text = terminal.Ask("await notice =shown:1", "notice ");
  EXPECT_NE(text.find("notice shown:1 page:0 strip:1 size:200x"), std::string::npos) << text;
  EXPECT_NE(text.find("caption=信息提示 | address=- | text=系统将于今晚维护 请提前保存页面"), std::string::npos) << text;

  // An HTML text: shown as a page in the same window, captioned with the page's title.
  server.Command("notice <html><head><title>维护公告</title></head><body><b>今晚维护</b></body></html>");
  terminal.Ask("await notice =shown:1 page:1", "notice ");
  const std::string page = terminal.Ask("await notice =caption=维护公告", "notice ");
  EXPECT_NE(page.find("notice shown:1 page:1 strip:1"), std::string::npos) << page;
  EXPECT_NE(page.find("address=http://notice.invalid/"), std::string::npos) << page;
  Quit(terminal);
}

}  // namespace
