#include "html/LinkCommands.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "html/CZQHtmlView.h"
#include "platform/ProgramFolder.h"
#include "tests/html/FakeHtmlHost.h"
#include "views/CZQView.h"

namespace {

using html::LinkAction;
using html::LinkCommandUrl;
using Kind = LinkAction::Kind;

TEST(LinkCommandUrl, FieldsAtEveryAmpersandAndNumbersAsPagesWriteThem) {
  EXPECT_FALSE(LinkCommandUrl::Parse("x&Fenshi"));
  EXPECT_FALSE(LinkCommandUrl::Parse(""));
  const auto url = LinkCommandUrl::Parse("x&report&1101&&");
  ASSERT_TRUE(url);
  ASSERT_EQ(url->Count(), 5U);  // the empty field between "&&" and the one after the last "&"
  EXPECT_EQ(url->Field(3), "");
  EXPECT_EQ(url->Field(4), "");
  EXPECT_EQ(url->Field(9), "");
  struct Case {
    const char* field;
    std::int32_t number;
    std::uint32_t hex;
  };
  const Case cases[] = {
      {"1101", 1101, 0x1101}, {"0x1101", 0, 0x1101}, {"0X1a", 0, 0x1A},   {"12ab", 12, 0x12AB},
      {"abc", 0, 0xABC},      {"-104", -104, 0},      {"", 0, 0},         {"7z", 7, 7},
      {"99999999999999", 2147483647, 0x99999999}, {"-99999999999999", -2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    const auto parsed = LinkCommandUrl::Parse(std::string("a&b&") + c.field);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Number(2), c.number) << c.field;
    EXPECT_EQ(parsed->Hex(2), c.hex) << c.field;
  }
}

TEST(GetUrlOpenKind, WordsInAnyCase) {
  const std::pair<const char*, int> cases[] = {{"url", 1},       {"URLIE", 2}, {"txt", 3},  {"XiaDan", 4},
                                               {"urlnotbar", 5}, {"urlclose", 6}, {"urls", 0}, {"", 0}};
  for (const auto& [word, kind] : cases) EXPECT_EQ(html::GetUrlOpenKind(word), kind) << word;
}

TEST(GetUrlParam, KeyAfterTheSeparator) {
  EXPECT_EQ(html::GetUrlParam("file:///a/b.htm?OrvExpressCommand=x", "OrvExpressCommand", '-'), "=x");
  EXPECT_EQ(html::GetUrlParam("b.htm?orvexpresscommand=x", "OrvExpressCommand", '-'), "=x");
  // Without a "?" the first "/" is the separator.
  EXPECT_EQ(html::GetUrlParam("host/OrvExpressCommand=1", "OrvExpressCommand", '-'), "=1");
  EXPECT_EQ(html::GetUrlParam("b.htm?Other=x", "OrvExpressCommand", '-'), "");
  EXPECT_EQ(html::GetUrlParam("b.htm?Orv", "OrvExpressCommand", '-'), "");
  EXPECT_EQ(html::GetUrlParam("nothing", "OrvExpressCommand", '-'), "");
  EXPECT_EQ(html::GetUrlParam("a.htm?OrvAddUsrCommand=2&user=u", "", '?'), "OrvAddUsrCommand=2&user=u");
}

TEST(GetFirstQueryKey, TheFirstFieldsQueryLessItsLastCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"adduser.htm?OrvAddUsrCommand=2&user=a", "OrvAddUsrCommand="},
      {"menu.htm?OrvHttpConnectCommand=&x", "OrvHttpConnectCommand"},
      {"a.htm?k=1?more&x", "k="},
      {"menu.htm?OrvHttpConnectCommand=", ""},   // no second field
      {"menu.htm?OrvHttpConnectCommand=&", ""},  // an empty second field
      {"menu.htm?OrvHttpConnectCommand=&&x", ""},
      {"menu.htm&x", ""},  // no query
      {"menu.htm?&x", ""},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(html::GetFirstQueryKey(address), key) << address;
}

// The program folder with a page and a file outside it.
struct LinkFiles : ::testing::Test {
  std::string folder = platform::ProgramFolder();
  void SetUp() override {
    std::filesystem::create_directories(folder + "SelfMenu");
    std::ofstream(folder + "SelfMenu/a.htm") << "<p>a</p>";
    std::ofstream(folder + "../outside.htm") << "<p>out</p>";
    std::error_code error;
    std::filesystem::remove(folder + "SelfMenu/out.htm", error);
    std::filesystem::create_symlink(folder + "../outside.htm", folder + "SelfMenu/out.htm", error);
  }
};

TEST_F(LinkFiles, OnlyFilesInsideTheProgramFolderAreShown) {
  EXPECT_EQ(html::LinkFilePath("SelfMenu/a.htm", folder), folder + "SelfMenu/a.htm");
  EXPECT_EQ(html::LinkFilePath("SelfMenu/./a.htm", folder), folder + "SelfMenu/a.htm");
  for (const char* field : {"../outside.htm", "SelfMenu/../../outside.htm", "/etc/passwd", "SelfMenu/out.htm",
                            "SelfMenu/missing.htm", "SelfMenu", "", "SelfMenu/a.htm？x=1"}) {
    EXPECT_EQ(html::LinkFilePath(field, folder), std::nullopt) << field;
  }
}

// What an address does: the rows of the link table.
TEST_F(LinkFiles, EachKeywordGivesItsCommand) {
  struct Case {
    const char* address;
    Kind kind;
    std::int32_t recordKind;
    std::int32_t flags;
    std::uint16_t market;
    const char* text;  // the code, name, path or address
  };
  const std::string file = folder + "SelfMenu/a.htm";
  const Case cases[] = {
      {"x&Fenshi&600000", Kind::kChart, 96, 0x30, 0, "600000"},
      {"x&fenshi&600000", Kind::kChart, 96, 0x30, 0, "600000"},
      {"x&Tech&600000&1101&7", Kind::kChart, 105, 7, 0x1101, "600000"},
      {"x&TECH&60000012&0x1201", Kind::kChart, 105, 6, 0x1201, "600000"},
      {"x&Tech&1&1101&65543", Kind::kChart, 105, 7, 0x1101, "1     "},
      {"x&report&1101&&col", Kind::kReport, 130, 0x8100, 0x1101, ""},
      {"x&report&1101&我的1", Kind::kReport, 130, 0x8300, 0x1101, "我的1"},
      {"x&addselfStock&600000", Kind::kAddSelfStock, 0, 0, 0, "600000"},
      {"x&page&我的页面", Kind::kSavedPage, 0, 0, 0, "我的页面"},
      {"x&file&SelfMenu/a.htm", Kind::kOpenFile, 0, 0, 0, file.c_str()},
      {"x&file&../a.htm", Kind::kNothing, 0, 0, 0, ""},
      {"x&URLIE&a|b", Kind::kOpenAddress, 0, 0, 0, "http://a/b"},
      {"x&url&server|path？a=1＆b=2", Kind::kOpenAddress, 0, 0, 0, "http://server/path?a=1&b=2"},
      {"x&url&||evil", Kind::kOpenAddress, 0, 0, 0, "http:////evil"},
      {"x&工具条&0", Kind::kNone, 0, 0, 0, ""},
      {"x&工具条&-104", Kind::kNothing, 0, 0, 0, ""},
      {"x&工具条&-104&.D7", Kind::kChartShortcut, 0, 0, 0, ".D7"},
      {"x&工具条&-105", Kind::kRefreshPage, 0, 0, 0, ""},
      {"x&工具条&28508", Kind::kMainCommand, 0, 0, 0, ""},
      {"x&工具条&28508&2", Kind::kInfoTreePage, 0, 0, 0, ""},
      {"x&工具条&-7", Kind::kNone, 0, 0, 0, ""},
      {"x&zzz&y", Kind::kNone, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const auto url = LinkCommandUrl::Parse(c.address);
    ASSERT_TRUE(url) << c.address;
    LinkAction action;
    action.text = "stale";
    action = html::PlanLinkCommand(*url, folder);
    EXPECT_EQ(action.kind, c.kind) << c.address;
    if (c.kind == Kind::kChart || c.kind == Kind::kReport) {
      EXPECT_EQ(action.record.kind, c.recordKind) << c.address;
      EXPECT_EQ(action.record.flags, c.flags) << c.address;
      EXPECT_EQ(action.record.code.marketType, c.market) << c.address;
      EXPECT_EQ(c.kind == Kind::kChart ? action.record.GetCodeText() : action.record.GetName(), c.text) << c.address;
    } else if (c.kind != Kind::kNone && c.kind != Kind::kNothing && c.kind != Kind::kRefreshPage &&
               c.kind != Kind::kMainCommand && c.kind != Kind::kInfoTreePage) {
      EXPECT_EQ(action.text, c.text) << c.address;
    }
  }
  const LinkAction tab = html::PlanLinkCommand(*LinkCommandUrl::Parse("x&report&1101&&col"), folder);
  EXPECT_EQ(tab.tabText, std::optional<std::string>("col"));
  EXPECT_EQ(html::PlanLinkCommand(*LinkCommandUrl::Parse("x&report&1101"), folder).tabText, std::nullopt);
  EXPECT_EQ(html::PlanLinkCommand(*LinkCommandUrl::Parse("x&URLIE&a|b"), folder).openKind, 2);
  const LinkAction menu = html::PlanLinkCommand(*LinkCommandUrl::Parse("x&工具条&-103&2&10&-1"), folder);
  EXPECT_EQ(menu.kind, Kind::kMenuPopup);
  EXPECT_EQ(menu.number, 2);
  EXPECT_EQ(menu.x, 10);
  EXPECT_EQ(menu.y, -1);
  const LinkAction bare = html::PlanLinkCommand(*LinkCommandUrl::Parse("x&工具条&-103"), folder);
  EXPECT_EQ(bare.number, 0);
  EXPECT_EQ(bare.x, -1);
}

// Carrying commands out through recording services.
struct Recorded : LinkFiles {
  struct Call {
    std::string what;
    std::int32_t number = 0;
    std::string text;
  };
  std::vector<Call> calls;
  bool frame = true;
  bool mainFrame = true;
  views::CZQView page;
  html::LinkServices before;
  void SetUp() override {
    LinkFiles::SetUp();
    html::LinkServices services;
    services.hasActiveFrame = [this] { return frame; };
    services.openPageView = [this](std::int32_t command) {
      calls.push_back({"open", command, ""});
      return &page;
    };
    services.showRecord = [this](views::CZQView*, const settings::CodeRecord& record) {
      calls.push_back({"show", record.kind, record.GetCodeText()});
    };
    services.reportTab = [this](views::CZQView*, const settings::CodeRecord&, const std::string& tab) {
      calls.push_back({"tab", 0, tab});
    };
    services.request = [this](platform::WParam code, const settings::ViewRequestBlock* block, bool post) {
      calls.push_back({post ? "post" : "send", static_cast<std::int32_t>(code),
                       std::to_string(block->kind) + " " + block->text});
    };
    services.mainFrameThere = [this] { return mainFrame; };
    services.mainCommand = [this](std::uint32_t id) {
      calls.push_back({"command", static_cast<std::int32_t>(id), ""});
      return true;
    };
    before = html::InstallLinkServices(std::move(services));
  }
  void TearDown() override { html::InstallLinkServices(std::move(before)); }
  int Run(const std::string& address, bool& cancel) { return html::ExecuteLinkCommand(nullptr, address, 0, &cancel); }
};

TEST_F(Recorded, AnswersAndTheCancelFlag) {
  bool cancel = false;
  EXPECT_EQ(Run("x&Fenshi", cancel), 0);
  EXPECT_FALSE(cancel);  // no command: the flag as it was
  EXPECT_EQ(Run("x&zzz&y", cancel), 0);
  EXPECT_TRUE(cancel);  // set from the third field on; the hook clears it
  cancel = false;
  EXPECT_EQ(Run("x&Tech&600000&1101&7", cancel), 1);
  EXPECT_TRUE(cancel);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].number, -1);  // the default page
  EXPECT_EQ(calls[1].number, 105);
  EXPECT_EQ(calls[1].text, "600000");
  calls.clear();
  EXPECT_EQ(Run("x&report&1101&&col", cancel), 1);
  ASSERT_EQ(calls.size(), 3U);
  EXPECT_EQ(calls[0].number, 26201);
  EXPECT_EQ(calls[2].text, "col");
  // Without a page frame nothing is a command.
  frame = false;
  cancel = false;
  calls.clear();
  EXPECT_EQ(Run("x&Fenshi&600000", cancel), 0);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Recorded, ToolBarCommandsNeedTheMainFrame) {
  bool cancel = false;
  EXPECT_EQ(Run("x&工具条&0", cancel), 0);
  EXPECT_EQ(Run("x&工具条&-104", cancel), 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Run("x&工具条&-104&,M15", cancel), 1);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].what, "send");
  EXPECT_EQ(calls[0].number, 4116);
  EXPECT_EQ(calls[0].text, "4116 ,M15");
  EXPECT_EQ(Run("x&工具条&32899", cancel), 1);
  EXPECT_EQ(calls.back().what, "command");
  mainFrame = false;
  calls.clear();
  EXPECT_EQ(Run("x&工具条&32899", cancel), 0);
  EXPECT_EQ(Run("x&工具条&-104", cancel), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Recorded, OpenRequestsArePostedInRecordsThatOutliveTheCall) {
  bool cancel = false;
  EXPECT_EQ(Run("x&url&server|path？a=1＆b=2", cancel), 1);
  EXPECT_EQ(Run("x&file&SelfMenu/a.htm", cancel), 1);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].what, "post");
  EXPECT_EQ(calls[0].number, 4117);
  EXPECT_EQ(calls[0].text, "1 http://server/path?a=1&b=2");
  EXPECT_EQ(calls[1].text, "1 " + folder + "SelfMenu/a.htm");
  EXPECT_EQ(html::AddressRequestRecord().text, "http://server/path?a=1&b=2");
  EXPECT_EQ(html::FileRequestRecord().text, folder + "SelfMenu/a.htm");
  // A second address replaces the first; the file record stays.
  EXPECT_EQ(Run("x&URLIE&a|b", cancel), 1);
  EXPECT_EQ(html::AddressRequestRecord().kind, 2);
  EXPECT_EQ(html::AddressRequestRecord().text, "http://a/b");
  EXPECT_EQ(html::FileRequestRecord().text, folder + "SelfMenu/a.htm");
  // A path out of the folder, or an address longer than the record holds, opens nothing.
  calls.clear();
  EXPECT_EQ(Run("x&file&../outside.htm", cancel), 1);
  EXPECT_EQ(Run("x&url&" + std::string(300, 'a'), cancel), 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Recorded, TheViewsHookRunsTheCommandFirstAndOtherAddressesLoad) {
  html_test::FakeHostScope hosts;
  html::CZQHtmlView view;
  bool cancel = false;
  view.OnBeforeNavigate2("x&Tech&600000&1101&7", 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[1].number, 105);
  // An unknown keyword is no command: its cancel flag is cleared and the page loads.
  calls.clear();
  for (const char* address : {"x&zzz&y", "x&Fenshi", "file:///p/SelfMenu/webmenu.htm"}) {
    cancel = true;
    view.OnBeforeNavigate2(address, 1, "", "", "", cancel);
    EXPECT_FALSE(cancel) << address;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Recorded, CodeLinks) {
  html_test::FakeHostScope hosts;
  html::CZQHtmlView view;
  int dialogs = 0;
  bool confirm = false;
  html::ContractChooser chooserBefore =
      html::InstallContractChooser([&](std::uint16_t mode, settings::CodeRecord& record) {
        ++dialogs;
        EXPECT_EQ(mode, 0x800);
        record.code = foundation::StockCode(0x1101, "600000");
        return confirm;
      });
  // The dialog cancelled: FALSE, no page changes.
  EXPECT_FALSE(view.OpenCodeLink("105"));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(calls.empty());
  confirm = true;
  EXPECT_TRUE(view.OpenCodeLink("105;7"));
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].number, -1);
  EXPECT_EQ(calls[1].number, 105);
  EXPECT_EQ(view.CurrentCodeRecord().flags, 7);
  EXPECT_FALSE(view.OpenCodeLink(""));
  // Kind 80 is taken only with its parameter, without a dialog.
  calls.clear();
  EXPECT_FALSE(view.OpenCodeLink("80"));
  EXPECT_TRUE(view.OpenCodeLink("80;12"));
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(view.CurrentCodeRecord().flags, 12);
  html::InstallContractChooser(std::move(chooserBefore));
}

TEST(InfoLinkAddress, TheNameBeforeTheFirstQuestionMark) {
  EXPECT_TRUE(html::IsInfoLinkAddress("ORV_GET_ORVMAIN?17"));
  EXPECT_TRUE(html::IsInfoLinkAddress("file:///p/SelfMenu/orv_get_orvmain?105;7"));
  EXPECT_FALSE(html::IsInfoLinkAddress("ORV_GET_ORVMAIN"));
  EXPECT_FALSE(html::IsInfoLinkAddress("x?ORV_GET_ORVMAIN?17"));
  EXPECT_FALSE(html::IsInfoLinkAddress("?"));
}

TEST(CommandOrigin, OnlyTheTerminalsOwnPages) {
  EXPECT_TRUE(html::IsCommandOrigin(""));
  EXPECT_TRUE(html::IsCommandOrigin("file:///p/SelfMenu/webmenu.htm"));
  EXPECT_TRUE(html::IsCommandOrigin("about:blank"));
  EXPECT_FALSE(html::IsCommandOrigin("http://example.test/x.htm"));
  EXPECT_FALSE(html::IsCommandOrigin("https://example.test/"));
}

}  // namespace
