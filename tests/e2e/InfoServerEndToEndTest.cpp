// The terminal beside the loopback information server: once signed in, the server announces the
// user's services, the terminal asks for them through its information-server request queue, the
// answer arrives, and the left information page is written anew from it.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <string>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

class InfoServerEndToEnd : public e2e::TerminalTest {
 protected:
  std::string Page() const { return platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/leftinfo.htm")); }

  // Until the left page holds the text, within the bound of a wait.
  bool AwaitPage(const std::string& text) const {
    QElapsedTimer waited;
    waited.start();
    while (Page() != text) {
      if (waited.elapsed() > e2e::kWaitMs) return false;
      QThread::msleep(20);
    }
    return true;
  }
};

TEST_F(InfoServerEndToEnd, TheUserServicesAnswerRebuildsTheLeftInformationPage) {
  const std::string tables = folder + "infotables";
  testsupport::WriteFile("infotables/20054.txt",
                         "l_service_no\tvc_service_site\tvc_service_name\tvc_service_type\tvc_service_content\t"
                         "l_color\tl_crc_zx\tl_title\n"
                         "1\tA\t今日要闻\t0\t要闻\t0\t20240102\t1\n"
                         "11\tA1\t财经早报\t1\t早报\t255\t\t1\n");
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(
      StartBesideServer(server, terminal, {"--info", tables, "--info-notice", "资讯服务器今晚维护"}));

  // The request of the services table with the department's default, the user's number (none
  // without an account) and the check value of the list held (none yet): 24 bytes of forward
  // packet, 19 of information header and the text.
  const std::string text = "3\x01" "1\x01" "l_depart_no\x01" "vc_user_no\x01" "l_crc_zx\x01" "10000\x01" "\x01" "0\x01";
  const std::optional<std::string> received = server.Command("received 0x0C0A", "received ");
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(*received, "received 0x0C0A 1 " + std::to_string(24 + 19 + text.size()));

  // The answer (after the notice record) is taken: the page that the announcement had set to
  // "downloading" is built anew. Without an information grade it holds the terminal's no-grade text.
  EXPECT_TRUE(AwaitPage("您没有申请任何青禾等级，无法浏览资讯内容。")) << Page();
  Quit(terminal);
}

}  // namespace
