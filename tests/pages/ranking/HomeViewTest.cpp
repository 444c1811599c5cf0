// The category home view over the sample set: its four pane pages with their records, tables and
// links, the start-up steps (the request after 1 s, the link 1 s after the first server answer,
// never after a local one), the answers handed to every pane, and a table that hands its chosen
// instrument to the linked pages of its pane.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QVBoxLayout>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestSender.h"
#include "foundation/MarketType.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CTableBaseWnd.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CFLHomeView.h"
#include "pages/CViewBlockPage.h"
#include "pages/CViewSortReport.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"
#include "views/TableWindows.h"

namespace {

constexpr std::int32_t kLocalHandle = 4711;
constexpr std::int32_t kServerHandle = 5;

class HomeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::GetSysConfig()->LoadDefaults();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    ASSERT_TRUE(quoteserver::ServeProgramFolder(m_server, testsupport::ProgramFolder(), &error)) << error;
    m_host = std::make_unique<settings::CMainHost>();
    grids::InitColumnPropertyTable();
    grids::InstallReportTableWindow();
    pages::RegisterRankingPageViews();
    // The sector table's column set.
    const std::string sets = testsupport::ProgramFolder() + "Setting/TableColGroup.cfg";
    const char* const fields[] = {"10058", "10047", "10049", "10057"};
    for (std::size_t n = 0; n < std::size(fields); ++n) {
      platform::WriteProfileString(sets, pages::kSectorIndexColumnSet, std::to_string(n), fields[n]);
    }
    childframe::SetLocalProviderHandle(kLocalHandle);
  }
  void TearDown() override {
    m_frame.reset();
    childframe::SetLocalProviderHandle(0);
    m_host.reset();
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
  }

  // The view in a page frame of its own, its panes built.
  pages::CFLHomeView* View() {
    m_frame = std::make_unique<childframe::CZQChildFrame>();
    auto* layout = new QVBoxLayout(m_frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new pages::CFLHomeView;
    layout->addWidget(view);
    m_frame->AddView(view);
    m_frame->SetActiveView(view);
    m_frame->resize(900, 700);
    m_frame->show();
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    return view;
  }

  quoteserver::QuoteAnswers m_server;
  std::unique_ptr<settings::CMainHost> m_host;
  std::unique_ptr<childframe::CZQChildFrame> m_frame;
  roadtest::RecordingAnswerer m_local;
};

TEST_F(HomeViewTest, PanesTakeTheirRecordsTablesAndLinks) {
  pages::CFLHomeView* view = View();
  ASSERT_NE(view->Splitter(), nullptr);
  pages::CViewBlockPage* sectors = view->GetPane(0, 0);
  pages::CViewBlockPage* members = view->GetPane(1, 0);
  pages::CViewBlockPage* sectorChart = view->GetPane(0, 1);
  pages::CViewBlockPage* memberChart = view->GetPane(1, 1);
  ASSERT_TRUE(sectors && members && sectorChart && memberChart);
  EXPECT_EQ(view->GetPane(2, 0), nullptr);
  EXPECT_EQ(view->GetPane(0, -1), nullptr);
  EXPECT_LE(sectors->width(), 400 + 10) << "the tables' column keeps its width, the charts take the rest";
  EXPECT_GT(sectorChart->width(), sectors->width());

  // The sector table lists the Shanghai market's sector indexes in its own column set.
  grids::CZQGridTable* sectorTable = pages::CFLHomeView::PaneTable(sectors);
  ASSERT_NE(sectorTable, nullptr);
  EXPECT_EQ(sectors->GetCodeRecord()->kind, 272);
  EXPECT_EQ(sectors->GetCodeRecord()->flags, 0x140);
  EXPECT_EQ(sectorTable->GetCurrentMarket().code.marketType, 0x110E);
  EXPECT_EQ(sectorTable->GetColumnSetName(), pages::kSectorIndexColumnSet);
  EXPECT_EQ(sectorTable->GetColumnOfField(10048), -1) << "the set has no opening price";
  EXPECT_FALSE(sectors->HasViewFlag(views::kViewFlagSplitA)) << "the unit flag is set only while the record is shown";

  // The member table opens a system sector named after the chosen sector's code, and is the sector
  // table's linked window.
  grids::CZQGridTable* memberTable = pages::CFLHomeView::PaneTable(members);
  ASSERT_NE(memberTable, nullptr);
  EXPECT_EQ(members->GetCodeRecord()->kind, 272);
  EXPECT_EQ(members->GetCodeRecord()->flags, 0x200);
  const foundation::CStockRecord* chosen = sectorTable->GetFocusStock();
  EXPECT_EQ(memberTable->GetCurrentMarket().GetName(), chosen != nullptr ? chosen->Code().GetCodeText() : std::string());
  EXPECT_EQ(sectorTable->GetLinkedWindow(), members->GetTableWindow()->Window()->Handle());
  EXPECT_EQ(memberTable->GetLinkedWindow(), platform::WindowHandle{0});

  for (pages::CViewBlockPage* chart : {sectorChart, memberChart}) {
    EXPECT_EQ(chart->GetCodeRecord()->kind, 96);
    EXPECT_EQ(chart->GetCodeRecord()->flags, 48);
    EXPECT_EQ(chart->GetTableWindow(), nullptr);
  }
  EXPECT_EQ(sectors->LinkedPages(), (std::vector<pages::CViewCutPage*>{sectorChart}));
  EXPECT_EQ(sectors->UnitPages(), (std::vector<pages::CViewCutPage*>{sectorChart, members}));
  EXPECT_EQ(members->LinkedPages(), (std::vector<pages::CViewCutPage*>{memberChart}));
  EXPECT_TRUE(members->UnitPages().empty());
  EXPECT_TRUE(sectorChart->LinkedPages().empty() && memberChart->UnitPages().empty());

  // The view asks for nothing itself and starts in state 0 with its request timer running.
  const std::size_t sent = m_local.packets.size();
  for (const int reason : {pages::kReasonFullRequest, pages::kReasonChangeStock, pages::kReasonRequestOnly}) {
    EXPECT_EQ(view->RequestPageData(reason, chosen, true, false), 0);
  }
  EXPECT_EQ(m_local.packets.size(), sent);
  EXPECT_EQ(view->StartState(), pages::kHomeStateBuilt);
  EXPECT_TRUE(view->HasTimer(view->RequestTimerId()));
  // A second initial update builds nothing new.
  view->OnInitialUpdate();
  EXPECT_EQ(view->GetPane(0, 0), sectors);
}

TEST_F(HomeViewTest, StartStepsWaitForTheFirstServerAnswer) {
  pages::CFLHomeView* view = View();
  grids::CZQGridTable* memberTable = pages::CFLHomeView::PaneTable(view->GetPane(1, 0));
  ASSERT_NE(memberTable, nullptr);

  // Before the first timer no answer moves the state.
  const std::string rows = roadtest::Packet(0x0201, 0, 1, 0);
  CommEvent server = roadtest::AnswerEvent(rows, kServerHandle);
  EXPECT_EQ(view->OnPageCommData(0, &server), pages::kCommDataAnswer);
  EXPECT_EQ(view->StartState(), pages::kHomeStateBuilt);

  // The first timer asks the panes for their data and stops.
  const std::size_t before = m_local.packets.size();
  view->FireTimer(view->RequestTimerId());
  EXPECT_EQ(view->StartState(), pages::kHomeStateRequested);
  EXPECT_FALSE(view->HasTimer(view->RequestTimerId()));
  EXPECT_GT(m_local.packets.size(), before) << "the tables asked for their rows";

  // Incomplete events and events without an answer are not handed on; a local answer never
  // advances the state.
  CommEvent partial = server;
  partial.state = 2;
  EXPECT_EQ(view->OnPageCommData(0, &partial), 0);
  CommEvent empty = server;
  empty.answer = nullptr;
  EXPECT_EQ(view->OnPageCommData(0, &empty), 0);
  EXPECT_EQ(view->OnPageCommData(0, nullptr), 0);
  CommEvent local = roadtest::AnswerEvent(rows, kLocalHandle);
  EXPECT_EQ(view->OnPageCommData(0, &local), pages::kCommDataAnswer);
  EXPECT_EQ(view->StartState(), pages::kHomeStateRequested);
  EXPECT_FALSE(view->HasTimer(view->LinkTimerId()));

  // The first server answer arms the link once.
  EXPECT_EQ(view->OnPageCommData(0, &server), pages::kCommDataAnswer);
  EXPECT_EQ(view->StartState(), pages::kHomeStateServerAnswered);
  EXPECT_TRUE(view->HasTimer(view->LinkTimerId()));
  const settings::CodeRecord membersBefore = memberTable->GetCurrentMarket();
  view->FireTimer(view->LinkTimerId());
  EXPECT_FALSE(view->HasTimer(view->LinkTimerId()));
  EXPECT_EQ(view->OnPageCommData(0, &server), pages::kCommDataAnswer);
  EXPECT_EQ(view->StartState(), pages::kHomeStateServerAnswered);
  EXPECT_FALSE(view->HasTimer(view->LinkTimerId()));
  // With no sector chosen yet (the sector table waits for the server's sorted rows) the link
  // leaves the member table and the sector chart as they were.
  EXPECT_EQ(memberTable->GetCurrentMarket().flags, membersBefore.flags);
  EXPECT_EQ(memberTable->GetCurrentMarket().GetName(), membersBefore.GetName());
  EXPECT_TRUE(view->GetPane(0, 1)->GetCodeRecord()->code.IsNull());
}

TEST_F(HomeViewTest, TableHandsItsChosenInstrumentToThePagesOfItsPane) {
  pages::CFLHomeView* view = View();
  grids::CZQGridTable* memberTable = pages::CFLHomeView::PaneTable(view->GetPane(1, 0));
  ASSERT_NE(memberTable, nullptr);
  std::vector<foundation::CStockRecord*> shares;
  marketdata::GetStocksOfType(0x1101, shares);
  ASSERT_FALSE(shares.empty());

  // From the member table's answers (mode 1): the member chart shows the member; the sector chart
  // keeps what it shows.
  const foundation::StockCode sectorChartCode = view->GetPane(0, 1)->GetCodeRecord()->code;
  EXPECT_EQ(memberTable->NotifyLinkedViews(shares[0], true), 1);
  EXPECT_EQ(view->GetPane(1, 1)->GetCodeRecord()->code, shares[0]->Code());
  EXPECT_EQ(view->GetPane(1, 1)->GetCodeRecord()->kind, 96);
  EXPECT_EQ(view->GetPane(0, 1)->GetCodeRecord()->code, sectorChartCode);
  EXPECT_EQ(view->GetPane(1, 0)->LastBatchSize(), 0u) << "mode 1 sends no batch";

  // From the sector table after it opened the members (mode 0): the sector chart shows the index,
  // and the sector chart and the member table are asked for in one batch.
  grids::CZQGridTable* sectorTable = pages::CFLHomeView::PaneTable(view->GetPane(0, 0));
  ASSERT_NE(sectorTable, nullptr);
  std::vector<foundation::CStockRecord*> sectors;
  marketdata::GetStocksOfType(0x110E, sectors);
  ASSERT_EQ(sectors.size(), 4u);
  EXPECT_EQ(sectors[0]->GetName(), "沪市精选指数");
  EXPECT_EQ(sectorTable->NotifyLinkedViews(sectors[0], false), 1);
  EXPECT_EQ(view->GetPane(0, 1)->GetCodeRecord()->code, sectors[0]->Code());
  EXPECT_EQ(view->GetPane(1, 1)->GetCodeRecord()->code, shares[0]->Code());
  EXPECT_GE(view->GetPane(0, 0)->LastBatchSize(), 1u);

  // A table in an ordinary page keeps its choice to itself.
  pages::CViewCutPage plain;
  plain.resize(400, 300);
  settings::CodeRecord record;
  record.kind = 272;
  record.flags = 0x140;
  record.code = foundation::StockCode(0x110E, "");
  plain.SetViewFlag(views::kViewFlagSplitA, false);
  plain.ChangeCode(record, true, true, 0, false);
  grids::CZQGridTable* table = pages::CFLHomeView::PaneTable(&plain);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->NotifyLinkedViews(shares[0], true), 0);
}

}  // namespace
