#include "html/CHtmlInfoDlg.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "controls/OrvMenu.h"
#include "foundation/CommParamsFile.h"
#include "foundation/ProgramPaths.h"
#include "html/CHtmlToolBar.h"
#include "html/CZQHtmlView.h"
#include "html/LeftHypertextTab.h"
#include "html/LinkCommands.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "tests/html/FakeHtmlHost.h"

namespace {

using html::CHtmlInfoDlg;
using html::PageGeometry;

std::string Hex(std::string_view text) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

void WriteFile(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Setting(const char* name) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
}

std::string Describe(const PageGeometry& g) {
  return std::to_string(g.Left) + "," + std::to_string(g.Top) + " " + std::to_string(g.width) + "x" +
         std::to_string(g.height) + " a" + std::to_string(g.align);
}

TEST(HtmlInfoAddresses, FaceFoldersWebAddressesAndTheAccount) {
  foundation::GetSitePublicBlock().SetCommonTexts("张三", "secret");
  const std::string program = platform::ProgramFolder();
  const std::string face = foundation::GetPathByKind(foundation::path_kind::kFace);
  struct Case {
    const char* page;
    int face;
    int kind;
    std::string address;
  };
  const Case cases[] = {
      {"a.htm", 1, 0, face + "1/a.htm"},
      {"a.htm", 1, 7, face + "1/7/a.htm"},
      {"htmlToolbar.htm", 1, 10, face + "1/10/htmlToolbar.htm"},
      // Web addresses as they stand, the account name in, the password never.
      {"http://h/x?u=%username%&p=%password%", 1, 7, "http://h/x?u=张三&p="},
      {"HTTP://h/%USERNAME%", 1, 0, "HTTP://h/%USERNAME%"},
      {"www.h.cn/%username%", 2, 0, "www.h.cn/张三"},
      {"wwwa.htm", 1, 0, face + "1/wwwa.htm"},
      {"%username%.htm", 1, 0, face + "1/%username%.htm"},
  };
  for (const Case& c : cases) {
    const std::string address = html::BuildPageAddress(c.page, c.face, c.kind);
    EXPECT_EQ(address, c.address) << c.page;
    EXPECT_EQ(address.find("secret"), std::string::npos) << c.page;
  }
  EXPECT_EQ(face, program + "Face/");
  foundation::GetSitePublicBlock().SetCommonTexts("", "");
}

TEST(ParseTitleText, GeometryKeysAndPlaceholdersByPageKind) {
  const PageGeometry zero;
  const PageGeometry earlier{1, 2, 3, 4, 5};
  struct Case {
    const char* text;
    int kind;
    PageGeometry before;
    bool parsed;
    std::string geometry;
    std::vector<std::string> users;
    std::vector<std::string> disp;
  };
  const Case cases[] = {
      {"<TITLE>LEFT=10;TOP=20;WIDTH=200;HEIGHT=80;ALIGN=5</TITLE>", 0, zero, true, "10,20 200x80 a5", {}, {}},
      {"<title>plain words</title>", 0, zero, false, "", {}, {}},
      // One part, even a key of the geometry, is no parameter list.
      {"<title>WIDTH=200</title>", 0, zero, false, "", {}, {}},
      {"<title>text=1;</title>", 0, zero, true, "0,0 0x0 a0", {}, {}},
      {"<title>a=1;b=2</title>", 0, earlier, true, "1,2 3x4 a5", {}, {}},
      {"<title>width=1;width=7;height=x9</title>", 0, zero, true, "0,0 7x0 a0", {}, {}},
      {"<title>left=-5px;top=abc</title>", 0, earlier, true, "-5,0 3x4 a5", {}, {}},
      {"<title>username=UserMark;x</title>", 7, zero, true, "0,0 0x0 a0", {"usermark"}, {}},
      {"<title>username=UserMark;x</title>", 1, zero, true, "0,0 0x0 a0", {"usermark"}, {}},
      {"<title>username=UserMark;x</title>", 0, zero, true, "0,0 0x0 a0", {}, {}},
      {"<title>disptext=ABC;username=u</title>", 5, zero, true, "0,0 0x0 a0", {}, {"abc"}},
      {"<title>disptext=ABC;x</title>", 7, zero, true, "0,0 0x0 a0", {}, {}},
      {"<title>width=10;height=20", 0, zero, false, "", {}, {}},
      {"</title><title>width=10;height=20", 0, zero, false, "", {}, {}},
      {"width=10;height=20", 0, zero, false, "", {}, {}},
      {"", 0, zero, false, "", {}, {}},
  };
  for (const Case& c : cases) {
    const auto params = html::ParseTitleText(c.text, c.kind, c.before);
    ASSERT_EQ(params.has_value(), c.parsed) << c.text;
    if (!params) continue;
    EXPECT_EQ(Describe(params->geometry), c.geometry) << c.text;
    EXPECT_EQ(params->userNames, c.users) << c.text;
    EXPECT_EQ(params->dispTexts, c.disp) << c.text;
  }
}

TEST(DecodeHexText, PairsOddDigitsAndStrangers) {
  const std::pair<std::string, std::string> cases[] = {
      {"41", "A"}, {"4142", "AB"}, {"4a4B", "JK"}, {"414", std::string("A\x04", 2)},
      {"zz", std::string(1, '\0')}, {"4G", "@"}, {"", ""}, {"7", "\x07"},
  };
  for (const auto& [hex, text] : cases) EXPECT_EQ(html::DecodeHexText(hex), text) << hex;
  EXPECT_EQ(html::DecodeHexText(Hex("工具条&-105")), "工具条&-105");
}

TEST(PlaceRect, AlignValuesOnTheReferenceRectangle) {
  const QRect reference(100, 50, 400, 300);  // right edge 500, bottom edge 350
  const PageGeometry base{7, 9, 200, 80, 0};
  struct Case {
    int align;
    std::optional<QRect> rect;
    bool centre;
  };
  const Case cases[] = {
      {0, QRect(100, 50, 200, 80), true},   {1, QRect(100, 50, 200, 80), false},
      {2, QRect(300, 50, 200, 80), false},  {3, QRect(100, 270, 200, 80), false},
      {4, QRect(300, 270, 200, 80), false}, {5, QRect(100, 50, 200, 80), false},
      {6, std::nullopt, false},             {-1, std::nullopt, false},
  };
  for (const Case& c : cases) {
    PageGeometry g = base;
    g.align = c.align;
    bool centre = !c.centre;
    EXPECT_EQ(html::PlaceRect(g, reference, &centre), c.rect) << c.align;
    EXPECT_EQ(centre, c.centre) << c.align;
  }
}

TEST(ReadPopupTextSettings, DefaultsAndNoMarkersWithoutTheFile) {
  const std::string path = Setting("FilterMenu.cfg");
  html::PopupTextSettings missing = html::ReadPopupTextSettings(path);
  EXPECT_EQ(missing.width, 305);
  EXPECT_EQ(missing.height, 121);
  EXPECT_EQ(missing.align, 4);
  EXPECT_EQ(missing.startMarker, "");
  EXPECT_EQ(missing.endMarker, "");
  platform::WriteProfileString(path, "选项", "x", "1");
  html::PopupTextSettings defaults = html::ReadPopupTextSettings(path);
  EXPECT_EQ(defaults.startMarker, "valign=bottom>");
  EXPECT_EQ(defaults.endMarker, "</td>");
  platform::WriteProfileString(path, "超文本弹出框", "宽度", "400");
  platform::WriteProfileString(path, "超文本弹出框", "位置", "2");
  platform::WriteProfileString(path, "超文本弹出框", "开始串", "<p id=m>");
  html::PopupTextSettings set = html::ReadPopupTextSettings(path);
  EXPECT_EQ(set.width, 400);
  EXPECT_EQ(set.height, 121);
  EXPECT_EQ(set.align, 2);
  EXPECT_EQ(set.startMarker, "<p id=m>");
}

// A dialog over a fake engine, with every road out of it recorded.
struct InfoDlg : ::testing::Test {
  html_test::FakeHostScope hosts;
  std::vector<std::string> log;
  html::LinkServices linksBefore;
  html::InfoDlgActions actionsBefore;
  bool mainFrame = true;
  bool activeFrame = true;
  bool frameThere = true;
  std::set<int> rights;
  std::unique_ptr<CHtmlInfoDlg> dialog;
  html::MenuTrackerDesk deskBefore;
  int menuChoice = 0;
  std::vector<std::string> menuItems;

  void SetUp() override {
    html::LinkServices links;
    links.hasActiveFrame = [this] { return activeFrame; };
    links.mainFrameThere = [this] { return mainFrame; };
    links.request = [this](platform::WParam code, const settings::ViewRequestBlock* block, bool post) {
      std::string text = block->text;
      if (code == 4096) text = "code";
      log.push_back("request " + std::to_string(code) + " kind" + std::to_string(block->kind) + " " + text +
                    (post ? " posted" : ""));
    };
    links.menuPopup = [this](html::CFilterMenuTracker*, int index, int x, int y) {
      log.push_back("menu " + std::to_string(index) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    links.refreshPage = [this] { log.push_back("refresh"); };
    links.mainCommand = [this](std::uint32_t command) {
      log.push_back("command " + std::to_string(command));
      return true;
    };
    linksBefore = html::InstallLinkServices(links);
    html::InfoDlgActions actions;
    actions.download = [this](const std::string& address) { log.push_back("download " + address); };
    actions.openMenuPage = [this](const std::string& file) { log.push_back("menupage " + file); };
    actions.hasRight = [this](int number) { return rights.count(number) != 0; };
    actions.applyIndicator = [this](int kind, const std::string& name) {
      log.push_back("indicator " + std::to_string(kind) + " " + name);
      return 1;
    };
    actions.openWebLink = [this](const std::string& address) { log.push_back("web " + address); };
    actions.mainWindow = [this](int what) { log.push_back("main " + std::to_string(what)); };
    actions.editIndexBar = [this] { log.push_back("indexbar"); };
    actions.connectMenu = [this] { log.push_back("connections"); };
    actions.frameCommand = [this](std::uint32_t command) {
      if (!frameThere) return false;
      log.push_back("frame " + std::to_string(command));
      return true;
    };
    actions.openPageLayout = [this](const std::string& name) { log.push_back("layout " + name); };
    actions.serviceCenter = [this](std::int32_t number, const std::string& text) {
      log.push_back("service " + std::to_string(number) + ":" + text);
    };
    actions.openUserInfo = [this] { log.push_back("userinfo"); };
    actionsBefore = html::InstallInfoDlgActions(actions);
    deskBefore = html::SetMenuTrackerDesk({[] { return QPoint(50, 60); },
                                           [this](QWidget*, controls::COrvMenu* menu, int, int, std::uint32_t) {
                                             menuItems.clear();
                                             for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
                                               std::string text;
                                               menu->GetMenuString(i, text, controls::mf::kByPosition);
                                               menuItems.push_back(text + "=" + std::to_string(menu->GetMenuItemID(i)));
                                             }
                                             return menuChoice;
                                           },
                                           [] { return std::int64_t{0}; }});
  }
  void TearDown() override {
    dialog.reset();
    html::InstallLinkServices(std::move(linksBefore));
    html::InstallInfoDlgActions(std::move(actionsBefore));
    html::SetMenuTrackerDesk(std::move(deskBefore));
    foundation::GetSitePublicBlock().SetCommonTexts("", "");
  }
  CHtmlInfoDlg& Make(const std::string& page, int kind, const std::string& text) {
    WriteFile(html::FaceDirectory(1, kind) + page, text);
    dialog = std::make_unique<CHtmlInfoDlg>(nullptr, nullptr, page, 1, kind, html::kInfoDlgTemplate, false);
    return *dialog;
  }
  std::string Log() {
    std::string all;
    for (const std::string& line : log) all += (all.empty() ? "" : "|") + line;
    log.clear();
    return all;
  }
  // Plays the engine's load of the page: the view captures it and tells the dialog.
  void Load() {
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(dialog->PageAddress())).toString().toStdString();
    dialog->View()->OnDocumentComplete(url);
  }
};

TEST_F(InfoDlg, LinksInTheirStepOrder) {
  foundation::GetSitePublicBlock().SetCommonTexts("张三", "secret");
  platform::WriteProfileString(html::GetTopTitleButtonCfgPath(), "RemoteTech", "k",
                               "127.0.0.1|a.htm？u=%username%＆p=%password%");
  rights = {7};
  Make("bar.htm", 10, "<html><body>bar</body></html>");
  struct Case {
    std::string link;
    int result;
    std::string log;
  };
  const Case cases[] = {
      {"", 1, ""},
      // Two fields: the second is hexadecimal text, and only the bars' tool-bar codes run from it.
      {"x&" + Hex("工具条&-105"), 1, "refresh"},
      {"x&" + Hex("abc"), 0, ""},
      {"x&4G", 0, ""},
      {"x&" + Hex("工具条&32772"), 1, ""},
      {"x&" + Hex("OpenTechSys&tech&MACD"), 1, ""},
      {"x&" + Hex("y&url&127.0.0.1|a.htm"), 1, ""},
      {"x&y", 0, ""},
      {"x&y&page&webmenu.htm", 1, "menupage webmenu.htm"},
      {"x&y&page", 1, ""},
      {"x&OpenTechSys&tech&MACD", 1, "indicator 2 MACD"},
      {"x&OpenTechSys&group&趋势&7", 1, "indicator 1 趋势"},
      {"x&OpenTechSys&group&趋势&8", 1, ""},
      {"x&OpenTechSys&other&N", 1, ""},
      {"x&y&RemoteTech&url&7", 1, ""},
      {"x&y&RemoteTech&url&8&k", 1, ""},
      {"x&y&RemoteTech&word&7&k", 1, ""},
      {"x&y&RemoteTech&url&7&none", 1, ""},
      {"x&y&RemoteTech&url&7&k", 1, "request 4107 kind1 http://127.0.0.1/a.htm?u=张三&p= posted"},
      {"x&y&urlie&127.0.0.1|n.htm", 1, "request 4107 kind2 http://127.0.0.1/n.htm posted"},
      {"x&y&url", 1, ""},
      // "URL" is the open kind 1 in any case: the page frame opens it, as a web address only.
      {"x&y&URL&http:||127.0.0.1|n.htm", 1, "request 4107 kind1 http://127.0.0.1/n.htm posted"},
      {"x&y&URL&file:||etc|passwd", 1, "request 4107 kind1 http://file://etc/passwd posted"},
      {"x&左边资讯树&1", 1, ""},
      {"x&工具条&-100", 1, "main 0"},
      {"x&工具条&-101", 1, "main 1"},
      {"x&工具条&-102", 1, "main 2"},
      {"x&工具条&-103&2&30", 1, "menu 2 30 -1"},
      {"x&工具条&-103", 1, "menu 0 -1 -1"},
      {"x&工具条&-104&600000", 1, "request 4116 kind4116 600000"},
      {"x&工具条&-104", 1, ""},
      {"x&工具条&-105", 1, "refresh"},
      {"x&工具条&-107", 1, "indexbar"},
      {"x&工具条&-108", 1, "connections"},
      {"x&工具条&-110", 1, ""},
      {"x&工具条&-113&7", 1, "service 7:"},
      {"x&工具条&-113&7&hello", 1, "service 7:hello"},
      {"x&工具条&-113&7&" + std::string(200, 'a'), 1, "service 7:" + std::string(128, 'a')},
      {"x&工具条&-113", 1, "service 0:"},
      {"x&工具条&-115", 1, "userinfo"},
      {"x&工具条&-1", 1, ""},
      {"x&工具条&32772", 1, "command 32772"},
      {"x&工具条&-114", 1, ""},
      {"x&something&else", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialog->OnLinkClicked(c.link), c.result) << c.link;
    EXPECT_EQ(Log(), c.log) << c.link;
  }
  // Without the main frame nothing runs; the link still counts as handled.
  mainFrame = false;
  EXPECT_EQ(dialog->OnLinkClicked("x&工具条&-105"), 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(InfoDlg, APageFromAServerSendsNoCommand) {
  Make("bar.htm", 10, "<html><body>bar</body></html>");
  hosts.last->navigations.push_back("http://127.0.0.1/page.htm");
  EXPECT_EQ(dialog->OnLinkClicked("x&工具条&-105"), 0);
  EXPECT_EQ(dialog->OnLinkClicked("x&" + Hex("工具条&-100")), 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(InfoDlg, HideLinkClosesByItsTimer) {
  Make("bar.htm", 10, "<html><body>bar</body></html>");
  dialog->ShowDialog(controls::sw::kShow);
  EXPECT_EQ(dialog->OnLinkClicked("x&工具条&-109"), 1);
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_NE(dialog->View(), nullptr);
  dialog->CloseNow();
  EXPECT_EQ(dialog->View(), nullptr);
}

TEST_F(InfoDlg, FilterMenuCommandMenus) {
  const std::string path = Setting("FilterMenu.cfg");
  platform::WriteProfileString(path, "多周期0", "1", "日线,1,32899");
  platform::WriteProfileString(path, "多周期0", "2", "五分,2,m5");
  platform::WriteProfileString(path, "多周期0", "3", "bad,1");
  platform::WriteProfileString(path, "多图组合页面名称3", "a", "P1");
  platform::WriteProfileString(path, "多图组合页面名称3", "b", "");
  platform::WriteProfileString(path, "多图组合页面名称3", "c", "P2");
  platform::WriteProfileString(path, "画线工具条0", "30084", "线段");
  platform::WriteProfileString(path, "画线工具条0", "30085", "");
  platform::WriteProfileString(path, "画线工具条0", "abc", "x");
  Make("bar.htm", 10, "<html><body>bar</body></html>");
  struct Case {
    const char* link;
    int choice;
    bool frame;
    int result;
    std::string items;
    std::string log;
  };
  const std::string periods = "日线=1|五分=2";
  const std::string layouts = "P1=1|P2=2|=0|保存=40504";
  const Case cases[] = {
      {"x&工具条&-112&0&-1&-1&0", 1, true, 1, periods, "frame 32899"},
      {"x&工具条&-112", 2, true, 1, periods, "request 4116 kind4116 ,M5"},
      {"x&工具条&-112", 0, true, 1, periods, ""},
      {"x&工具条&-112", 1, false, 0, periods, ""},
      {"x&工具条&-106&0&-1&-1&3", 2, true, 1, layouts, "layout P2"},
      {"x&工具条&-106&0&5&5&3", 40504, true, 1, layouts, "frame 40504"},
      {"x&工具条&-106&0&5&5&3", 0, true, 1, layouts, ""},
      {"x&工具条&-106", 1, true, 1, "", ""},  // an empty section shows no menu
      {"x&工具条&-111", 30084, true, 1, "线段=30084", "frame 30084"},
      {"x&工具条&-111", 30084, false, 0, "线段=30084", ""},
      {"x&工具条&-111", 0, true, 1, "线段=30084", ""},
  };
  for (const Case& c : cases) {
    menuChoice = c.choice;
    frameThere = c.frame;
    activeFrame = c.frame;
    menuItems.clear();
    EXPECT_EQ(dialog->OnLinkClicked(c.link), c.result) << c.link << " " << c.choice;
    std::string items;
    for (const std::string& item : menuItems) items += (items.empty() ? "" : "|") + item;
    EXPECT_EQ(items, c.items) << c.link;
    EXPECT_EQ(Log(), c.log) << c.link << " " << c.choice;
  }
}

TEST_F(InfoDlg, TitleGeometryOrPopupSettingsOnLoad) {
  struct Case {
    const char* title;
    std::string geometry;
  };
  const Case cases[] = {
      {"LEFT=10;TOP=20;WIDTH=200;HEIGHT=80;ALIGN=5", "10,20 200x80 a5"},
      {"plain words", "0,0 305x121 a4"},
      {"WIDTH=200", "0,0 305x121 a4"},
      {"text=1;", "0,0 0x0 a0"},
  };
  for (const Case& c : cases) {
    Make("p.htm", 4, std::string("<html><head><title>") + c.title + "</title></head><body>x</body></html>");
    Load();
    EXPECT_TRUE(dialog->Loaded()) << c.title;
    EXPECT_EQ(Describe(dialog->Geometry()), c.geometry) << c.title;
    EXPECT_EQ(dialog->StatusText(), "") << c.title;
  }
  // With pop-up settings of its own a parsed title still decides alone; a title without parameters
  // takes the settings.
  const std::string path = Setting("FilterMenu.cfg");
  platform::WriteProfileString(path, "超文本弹出框", "宽度", "400");
  platform::WriteProfileString(path, "超文本弹出框", "高度", "90");
  platform::WriteProfileString(path, "超文本弹出框", "位置", "2");
  const Case configured[] = {
      {"LEFT=10;TOP=20;WIDTH=200;HEIGHT=80;ALIGN=5", "10,20 200x80 a5"},
      {"plain words", "0,0 400x90 a2"},
  };
  for (const Case& c : configured) {
    Make("p.htm", 4, std::string("<html><head><title>") + c.title + "</title></head><body>x</body></html>");
    Load();
    EXPECT_EQ(Describe(dialog->Geometry()), c.geometry) << c.title;
  }
  // A web page is never read for its title.
  dialog = std::make_unique<CHtmlInfoDlg>(nullptr, nullptr, "http://127.0.0.1/p.htm", 1, 4, html::kInfoDlgTemplate, false);
  EXPECT_EQ(dialog->ParseTitleParams(), 0);
}

TEST_F(InfoDlg, PopupTextGoesBetweenTheMarkersEscaped) {
  const std::string path = Setting("FilterMenu.cfg");
  const std::string page = "<html><body><table><tr><td valign=bottom>old</td></tr></table></body></html>";
  // Without the settings file there are no markers: the page stays as it is.
  Make("PopupMsg.htm", 4, page).SetDisplayText("A<b>");
  Load();
  EXPECT_TRUE(dialog->Replacements().empty());
  platform::WriteProfileString(path, "超文本弹出框", "宽度", "305");
  Make("PopupMsg.htm", 4, page).SetDisplayText("A<b>");
  Load();
  ASSERT_EQ(dialog->Replacements().size(), 1U);
  EXPECT_EQ(dialog->Replacements()[0].second, "A&lt;b&gt;");
  ASSERT_NE(dialog->View()->Document(), nullptr);
  EXPECT_NE(dialog->View()->Document()->bodyHtml.find("valign=bottom>A&lt;b&gt;</td>"), std::string::npos);
}

TEST_F(InfoDlg, UserNamePlaceholderIsTheLowerCasedTitleValue) {
  foundation::GetSitePublicBlock().SetCommonTexts("李<四>", "secret");
  Make("PopUserInfo.htm", 7,
       "<html><head><title>username=UserMark;x</title></head><body>usermark UserMark</body></html>");
  Load();
  ASSERT_NE(dialog->View()->Document(), nullptr);
  EXPECT_EQ(dialog->View()->Document()->bodyHtml, "李&lt;四&gt; UserMark");
  // Page kind 0 leaves the placeholder alone.
  Make("PopUserInfo.htm", 0,
       "<html><head><title>username=UserMark;x</title></head><body>usermark</body></html>");
  Load();
  EXPECT_EQ(dialog->View()->Document()->bodyHtml, "usermark");
}

TEST_F(InfoDlg, PageNotFoundShowsTheRetryText) {
  Make("p.htm", 4, "<html><body>x</body></html>");
  const platform::MessageId notice = html::ClickUrlMessage();
  EXPECT_EQ(dialog->OnClickUrl(notice, static_cast<platform::LParam>(notice) + 1), 1);
  EXPECT_EQ(dialog->StatusText(), html::kRetryText);
  EXPECT_FALSE(dialog->Loaded());
  // A page file that is not there is not found at once (not loading for good).
  dialog = std::make_unique<CHtmlInfoDlg>(nullptr, nullptr, "none.htm", 1, 7, html::kPopupTemplate, false);
  EXPECT_EQ(dialog->StatusText(), html::kRetryText);
  EXPECT_EQ(Describe(dialog->Geometry()), "0,0 305x121 a4");
}

TEST_F(InfoDlg, ExpressDownloadOnlyWithAMarker) {
  foundation::GetSitePublicBlock().SetCommonTexts("张三", "secret");
  Make("leftInfo.htm", 0, "<html><body>x</body></html>");
  dialog->SetExpressDownloadMode(1);
  // No file, then no key: no link is a download.
  EXPECT_EQ(dialog->HandleExpressDownload("http://h/a.zip"), 0);
  const std::string path = Setting("userCheckAddr.cfg");
  platform::WriteProfileString(path, "UrlKey", "expressUser", "&u=%username%&p=%password%");
  EXPECT_EQ(dialog->HandleExpressDownload("http://h/a.zip"), 0);
  EXPECT_EQ(Log(), "");
  platform::WriteProfileString(path, "UrlKey", "expressDownload", "DownFile");
  EXPECT_EQ(dialog->HandleExpressDownload("http://h/downfile.zip"), 1);
  EXPECT_EQ(Log(), "download http://h/downfile.zip&u=张三&p=");
  EXPECT_EQ(dialog->HandleExpressDownload("http://h/other.zip"), 0);
  dialog->SetExpressDownloadMode(0);
  EXPECT_EQ(dialog->HandleExpressDownload("http://h/downfile.zip"), 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(InfoDlg, BadPagesLinksAndMenusRunNothingUnlisted) {
  std::mt19937 random(131);
  const std::string good =
      "<html><head><title>left=1;top=2;width=3;height=4;align=5;username=um</title></head><body>um</body></html>";
  // Every prefix of a page, and random bytes: read within bounds.
  for (std::size_t n = 0; n <= good.size(); ++n) (void)html::ParseTitleText(good.substr(0, n), 7, PageGeometry{});
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 64, '\0');
    for (char& c : bytes) c = static_cast<char>("<>title/;=&abc01-"[random() % 17]);
    (void)html::ParseTitleText(bytes, 5, PageGeometry{});
    (void)html::DecodeHexText(bytes);
  }
  // Random FilterMenu.cfg sections behind the menus.
  const std::string path = Setting("FilterMenu.cfg");
  std::string cfg = "[多周期0]\n1=,,\n2=a,1,\n3=b,x,99999999999\n[多图组合页面名称0]\n=\n==\n[画线工具条0]\n-5=x\n0=y\n";
  WriteFile(path, cfg);
  platform::ClearProfileCache();
  Make("bar.htm", 10, good);
  for (int choice : {0, 1, 2, 3, 4, 99, -3}) {
    menuChoice = choice;
    for (const char* link : {"x&工具条&-112", "x&工具条&-106", "x&工具条&-111"}) dialog->OnLinkClicked(link);
  }
  // Random two-field links: only the listed tool-bar codes could run.
  for (int i = 0; i < 300; ++i) {
    std::string hex(random() % 24, '0');
    for (char& c : hex) c = "0123456789abcdefABCDEFxz"[random() % 24];
    dialog->OnLinkClicked("x&" + hex);
  }
  for (const std::string& line : log) {
    EXPECT_TRUE(line.rfind("frame", 0) == 0 || line.rfind("request 4116", 0) == 0 || line == "refresh" ||
                line.rfind("layout", 0) == 0 || line.rfind("main", 0) == 0 || line.rfind("service", 0) == 0 ||
                line.rfind("menu", 0) == 0 || line == "indexbar" || line == "connections" || line == "userinfo")
        << line;
    EXPECT_NE(line.rfind("command", 0), 0U) << line;
  }
}

TEST_F(InfoDlg, FaceBitmapCutAtEveryPrefixPaintsWithinBounds) {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "BMP"));
  const std::string path = html::FaceDirectory(1, 0) + "images/" + html::kFaceBackground;
  Make("missing-page-for-paint.htm", 4, "x");
  dialog->resize(80, 40);
  for (int n = 0; n <= bytes.size(); ++n) {
    WriteFile(path, std::string(bytes.constData(), static_cast<std::size_t>(n)));
    EXPECT_FALSE(dialog->grab().isNull()) << n;
  }
}

TEST(SendServiceCenterRequest, SaysNoServiceCentreRuns) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_FALSE(html::SendServiceCenterRequest(1, "t"));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"服务中心没有启动，请先启动服务中心！"});
}

TEST(HtmlBars, PagesOfTheToolBarAndTheTopTitle) {
  EXPECT_EQ(html::HtmlToolBarPagePath(), platform::ProgramFolder() + "Face/1/10/htmlToolbar.htm");
  EXPECT_EQ(html::TopTitlePage(), "");
  platform::WriteProfileString(html::GetTopTitleButtonCfgPath(), "WebButton", "Url", "title.htm");
  EXPECT_EQ(html::TopTitlePage(), "title.htm");
}

// The left tree bar's hypertext tab: the page its setting names (else leftInfo.htm) in Face/1/,
// made only when that file is there or the page is a web address, with express downloads on.
TEST(LeftHypertextTab, ThePageOfItsSettingWhenItIsThere) {
  FakeHostScope hosts;
  const std::string face = foundation::GetPathByKind(foundation::path_kind::kFace) + "1/";
  std::filesystem::remove(face + "leftInfo.htm");
  QWidget parent;
  QString label;
  EXPECT_EQ(html::LeftHypertextPage(), "leftInfo.htm");
  EXPECT_EQ(html::MakeLeftHypertextTab(&parent, &label), nullptr) << "no page, no tab";
  WriteFile(face + "leftInfo.htm", "<html><body><a href=\"x\">x</a></body></html>");
  auto* tab = static_cast<html::CLeftHypertextTab*>(html::MakeLeftHypertextTab(&parent, &label));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(label, QStringLiteral("超文本"));
  EXPECT_EQ(tab->Dialog()->PageAddress(), face + "leftInfo.htm");
  EXPECT_EQ(tab->Dialog()->ExpressDownloadMode(), 1);
  EXPECT_EQ(html::CLeftHypertextTab::Instance(), tab);

  const std::string filterMenu = html::FilterMenuFilePath();
  platform::WriteProfileString(filterMenu, "选项", "左边超文本页签-地址", "other.htm");
  EXPECT_EQ(html::MakeLeftHypertextTab(&parent, &label), nullptr) << "its page is missing";
  platform::WriteProfileString(filterMenu, "选项", "左边超文本页签-地址", "http://127.0.0.1/left.htm");
  auto* web = static_cast<html::CLeftHypertextTab*>(html::MakeLeftHypertextTab(&parent, &label));
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Dialog()->PageAddress(), "http://127.0.0.1/left.htm");
  platform::DeleteProfileKey(filterMenu, "选项", "左边超文本页签-地址");
}

}  // namespace
