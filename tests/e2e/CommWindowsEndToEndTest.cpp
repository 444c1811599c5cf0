// The communication library's windows reached from 系统: 通讯设置 adds a quote site that the next
// connection takes, 通讯选项 keeps the common options, 资讯站点 keeps the information sites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SiteSettings.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

// Clicks into a field of the window, selects what it holds and types the text over it.
void TypeInto(e2e::TerminalProcess& terminal, int id, const std::string& text) {
  ASSERT_TRUE(ClickAt(terminal, "left", "control " + std::to_string(id)));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type " + text));
}

// A second quote server on a port of its own, added in 通讯设置 and made the current site: 连接主站
// connects to it and the status bar names it; the site file keeps both sites in the order tried.
TEST_F(TerminalTest, ASiteAddedInCommSettingsIsTakenAtTheNextConnection) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // The second server names itself in a folder of its own: the terminal learns of it only from
  // the user.
  e2e::QuoteServerProcess second;
  const int port = second.Start(folder + "server/", folder + "elsewhere");
  ASSERT_GT(port, 0);
  ASSERT_TRUE(terminal.Do("menu 系统>通讯设置"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置", "window 通讯设置"), "window 通讯设置 1");
  const std::string rows = terminal.Ask("listrowsof 1002 通讯设置");
  EXPECT_NE(rows.find("行情测试服务器  127.0.0.1:"), std::string::npos) << rows;
  EXPECT_NE(rows.find("（当前）"), std::string::npos) << rows;
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1003, "备用站"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1004, "127.0.0.1"));
  // A port out of range is refused in the window.
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1005, "70000"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1010"));
  EXPECT_EQ(e2e::ControlText(terminal.Ask("dialog 通讯设置"), 1020), "端口须为1到65535之间的整数。");
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1005, std::to_string(port)));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1010"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1015"));
  EXPECT_NE(terminal.Ask("listrowsof 1002 通讯设置").find("|行情备用站  127.0.0.1:" + std::to_string(port) + "（当前）"),
            std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 通讯设置 !1", "window 通讯设置"), "window 通讯设置 0");

  foundation::CSiteSettings sites;
  std::vector<std::string> names;
  sites.ListSites(names, 1, folder + "Setting/Communication.ini");
  EXPECT_EQ(names, (std::vector<std::string>{"行情测试服务器", "行情备用站"}));
  ASSERT_TRUE(terminal.Do("menu 系统>连接主站"));
  const std::string named = "source 行情来源：服务器 行情备用站 (127.0.0.1:" + std::to_string(port) + ")";
  EXPECT_EQ(terminal.WaitForLine(named), named) << terminal.StandardError();
  Quit(terminal);
}

// 通讯选项 keeps its switches in the public block; 资讯站点 lists and keeps the information sites
// alone; Cancel leaves the file as it was.
TEST_F(TerminalTest, CommOptionsAndInfoSitesKeepWhatTheUserSets) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string file = folder + "Setting/Communication.ini";
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock before;
  sites.LoadPublic(before, file);
  ASSERT_TRUE(terminal.Do("menu 系统>通讯选项"));
  ASSERT_EQ(terminal.Ask("await window 通讯选项", "window 通讯选项"), "window 通讯选项 1");
  const std::string shown = terminal.Ask("dialog 通讯选项");
  EXPECT_EQ(e2e::ControlText(shown, 1101), std::string("启动后自动连接主站") + (before.AutoConnect() ? "*" : "")) << shown;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1101"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 通讯选项 !1", "window 通讯选项"), "window 通讯选项 0");
  foundation::SitePublicBlock after;
  sites.LoadPublic(after, file);
  EXPECT_NE(after.AutoConnect(), before.AutoConnect());

  ASSERT_TRUE(terminal.Do("menu 系统>资讯站点"));
  ASSERT_EQ(terminal.Ask("await window 资讯站点", "window 资讯站点"), "window 资讯站点 1");
  EXPECT_EQ(terminal.Ask("listrowsof 1002 资讯站点"), "listrowsof 1002 资讯站点 0");
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1003, "本地资讯"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1004, "localhost"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1005, "8001"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1010"));
  EXPECT_EQ(terminal.Ask("listrowsof 1002 资讯站点"), "listrowsof 1002 资讯站点 1 资讯本地资讯  localhost:8001（当前）");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 资讯站点 !1", "window 资讯站点"), "window 资讯站点 0");
  std::vector<std::string> names;
  sites.ListSites(names, 3, file);
  EXPECT_EQ(names, (std::vector<std::string>{"资讯本地资讯"}));
  foundation::SitePublicBlock info;
  sites.LoadPublic(info, file);
  EXPECT_EQ(info.SiteName(3), "资讯本地资讯");
  EXPECT_EQ(info.AutoConnect(), after.AutoConnect());
  names.clear();
  sites.ListSites(names, 1, file);
  // 通讯设置 cancelled: nothing written.
  const std::vector<std::string> quotes = names;
  ASSERT_TRUE(terminal.Do("menu 系统>通讯设置"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置", "window 通讯设置"), "window 通讯设置 1");
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1003, "另一站"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1004, "127.0.0.1"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(terminal, 1005, "7000"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1010"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("await window 通讯设置 !1", "window 通讯设置"), "window 通讯设置 0");
  names.clear();
  sites.ListSites(names, 1, file);
  EXPECT_EQ(names, quotes);
  Quit(terminal);
}

}  // namespace
