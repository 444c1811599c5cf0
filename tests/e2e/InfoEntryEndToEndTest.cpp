// The information entry dialog (资讯录入) and the HTML dialog (资讯) beside the loopback information
// server, reached as the user reaches them (系统 → 资讯发布): the columns and departments come as
// action answers, 刷新 lists the operator's own items of both columns newest first (another
// operator's and another department's are left out) with one returned item counted; text typed
// into the editor is published with its title and the item is listed after the next refresh; a
// double click loads the returned item with its text and both attachments, the returned-information
// one shown beside; an item not yet audited is voided, an audited one cannot be. The add-account
// form of the HTML dialog hands its record to the page frame once its checks pass.

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

// The operator's record: the rights word 0x10000000 (publishing).
constexpr char kEntryUserTable[] =
    "l_depart_no\tvc_user_no\tvc_user_name\tvc_depart_name\tl_open_star\tl_date_zx\tl_hq_depart\t"
    "l_getzx_count\tl_getzx_date\tvc_remind_info\tl_pass\tl_falg\tl_zb_appliction\tl_vip_appliction\t"
    "vc_rank_no\tvc_applicate_rank\tl_user_right\n"
    "10000\ttest\t测试用户\t测试营业部\t3\t20241231\t10000\t12\t20240102\t\t1\t0\t1\t1\t1\t\t268435456\n";
// A user whose record gives no rights word.
constexpr char kPlainUserTable[] =
    "l_depart_no\tvc_user_no\tvc_user_name\tvc_depart_name\tl_open_star\n"
    "10000\ttest\t测试用户\t测试营业部\t3\n";

class InfoEntryEndToEnd : public e2e::TerminalTest {
 protected:
  // Beside the information server, signed in and with the user's record in.
  void StartBesideInfoServer(e2e::QuoteServerProcess& server, e2e::TerminalProcess& terminal,
                             const char* userTable = kEntryUserTable) {
    testsupport::WriteFile("entrytables/20056.txt", userTable);
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--info", folder + "entrytables"}));
    // The services and then the user's record are asked for after the sign-in.
    ASSERT_TRUE(server.Command("received 0x0C0A", "received ").has_value());
    QThread::msleep(1500);
  }
  // The dialog opened from the menu, its columns in and its items listed.
  std::string OpenEntryDialog(e2e::TerminalProcess& terminal) {
    EXPECT_TRUE(terminal.Do("menu 系统>资讯发布>资讯录入..."));
    const std::string columns = terminal.Ask("await infosend =column=要闻[要闻,公告]", "infosend ");
    EXPECT_NE(columns.find("column=要闻[要闻,公告]"), std::string::npos) << columns;
    EXPECT_TRUE(e2e::ClickAt(terminal, "left", "control 10396"));
    return terminal.Ask("await infosend =rows:3 ", "infosend ");
  }
  // The count of the editor's page waits that took no user input ("held:N" of the bar's report).
  static std::string HeldWaits(e2e::TerminalProcess& terminal) {
    const std::string bar = terminal.Ask("await hyperbar =task:0", "hyperbar ");
    const std::size_t at = bar.find(" held:");
    if (at == std::string::npos) return {};
    return bar.substr(at + 6, bar.find(' ', at + 6) - at - 6);
  }
  static std::string Part(const std::string& report, const std::string& name) {
    const std::size_t at = report.find(" | " + name + "=");
    if (at == std::string::npos) return {};
    const std::size_t begin = at + 4 + name.size();
    const std::size_t end = report.find(" | ", begin);
    return report.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  }
};

// The client once gave every right to a user whose record gave none: such a user can neither
// publish nor void, and is told so.
TEST_F(InfoEntryEndToEnd, AUserWhoseRecordGivesNoRightsGetsNoEntryDialog) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal, kPlainUserTable));
  EXPECT_TRUE(terminal.Do("menu 系统>资讯发布>资讯录入..."));
  EXPECT_TRUE(terminal.WaitForLine("box 抱歉！！你没有权限发布信息！！请与管理员联系！！").has_value());
  EXPECT_EQ(terminal.Ask("infosend", "infosend "), "infosend -");
}

TEST_F(InfoEntryEndToEnd, TypedTextIsPublishedAndListedAfterTheNextRefresh) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  std::string shown = OpenEntryDialog(terminal);
  EXPECT_NE(shown.find("caption=资讯录入    账号:["), std::string::npos) << shown;
  EXPECT_NE(shown.find("名称[测试用户]"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" timer:1 "), std::string::npos) << "自动刷新 is on" << shown;
  // Both columns' items, newest first; neither another operator's nor another department's.
  EXPECT_EQ(Part(shown, "rows"),
            "2024年12月31日15:05:00  [公告] 分红实施公告:未审核:::测试营业部|"
            "2024年12月31日09:30:00  [要闻] 年末市场展望:已审核:::测试营业部|"
            "2024年12月30日14:00:00  [要闻] 券商研究晨报:未审核:已退回::测试营业部")
      << shown;
  EXPECT_EQ(Part(shown, "returned"), "存在退回资讯  [个数:1]");
  EXPECT_EQ(shown.find("他人撰写"), std::string::npos);
  // The tool bar's strip is the 28 pixels above the editor.
  const std::string toolbar = shown.substr(shown.find(" toolbar=") + 9);
  const std::string editor = shown.substr(shown.find(" editor=") + 8);
  int tx = 0, ty = 0, tw = 0, th = 0, ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(toolbar.c_str(), "%d,%d,%d,%d", &tx, &ty, &tw, &th), 4);
  ASSERT_EQ(std::sscanf(editor.c_str(), "%d,%d", &ex, &ey), 2);
  EXPECT_EQ(th, 28);
  EXPECT_EQ(ty + th, ey);
  EXPECT_EQ(tx, ex);
  // The bar never runs past the dialog's right edge.
  const std::string bar = terminal.Ask("await hyperbar =overflow:", "hyperbar ");
  int right = 0, room = 0;
  ASSERT_EQ(std::sscanf(bar.c_str() + bar.find(" right:"), " right:%d/%d", &right, &room), 2) << bar;
  EXPECT_LE(right, room) << bar;
  // Every button stands on the bar, none on an overflow menu.
  EXPECT_NE(bar.find(" overflow:- "), std::string::npos) << bar;
  for (int id = 33374; id <= 33402; ++id) {
    EXPECT_TRUE(e2e::Where(terminal, "hyperbutton " + std::to_string(id)).has_value()) << id << " " << bar;
  }

  // Text typed into the editor, a title typed into the title box, then 递交审核.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type hello market"));
  shown = terminal.Ask("await infosend =market", "infosend ");
  EXPECT_NE(shown.find("caption=资讯录入    账号:["), std::string::npos) << "the caption stays" << shown;
  EXPECT_NE(Part(shown, "html").find("hello market"), std::string::npos) << shown;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10405"));
  ASSERT_TRUE(terminal.Do("type Weekly note"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  shown = terminal.Ask("await infosend =published:1 ", "infosend ");
  const std::optional<std::string> received = server.Command("received 3078", "received ");
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(e2e::Words(*received).at(2), "1") << *received;
  // The acknowledgement clears the title and the editor; the title is kept among the recent ones.
  shown = terminal.Ask("await infosend =title=[", "infosend ");
  EXPECT_EQ(Part(shown, "title").rfind("[Weekly note", 0), 0u) << shown;
  EXPECT_NE(testsupport::ReadFile(folder + "Setting/FennoStar.ini").find("\"Weekly note\""), std::string::npos);

  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10396"));
  shown = terminal.Ask("await infosend =rows:4 ", "infosend ");
  EXPECT_NE(Part(shown, "rows").find("  [要闻] Weekly note:未审核:::测试营业部"), std::string::npos) << shown;
  Quit(terminal);
}

TEST_F(InfoEntryEndToEnd, AReturnedItemLoadsWithItsAttachmentsAndOnlyUnauditedItemsAreVoided) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");

  // A double click loads the returned item: its title without the column, its text, and both
  // attachments fetched one after the other; the returned-information text is shown beside.
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "listrow 2024年12月30日14:00:00 [要闻] 券商研究晨报"));
  std::string shown = terminal.Ask("await infosend =returnedtext=数据来源不明", "infosend ");
  // The editor's page may still be taking the loaded text: its html reads "(busy)" until then.
  shown = terminal.Ask("await infosend =今日市场关注银行板块", "infosend ");
  EXPECT_EQ(Part(shown, "title").rfind("券商研究晨报[", 0), 0u) << shown;
  EXPECT_NE(Part(shown, "html").find("今日市场关注银行板块"), std::string::npos) << shown;
  EXPECT_EQ(Part(shown, "files"), "晨报数据.txt    [0.023 KB]:1|资讯退回信息.txt    [0.029 KB]:1") << shown;
  EXPECT_NE(shown.find(" downloading:0 "), std::string::npos) << shown;

  // The unaudited item is voided; the audited one cannot be.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 2024年12月31日15:05:00 [公告] 分红实施公告"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10398"));
  shown = terminal.Ask("await infosend =分红实施公告:未审核::已作废", "infosend ");
  const std::optional<std::string> voided = server.Command("received 3080", "received ");
  ASSERT_TRUE(voided.has_value());
  EXPECT_EQ(e2e::Words(*voided).at(2), "1") << *voided;
  ASSERT_TRUE(terminal.Do("box 1"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 2024年12月31日09:30:00 [要闻] 年末市场展望"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10398"));
  shown = terminal.Ask("await infosend =message=不能修改该资讯!!", "infosend ");
  EXPECT_NE(Part(shown, "rows").find("年末市场展望:已审核:::"), std::string::npos) << shown;

  // 退出 closes the dialog and only the dialog; 资讯录入... opens it anew.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("await infosend =-", "infosend "), "infosend -");
  EXPECT_NE(terminal.Ask("page", "page "), "");
  ASSERT_TRUE(terminal.Do("menu 系统>资讯发布>资讯录入..."));
  EXPECT_NE(terminal.Ask("await infosend =column=要闻", "infosend ").find("rows:0 "), std::string::npos);
  Quit(terminal);
}

// Words typed into the editor the moment the dialog opens, while its page is still coming (the
// engine starting, its blank page first, then the editor's start document): they wait for the
// document and land in it whole and in the order typed, the space among them. (The start
// document once took the place of what the first keys had written: "Market news" became "ews".)
TEST_F(InfoEntryEndToEnd, WordsTypedWhileTheEditorsPageIsComingLandInItInOrder) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>资讯发布>资讯录入..."));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type Market news"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_TRUE(terminal.Do("type banks led"));
  // The held keys reach the document once it is in place, which a loaded machine may take longer
  // for than one await of the probe.
  std::string shown = terminal.Ask("await infosend =led", "infosend ");
  for (e2e::Deadline patience; Part(shown, "html").find("led") == std::string::npos && patience.Pending();) {
    shown = terminal.Ask("await infosend =led", "infosend ");
  }
  std::string html = Part(shown, "html");
  for (std::size_t at; (at = html.find("&nbsp;")) != std::string::npos;) html.replace(at, 6, " ");
  const std::size_t first = html.find("Market news");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_NE(html.find("banks led", first == std::string::npos ? 0 : first), std::string::npos) << shown;
  // The dialog lists its items as ever after it.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10396"));
  EXPECT_NE(terminal.Ask("await infosend =rows:3 ", "infosend "), "");
  Quit(terminal);
}

TEST_F(InfoEntryEndToEnd, AttachmentsAreRefusedBeyondFourOrBeyondTheSpace) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");
  EXPECT_NE(testsupport::ReadFile(folder + "Setting/ServiceTree.ini").find("12=12\\12;12\\%s"), std::string::npos)
      << testsupport::ReadFile(folder + "Setting/ServiceTree.ini");
  testsupport::WriteFile("attach/big.bin", std::string(4194304, 'x'));
  for (const char* name : {"one.txt", "a.txt", "b.txt", "c.txt", "d.txt"}) testsupport::WriteFile(std::string("attach/") + name, "1");
  const auto add = [&](const std::string& name) {
    ASSERT_TRUE(terminal.Do("file " + folder + "attach/" + name));
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10392"));
  };
  add("big.bin");
  std::string shown = terminal.Ask("await infosend =files=big.bin", "infosend ");
  EXPECT_EQ(Part(shown, "files"), "big.bin    [4096.000 KB]:0") << shown;
  // 4 MB taken: a further byte is refused with no space left.
  ASSERT_TRUE(terminal.Do("box 1"));
  add("one.txt");
  shown = terminal.Ask("await infosend =message=上传附件（one.txt）1字节大于剩余附件空间0字节！", "infosend ");
  EXPECT_EQ(Part(shown, "files"), "big.bin    [4096.000 KB]:0") << shown;
  // 批量删除 takes the large file out; four small ones go in, and a fifth is refused before any file
  // is asked for.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10394"));
  EXPECT_EQ(Part(terminal.Ask("await infosend =files= ", "infosend "), "files"), "");
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) add(name);
  shown = terminal.Ask("await infosend =d.txt", "infosend ");
  EXPECT_EQ(Part(shown, "files"),
            "a.txt    [0.001 KB]:0|b.txt    [0.001 KB]:0|c.txt    [0.001 KB]:0|d.txt    [0.001 KB]:0")
      << shown;
  ASSERT_TRUE(terminal.Do("box 1"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10392"));
  shown = terminal.Ask("await infosend =message=不能超过4个附件！！", "infosend ");
  EXPECT_NE(shown.find("message=不能超过4个附件！！"), std::string::npos) << shown;
  Quit(terminal);
}

// The editor of 资讯录入 as a writer uses it: a selected word becomes a link through 超链接's
// dialog (address and window) and the page saved with Ctrl+S holds it. (The link button once only
// said it was not available.)
TEST_F(InfoEntryEndToEnd, TheEditorLinksASelectionAndSavesTheLink) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type headline"));
  ASSERT_NE(terminal.Ask("await infosend =headline", "infosend "), "");
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  const std::string heldBefore = HeldWaits(terminal);
  ASSERT_FALSE(heldBefore.empty());

  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33383"));
  std::string dialog = terminal.Ask("await dialog 超链接 =1002:headline", "dialog ");
  EXPECT_NE(dialog.find("1002:headline"), std::string::npos) << "the selection's text is offered" << dialog;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  ASSERT_TRUE(terminal.Do("type http://news.example.com/a?b=1"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1003"));
  ASSERT_TRUE(terminal.Do("key down"));
  ASSERT_TRUE(terminal.Do("key return"));
  const std::size_t before = terminal.Lines().size();
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  std::string shown = terminal.Ask("await infosend =news.example.com", "infosend ");
  const std::string html = Part(shown, "html");
  EXPECT_NE(html.find("href=\"http://news.example.com/a?b=1\""), std::string::npos) << html;
  EXPECT_NE(html.find("target=\"_blank\""), std::string::npos) << html;
  EXPECT_NE(html.find(">headline</a>"), std::string::npos) << html;
  for (std::size_t i = before; i < terminal.Lines().size(); ++i) {
    EXPECT_NE(terminal.Lines()[i].rfind("box ", 0), 0u) << "no error box: " << terminal.Lines()[i];
  }
  // The dialog's questions to the page and the link gave the thread back: no wait held the input.
  EXPECT_EQ(HeldWaits(terminal), heldBefore);

  // Ctrl+S in the editor: the file chosen holds the link.
  const std::string saved = folder + "saved/page.htm";
  std::filesystem::create_directories(folder + "saved");
  ASSERT_TRUE(terminal.Do("file " + saved));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("key ctrl+S"));
  for (int i = 0; i < 100 && !std::filesystem::exists(saved); ++i) QThread::msleep(100);
  const std::string page = testsupport::ReadFile(saved);
  EXPECT_NE(page.find("href=\"http://news.example.com/a?b=1\""), std::string::npos) << page;
  EXPECT_NE(page.find("target=\"_blank\""), std::string::npos) << page;
  EXPECT_NE(page.find(">headline</"), std::string::npos) << page;
  EXPECT_EQ(HeldWaits(terminal), heldBefore);
  Quit(terminal);
}

// 打开 as the writer reaches it, on the bar (which once ran past the dialog's edge and had 打开 on its
// overflow menu). A page written in GBK, with no charset of its own, shows
// its Chinese text as it was written (it once loaded as UTF-8, garbled); a cancelled 打开 or
// 插入图片 changes nothing and says nothing (each once said the selection was invalid).
TEST_F(InfoEntryEndToEnd, OpenLoadsAGbkPageAsItWasWrittenAndACancelSaysNothing) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");
  const std::string text = "今日市场关注银行板块，成交放大";
  testsupport::WriteFile("pages/gbk.htm", "<HTML><HEAD><TITLE>note</TITLE></HEAD><BODY><P>" + platform::Utf8ToGbk(text) +
                                              "</P><P>" + platform::Utf8ToGbk("第二段") + "</P></BODY></HTML>");
  const auto open = [&] { ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33398")); };

  // Cancelled: the page stays as it was and no box comes.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type before"));
  ASSERT_NE(terminal.Ask("await infosend =before", "infosend "), "");
  ASSERT_TRUE(terminal.Do("file -"));
  std::size_t from = terminal.Lines().size();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(terminal.WaitForLine("picker").has_value());
  EXPECT_NE(Part(terminal.Ask("await infosend =before", "infosend "), "html").find("before"), std::string::npos);
  // 插入图片 cancelled the same way: nothing inserted, nothing said.
  ASSERT_TRUE(terminal.Do("file -"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33385"));
  ASSERT_TRUE(terminal.WaitForLine("picker").has_value());
  EXPECT_EQ(Part(terminal.Ask("await infosend =before", "infosend "), "html").find("<img"), std::string::npos);
  for (std::size_t i = from; i < terminal.Lines().size(); ++i) {
    EXPECT_NE(terminal.Lines()[i].rfind("box ", 0), 0u) << "no box: " << terminal.Lines()[i];
  }

  // Chosen: the GBK page's text, as written.
  ASSERT_TRUE(terminal.Do("file " + folder + "pages/gbk.htm"));
  from = terminal.Lines().size();
  ASSERT_NO_FATAL_FAILURE(open());
  const std::string shown = terminal.Ask("await infosend =" + text, "infosend ");
  const std::string html = Part(shown, "html");
  EXPECT_NE(html.find(text), std::string::npos) << html;
  EXPECT_NE(html.find("第二段"), std::string::npos) << html;
  EXPECT_EQ(html.find("before"), std::string::npos) << html;
  for (std::size_t i = from; i < terminal.Lines().size(); ++i) {
    EXPECT_NE(terminal.Lines()[i].rfind("box ", 0), 0u) << "no box: " << terminal.Lines()[i];
  }
  Quit(terminal);
}

// The engine's renderer processes the terminal started (its descendants with "--type=renderer").
std::vector<pid_t> RendererProcesses(pid_t terminal) {
  std::map<pid_t, pid_t> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[static_cast<pid_t>(std::stoi(name))] = parent;
  }
  std::vector<pid_t> found;
  for (const auto& [pid, parent] : parents) {
    bool below = false;
    for (pid_t up = parent; up > 1 && !below; up = parents.count(up) != 0 ? parents[up] : 0) below = up == terminal;
    if (!below) continue;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    // A renderer is started as one, or forked by the engine's zygote.
    std::ifstream above("/proc/" + std::to_string(parent) + "/cmdline");
    const std::string parentArguments((std::istreambuf_iterator<char>(above)), std::istreambuf_iterator<char>());
    if (arguments.find("--type=renderer") != std::string::npos || parentArguments.find("--type=zygote") != std::string::npos) {
      found.push_back(pid);
    }
  }
  return found;
}

// Holds the renderers stopped while it lives.
class HeldRenderers {
 public:
  explicit HeldRenderers(std::vector<pid_t> pids) : m_pids(std::move(pids)) {
    for (const pid_t pid : m_pids) ::kill(pid, SIGSTOP);
  }
  ~HeldRenderers() { Release(); }
  void Release() {
    for (const pid_t pid : m_pids) ::kill(pid, SIGCONT);
    m_pids.clear();
  }

 private:
  std::vector<pid_t> m_pids;
};

// A renderer held up on purpose (its processes stopped): a command of the editor waits for the
// page without holding the terminal up (the writer types into the title box meanwhile and the
// probe is answered), says nothing false about the selection, and once the page has left two
// calls unanswered the editor says it does not answer and further commands end at once. Let go,
// the page answers again and the editor's commands work. (Every call once waited in a loop that
// took no user input, up to five seconds each.)
TEST_F(InfoEntryEndToEnd, AHeldUpPageLeavesTheTerminalAnswering) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type held"));
  ASSERT_NE(terminal.Ask("await infosend =held", "infosend "), "");
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_NE(terminal.Ask("await hyperbar =task:0", "hyperbar ").find("answering:1"), std::string::npos);
  const std::vector<pid_t> renderers = RendererProcesses(static_cast<pid_t>(terminal.ProcessId()));
  ASSERT_FALSE(renderers.empty());
  const std::size_t from = terminal.Lines().size();

  HeldRenderers held(renderers);
  // 粗体: the command waits for the page, and the terminal goes on.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33375"));
  EXPECT_NE(terminal.Ask("hyperbar", "hyperbar ").find(" task:1 "), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10405"));
  ASSERT_TRUE(terminal.Do("type while held"));
  std::string shown = terminal.Ask("infosend", "infosend ");
  EXPECT_EQ(Part(shown, "title").rfind("while held", 0), 0u) << shown;
  EXPECT_EQ(Part(shown, "html"), "(busy)") << shown;
  EXPECT_NE(terminal.Ask("hyperbar", "hyperbar ").find(" task:1 "), std::string::npos) << "typed while the command waited";

  // 斜体 after it: the page has left two calls unanswered and is said not to answer.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33376"));
  ASSERT_NE(terminal.Ask("await hyperbar =answering:0", "hyperbar "), "");
  std::string bar = terminal.Ask("await hyperbar =task:0", "hyperbar ");
  EXPECT_NE(bar.find("answering:0 task:0"), std::string::npos) << bar;
  // Further commands end at once.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33377"));
  EXPECT_NE(terminal.Ask("hyperbar", "hyperbar ").find(" task:0 "), std::string::npos);
  for (std::size_t i = from; i < terminal.Lines().size(); ++i) {
    EXPECT_NE(terminal.Lines()[i].rfind("box ", 0), 0u) << "no box: " << terminal.Lines()[i];
  }

  // Let go: the page answers again and 斜体 works.
  held.Release();
  bar = terminal.Ask("await hyperbar =answering:1", "hyperbar ");
  EXPECT_NE(bar.find("answering:1"), std::string::npos) << bar;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33376"));
  shown = terminal.Ask("await infosend =<i>", "infosend ");
  EXPECT_NE(Part(shown, "html").find("<i>"), std::string::npos) << shown;
  EXPECT_NE(Part(shown, "html").find("held"), std::string::npos) << shown;
  Quit(terminal);
}

// The editor's dialogs with the renderer held up: 超链接 asks the page for the selection's text
// and waits for it without holding the terminal (the title box takes typing meanwhile), opens its
// dialog when the wait is over, and its OK ends at once once the page is said not to answer, with
// no false word about the selection; 表格属性 the same. Let go, the page answers again and 超链接
// makes its link. No wait of these commands held the user's input.
TEST_F(InfoEntryEndToEnd, TheEditorsDialogsLeaveTheTerminalAnsweringWhileThePageIsHeldUp) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_NE(OpenEntryDialog(terminal), "");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("type word"));
  ASSERT_NE(terminal.Ask("await infosend =word", "infosend "), "");
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  // Opening the dialog, its editor's start and typing made no wait that held the input either.
  const std::string heldBefore = HeldWaits(terminal);
  EXPECT_EQ(heldBefore, "0");
  const std::vector<pid_t> renderers = RendererProcesses(static_cast<pid_t>(terminal.ProcessId()));
  ASSERT_FALSE(renderers.empty());
  const std::size_t from = terminal.Lines().size();

  HeldRenderers held(renderers);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33383"));
  EXPECT_NE(terminal.Ask("hyperbar", "hyperbar ").find(" task:1 "), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10405"));
  ASSERT_TRUE(terminal.Do("type typed meanwhile"));
  const std::string shown = terminal.Ask("infosend", "infosend ");
  EXPECT_EQ(Part(shown, "title").rfind("typed meanwhile", 0), 0u) << shown;
  // The page gave no text: the dialog asks with an empty one.
  std::string dialog = terminal.Ask("await dialog 超链接", "dialog ");
  ASSERT_EQ(dialog.rfind("dialog 超链接", 0), 0u) << dialog;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  ASSERT_TRUE(terminal.Do("type http://news.example.com/held"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  std::string bar = terminal.Ask("await hyperbar =answering:0 task:0", "hyperbar ");
  EXPECT_NE(bar.find("answering:0 task:0"), std::string::npos) << bar;
  // 表格属性 of the table menu ends at once: the page does not answer, which says nothing of a
  // table at the cursor (it once said "请把光标放到表格中！").
  ASSERT_TRUE(terminal.Do("pick 表格属性"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33384"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or("").rfind("chose 表格属性", 0), 0u);
  bar = terminal.Ask("await hyperbar =task:0", "hyperbar ");
  EXPECT_NE(bar.find("answering:0 task:0"), std::string::npos) << bar;
  for (std::size_t i = from; i < terminal.Lines().size(); ++i) {
    EXPECT_NE(terminal.Lines()[i].rfind("box ", 0), 0u) << "no box: " << terminal.Lines()[i];
  }
  EXPECT_EQ(HeldWaits(terminal), heldBefore);

  // Let go: the page answers and 超链接 links the word.
  held.Release();
  ASSERT_NE(terminal.Ask("await hyperbar =answering:1", "hyperbar ").find("answering:1"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoeditor"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "hyperbutton 33383"));
  dialog = terminal.Ask("await dialog 超链接 =1002:word", "dialog ");
  EXPECT_NE(dialog.find("1002:word"), std::string::npos) << dialog;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  ASSERT_TRUE(terminal.Do("type http://news.example.com/after"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  const std::string linked = terminal.Ask("await infosend =news.example.com/after", "infosend ");
  EXPECT_NE(Part(linked, "html").find(">word</a>"), std::string::npos) << linked;
  EXPECT_EQ(HeldWaits(terminal), heldBefore);
  Quit(terminal);
}

TEST_F(InfoEntryEndToEnd, TheAddAccountFormSendsItsRecord) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideInfoServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>资讯发布>资讯..."));
  std::string shown = terminal.Ask("await htmldlg =title=添加账户", "htmldlg ");
  EXPECT_NE(shown.find("tabs=添加账户 sel:0 sent:0 "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" page=10045.htm"), std::string::npos) << shown;
  EXPECT_EQ(terminal.Ask("htmlform OrvAddUsrCommand=2 user=u1 password=p1 checkpassword=p1 limit=3 overtime=10",
                         "htmlform "),
            "htmlform 6");
  // The form's checks pass and its command reaches the dialog, which hands the record to the page
  // frame; the navigation itself is cancelled (the page stays the form).
  shown = terminal.Ask("await htmldlg =sent:1 ", "htmldlg ");
  EXPECT_NE(shown.find(" sent:1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" page=10045.htm"), std::string::npos) << shown;
  Quit(terminal);
}

}  // namespace
