// The terminal beside the loopback information server: once signed in, the server announces the
// user's services, the terminal asks for them (and for the user's record) through its
// information-server request queue, the answer arrives, and the left information page is written
// anew from it. 系统 → 连接到资讯... opens the grade wizard, which downloads the grades and their
// columns and sends an application; 报价 → 资讯信息... the column reservation. With the grade prompt
// on, the wizard opens at start-up.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <string>

#include "platform/Gbk.h"
#include "platform/Profile.h"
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
  // The user-information request follows it.
  const std::optional<std::string> received = server.Command("received 0x0C0A", "received ");
  ASSERT_TRUE(received.has_value());
  const std::vector<std::string> words = e2e::Words(*received);
  ASSERT_GE(words.size(), 4u) << *received;
  EXPECT_EQ(words[3], std::to_string(24 + 19 + text.size())) << *received;

  // The answer (after the notice record) is taken: the page that the announcement had set to
  // "downloading" is built anew. Without an information grade it holds the terminal's no-grade text.
  EXPECT_TRUE(AwaitPage("您没有申请任何青禾等级，无法浏览资讯内容。")) << Page();
  Quit(terminal);
}

// The sample tables of the grade wizard and the reservation: three grades, the columns each one
// opens, the user's record (both methods offered, 高级资讯 the highest grade he may apply for), the
// asset grade, the answers to an application and a reservation, and two reservable columns.
// `folder` is relative to the program folder.
void WriteGradeTables(const std::string& folder) {
  testsupport::WriteFile(folder + "20054.txt",
                         "l_service_no\tvc_service_site\tvc_service_name\tvc_service_type\tvc_service_content\t"
                         "l_color\tl_crc_zx\tl_title\n1\tA\t今日要闻\t0\t要闻\t0\t20240102\t1\n");
  testsupport::WriteFile(folder + "20056.txt",
                         "l_depart_no\tvc_user_no\tvc_user_name\tvc_depart_name\tl_open_star\tl_date_zx\tl_hq_depart\t"
                         "l_getzx_count\tl_getzx_date\tvc_remind_info\tl_pass\tl_falg\tl_zb_appliction\t"
                         "l_vip_appliction\tvc_rank_no\tvc_applicate_rank\n"
                         "10000\ttest\t测试用户\t营业部\t1\t0\t0\t0\t0\t\t1\t0\t1\t1\t1\t3|2|高级资讯\n");
  std::string grades =
      "l_depart_no\tl_rank_no\tc_index_type\tl_rank_type\tvc_rank_name\ten_index_max\ten_index_min\ten_rank_fee\t"
      "en_rank_fee1\ten_rank_fee2\ten_rank_fee3\tl_rank_ts\tvc_agreement\ten_commision\tl_level\n";
  grades += "10000\t1\t1\t3\t普通资讯\t10\t0\t0\t0\t0\t0\t0\t普通协议\t0\t1\n";
  grades += "10000\t2\t1\t3\t高级资讯\t100\t10\t280\t150\t80\t30\t1\t高级协议\t0\t2\n";
  grades += "10000\t3\t2\t3\t贵宾资讯\t500\t100\t680\t380\t200\t80\t2\t贵宾协议\t0\t3\n";
  testsupport::WriteFile(folder + "20012.txt", grades);
  testsupport::WriteFile(folder + "20037.txt",
                         "l_depart_no\tl_rank_no\tvc_rank_name\tl_service_no\tl_title\tvc_service_name\tvc_kind_link\t"
                         "vc_service_site\tvc_service_type\tvc_service_content\n"
                         "10000\t1\t普通资讯\t11\t1\t财经早报\t\tA\t1\t早间消息\n"
                         "10000\t2\t高级资讯\t11\t1\t财经早报\t\tA\t1\t早间消息\n"
                         "10000\t2\t高级资讯\t21\t0\t晨会纪要\t\tB\t1\t晨会观点\n");
  testsupport::WriteFile(folder + "20111.txt", "vc_answer\tvc_applicate_rank\nok\t3|2|高级资讯\n");
  testsupport::WriteFile(folder + "20030.txt", "error_no\terror_info\n0\t已受理\n");
  testsupport::WriteFile(folder + "20105.txt",
                         "l_reservation_no\tvc_reservation_name\tvc_comments\n1\t投资顾问\t一对一\n3\t晨会直播\t\n");
  testsupport::WriteFile(folder + "20100.txt", "error_no\terror_info\n0\t预约成功\n");
}

TEST_F(InfoServerEndToEnd, GradeWizardAppliesForAGradeAndTheReservationIsSent) {
  const std::string tables = folder + "gradetables/";
  WriteGradeTables("gradetables/");
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--info", tables}));
  // Both requests of the announcement (the services, then the user's record) have left and the
  // left page is built from the first answer.
  for (e2e::Deadline patience; patience.Pending();) {
    const std::vector<std::string> words = e2e::Words(server.Command("received 0x0C0A", "received ").value_or(""));
    if (words.size() >= 3 && std::stoi(words[2]) >= 2) break;
    QThread::msleep(100);
  }
  ASSERT_TRUE(AwaitPage("您没有申请任何青禾等级，无法浏览资讯内容。")) << Page();
  QThread::msleep(500);

  // 系统 → 连接到资讯...: the user's record from the server, the columns once both downloads are in.
  const std::string title = "用户等级申请向导";
  ASSERT_TRUE(terminal.Do("menu 系统>连接到资讯..."));
  // (the heading reads "正在下载...等级对应服务明细表" until the downloads are in: the columns' help tells)
  const std::string page0 = terminal.Ask("await dialog " + title + " =财经早报", "dialog ");
  EXPECT_EQ(e2e::ControlText(page0, 10407), "用户：test") << page0;
  EXPECT_EQ(e2e::ControlText(page0, 10413), "名称：测试用户") << page0;
  EXPECT_EQ(e2e::ControlText(page0, 10408), "您目前等级：普通资讯") << page0;
  EXPECT_EQ(e2e::ControlText(page0, 10409), "您可申请最高等级：高级资讯") << page0;
  EXPECT_NE(e2e::ControlText(page0, 10414).find("财经早报: \t早间消息"), std::string::npos) << page0;
  const std::string columns = terminal.Ask("listrowsof 10401 " + title, "listrowsof ");
  EXPECT_NE(columns.find("高级资讯"), std::string::npos) << columns;

  // 下一步: the fee method (preselected, both offered) with its table; a click on 贵宾资讯's row
  // chooses that grade; 申请, Yes to the question, 同意 to the agreement: the server's answer.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10397"));
  const std::string page1 = terminal.Ask("await dialog " + title + " =等级对应费用明细表", "dialog ");
  EXPECT_EQ(e2e::ControlText(page1, 10402), "会员模式（元）") << page1;
  EXPECT_EQ(e2e::ControlText(page1, 10399), "高级资讯") << page1;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 贵宾资讯"));
  EXPECT_EQ(e2e::ControlText(terminal.Ask("dialog " + title), 10399), "贵宾资讯");
  ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10397"));
  // The question's two lines: the method, then the grade, period and fee.
  EXPECT_EQ(terminal.WaitForLine("box ").value_or("").rfind("box 您选择的申请方式是：会员模式（元）", 0), 0u);
  EXPECT_TRUE(terminal.WaitForLine("您选择的申请等级是：贵宾资讯，缴费时间是季度，缴费金额为：200").has_value());
  const std::string agreement = terminal.Ask("await dialog 资讯等级申请协议", "dialog ");
  EXPECT_NE(agreement.find("贵宾协议"), std::string::npos) << agreement;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 恭喜您已成功升级贵宾资讯等级，下次登陆时自动生效。");
  // The wizard stays on its confirmation page; 退出 with Yes closes it.
  ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 您确定退出申请？");
  EXPECT_EQ(terminal.Ask("await window " + title + " !1", "window "), "window " + title + " 0");

  // 报价 → 资讯信息...: the reservable columns, the first one selected and described; the contact
  // fields filled and 我要预约: the server's verdict.
  ASSERT_TRUE(terminal.Do("menu 报价>资讯信息..."));
  const std::string reservation = terminal.Ask("await dialog 预约功能申请 =一对一", "dialog ");
  EXPECT_NE(reservation.find("10437:名称: 投资顾问  说明: 一对一"), std::string::npos) << reservation;
  EXPECT_EQ(e2e::ControlText(reservation, 10439), "测试用户") << reservation;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10438"));
  ASSERT_TRUE(terminal.Do("type 0571-88888888"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10440"));
  ASSERT_TRUE(terminal.Do("type ab@cd.cn"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 预约成功,我们的工作人员将尽快与您联系");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 2"));
  Quit(terminal);
}

TEST_F(InfoServerEndToEnd, GradePromptOpensTheWizardAtStartUp) {
  platform::WriteProfileString(folder + "Setting/FennoStar.ini", "GradeAutoUpdatePrompt", "AutoUpdatePrompt", "0");
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // Without an information server the wizard waits on its loading page.
  const std::string title = "用户等级申请向导";
  const std::string loading = terminal.Ask("await dialog " + title + " =正在下载", "dialog ");
  EXPECT_EQ(e2e::ControlText(loading, 10414), "正在下载相应数据.请耐心等待.....") << loading;
  // The check box 自动升级提示 cleared switches the prompt off for the next start; Esc asks.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10412"));
  ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 您确定退出申请？");
  EXPECT_EQ(terminal.Ask("await window " + title + " !1", "window "), "window " + title + " 0");
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "GradeAutoUpdatePrompt", "AutoUpdatePrompt", ""),
            "1");
  Quit(terminal);
}

}  // namespace
