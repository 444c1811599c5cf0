// The page configuration store over "页面设置.cfg": looking pages up, writing, deleting and
// renaming them, the page for an instrument, the default page and files that are not what they
// should be.

#include "pages/CPageConfigStore.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <random>

#include "childframe/CZQChildFrame.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"

namespace {

using settings::CPageInfo;

class PageStoreTest : public testing::Test {
 protected:
  void SetUp() override { settings::InstallSystemPageNameTest(&pages::IsSystemPageKindName); }
  void TearDown() override { settings::InstallSystemPageNameTest({}); }

  static void Settings(const std::string& text) { testsupport::WriteFile("SelfDir/页面设置.cfg", platform::Utf8ToGbk(text)); }
  static std::string SettingsText() { return platform::GbkToUtf8(testsupport::ReadFile(Cfg())); }
  static std::string Cfg() { return pages::GetPageConfigStore().GetFileName(); }
  static std::string PageFile(const std::string& name) {
    return foundation::GetPathByKind(foundation::path_kind::kSelfDir) + name + ".qte";
  }
  static void MakePageFile(const std::string& name) { testsupport::WriteFile("SelfDir/" + name + ".qte", "page"); }
  static bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(PageFile(name))); }
  static bool HasSection(const std::string& name) {
    const auto names = platform::ReadProfileSectionNames(Cfg());
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  static int Load(const std::string& name, CPageInfo* record = nullptr) {
    CPageInfo own;
    return pages::GetPageConfigStore().LoadPageRecord(name, record != nullptr ? record : &own);
  }

  pages::CPageConfigStore& store = pages::GetPageConfigStore();
};

TEST_F(PageStoreTest, LooksPagesUpAndDeletesNothingWhileItLooks) {
  Settings("[我的页面]\n快键=WDYM\n描述=说明\n页面ID=26043\n打开类型=4096,8192\n所属组别=3\n在主菜单里显示=0\n"
           "[没有文件]\n页面ID=26043\n"
           "[没有页面ID]\n快键=X\n"
           "[多图]\n页面ID=29856\n");
  for (const char* name : {"我的页面", "没有页面ID"}) MakePageFile(name);
  const struct {
    const char* name;
    int result;
  } cases[] = {
      {"技术分析", -1}, {"技术分析.qte", -1}, {"level2走势", -1}, {"拆分页面", 0},  {"我的页面", 1},
      {"没有文件", 0},  {"没有页面ID", 0},    {"多图", 1},        {"无此页面", 0},  {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.name), c.result) << c.name;
  EXPECT_EQ(store.LoadPageRecord("我的页面", nullptr), 0);
  // Fixed fault: a look-up of a page without its id deleted the user's page file and section.
  EXPECT_TRUE(Exists("没有页面ID"));
  EXPECT_TRUE(HasSection("没有页面ID"));
  EXPECT_TRUE(HasSection("没有文件")) << "a page whose file is missing keeps its section";
  MakePageFile("拆分页面");
  EXPECT_EQ(Load("拆分页面"), -1) << "the split page kind is usable with its file";

  CPageInfo record;
  record.m_changeCount = 3;
  ASSERT_EQ(Load("我的页面", &record), 1);
  EXPECT_EQ(record.m_hotKey, "WDYM");
  EXPECT_EQ(record.m_description, "说明");
  EXPECT_EQ(record.m_openTypes.Entries(), (std::vector<std::int32_t>{4096, 8192}));
  EXPECT_EQ(record.m_group, 3);
  EXPECT_EQ(record.m_showInMainMenu, 0);
  EXPECT_EQ(record.m_styleMask, 0xFFFF);
  EXPECT_EQ(record.m_minWidth, 600);
  EXPECT_EQ(record.m_changeCount, 3) << "the run-time count is the record's own";
  ASSERT_EQ(Load("主菜单", &record), -1);
  EXPECT_EQ(record.m_pageId, 30121);
  EXPECT_EQ(record.m_showInMainMenu, 0);

  record.m_pageName = "主菜单";
  EXPECT_EQ(store.PageExists(&record), -1);
  record.m_pageName = "没有文件";
  EXPECT_EQ(store.PageExists(&record), 1);
  record.m_pageName = "新的";
  EXPECT_EQ(store.PageExists(&record), 0);
  EXPECT_EQ(store.PageExists(nullptr), 0);
}

TEST_F(PageStoreTest, WritesItsSixKeysInOrderAndOnlyWhenItMay) {
  Settings("[我的页面]\n打开类型=4096\n");
  CPageInfo record;
  record.m_pageName = "我的页面";
  record.m_hotKey = "WD";
  record.m_description = "描述";
  record.m_fixedTabName = "1000";
  record.m_fixedSize = 1;
  record.m_noOverwrite = 1;
  EXPECT_EQ(store.WritePageRecord(&record, 0), 0) << "不可覆盖 without force";
  EXPECT_EQ(SettingsText(), "[我的页面]\n打开类型=4096\n");
  ASSERT_EQ(store.WritePageRecord(&record, 1), 1);
  const std::string text = SettingsText();
  std::size_t at = 0;
  for (const char* line : {"打开类型=4096", "快键=WD", "描述=描述", "页面ID=26043", "不可覆盖=1", "固定分类页签名称=1000",
                           "不允许改变窗口大小=1"}) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in order in\n" << text;
    at = found;
  }
  EXPECT_EQ(store.WritePageRecord(nullptr, 1), 0);
  for (const char* bad : {"", "a]b", "a=b", "a/b", "x\ny"}) {
    record.m_pageName = bad;
    EXPECT_EQ(store.WritePageRecord(&record, 1), 0) << "a name no section can hold: " << bad;
  }
  EXPECT_EQ(SettingsText(), text);
}

TEST_F(PageStoreTest, DeletesOnlyUserPagesWithTheirOwnFiles) {
  Settings("[系统组]\n页面ID=26043\n所属组别=20\n[我的页面]\n页面ID=26043\n[ab]\n页面ID=26043\n[无文件]\n页面ID=29856\n");
  for (const char* name : {"系统组", "我的页面", "ab"}) MakePageFile(name);
  CPageInfo record;
  ASSERT_EQ(Load("系统组", &record), 1);
  EXPECT_EQ(store.DeletePage(&record), 0);
  EXPECT_TRUE(Exists("系统组"));
  EXPECT_TRUE(HasSection("系统组"));
  EXPECT_EQ(store.DeletePage(nullptr), 0);
  EXPECT_EQ(store.DeletePageByName(""), 0);
  EXPECT_EQ(store.DeletePageByName("无文件"), 0) << "nothing removed without a page file";
  EXPECT_TRUE(HasSection("无文件"));
  // A name that the file rule would turn into another page's file never reaches that file.
  record.m_pageName = "a/b";
  record.m_group = 0;
  EXPECT_EQ(store.DeletePage(&record), 0);
  EXPECT_TRUE(Exists("ab"));
  EXPECT_EQ(store.DeletePageByName("我的页面"), 1);
  EXPECT_FALSE(Exists("我的页面"));
  EXPECT_FALSE(HasSection("我的页面"));
}

TEST_F(PageStoreTest, RenamesAPageWithEveryKeyOrRefusesWithItsMessage) {
  Settings("[我的页面]\n快键=WD\n页面ID=26043\n打开类型=4096\n所属组别=3\n1201=10047,10049\n[旧的]\n页面ID=26043\n");
  MakePageFile("我的页面");
  MakePageFile("旧的");
  MakePageFile("占用");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const struct {
    const char* to;
    const char* message;  // null: none
  } refused[] = {
      {"我的页面", nullptr},
      {"", nullptr},
      {"主菜单", "页面 [主菜单] 已经存在,请换个名称。"},
      {"旧的", "页面 [旧的] 已经存在,请换个名称。"},
      {"a/b", "页面名称不能包含下列任何字符之一:\r\n\\/:*\"<>|"},
      {"a]b", pages::kUnusablePageNameText},
      {"占用", "页面文件不能改名为 \"占用\"：已有同名文件或无法写入。"},
  };
  for (const auto& c : refused) {
    const std::size_t before = boxes.Requests().size();
    EXPECT_EQ(store.RenamePage("我的页面", c.to), 0) << c.to;
    if (c.message == nullptr) {
      EXPECT_EQ(boxes.Requests().size(), before) << c.to;
    } else {
      ASSERT_EQ(boxes.Requests().size(), before + 1) << c.to;
      EXPECT_EQ(boxes.Requests().back().text, c.message);
    }
    EXPECT_TRUE(Exists("我的页面")) << c.to;
    EXPECT_TRUE(HasSection("我的页面")) << c.to;
  }
  EXPECT_EQ(store.RenamePage("我的页面", "我的页面 二"), 1);
  EXPECT_FALSE(Exists("我的页面"));
  EXPECT_FALSE(HasSection("我的页面"));
  EXPECT_TRUE(Exists("我的页面 二"));
  CPageInfo renamed;
  ASSERT_EQ(Load("我的页面 二", &renamed), 1);
  // Fixed fault: only six keys went over; open types, group and the tables' field lists were lost.
  EXPECT_EQ(renamed.m_openTypes.Text(), "4096");
  EXPECT_EQ(renamed.m_group, 3);
  EXPECT_EQ(renamed.m_hotKey, "WD");
  std::vector<std::string> fields;
  EXPECT_EQ(store.ReadPageList("1201", fields, &renamed), 2);
  EXPECT_EQ(fields, (std::vector<std::string>{"10047", "10049"}));
}

TEST_F(PageStoreTest, FindsThePageForAnInstrument) {
  settings::CSysConfig config;
  config.LoadDefaults();
  const settings::ScopedSysConfig scoped(&config);
  foundation::CStockRecord bank;
  bank.SetCode(foundation::StockCode(0x1101, "600000"));
  foundation::CStockRecord hongKong;
  hongKong.SetCode(foundation::StockCode(0x2101, "00700"));
  for (const char* name : {"港股", "股票", "代码", "所有", "别组", "别的风格"}) MakePageFile(name);
  const struct {
    const char* settings;
    int currentGroup;  // -1: no current page
    const foundation::CStockRecord* stock;
    const char* found;  // null: none
  } cases[] = {
      {"[所有]\n页面ID=26043\n所属组别=1\n", -1, &bank, "所有"},
      {"[股票]\n页面ID=26043\n所属组别=1\n打开类型=4096\n", -1, &bank, "股票"},
      {"[股票]\n页面ID=26043\n所属组别=1\n打开类型=4096\n", -1, &hongKong, nullptr},
      {"[港股]\n页面ID=26043\n所属组别=1\n打开类型=8192\n[股票]\n页面ID=26043\n所属组别=1\n打开类型=4096\n", -1, &bank, "股票"},
      {"[代码]\n页面ID=26043\n所属组别=1\n打开类型=8192\n打开代码=600001,600000\n", -1, &bank, "代码"},
      {"[别组]\n页面ID=26043\n所属组别=3\n", -1, &bank, nullptr},
      {"[别组]\n页面ID=26043\n所属组别=3\n", 3, &bank, "别组"},
      {"[所有]\n页面ID=26043\n所属组别=1\n", 2, &bank, "所有"},
      {"[别的风格]\n页面ID=26043\n所属组别=1\n适用风格=1\n", -1, &bank, nullptr},
      {"[所有]\n页面ID=26043\n所属组别=1\n", -1, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    CPageInfo current;
    current.m_group = c.currentGroup;
    CPageInfo found;
    const int result = store.FindPageForStock(c.stock, &found, c.currentGroup >= 0 ? &current : nullptr);
    EXPECT_EQ(result, c.found != nullptr ? 1 : 0) << c.settings;
    if (c.found != nullptr) EXPECT_EQ(found.m_pageName, c.found) << c.settings;
  }
}

TEST_F(PageStoreTest, PageValuesGoToTheActivePageWithoutARecord) {
  pagetests::PageHost host;
  host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
  std::vector<std::string> parts{"old"};
  EXPECT_EQ(store.ReadPageList("1201", parts, nullptr), 0);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(store.WritePageValue("1201", "1,2", nullptr), 0) << "no page";
  childframe::CZQChildFrame* frame = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(store.WritePageValue("1201", "10047,,10049", nullptr), 1);
  EXPECT_EQ(platform::ReadProfileString(Cfg(), "多图组合", "1201", ""), "10047,,10049");
  EXPECT_EQ(store.ReadPageList("1201", parts, nullptr), 3);
  EXPECT_EQ(parts, (std::vector<std::string>{"10047", "", "10049"}));
}

// A page saved under another name takes the layout values of the one it was (its units' links, its
// tables' fields) in place of the ones the name held; its other keys stay as they were.
TEST_F(PageStoreTest, APageSavedUnderANewNameTakesItsLayoutValues) {
  Settings("[拆分页面]\n3=5,\n5=3,\n1201=10047,10049\n描述=草稿\n"
           "[新页面]\n快键=XYM\n7=9,\n3=1,\n");
  CPageInfo target;
  target.m_pageName = "新页面";
  EXPECT_EQ(store.CopyLayoutValues("拆分页面", target), 3);
  for (const auto& [key, value] : {std::pair{"3", "5,"}, std::pair{"5", "3,"}, std::pair{"1201", "10047,10049"},
                                   std::pair{"快键", "XYM"}}) {
    EXPECT_EQ(platform::ReadProfileString(Cfg(), "新页面", key, "-"), value) << key;
  }
  EXPECT_EQ(platform::ReadProfileValue(Cfg(), "新页面", "7"), std::nullopt) << "a link of the page's former layout";
  EXPECT_EQ(platform::ReadProfileValue(Cfg(), "新页面", "描述"), std::nullopt);
  EXPECT_EQ(platform::ReadProfileString(Cfg(), "拆分页面", "3", "-"), "5,") << "the source keeps its values";
  // The same page, an empty name or a source without values change nothing.
  EXPECT_EQ(store.CopyLayoutValues("新页面", target), 0);
  EXPECT_EQ(store.CopyLayoutValues("", target), 0);
  CPageInfo unnamed;
  EXPECT_EQ(store.CopyLayoutValues("拆分页面", unnamed), 0);
}

TEST_F(PageStoreTest, TheDefaultPageAndClosingBeforeADelete) {
  EXPECT_EQ(pages::GetDefaultPageName(), "报价");
  testsupport::WriteFile("Setting/windowstyle.ini", platform::Utf8ToGbk("[页面风格]\n当前风格=经典\n[经典]\n默认页面=多图组合\n"));
  EXPECT_EQ(pages::GetDefaultPageName(), "多图组合");
  platform::WriteProfileString(frame::AppProfilePath(), "页面", "缺省页面", "我的页面");
  EXPECT_EQ(pages::GetDefaultPageName(), "我的页面");

  pagetests::PageHost host;
  host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
  EXPECT_EQ(pages::ClosePageForDeletion("我的页面"), 1) << "not open";
  childframe::CZQChildFrame* first = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(first, nullptr);
  CPageInfo record;
  record.m_pageName = "我的页面";
  record.m_hotKey = "WD";
  pages::CZQDoc::OfFrame(first)->SetPageRecord(record, true);
  EXPECT_EQ(pages::ClosePageForDeletion("我的页面"), 0) << "the only page";
  childframe::CZQChildFrame* second = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(pages::ClosePageForDeletion("我的页面"), 1);
  EXPECT_EQ(pages::OpenPageFrames().size(), 1u);
  EXPECT_EQ(platform::ReadProfileString(Cfg(), "我的页面", "快键", ""), "WD") << "its record written back first";
}

// Files that are not what they should be are read within bounds: random bytes, many sections,
// huge values.
TEST_F(PageStoreTest, ReadsDamagedAndHugeFilesWithinBounds) {
  std::mt19937 random(76);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  testsupport::WriteFile("SelfDir/页面设置.cfg", noise);
  for (const std::string& name : store.PageNames()) {
    CPageInfo record;
    store.LoadPageRecord(name, &record);
  }
  EXPECT_GE(store.RegisterHotKeys(nullptr), 0);

  std::string many;
  for (int i = 0; i < 10000; ++i) many += "[页面" + std::to_string(i) + "]\n页面ID=26043\n";
  const std::string huge(64 * 1024, '9');
  many += "[大值]\n页面ID=29856\n快键=" + huge + "\n打开类型=" + huge + "\n打开代码=" + huge + "\n";
  Settings(many);
  EXPECT_EQ(store.PageNames().size(), 10001u);
  CPageInfo record;
  ASSERT_EQ(Load("大值", &record), 1);
  EXPECT_LE(record.m_hotKey.size(), foundation::CIniStore::kMaxStringBytes);
  EXPECT_LE(record.m_openCode.size(), foundation::CIniStore::kMaxStringBytes);
  EXPECT_LE(record.m_openTypes.Count(), settings::CMarketTypeList::kMaxEntries);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(store.FindPageForStock(&stock, &record, nullptr), 0) << "no page of group 1 there";
}

}  // namespace
