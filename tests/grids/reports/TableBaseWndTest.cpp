// The report-table window: its tab lines and files, the tabs saved with the page, showing a report
// and picking a tab, the layout with the strip at the bottom or the top and the splitter, the
// archive forms with damaged parts, and the table it hosts through its bars and keys.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "childframe/CZQChildFrame.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTableScrollBar.h"
#include "grids/reports/CTableBaseWnd.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/Archive.h"
#include "tests/grids/reports/ReportFixture.h"
#include "views/TableWindows.h"

namespace reporttest {
namespace {

using grids::CTableBaseWnd;
using grids::ReportTabRecord;

// The page around the window: keeps a page record of tab lines when asked to.
class TestPage : public platform::Window, public grids::CReportTablePage {
 public:
  bool hasRecord = false;
  std::vector<std::string> lines;
  int active = -1;
  settings::CodeRecord record;
  bool GetReportTabRecord(std::vector<std::string>& out, int& activeTab) const override {
    if (!hasRecord) return false;
    out = lines;
    activeTab = active;
    return true;
  }
  void StoreReportTabRecord(const std::vector<std::string>& in, int activeTab) override {
    lines = in;
    active = activeTab;
  }
  const settings::CodeRecord* GetPageCodeRecord() const override { return &record; }
};

// The window with tables that list the fixture's instruments.
class TestWindow : public CTableBaseWnd {
 public:
  settings::CMainHost* host = nullptr;
  grids::CZQGridTable* NewReportTable() override {
    auto* table = new TestReport();
    table->host = host;
    return table;
  }
};

class TableBaseWndTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // The code table of Shanghai and Shenzhen with the names of their sub-types.
    RegisterNames(0x1100, {{0x1100, "上证指数"}, {0x1101, "上证A股"}, {0x1102, "上证B股"}});
    RegisterNames(0x1200, {{0x1200, "深证指数"}, {0x1201, "深证A股"}});
    RegisterNames(0x2100, {{0x2101, "香港主板"}});
    AddMarket(0x1101, 40, 600000);
    AddMarket(0x1201, 5, 1);
    AddMarket(0x2101, 5, 700);
  }
  void TearDown() override {
    if (m_window != nullptr) m_window->DestroyWindow();
    delete m_window;
    m_window = nullptr;
    m_page.reset();
    m_frame.reset();
    marketdata::DestroyAllTables();
    ReportFixture::TearDown();
  }

  void RegisterNames(foundation::MarketType group, std::vector<std::pair<foundation::MarketType, std::string>> types) {
    auto table = std::make_unique<marketdata::CMarketTable>(group);
    marketdata::MarketTableHead& head = table->Head();
    for (const auto& [type, name] : types) {
      marketdata::MarketTypeEntry& entry = head.entries[static_cast<std::size_t>(type & 0xF)];
      entry.name = name;
      entry.marketType = type;
      entry.stockCount = 1;
      head.typeNames[static_cast<std::size_t>(type & 0xF)] = name;
      head.entryCount = static_cast<std::int16_t>(std::max<int>(head.entryCount, (type & 0xF) + 1));
    }
    ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  }

  // A window in a page for the record (the tabs of its section), shown.
  TestWindow& Open(const settings::CodeRecord& record, int width = 800, int height = 400) {
    m_page = std::make_unique<TestPage>();
    m_page->resize(width, height);
    m_page->record = record;
    m_window = new TestWindow();
    m_window->host = &m_host;
    EXPECT_TRUE(m_window->Create(&record, QRect(0, 0, width, height), m_page.get(), 101));
    m_page->show();
    return *m_window;
  }
  // A page frame that is active, holding the page.
  void ActivateFrame() {
    m_frame = std::make_unique<childframe::CZQChildFrame>();
    m_frame->NoteActivated();
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    grids::COrvCoolTab* strip = m_window->TabStrip();
    for (int i = 0; i < strip->GetItemCount(); ++i) out.push_back(strip->GetItemPtr(i)->text);
    return out;
  }
  static settings::CodeRecord Report(foundation::MarketType type) { return Market(type, 0x82); }

  std::unique_ptr<TestPage> m_page;
  std::unique_ptr<childframe::CZQChildFrame> m_frame;
  TestWindow* m_window = nullptr;
};

TEST_F(TableBaseWndTest, TabLinesFollowTheirGrammar) {
  const std::string longName(4000, 'x');
  WriteSettingFile("ReportTab.ini",
                   "[1000]\n"
                   "A=82;1101\n"
                   "B=82;1101;\n"
                   "C=82;1101;1101,1201\n"
                   "D=82;1101;1101,1102,1103,1104,1105,1106,1107,1108,1109,110A,110B,110C,110D,110E\n"
                   "E=82;1101;1101;;800\n"
                   "F=82;1101;1101;价格;800;report.htm\n"
                   "G=82;1101;1101;;40000000;自定;page;file\n"
                   "H=82;1101;1101;;40000000;只有标题\n"
                   "Z=zz;-;ghij\n" +
                       longName + "=82;1101;1101;" + std::string(4000, '9') + "\n");
  TestWindow& window = Open(Report(0x1101));
  const auto& tabs = window.TabRecords();
  std::vector<std::string> names;
  for (const auto& tab : tabs) names.push_back(tab->name);
  // A makes no tab.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "D", "E", "F", "Z", std::string(31, 'x')}));
  EXPECT_EQ(tabs[0]->code.code.marketType, 0);
  EXPECT_EQ(tabs[1]->code.code.marketType, 0);
  EXPECT_EQ(tabs[1]->code.marketList[0], 0x1101);
  EXPECT_EQ(tabs[1]->code.marketList[1], 0x1201);
  EXPECT_EQ(tabs[2]->code.marketList[11], 0x110C) << "14 types keep 12";
  EXPECT_TRUE(tabs[3]->IsAuxiliary()) << "0x800 without field 6 is an auxiliary tab";
  EXPECT_TRUE(tabs[3]->address.empty());
  EXPECT_FALSE(tabs[4]->IsAuxiliary());
  EXPECT_EQ(tabs[4]->address, "report.htm");
  EXPECT_EQ(tabs[4]->columnSet, "价格");
  EXPECT_EQ(window.TabStrip()->GetItemPtr(4)->kind, 0x800);
  // Non-hexadecimal fields read as 0; a long line is cut where it is read.
  EXPECT_EQ(tabs[5]->code.kind, 0);
  EXPECT_EQ(tabs[5]->code.code.marketType, 0);
  EXPECT_LE(tabs[6]->columnSet.size(), 31u);
  // G makes one custom item and no tab; H nothing.
  EXPECT_EQ(window.TabStrip()->CustomItemCount(), 1);
  // Each loaded key stands as a line.
  EXPECT_EQ(window.TabLines().size(), 10u);
  EXPECT_EQ(window.TabLines()[0], "A=82;1101");
}

TEST_F(TableBaseWndTest, UserSectionHidesTheDeliveredOneAndGroupsReadTheirSection) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证=82;100;1101\n深证=82;100;1201\n[2000]\n港股=82;100;2101\n");
  WriteSettingFile("ReportTabUsr.ini", "[1000]\n我的=82;100;1101\n分类=82;100;0;;100;分类表\n[2000]\n"
                                       "[分类表]\n甲=82;100;1102\n乙=82;300;0\n");
  TestWindow& window = Open(Report(0x1101));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"我的", "分类"}));
  const ReportTabRecord& group = *window.TabRecords()[1];
  ASSERT_EQ(group.EntryCount(), 2);
  EXPECT_EQ(group.entries[0]->name, "甲");
  EXPECT_EQ(group.entries[0]->code.code.marketType, 0x1102);
  // An empty user section does not hide the delivered one.
  window.LoadReportTabs(nullptr, 0, "2000", nullptr, false);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"港股"}));
  // A group whose section has no keys has no entries.
  WriteSettingFile("ReportTabUsr.ini", "[1000]\n空=82;100;0;;100;没有\n");
  window.LoadReportTabs(nullptr, 0, "1000", nullptr, false);
  ASSERT_EQ(window.TabRecords().size(), 1u);
  EXPECT_EQ(window.TabRecords()[0]->EntryCount(), 0);
  // "市场名" keys take the sub-type's name from the code table; a missing sub-type is no tab.
  WriteSettingFile("ReportTabUsr.ini", "[1000]\n市场名1=82;100;1102\n市场名2=82;100;110E\n");
  window.LoadReportTabs(nullptr, 0, "1000", nullptr, false);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"上证B股"}));
  // A record of another kind loads nothing.
  settings::CodeRecord other = Report(0x1101);
  other.kind = 0x84;
  EXPECT_EQ(window.LoadReportTabs(&other, 0, "", nullptr, false), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"上证B股"}));
}

TEST_F(TableBaseWndTest, ReorderedTabsGoWholeToTheUsersFile) {
  const std::string delivered = "[1000]\n甲=82;100;1101\n乙=82;100;1201\n丙=82;300;0\n";
  WriteSettingFile("ReportTab.ini", delivered);
  WriteSettingFile("ReportTabUsr.ini", "[其他]\n键=值\n");
  TestWindow& window = Open(Report(0x1101));
  ASSERT_TRUE(window.TabStrip()->MoveItem(2, 0));
  ASSERT_EQ(window.TabStrip()->SaveOrder(), 1);
  const std::string user = platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/ReportTabUsr.ini"));
  EXPECT_NE(user.find("[其他]"), std::string::npos) << user;
  EXPECT_NE(user.find("丙=82;300;0"), std::string::npos) << user;
  EXPECT_LT(user.find("丙="), user.find("甲=")) << user;
  EXPECT_LT(user.find("甲="), user.find("乙=")) << user;
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/ReportTab.ini")), delivered)
      << "the delivered file is only read";
  // Loaded again, the user's section stands for the tabs.
  window.LoadReportTabs(nullptr, 0, "1000", nullptr, false);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"丙", "甲", "乙"}));
}

TEST_F(TableBaseWndTest, PageLinesComeFirstAndSavingAppendsTheNewTabOnce) {
  WriteSettingFile("ReportTab.ini", "[1000]\n文件=82;100;1101\n");
  m_page = nullptr;
  auto page = std::make_unique<TestPage>();
  page->hasRecord = true;
  page->lines = {"上证A股=82;100;1101;缺省", "深证A股=82;100;1201;缺省"};
  // A second tab of a name is refused unless the first is auxiliary (checked on a second page).
  page->active = 1;
  page->resize(800, 400);
  m_window = new TestWindow();
  m_window->host = &m_host;
  const settings::CodeRecord record = Report(0x1101);
  ASSERT_TRUE(m_window->Create(&record, QRect(0, 0, 800, 400), page.get(), 101));
  m_page = std::move(page);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"上证A股", "深证A股"}));
  EXPECT_EQ(m_window->TabStrip()->GetCurSel(), 1);
  // Showing the record of a tab that is configured adds no line.
  m_window->SetMarket(&record, nullptr, false);
  ASSERT_NE(m_window->GetGrid(), nullptr);
  m_window->SaveReportTabs(0, false);
  EXPECT_EQ(m_page->lines.size(), 2u);
  EXPECT_EQ(m_page->active, 0);
  // A report of no configured tab gets the spare tab; saving appends exactly its line, once.
  settings::CodeRecord b = Report(0x1102);
  b.flags = 0x1101;
  b.code.marketType = 0x1101;
  m_window->SpareRecord();
  m_window->SelectTabByName("N", &b, nullptr, nullptr);
  m_window->SpareRecord().SetColumnSet("缺省");
  m_window->SaveReportTabs(0, false);
  ASSERT_EQ(m_page->lines.size(), 3u);
  EXPECT_EQ(m_page->lines[2], "N=82;1101;1101;缺省");
  EXPECT_EQ(m_page->active, 2);
  m_window->SaveReportTabs(0, false);
  EXPECT_EQ(m_page->lines.size(), 3u);
  m_window->SaveReportTabs(0, true);
  EXPECT_EQ(m_page->lines.size(), 3u);
  // Lines of one name: the second is refused unless the first is auxiliary.
  const std::vector<std::string> same = {"E=82;1101;1101;;800", "E=82;1201;1201", "E=82;1101;1101", "B=82;1;1",
                                         "B=82;2;2"};
  m_window->LoadReportTabs(&record, 0, "", &same, true);
  std::vector<std::int32_t> kinds;
  for (const auto& tab : m_window->TabRecords()) kinds.push_back(tab->code.code.marketType);
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{0x1101, 0x1201, 1}));
  EXPECT_EQ(m_window->TabLines(), same);
}

TEST_F(TableBaseWndTest, ShowingReportsSelectsAddsAndReloadsTabs) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证A股=82;100;1101\n深证A股=82;100;1201\n[2000]\n香港主板=82;100;2101\n");
  TestWindow& window = Open(Report(0x1101));
  EXPECT_EQ(window.GetGrid(), nullptr) << "no table before the first report";
  // The first report of a class is new: the result says whether an HTML first tab took it (none).
  EXPECT_EQ(window.SetMarket(&window.TabRecords()[0]->code, nullptr, true), 0);
  ASSERT_NE(window.GetGrid(), nullptr);
  auto* table = static_cast<TestReport*>(window.GetGrid());
  EXPECT_EQ(table->RowCodes().size(), 41u) << "the title row and the 40 instruments";
  EXPECT_EQ(window.TabStrip()->GetCurSel(), 0);
  EXPECT_EQ(window.TabRecords()[0]->table, table);
  // A report of no configured tab: one spare tab of kind 0x31, reused and renamed.
  settings::CodeRecord sector = Sector("自选股");
  sector.kind = 0x82;
  EXPECT_EQ(window.SetMarket(&sector, nullptr, true), 1);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"上证A股", "深证A股", "自选股"}));
  EXPECT_EQ(window.TabStrip()->GetItemPtr(2)->kind, 0x31);
  settings::CodeRecord other = Sector("我的板块");
  other.kind = 0x82;
  window.SetMarket(&other, nullptr, true);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"上证A股", "深证A股", "我的板块"}));
  EXPECT_EQ(window.GetGrid(), table) << "the table is re-initialised, not made again";
  // Another market class reloads that class's tabs first.
  const settings::CodeRecord hk = Report(0x2101);
  window.SetMarket(&hk, nullptr, true);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"香港主板"}));
  EXPECT_EQ(window.TabStrip()->GetCurSel(), 0);
  EXPECT_TRUE(window.HasSeenClass(0x2000));
  // A report of a kind without a table leaves the window as it is.
  settings::CodeRecord none = Report(0x1101);
  none.kind = 0x30;
  none.flags = 0x700;
  EXPECT_EQ(window.CreateTable("x", &none, nullptr, -1, -1, -1), nullptr);
}

// A market listed before the code tables name it borrowed the self-selected tab's caption and
// took that tab's place, which then listed the market: it goes under the tab of its market, and
// the self-selected tab keeps its sector.
TEST_F(TableBaseWndTest, AMarketWithoutANameGoesUnderItsOwnTabNotTheSelfSelectedOne) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证A股=82;100;1101\n债券=82;100;1303\n自选板块=82;300;0\n");
  TestWindow& window = Open(Report(0x1101));
  ASSERT_EQ(Captions(), (std::vector<std::string>{"上证A股", "债券", "自选板块"}));
  const settings::CodeRecord bonds = Report(0x1303);  // no code table names the market
  window.SetMarket(&bonds, nullptr, true);
  EXPECT_EQ(window.TabStrip()->GetCurSel(), 1);
  ASSERT_EQ(window.TabRecords().size(), 3u);
  EXPECT_EQ(window.TabRecords()[2]->code.flags & 0x0F00, 0x300) << "the self-selected tab keeps its sector";
  EXPECT_EQ(window.TabRecords()[1]->code.code.marketType, 0x1303);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"上证A股", "债券", "自选板块"}));
}

TEST_F(TableBaseWndTest, PickedTabsReinitialiseTheTable) {
  WriteSettingFile("ReportTab.ini",
                   "[1000]\n上证A股=82;100;1101\n深证A股=82;100;1201;深市\n外盘=82;100;5110\n");
  TestWindow& window = Open(Report(0x1101));
  ActivateFrame();
  // Without a table a picked tab shows its report.
  window.TabStrip()->SetCurSel(1, 1);
  grids::CoolTabNotify notify{grids::cool_tab::kNotifySelected, window.TabStrip()};
  EXPECT_EQ(window.OnActiveTabChanged(1, &notify), 0);
  ASSERT_NE(window.GetGrid(), nullptr);
  EXPECT_EQ(window.GetGrid()->GetCurrentMarket().code.marketType, 0x1201);
  EXPECT_EQ(window.TabRecords()[1]->columnSet, "深市") << "the tab's own column set (the table has none)";
  // A right click selects and activates; on the selected tab it only selects.
  grids::CoolTabNotify right{1, window.TabStrip()};
  window.OnActiveTabRButtonUp(0, &right);
  EXPECT_EQ(window.TabStrip()->GetCurSel(), 0);
  EXPECT_EQ(window.GetGrid()->GetCurrentMarket().code.marketType, 0x1101);
  grids::CoolTabNotify same{2, window.TabStrip()};
  window.OnActiveTabRButtonUp(2, &same);
  EXPECT_EQ(window.TabStrip()->GetCurSel(), 2);
  EXPECT_EQ(window.GetGrid()->GetCurrentMarket().code.marketType, 0x1101);
  // Market 0x5110 leaves its record with the 12 extended types.
  window.OnActiveTabChanged(2, &notify);
  const ReportTabRecord& foreign = *window.TabRecords()[2];
  for (int i = 0; i < 12; ++i) EXPECT_EQ(foreign.code.marketList[static_cast<std::size_t>(i)], 0x5110 + 0x10 * i);
  // Hover and double-click notices change nothing.
  grids::CoolTabNotify hover{grids::cool_tab::kNotifyHover, window.TabStrip()};
  EXPECT_EQ(window.OnActiveTabChanged(0, &hover), 0);
  EXPECT_EQ(window.GetGrid()->GetCurrentMarket().code.marketType, 0x5110);
}

TEST_F(TableBaseWndTest, LayoutPlacesStripBarsAndSplitter) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证A股=82;100;1101\n");
  WriteSettingFile("AdvanceFile.cfg", "[Tab设置]\n报价表横向滚动条宽度=120\n");
  TestWindow& window = Open(Report(0x1101));
  window.SetMarket(&window.TabRecords()[0]->code, nullptr, false);
  const int tab = window.TabStrip()->height();
  ASSERT_GT(tab, 0);
  EXPECT_EQ(window.TabStrip()->geometry(), QRect(0, 400 - tab, 800 - 120 - 5, tab));
  EXPECT_EQ(window.HorzBar()->geometry(), QRect(680, 400 - tab, 120, tab));
  EXPECT_EQ(window.VertBar()->geometry(), QRect(800 - 13, 0, 13, 400 - tab));
  EXPECT_EQ(window.GetGrid()->geometry(), QRect(0, 0, 800 - 13, 400 - tab));
  EXPECT_EQ(window.SplitterRect(), QRect(675, 400 - tab - 2, 5, tab + 2));
  // The grid drives the window's bars: a press on the vertical bar's second arrow scrolls it.
  EXPECT_EQ(window.GetGrid()->GetHostScrollBar(true), window.VertBar());
  // Dragging the splitter widens the bar, at most to the width less 50.
  window.OnLButtonDown(0, QPoint(677, 400 - tab));
  QMouseEvent move(QEvent::MouseMove, QPointF(-3000, 400 - tab), QPointF(-3000, 400 - tab), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  window.OnLButtonUp(0, QPoint(-3000, 400 - tab));
  EXPECT_EQ(window.HorzBarWidthSetting(), 750);
  EXPECT_EQ(window.HorzBar()->geometry().width(), 750);
  // The strip at the top: the horizontal bar has no width and the splitter closes the strip.
  WriteSettingFile("AdvanceFile.cfg", "[Tab设置]\n报价TAB顶部显示=1\n");
  window.DestroyWindow();
  delete m_window;
  m_window = nullptr;
  TestWindow& top = Open(Report(0x1101));
  top.SetMarket(&top.TabRecords()[0]->code, nullptr, false);
  EXPECT_TRUE(top.TabsAtTop());
  EXPECT_EQ(top.HorzBar()->geometry().width(), 0);
  EXPECT_EQ(top.TabStrip()->geometry(), QRect(0, 0, 795, tab));
  EXPECT_EQ(top.SplitterRect(), QRect(795, 0, 5, tab));
  EXPECT_EQ(top.GetGrid()->geometry(), QRect(0, tab, 787, 400 - tab));
}

// A mouse press, move or release on a window at a point.
void Mouse(QWidget& widget, QEvent::Type type, QPoint point) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

TEST_F(TableBaseWndTest, TheBarsScrollTheHostedTable) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证A股=82;100;1101\n");
  TestWindow& window = Open(Report(0x1101), 800, 300);
  window.SetMarket(&window.TabRecords()[0]->code, nullptr, false);
  grids::CZQGridTable* table = window.GetGrid();
  ASSERT_NE(table, nullptr);
  table->ResetScrollBars();
  grids::CTableScrollBar* bar = window.VertBar();
  ASSERT_GT(bar->State().max, 0) << "the grid set the window's bar";
  EXPECT_EQ(bar->Target(), table);
  // The report table shows its rows in pages: the bar stands for the pages.
  ASSERT_TRUE(table->IsVirtualMode());
  ASSERT_GT(table->GetPageCount(), 2);
  EXPECT_EQ(table->GetCurrentPageIndex(), 0);
  // A press below the thumb turns one page.
  const QPoint below(6, bar->ComputeParts().pageForward.center().y());
  Mouse(*bar, QEvent::MouseButtonPress, below);
  Mouse(*bar, QEvent::MouseButtonRelease, below);
  EXPECT_EQ(table->GetCurrentPageIndex(), 1);
  // Dragging the thumb to the end shows the last page, back to the start the first.
  QRect thumb = bar->ComputeParts().thumb;
  ASSERT_FALSE(thumb.isEmpty());
  Mouse(*bar, QEvent::MouseButtonPress, thumb.center());
  Mouse(*bar, QEvent::MouseMove, QPoint(6, 5000));
  EXPECT_EQ(table->GetCurrentPageIndex(), table->GetPageCount() - 1) << "the vertical drag moved the rows";
  Mouse(*bar, QEvent::MouseMove, QPoint(6, -5000));
  EXPECT_EQ(table->GetCurrentPageIndex(), 0);
  Mouse(*bar, QEvent::MouseButtonRelease, QPoint(6, -5000));
}

TEST_F(TableBaseWndTest, EmptyWindowPaintsThePromptAndGivesTheStripNoHeight) {
  WriteSettingFile("ReportTab.ini", "");
  TestWindow& window = Open(Report(0x1101));
  EXPECT_EQ(window.TabStrip()->GetItemCount(), 0);
  EXPECT_EQ(window.TabStrip()->height(), 0);
  QImage picture(800, 400, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    window.render(&painter);
  }
  int red = 0;
  for (int y = 150; y < 250; ++y) {
    for (int x = 300; x < 500; ++x) {
      const QColor c(picture.pixel(x, y));
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 20) << "the red prompt in the middle";
  // A click opens the tab dialog; without one it says so and nothing changes.
  grids::InstallTabManageDialog([](QWidget*, grids::TabManageRequest&) { return false; });
  window.OnLButtonDown(0, QPoint(400, 200));
  EXPECT_EQ(window.GetGrid(), nullptr);
  grids::InstallTabManageDialog({});
}

TEST_F(TableBaseWndTest, ArchiveRoundTripsAndRefusesDamagedParts) {
  WriteSettingFile("ReportTab.ini", "[1000]\n甲=82;100;1101\n乙=82;100;1201\n丙=82;300;0\n");
  TestWindow& window = Open(Report(0x1101));
  platform::Archive out;
  ASSERT_TRUE(window.Serialize(out));
  const std::vector<std::byte> bytes(out.Bytes().begin(), out.Bytes().end());
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  EXPECT_EQ(count, 3);
  // Read back into changed tabs: captions and records come back in order.
  window.TabRecords()[1]->code.code.marketType = 0x1102;
  grids::CCoolTabItemQuery query;
  query.mask = grids::CCoolTabItemQuery::kText;
  query.text = "改";
  window.TabStrip()->SetItem(0, query);
  platform::Archive in(bytes);
  in.SetLoadVersion(4);
  ASSERT_TRUE(window.Serialize(in));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_EQ(window.TabRecords()[1]->code.code.marketType, 0x1201);
  // Every truncated prefix is refused, and so is a count of 2^31 - 1 or a negative one.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    platform::Archive part(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    part.SetLoadVersion(4);
    EXPECT_FALSE(window.Serialize(part)) << n;
  }
  for (const std::uint32_t bad : {0x7FFFFFFFu, 0x80000000u}) {
    std::vector<std::byte> damaged = bytes;
    std::memcpy(damaged.data(), &bad, 4);
    platform::Archive part(damaged);
    EXPECT_FALSE(window.Serialize(part));
  }
  // The table part: a presence byte, then the table's column set; a byte other than 0 or 1 refuses.
  platform::Archive tableOut;
  ASSERT_TRUE(window.SerializeTable(tableOut));
  EXPECT_EQ(tableOut.Bytes().size(), 1u);
  const std::vector<std::pair<std::string, bool>> parts = {
      {std::string("\x00", 1), true}, {std::string("\x02", 1), false}, {std::string("\x01\x02", 2), false},
      {std::string("\x01\x00\x00", 3), true}, {std::string(), false}};
  for (const auto& [text, ok] : parts) {
    platform::Archive part{std::string_view(text)};
    part.SetLoadVersion(4);
    EXPECT_EQ(window.SerializeTable(part), ok) << text.size();
  }
  platform::Archive old{std::string_view("\x05", 1)};
  old.SetLoadVersion(3);
  EXPECT_TRUE(window.SerializeTable(old)) << "pages before version 4 have no table part";
}

TEST_F(TableBaseWndTest, PagesMakeTheWindowByItsClassName) {
  WriteSettingFile("ReportTab.ini", "[1000]\n上证A股=82;100;1101\n");
  grids::InstallReportTableWindow();
  std::unique_ptr<views::CPageTableWindow> table = views::CreateTableWindow("CTableBaseWnd");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Window(), nullptr);
  TestPage page;
  page.resize(600, 300);
  const settings::CodeRecord record = Report(0x1101);
  ASSERT_TRUE(table->Create(&page, views::kTableWindowControlId, record));
  ASSERT_NE(table->Window(), nullptr);
  EXPECT_NE(dynamic_cast<CTableBaseWnd*>(table->Window()), nullptr);
  EXPECT_EQ(table->CurrentMarketRecord(), nullptr);
  EXPECT_EQ(table->Title(), " ");
  table->Open(record, 0, 0);
  ASSERT_NE(table->CurrentMarketRecord(), nullptr);
  EXPECT_EQ(table->CurrentMarketRecord()->code.marketType, 0x1101);
  table.reset();
  EXPECT_EQ(page.findChild<CTableBaseWnd*>(), nullptr) << "the window goes with its object";
}

TEST(ReportTabHelpersTest, FieldsNumbersAndTypes) {
  EXPECT_EQ(grids::SplitTabFields("a;b;"), (std::vector<std::string>{"a", "b", ""}));
  const std::vector<std::pair<std::string, std::uint32_t>> numbers = {
      {"82", 0x82}, {"0x1101", 0x1101}, {" 1A", 0x1A}, {"zz", 0}, {"", 0}, {"12zz", 0x12},
      {"-1", 0xFFFFFFFFu}, {"40000000", 0x40000000}, {"123456789", 0x7FFFFFFF}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(grids::ParseTabHex(text), value) << text;
  settings::CodeRecord record;
  record.code.marketType = 0x5210;
  grids::FillExtendedTypes(&record);
  EXPECT_EQ(record.marketList[11], 0x52C0);
  grids::ClearTypesUnlessExtended(&record);
  EXPECT_EQ(record.marketList[0], 0x5210);
  record.code.marketType = 0x1101;
  grids::ClearTypesUnlessExtended(&record);
  EXPECT_EQ(record.marketList[0], 0);
  record.marketList[3] = 7;
  grids::FillExtendedTypes(&record);
  EXPECT_EQ(record.marketList[3], 0);
  EXPECT_EQ(grids::CutText("一二三四五六七八九十一二三四五六", 31), "一二三四五六七八九十一二三四五");
}

}  // namespace
}  // namespace reporttest
