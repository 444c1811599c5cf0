// The table windows a page hosts (made by class name, reused, replaced, released), the detail
// keys' kinds, the companion pages of F1 and F2, the page names of the page commands, the sector
// menus and the market, category and sector commands of pages.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/BlockMenu.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewDetail.h"
#include "pages/CViewReport.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CommandPageNames.h"
#include "pages/PageRangeCommands.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"
#include "settings/CSysConfig.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"

namespace {

using controls::BuiltMenuItem;

// A table window that counts what the page asks of it.
class CountingTable : public pages::CPageTableWindow {
 public:
  explicit CountingTable(int* made) { ++*made; }
  platform::Window* Window() override { return m_window.data(); }
  int OnCommData(platform::WParam, const CommEvent*) override { return 0; }
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(std::int8_t, int, childframe::StockItemList&) override { return {}; }
  std::string Title() const override { return {}; }
  bool Export(const std::string&, int, QWidget*) override { return false; }
  void Print(QPainter&, const QRect&) override {}
  bool Create(QWidget* parent, int controlId, const settings::CodeRecord& record) override {
    if (refuseCreate) return false;
    m_window = new platform::Window(parent);
    createdWithId = controlId;
    return true;
  }
  void SetOwnerView(views::CZQView* view) override { owner = view; }
  int Open(const settings::CodeRecord& record, int, int) override {
    opened.push_back(record);
    return 1;
  }
  void Shutdown() override { ++shutdowns; }
  ~CountingTable() override { delete m_window.data(); }

  bool refuseCreate = false;
  int createdWithId = 0;
  views::CZQView* owner = nullptr;
  std::vector<settings::CodeRecord> opened;
  int shutdowns = 0;

 private:
  QPointer<platform::Window> m_window;
};

class PageTableWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    views::RegisterTableWindowClass(views::kTableWindowClass, {});
    views::RegisterTableWindowClass(views::kDetailTableWindowClass, {});
    platform::ClearProfileCache();
  }
  void TearDown() override {
    views::RegisterTableWindowClass(views::kTableWindowClass, {});
    views::RegisterTableWindowClass(views::kDetailTableWindowClass, {});
  }

  void RegisterTables(const char* className) {
    views::RegisterTableWindowClass(className, [this]() -> std::unique_ptr<views::CPageTableWindow> {
      return std::make_unique<CountingTable>(&made);
    });
  }

  // A page in a frame of its own; a unit of a split page with `unit`.
  pages::CViewCutPage* Page(bool unit, pages::CViewCutPage* page = nullptr) {
    if (page == nullptr) page = new pages::CViewCutPage;
    auto* frame = new childframe::CZQChildFrame;
    m_frames.emplace_back(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    frame->resize(500, 300);
    frame->show();
    if (unit) page->SetViewFlag(views::kViewFlagSplitA, false);
    return page;
  }

  static CountingTable* Table(pages::CViewCutPage& page, pages::CViewCutPage::TableSlot slot) {
    return static_cast<CountingTable*>(page.TableWindowOf(slot));
  }

  int made = 0;
  pagetests::PageHost host;
  std::vector<std::unique_ptr<childframe::CZQChildFrame>> m_frames;
};

using Slot = pages::CViewCutPage::TableSlot;

TEST_F(PageTableWindowsTest, AClassNotRegisteredMakesNoWindow) {
  pages::CViewCutPage* page = Page(true);
  EXPECT_EQ(page->ShowReportTableA(0), 0);
  EXPECT_EQ(page->CreateTabBaseWnd(Slot::kDetail, "CNoSuchTable", pages::kCommandDetailPage, 0), 0);
  EXPECT_EQ(page->TableWindowOf(Slot::kReportA), nullptr);
  EXPECT_EQ(page->TableWindowOf(Slot::kDetail), nullptr);
  EXPECT_FALSE(page->IsTableMode());
  EXPECT_EQ(views::CreateTableWindow("CNoSuchTable"), nullptr);
}

TEST_F(PageTableWindowsTest, TheTableWindowIsMadeOnceReusedAndReplacedWhenItsWindowIsGone) {
  RegisterTables(views::kTableWindowClass);
  pages::CViewCutPage* page = Page(true);
  settings::CodeRecord record;
  record.kind = 130;
  record.code.marketType = 0x1101;
  page->AssignCodeRecord(record);

  ASSERT_EQ(page->ShowReportTableA(0), 1);
  CountingTable* first = Table(*page, Slot::kReportA);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first->createdWithId, views::kTableWindowControlId);
  EXPECT_EQ(first->owner, page);
  EXPECT_EQ(first->Window()->parentWidget(), page);
  EXPECT_TRUE(page->IsTableMode());
  EXPECT_EQ(page->GetTableWindow(), first);
  ASSERT_EQ(first->opened.size(), 1u);
  EXPECT_EQ(first->opened[0].code.marketType, 0x1101);

  first->Window()->setEnabled(false);
  ASSERT_EQ(page->ShowReportTableA(0), 1);
  EXPECT_EQ(made, 1) << "a live window is reused";
  EXPECT_EQ(Table(*page, Slot::kReportA), first);
  EXPECT_EQ(first->opened.size(), 2u);
  EXPECT_TRUE(first->Window()->isEnabled());

  delete first->Window();
  EXPECT_FALSE(page->IsTableMode());
  ASSERT_EQ(page->ShowReportTableA(0), 1);
  EXPECT_EQ(made, 2) << "an object whose window is gone is replaced";
  CountingTable* second = Table(*page, Slot::kReportA);
  EXPECT_NE(second->Window(), nullptr);
  EXPECT_TRUE(page->IsTableMode());

  // Report window B is a window of its own.
  ASSERT_EQ(page->ShowReportTableB(0), 1);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(page->GetTableWindow(), Table(*page, Slot::kReportB));
  EXPECT_TRUE(second->Window()->isHidden()) << "the table the page showed before is hidden";

  page->ReleaseTableWindows();
  EXPECT_EQ(page->TableWindowOf(Slot::kReportA), nullptr);
  EXPECT_EQ(page->TableWindowOf(Slot::kReportB), nullptr);
  EXPECT_EQ(page->GetTableWindow(), nullptr);
}

TEST_F(PageTableWindowsTest, AFailedCreationKeepsTheObjectUntilTheNextCall) {
  views::RegisterTableWindowClass(views::kTableWindowClass, [this]() -> std::unique_ptr<views::CPageTableWindow> {
    auto table = std::make_unique<CountingTable>(&made);
    table->refuseCreate = made == 1;
    return table;
  });
  pages::CViewCutPage* page = Page(true);
  EXPECT_EQ(page->ShowReportTableA(0), 0);
  EXPECT_NE(page->TableWindowOf(Slot::kReportA), nullptr);
  EXPECT_FALSE(page->IsTableMode());
  EXPECT_EQ(page->ShowReportTableA(0), 1);
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(page->IsTableMode());
}

TEST_F(PageTableWindowsTest, ARecordOfATableKindGoesToTheTableOnceItsClassIsThere) {
  pages::CViewCutPage* page = Page(true);
  settings::CodeRecord list;
  list.kind = 130;
  list.flags = 0x8100;
  list.code.marketType = 0x1102;
  EXPECT_FALSE(pages::CViewCutPage::ShowsTableOfKind(130));
  RegisterTables(views::kTableWindowClass);
  EXPECT_TRUE(pages::CViewCutPage::ShowsTableOfKind(130));
  EXPECT_FALSE(pages::CViewCutPage::ShowsTableOfKind(97)) << "the detail table is not there";
  page->ChangeCode(list, true, true, 0, false);
  CountingTable* table = Table(*page, Slot::kReportA);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(page->GetCodeRecord()->code.marketType, 0x1102);
  ASSERT_FALSE(table->opened.empty());
  EXPECT_EQ(table->opened.back().flags, 0x8100);
}

TEST_F(PageTableWindowsTest, TheMarketWindowsRecordBecomesThePagesList) {
  pages::CViewCutPage* page = Page(true);
  const std::int32_t flags = 5;
  EXPECT_EQ(page->ShowMarketRecord(nullptr), nullptr);
  EXPECT_EQ(page->ShowMarketRecord(&flags), page) << "without a market window the page answers itself";
}

TEST_F(PageTableWindowsTest, DetailKeysGiveTheKindOfTheInstrument) {
  struct Case {
    const char* name;
    int kind;
    foundation::MarketType type;
    views::DetailKey key;
    int expectedKind;
    int result;
  };
  const Case cases[] = {
      {"F2 on a share", 105, 0x1101, views::DetailKey::kPriceTable, 98, 1},
      {"F2 on an index", 96, 0x1100, views::DetailKey::kPriceTable, 103, 1},
      {"F1 on a share", 96, 0x1101, views::DetailKey::kTicks, 97, 1},
      {"F1 on an index", 96, 0x110E, views::DetailKey::kTicks, 102, 1},
      {"F1 on a daily page", 36, 0x1101, views::DetailKey::kTicks, 101, 1},
      {"the hot-sector page stays", 144, 0x1101, views::DetailKey::kTicks, 144, 0},
      {"no key: a share's index detail", 102, 0x1101, views::DetailKey::kNone, 97, 1},
      {"no key: a share's five-minute detail", 103, 0x1101, views::DetailKey::kNone, 98, 1},
      {"no key: the bid/ask detail stays", 104, 0x1101, views::DetailKey::kNone, 104, 1},
      {"no key: an index's price table", 98, 0x1100, views::DetailKey::kNone, 103, 1},
      {"no key: an index's other kinds", 97, 0x1100, views::DetailKey::kNone, 102, 1},
      {"a market class without an exchange is no index", 97, 0x1000, views::DetailKey::kNone, 97, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::CodeRecord record;
    record.kind = c.kind;
    record.code.marketType = c.type;
    EXPECT_EQ(views::NormalizeDetailKind(record, c.key), c.result);
    EXPECT_EQ(record.kind, c.expectedKind);
  }
}

TEST_F(PageTableWindowsTest, FunctionKeysOpenTheDetailPageWithItsTable) {
  pages::RegisterTablePageViews(false);
  host.Manager().AddDocTemplate({pages::kCommandDetailPage, "明细表", pages::kDetailPageClass});
  RegisterTables(views::kDetailTableWindowClass);
  pages::CViewCutPage* chart = Page(false);
  settings::CodeRecord record;
  record.kind = 96;
  record.code = foundation::StockCode(0x1101, "600000");
  chart->AssignCodeRecord(record);

  ASSERT_TRUE(pages::OpenDetailPageOfKey(*chart, "成交明细", *chart->GetCodeRecord()));
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  auto* detail = frame != nullptr ? dynamic_cast<pages::CViewDetail*>(pages::FramePageView(*frame)) : nullptr;
  ASSERT_NE(detail, nullptr);
  CountingTable* table = Table(*detail, Slot::kDetail);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(detail->IsTableMode());
  EXPECT_EQ(table->opened.back().kind, 97);
  EXPECT_EQ(table->opened.back().code.GetCodeText(), "600000");
  EXPECT_EQ(chart->TableWindowOf(Slot::kDetail), nullptr) << "the chart page keeps no table";

  // F2 in the same detail page reuses its table with the price-table kind.
  ASSERT_TRUE(pages::OpenDetailPageOfKey(*chart, "分价表", *chart->GetCodeRecord()));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(table->opened.back().kind, 98);
}

TEST_F(PageTableWindowsTest, FunctionKeysWithoutTheDetailPageSaySo) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::CViewCutPage* chart = Page(false);
  EXPECT_FALSE(pages::OpenDetailPageOfKey(*chart, "成交明细", *chart->GetCodeRecord()));
  EXPECT_FALSE(pages::OpenDetailPageOfKey(*chart, "报价列表", *chart->GetCodeRecord()));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"「成交明细」暂不可用", "「报价列表」暂不可用"}));
}

TEST(CommandPageNamesTest, NamesFollowTheModeWordAndTheMarket) {
  struct Case {
    const char* name;
    int command;
    std::int32_t mode;
    foundation::MarketType type;
    const char* expected;
  };
  const Case cases[] = {
      {"bit 0x4, a Hong Kong warrant", 30013, 0x4, 0x2103, "股证大利市"},
      {"bit 0x2, a Hong Kong index type", 30012, 0x2, 0x2301, "港股指数"},
      {"no bit, gold futures", 30012, 0, 0x4401, "黄金期货分时"},
      {"no bit, gold futures intraday", 30013, 0, 0x4401, "黄金期货分时"},
      {"an index has no page name", 30013, 0x4, 0x1100, ""},
      {"bit 0x1 alone has no page name", 30013, 0x1, 0x1101, ""},
      {"bit 0x2, the quote report", 26201, 0x2, 0x1101, "报价页"},
      {"no bit, the price table", 28407, 0, 0x1101, "分价"},
      {"another command", 30000, 0x4, 0x1101, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const foundation::StockCode code(c.type, "000123");
    EXPECT_EQ(pages::CommandPageName(&code, c.command, c.mode), c.expected);
  }
}

// --- Sector menus ---

class BlockMenuTest : public testing::Test {
 protected:
  void SetUp() override { platform::ClearProfileCache(); }
  void TearDown() override {
    pages::InstallCurrentReportTab({});
    platform::ClearProfileCache();
  }
  static void WriteGbk(const std::string& path, const std::string& utf8) {
    testsupport::WriteFile(path, platform::Utf8ToGbk(utf8));
    platform::ClearProfileCache();
  }
  // The user's sectors: the favourites and `count` - 1 others.
  static void UserSectors(int count) {
    std::string text = "[自定义板块]\r\n";
    for (int i = 1; i < count; ++i) text += "我的" + std::to_string(i) + "=\r\n";
    WriteGbk("Block/UsrDefblock.def", text);
  }
  static std::vector<std::uint32_t> Commands(const std::vector<BuiltMenuItem>& items) {
    std::vector<std::uint32_t> out;
    for (const BuiltMenuItem& item : items) {
      if (!item.separator && !item.popup) out.push_back(item.command);
    }
    return out;
  }
};

TEST_F(BlockMenuTest, TheUserSectorsShowTheFirstTwenty) {
  UserSectors(25);
  std::vector<BuiltMenuItem> menu;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &menu, 26237, 241, "我的3", false, {}, "block.def"), 20);
  ASSERT_EQ(menu.size(), 21u);
  EXPECT_TRUE(menu[0].separator);
  EXPECT_EQ(menu[0].text, "无") << "the program's own menus give the separator its text";
  EXPECT_EQ(menu[1].text, "自选板块");
  EXPECT_EQ(menu[1].command, 26237u);
  EXPECT_EQ(menu[20].command, 26256u);
  EXPECT_TRUE(menu[4].checked);
  EXPECT_EQ(menu[4].text, "我的3");

  std::vector<BuiltMenuItem> alternative;
  pages::BuildBlockMenu(nullptr, &alternative, 26237, 241, {}, true, {}, "block.def", pages::BlockMenuStyle::kPlainMenu);
  EXPECT_EQ(alternative[0].text, "");
  EXPECT_EQ(Commands(alternative).front(), 27476u);
  EXPECT_EQ(Commands(alternative).back(), 27495u);

  // The "加入到板块" items stop before the commands that follow them.
  std::vector<BuiltMenuItem> adding;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &adding, 26258, 241, {}, false, {}, {}), 5);
  EXPECT_EQ(Commands(adding), (std::vector<std::uint32_t>{26258, 26259, 26260, 26261, 26262}));
  EXPECT_EQ(pages::UserSectorAt(2), "我的2");
}

TEST_F(BlockMenuTest, CategoriesBreakIntoColumnsAndResolveBack) {
  std::string text = "[行业]\r\n";
  for (int i = 0; i < 10; ++i) text += "行业" + std::to_string(i) + "=\r\n";
  text += "[自定义板块]\r\n自己=\r\n[概念]\r\n";
  for (int i = 0; i < 45; ++i) text += "概念" + std::to_string(i) + "=\r\n";
  text += "[空]\r\n";
  WriteGbk("Block/block.def", text);

  std::vector<BuiltMenuItem> menu;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &menu, 26265, 242, "概念2", false, {}, "block.def"), 55);
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_TRUE(menu[0].separator);
  EXPECT_EQ(menu[1].text, "系统板块...");
  EXPECT_EQ(menu[1].command, 29889u);
  EXPECT_TRUE(menu[2].separator);
  const BuiltMenuItem& concepts = menu[4];
  EXPECT_EQ(concepts.text, "概念");
  ASSERT_EQ(concepts.children.size(), 45u);
  for (std::size_t i = 0; i < 45; ++i) {
    EXPECT_EQ(concepts.children[i].columnBreak, i == 20 || i == 40) << i;
  }
  EXPECT_EQ(concepts.children[2].command, 26265u + 10 + 2);
  EXPECT_TRUE(concepts.children[2].checked);
  EXPECT_FALSE(menu[5].enabled) << "a category without sectors is greyed";

  settings::CodeRecord record;
  record.code.marketType = 0x1101;
  EXPECT_EQ(pages::BuildBlockMenu(&record, nullptr, 26265 + 10 + 2, 242, {}, false, {}, "block.def"), 1);
  EXPECT_EQ(record.GetName(), "概念2");
  settings::CodeRecord unchanged;
  EXPECT_EQ(pages::BuildBlockMenu(&unchanged, nullptr, 26265 + 55, 242, {}, false, {}, "block.def"), 0);
  EXPECT_EQ(unchanged.GetName(), "");

  // One category alone keeps the ids it has among all of them; the main menu's copy numbers from
  // 27497 under a plain separator.
  std::vector<BuiltMenuItem> one;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &one, 26265, 242, {}, false, "概念", "block.def"), 45);
  EXPECT_EQ(one[1].command, 26275u);
  EXPECT_TRUE(one[21].columnBreak);
  std::vector<BuiltMenuItem> main;
  pages::BuildBlockMenu(nullptr, &main, 26265, 242, {}, true, {}, "block.def", pages::BlockMenuStyle::kPlainMenu);
  ASSERT_TRUE(main[0].separator);
  EXPECT_EQ(main[1].children[0].command, 27497u);
  // The sector files' menus number from 41237; another first id builds nothing.
  std::vector<BuiltMenuItem> files;
  pages::BuildBlockMenu(nullptr, &files, 41224, 242, {}, false, {}, "block.def", pages::BlockMenuStyle::kPlainMenu);
  EXPECT_EQ(files[0].children[0].command, 41237u);
  std::vector<BuiltMenuItem> none;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &none, 26300, 242, {}, false, {}, "block.def"), 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(BlockMenuTest, MissingFilesGiveEmptyMenusAndChangeNothing) {
  std::vector<BuiltMenuItem> menu;
  EXPECT_EQ(pages::BuildBlockMenu(nullptr, &menu, 26265, 242, {}, false, {}, "block.def"), 0);
  EXPECT_TRUE(menu.empty());
  settings::CodeRecord record;
  record.code.marketType = 0x1201;
  EXPECT_EQ(pages::BuildBlockMenu(&record, nullptr, 26265, 242, {}, false, {}, "block.def"), 0);
  EXPECT_EQ(record.code.marketType, 0x1201);
}

TEST_F(BlockMenuTest, TheReportTabOfTheSectorGivesItsMarket) {
  struct Case {
    const char* value;
    bool taken;
    std::uint16_t type;
  };
  const Case cases[] = {{"a;b;1101", true, 0x1101},   {"a;b;1101,1102", false, 0}, {"a;b", false, 0},
                        {"a;b;;1102", false, 0},      {"a;b;zz", false, 0},        {"a;b;1A02;x", true, 0x1A02},
                        {"a;b;123456", false, 0},     {"", false, 0},              {"a;b;11", false, 0},
                        {"a;b;110", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::uint16_t type = 0;
    EXPECT_EQ(pages::ReportTabMarketType(c.value, type), c.taken);
    if (c.taken) EXPECT_EQ(type, c.type);
  }

  WriteGbk("Block/block.def", "[行业]\r\n银行=\r\n保险=\r\n");
  WriteGbk("Setting/ReportTab.ini", "[1100]\r\n银行=银行;0;1102\r\n自选板块=自选;0;1103\r\n[1200]\r\n银行=银行;0;1202\r\n");
  const auto resolved = [](std::uint32_t command, foundation::MarketType type) {
    settings::CodeRecord record;
    record.code.marketType = type;
    pages::BuildBlockMenu(&record, nullptr, command, 242, {}, false, {}, "block.def");
    return record.code.marketType;
  };
  EXPECT_EQ(resolved(26265, 0x1101), 0x1102) << "the section of the market group";
  EXPECT_EQ(resolved(26266, 0x1101), 0x1103) << "a sector without its own tab takes the favourites' tab";
  EXPECT_EQ(resolved(26265, 0x1201), 0x1202);
  // The user's tab file replaces a whole section of the delivered one.
  WriteGbk("Setting/ReportTabUsr.ini", "[1100]\r\n保险=保险;0;1105\r\n");
  EXPECT_EQ(resolved(26265, 0x1101), 0x1101) << "the user's section has no tab for the sector";
  EXPECT_EQ(resolved(26266, 0x1101), 0x1105);
  // The frame's current report tab names the section when there is one.
  pages::InstallCurrentReportTab([] { return std::string("1200"); });
  EXPECT_EQ(resolved(26265, 0x1101), 0x1202);
}

// Sector and report-tab files that are huge, cut short or random: the menus keep to their command
// ranges and sizes, and resolving a command gives a sector that is there or changes nothing.
TEST_F(BlockMenuTest, HugeCutAndRandomFilesKeepTheMenusBoundedAndResolvingSound) {
  const auto count = [](const std::vector<BuiltMenuItem>& items, std::uint32_t first, std::uint32_t last) {
    std::size_t commands = 0;
    const std::function<void(const std::vector<BuiltMenuItem>&)> walk = [&](const std::vector<BuiltMenuItem>& level) {
      for (const BuiltMenuItem& item : level) {
        if (item.popup) {
          walk(item.children);
        } else if (!item.separator && item.command != pages::kCommandSystemSectors) {
          EXPECT_GE(item.command, first);
          EXPECT_LE(item.command, last);
          ++commands;
        }
      }
    };
    walk(items);
    return commands;
  };
  // Resolves a command over a record of the Shanghai A list; "" when nothing changed.
  const auto resolve = [](std::uint32_t command) {
    settings::CodeRecord record;
    record.kind = 130;
    record.flags = 0x8200;
    record.code.marketType = 0x1101;
    const int found = pages::BuildBlockMenu(&record, nullptr, command, command < 26265 ? 241 : 242, {}, false, {}, "block.def");
    EXPECT_EQ(record.kind, 130);
    EXPECT_EQ(record.flags, 0x8200);
    if (found == 0) {
      EXPECT_EQ(record.code.marketType, 0x1101);
      EXPECT_EQ(record.GetName(), "");
    }
    return record.GetName();
  };

  // 10,000 sections, every hundredth sector with a name of 4,000 characters.
  const std::string longName(4000, 'k');
  std::string huge;
  for (int i = 0; i < 10000; ++i) {
    huge += "[类" + std::to_string(i) + "]\r\n" + (i % 100 == 99 ? longName : "板") + std::to_string(i) + "=\r\n";
  }
  WriteGbk("Block/block.def", huge);
  WriteGbk("Block/UsrDefblock.def", huge);
  std::vector<BuiltMenuItem> categories;
  pages::BuildBlockMenu(nullptr, &categories, 26265, 242, {}, false, {}, "block.def");
  EXPECT_LE(count(categories, 26265, 26564), 300u);
  std::vector<BuiltMenuItem> users;
  pages::BuildBlockMenu(nullptr, &users, 26237, 241, {}, false, {}, "block.def");
  EXPECT_LE(count(users, 26237, 26256), pages::kUserSectorMenuItems);
  EXPECT_EQ(resolve(26265), "板0");
  const std::string named = resolve(26364);
  EXPECT_FALSE(named.empty());
  EXPECT_EQ(longName.rfind(named, 0), 0u) << "the record keeps the start of the long name";

  // The report-tab file cut at every length: the sector resolves to its own tab's market or keeps
  // the list's market, never another.
  WriteGbk("Block/block.def", "[行业]\r\n银行=\r\n");
  testsupport::WriteFile("Block/UsrDefblock.def", "");
  const std::string tabs = "[1100]\r\n银行=银行;0;1102\r\n";
  for (std::size_t length = 0; length <= tabs.size(); ++length) {
    WriteGbk("Setting/ReportTab.ini", tabs.substr(0, length));
    settings::CodeRecord record;
    record.code.marketType = 0x1101;
    pages::BuildBlockMenu(&record, nullptr, 26265, 242, {}, false, {}, "block.def");
    EXPECT_TRUE(record.code.marketType == 0x1101 || record.code.marketType == 0x1102) << length;
    if (length == tabs.size()) EXPECT_EQ(record.code.marketType, 0x1102);
  }

  // Random bytes in each file.
  std::mt19937 random(86);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 8 == 0 ? '\n' : random() % 256);
    const char* files[] = {"Block/block.def", "Block/UsrDefblock.def", "Setting/ReportTab.ini", "Setting/ReportTabUsr.ini"};
    testsupport::WriteFile(files[round % 4], bytes);
    platform::ClearProfileCache();
    std::vector<BuiltMenuItem> menu;
    pages::BuildBlockMenu(nullptr, &menu, 26265, 242, {}, false, {}, "block.def");
    EXPECT_LE(count(menu, 26265, 26564), 300u) << round;
    menu.clear();
    pages::BuildBlockMenu(nullptr, &menu, 26237, 241, {}, false, {}, "block.def");
    EXPECT_LE(count(menu, 26237, 26256), pages::kUserSectorMenuItems) << round;
    resolve(26265 + static_cast<std::uint32_t>(random() % 300));
    resolve(26237 + static_cast<std::uint32_t>(random() % 20));
  }
}

TEST_F(BlockMenuTest, MenuItemsAreFoundByTrimmedText) {
  QMenu menu;
  menu.addAction(QStringLiteral("  技术分析\tF5 "));
  QMenu* sub = menu.addMenu(QStringLiteral(" 加入到板块 "));
  sub->addAction(QStringLiteral("自选板块"));
  menu.addAction(QStringLiteral("自选板块"));
  EXPECT_EQ(pages::FindMenuItem(&menu, "自选板块", true, false), 2);
  EXPECT_EQ(pages::FindMenuItem(&menu, "自选板块", true, true), 1) << "a hit inside a popup gives the popup";
  EXPECT_EQ(pages::FindMenuItem(&menu, "分析", false, false), 0);
  EXPECT_EQ(pages::FindMenuItem(&menu, "分析", true, false), -1);
  EXPECT_EQ(pages::FindMenuItem(nullptr, "分析", false, false), -1);
  EXPECT_EQ(pages::FindSubMenu(&menu, "加入到板块"), sub);
  EXPECT_EQ(pages::FindSubMenu(&menu, "加入"), nullptr);
}

// --- Range commands ---

TEST_F(BlockMenuTest, RangeCommandsMakeTheirRecords) {
  UserSectors(3);
  struct Case {
    std::uint32_t command;
    int keptKind;
    pages::RangeAction action;
    int kind;
    std::int32_t flags;
    foundation::MarketType type;
    const char* name;
  };
  using A = pages::RangeAction;
  const Case cases[] = {
      {26204, 0, A::kShowList, 130, 0x8100, 0x1102, ""},
      {26202, 0, A::kShowList, 130, 0x8100, 0x1100, ""},
      {26216, 0, A::kShowList, 130, 0x8100, 0x1203, ""},
      {26223, 0, A::kShowList, 130, 0x8100, 0xFFFF, ""},
      {26230, 0, A::kShowList, 131, 0x8B00, 0x1101, ""},
      {27294, 0, A::kShowList, 272, 320, 0x1102, ""},
      {27303, 0, A::kShowList, 272, 320, 0x1202, ""},
      {26238, 0, A::kShowList, 130, 0x8300, 0, "我的1"},
      {27477, 0, A::kShowList, 130, 0x8300, 0, "我的1"},
      {26238, 153, A::kShowList, 153, 0x8300, 0, "我的1"},
      {27292, 153, A::kShowList, 153, 0, 0, ""},
      {26233, 0, A::kBidAskDetail, 0, 0, 0, ""},
      {27332, 0, A::kLargeQuote, 0, 0, 0, ""},
      {26236, 0, A::kChooseSector, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    settings::CodeRecord record;
    record.kind = c.keptKind;
    const pages::RangeMapping mapping = pages::MapStockRangeCommand(c.command, record, false);
    EXPECT_EQ(mapping.action, c.action);
    if (c.action != A::kShowList) continue;
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.code.marketType, c.type);
    EXPECT_EQ(record.GetName(), c.name);
  }
  settings::CodeRecord record;
  const pages::RangeMapping itself = pages::MapStockRangeCommand(27281, record, false);
  EXPECT_EQ(itself.action, A::kReturn);
  EXPECT_EQ(itself.value, 27281);
  EXPECT_EQ(pages::MapStockRangeCommand(26100, record, false).value, 26100);
  EXPECT_EQ(pages::BaseRangeCommand(27476), 26237u);
  EXPECT_EQ(pages::BaseRangeCommand(27497), 26265u);
  EXPECT_EQ(pages::BaseRangeCommand(27797), 26576u);
  EXPECT_EQ(pages::BaseRangeCommand(27818), 26637u);
  EXPECT_TRUE(pages::IsStockRangeCommand(27476));
  EXPECT_FALSE(pages::IsStockRangeCommand(27281));
}

TEST_F(PageTableWindowsTest, ASectorCommandMakesThePageListIt) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::CViewCutPage* page = Page(true);
  EXPECT_EQ(page->OnStockRangeCommand(26204), 26204) << "no quote list yet: the command is not handled";
  EXPECT_EQ(page->OnStockRangeCommand(27281), 27281);

  RegisterTables(views::kTableWindowClass);
  EXPECT_EQ(page->OnStockRangeCommand(26204), 1);
  CountingTable* table = Table(*page, Slot::kReportA);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->opened.back().kind, 130);
  EXPECT_EQ(table->opened.back().flags, 0x8100);
  EXPECT_EQ(table->opened.back().code.marketType, 0x1102);
  EXPECT_EQ(page->GetCodeRecord()->code.marketType, 0x1102);
  EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
