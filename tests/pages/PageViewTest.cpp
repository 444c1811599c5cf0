#include "pages/CViewCutPage.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "foundation/CommManager.h"
#include "foundation/PacketTypes.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"
#include "views/CViewObject.h"
#include "views/ViewTypes.h"

namespace {

// A chart object that counts the answers it is offered.
class CountingObject : public views::CViewObject {
 public:
  explicit CountingObject(bool visible = true) : m_visible(visible) {}
  views::CZQView* GetView() const override { return nullptr; }
  bool IsVisible() const override { return m_visible; }
  void OnCommData(const CommEvent*, views::CZQView*) override { ++quotes; }
  void OnInfoData(const CommEvent*, views::CZQView*) override { ++infos; }
  int quotes = 0;
  int infos = 0;

 private:
  bool m_visible;
};

// A table window that keeps what reaches it.
class RecordingTable : public pages::CPageTableWindow {
 public:
  explicit RecordingTable(QWidget* parent) : m_window(new platform::Window(parent)) {}
  platform::Window* Window() override { return m_window; }
  int OnCommData(platform::WParam wParam, const CommEvent*) override {
    answers.push_back(static_cast<int>(wParam));
    return 5;
  }
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(std::int8_t, int, childframe::StockItemList&) override { return {}; }
  std::string Title() const override { return "表格标题"; }
  bool Export(const std::string& path, int kind, QWidget*) override {
    exported = path;
    return true;
  }
  void Print(QPainter&, const QRect&) override { ++printed; }
  std::vector<int> answers;
  std::string exported;
  int printed = 0;

 private:
  platform::Window* m_window;
};

// A page that notes its keys, switches and requests: its request is a quote request whose key is
// its unit id.
class NotingPage : public pages::CViewCutPage {
 public:
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override { keys.push_back(key); }
  void RequestData() override { ++requests; }
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int, childframe::StockItemList&) override {
    const std::string packet = roadtest::Packet(0x0201, tag, 1000u + GetUnitId(), 0, std::string(8, '\0'), 1 << 2);
    return childframe::RequestBuffer(roadtest::Bytes(packet).begin(), roadtest::Bytes(packet).end());
  }
  int RequestPageData(int reason, const foundation::CStockRecord* stock, bool send, bool frameViews) override {
    pageRequests.push_back(reason);
    return pages::CViewCutPage::RequestPageData(reason, stock, send, frameViews);
  }
  void PropagateToUnits(int code, int* counter) override {
    ++propagated;
    pages::CViewCutPage::PropagateToUnits(code, counter);
  }
  int OnCutMenuCommand(std::uint32_t id, platform::LParam lParam) override {
    ++menuCommands;
    return pages::CViewCutPage::OnCutMenuCommand(id, lParam);
  }
  void FireTimer(platform::TimerId id) { OnTimer(id); }
  // Answers with handle 77 count as the information connection's.
  bool IsInfoAnswer(const CommEvent* event) const override { return event != nullptr && event->handle == 77; }
  void SetMain(views::CViewObject* object) {
    AddObject(object);
    SetMainObject(object);
  }
  std::vector<int> keys;
  std::vector<int> pageRequests;
  int requests = 0;
  int menuCommands = 0;
  int propagated = 0;
};

foundation::CStockRecord Stock(foundation::MarketType type, const char* code, const char* name = "测试股") {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(type, code));
  stock.SetName(name);
  return stock;
}

// The configuration's option of the key, added when the test's configuration has none.
settings::CSysOptionItem* Option(std::uint32_t key) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (settings::CSysOptionItem* option = config->GetOptionItem(key)) return option;
  auto item = std::make_unique<settings::CSysOptionItem>();
  item->Set(0, "选项", key, settings::OptionKind::kValue, "");
  return config->GetOptionList().Add(std::move(item));
}

std::vector<std::byte> Bytes(const platform::Archive& archive) {
  const auto bytes = archive.Bytes();
  return std::vector<std::byte>(bytes.begin(), bytes.end());
}

class PageViewTest : public testing::Test {
 protected:
  void SetUp() override {
    pages::RegisterSplitPageViews();
    foundation::GetCommManager().CloseAll();
    childframe::DiscardPendingBatches();
  }
  void TearDown() override {
    childframe::DiscardPendingBatches();
    pages::InstallLinkedUnitIds({});
    pages::InstallExportDialog({});
  }

  // A page frame holding the page alone.
  childframe::CZQChildFrame* Frame(pages::CViewCutPage* page, QSize size = {600, 400}) {
    auto* frame = new childframe::CZQChildFrame;
    m_frames.emplace_back(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    frame->AddView(page);
    frame->resize(size);
    frame->show();
    return frame;
  }

  std::vector<std::unique_ptr<childframe::CZQChildFrame>> m_frames;
  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
};

// --- Answers ---

TEST_F(PageViewTest, AnswersReachTheObjectsByConnectionMainObjectAndTableMode) {
  struct Case {
    const char* name;
    bool info;
    int state;
    bool main;
    bool table;
    int result;
    int visibleQuotes, hiddenQuotes, visibleInfos, hiddenInfos, tableAnswers;
  };
  const Case cases[] = {
      {"complete information answer", true, 4, true, false, 0, 0, 0, 1, 1, 0},
      {"information answer not complete", true, 2, true, false, 0, 0, 0, 0, 0, 0},
      {"information answer without a main object", true, 4, false, false, 0, 0, 0, 0, 0, 0},
      {"quote answer without a main object", false, 4, false, false, -2, 0, 0, 0, 0, 0},
      {"quote answer to the visible objects", false, 4, true, false, -2, 1, 0, 0, 0, 0},
      {"quote answer in table mode", false, 4, true, true, 5, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingObject visible, hidden(false);
    NotingPage page;
    page.AddObject(&visible);
    page.AddObject(&hidden);
    if (c.main) page.SetMainObject(&visible);
    RecordingTable table(&page);
    if (c.table) page.SetTableWindow(&table);
    CommEvent event;
    event.handle = c.info ? 77 : 12;
    event.state = c.state;
    EXPECT_EQ(page.OnPageCommData(1, &event), c.result);
    EXPECT_EQ(visible.quotes, c.visibleQuotes);
    EXPECT_EQ(hidden.quotes, c.hiddenQuotes);
    EXPECT_EQ(visible.infos, c.visibleInfos);
    EXPECT_EQ(hidden.infos, c.hiddenInfos);
    EXPECT_EQ(table.answers.size(), static_cast<std::size_t>(c.tableAnswers));
    page.SetTableWindow(nullptr);
  }
}

TEST_F(PageViewTest, EachPageTakesAnAnswerOnceAndADestroyedLinkedPageIsForgotten) {
  CountingObject own, ofLinked, ofChild;
  auto* page = new NotingPage;
  Frame(page);
  auto linked = std::make_unique<NotingPage>();
  auto child = std::make_unique<NotingPage>();
  page->SetMain(&own);
  linked->SetMain(&ofLinked);
  child->SetMain(&ofChild);
  page->SetLinkedPage(linked.get());
  EXPECT_EQ(linked->LinkedPage(), page);
  // The linked page is also a child page: two groups, one answer.
  page->AddChildPage(linked.get());
  page->AddChildPage(child.get());
  page->SetLinkedPage(linked.get());
  CommEvent event;
  event.handle = 12;
  EXPECT_EQ(platform::SendMessage(page->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event)),
            -2);
  EXPECT_EQ(own.quotes, 1);
  EXPECT_EQ(ofLinked.quotes, 1);
  EXPECT_EQ(ofChild.quotes, 1);

  linked->DestroyWindow();
  linked.reset();
  EXPECT_EQ(page->LinkedPage(), nullptr);
  platform::SendMessage(page->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_EQ(own.quotes, 2);
  EXPECT_EQ(ofChild.quotes, 2);
  page->RemoveAllObjects();
  child->RemoveAllObjects();
}

// --- Instruments ---

TEST_F(PageViewTest, InstrumentSwitchFollowsThePageKind) {
  const foundation::CStockRecord index = Stock(0x1100, "000001", "上证指数");
  const foundation::CStockRecord share = Stock(0x1101, "600000", "浦发银行");
  const int indexKind = views::GetIndexPageKind(index);
  ASSERT_TRUE((indexKind >= 16 && indexKind <= 34) || indexKind == 40);
  struct Case {
    int kind;
    std::uint32_t flags;
    bool isIndex;
    bool rights20;
    int newKind;
    int newFlags;
    bool copied;
  };
  const Case cases[] = {
      {105, 7, true, true, 105, 7, true},          {36, 7, false, true, 36, 7, true},
      {117, 7, false, true, 117, 7, true},         {96, 7, true, true, indexKind, 0x30, true},
      {96, 7, false, true, 96, 7, true},           {20, 7, true, true, indexKind, 0x30, true},
      {40, 7, false, true, 96, 0x30, true},        {161, 7, false, true, 161, 7, true},
      {161, 0x10007, false, true, 161, 0x10007, false}, {130, 7, false, true, 96, 0x30, true},
      {0, 7, false, true, views::GetIndexPageKind(share), 0x30, true}, {0, 7, false, false, views::GetIndexPageKind(share), 0x35, true},
      {-3, 0x20000, false, true, -3, 0x20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flags " << c.flags);
    const pages::StockKindChange change = pages::KindForStock(c.kind, c.flags, c.isIndex ? index : share, c.rights20);
    EXPECT_EQ(change.kind, c.newKind);
    EXPECT_EQ(change.keepFlags ? static_cast<int>(c.flags) : change.flags, c.newFlags);
    EXPECT_EQ(change.copyStock, c.copied);
  }

  NotingPage page;
  settings::CodeRecord record;
  record.kind = 96;
  page.AssignCodeRecord(record);
  // Flags with a low half of 0 switch without asking for data.
  EXPECT_TRUE(page.ChangeStock(&index, 0x10000, nullptr));
  EXPECT_EQ(page.GetCodeRecord()->kind, indexKind);
  EXPECT_EQ(page.GetCodeRecord()->code, index.Code());
  EXPECT_EQ(page.requests, 0);
  EXPECT_TRUE(page.ChangeStock(&share, 1, nullptr));
  EXPECT_EQ(page.requests, 1);
  EXPECT_FALSE(page.ChangeStock(nullptr, 1, nullptr));
  RecordingTable table(&page);
  page.SetTableWindow(&table);
  EXPECT_FALSE(page.ChangeStock(&share, 1, nullptr));
  page.SetTableWindow(nullptr);
}

// --- Timers ---

TEST_F(PageViewTest, AutomaticPageChangeIntervalAndTheTimersByTheirIds) {
  struct Case {
    const char* option;
    int interval;
  };
  for (const Case& c : {Case{"", 1000}, Case{"0.5", 500}, Case{"3", 3000}, Case{"abc", 1000}, Case{"0", 1000}}) {
    const std::string text = c.option;
    EXPECT_EQ(pages::AutoPageIntervalMs(&text), c.interval) << c.option;
  }
  EXPECT_EQ(pages::AutoPageIntervalMs(nullptr), 1000);

  settings::CSysOptionItem* option = Option(pages::kOptionAutoPageSeconds);
  ASSERT_NE(option, nullptr);
  option->value = "";
  auto* page = new NotingPage;
  Frame(page);
  // Without a main object the page has nothing to turn over.
  page->SetAutoPageChange(true);
  EXPECT_FALSE(page->HasTimer(pages::kAutoPageChangeTimer));
  CountingObject main;
  page->SetMain(&main);
  page->SetAutoPageChange(true);
  EXPECT_TRUE(page->HasTimer(pages::kAutoPageChangeTimer));
  EXPECT_EQ(option->value, "1");
  page->FireTimer(pages::kAutoPageChangeTimer);
  EXPECT_EQ(page->keys, std::vector<int>{34});
  EXPECT_TRUE(page->IsAutoPageChange());

  page->ArmDeferredCommand({std::byte{1}, std::byte{2}});
  const platform::TimerId deferred = page->DeferredTimerId();
  EXPECT_NE(deferred, 0u);
  EXPECT_NE(deferred, pages::kAutoPageChangeTimer);
  EXPECT_TRUE(page->HasTimer(deferred));
  page->FireTimer(deferred);
  EXPECT_FALSE(page->HasTimer(deferred));
  EXPECT_EQ(page->pageRequests, std::vector<int>{34});
  // Any other id is no timer of the page's own.
  page->FireTimer(4711);
  EXPECT_EQ(page->pageRequests.size(), 1u);
  EXPECT_EQ(page->keys.size(), 1u);
  page->SetAutoPageChange(false);
  EXPECT_FALSE(page->HasTimer(pages::kAutoPageChangeTimer));
  page->RemoveAllObjects();
  option->value = "1";
}

// --- Linked units ---

class LinkedUnitsTest : public PageViewTest {
 protected:
  // Three analysis units 1, 2, 3 in one frame, each showing a page; unit 3 takes no part in
  // linking.
  void SetUp() override {
    PageViewTest::SetUp();
    frame = std::make_unique<childframe::CZQChildFrame>();
    // The units stand in the frame's page, the layout's top page.
    auto* frameLayout = new QVBoxLayout(frame.get());
    top = new NotingPage;
    frameLayout->addWidget(top);
    auto* layout = new QVBoxLayout(top);
    for (int i = 0; i < 3; ++i) {
      auto* unit = new pages::CZQSplitViewBase;
      layout->addWidget(unit);
      auto page = std::make_unique<NotingPage>();
      NotingPage* raw = page.get();
      unit->AddTabView(std::move(page), "单元", 0);
      frame->AddView(raw);
      units.push_back(raw);
    }
    units[2]->SetViewFlag(pages::kViewFlagNoLinking, false);
    frame->show();
    // Units number themselves when first shown.
    for (std::int16_t number : {1, 2, 3}) units[number - 1]->SetUnitId(number);
  }

  // The keys of the requests that left in the one batch; fails when not exactly one combined
  // packet carried them.
  std::vector<std::uint32_t> SentKeys() {
    std::vector<std::uint32_t> keys;
    int carrying = 0;
    for (const std::string& packet : local.packets) {
      std::vector<std::span<const std::byte>> parts;
      if (!foundation::SplitCombinedPacket(roadtest::Bytes(packet), parts)) continue;
      bool ours = false;
      for (auto part : parts) {
        const std::string text = roadtest::Text(part);
        const std::uint32_t key = static_cast<std::uint8_t>(text[4]) | (static_cast<std::uint8_t>(text[5]) << 8);
        if (key >= 1000 && key < 1100) {
          keys.push_back(key - 1000);
          ours = true;
        }
      }
      carrying += ours ? 1 : 0;
    }
    EXPECT_LE(carrying, 1);
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  roadtest::RecordingAnswerer local;
  std::unique_ptr<childframe::CZQChildFrame> frame;
  NotingPage* top = nullptr;
  std::vector<NotingPage*> units;
};

TEST_F(LinkedUnitsTest, PageRequestsByReasonInOneBatch) {
  const foundation::CStockRecord share = Stock(0x1101, "600036");
  EXPECT_EQ(units[0]->GetUnitId(), 1);
  EXPECT_TRUE(units[1]->BelongsToUnit(2));
  NotingPage outside;
  EXPECT_EQ(outside.GetUnitId(), pages::kNoUnitId);
  EXPECT_FALSE(outside.BelongsToUnit(pages::kNoUnitId));

  struct Case {
    const char* name;
    int reason;
    bool links;
    std::vector<std::uint32_t> keys;
    bool switched;
  };
  const Case cases[] = {
      {"41 asks the linked units and the page, switching nobody", 41, true, {1, 2}, false},
      {"34 switches the linked units and asks them with the page", 34, true, {1, 2}, true},
      {"13 without links asks every unit but those that take no part", 13, false, {2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    local.packets.clear();
    for (NotingPage* unit : units) unit->AssignCodeRecord(settings::CodeRecord{});
    pages::InstallLinkedUnitIds(c.links ? pages::LinkedUnitIdsHook([](const std::string&, const pages::CViewCutPage&) {
      return std::vector<std::string>{"2"};
    })
                                        : pages::LinkedUnitIdsHook());
    units[0]->RequestPageData(c.reason, &share, true, false);
    EXPECT_EQ(SentKeys(), c.keys);
    EXPECT_EQ(units[1]->GetCodeRecord()->code == share.Code(), c.switched);
    EXPECT_NE(units[2]->GetCodeRecord()->code, share.Code());
  }
  // Without the send flag nothing leaves.
  local.packets.clear();
  units[0]->RequestPageData(41, &share, false, false);
  EXPECT_TRUE(SentKeys().empty());
  EXPECT_EQ(pages::LastLinkedStock(), share.Code());
}

TEST_F(LinkedUnitsTest, LinkingTheTopPagesUnitsAsksEachUnitOnceInOneBatch) {
  const foundation::CStockRecord share = Stock(0x1101, "600519");
  // The top page's unit (none: 65535) is linked with unit 2; the calling page's own unit joins.
  std::vector<std::string> asked;
  pages::InstallLinkedUnitIds([&asked](const std::string& unit, const pages::CViewCutPage&) {
    asked.push_back(unit);
    return std::vector<std::string>{"2"};
  });
  struct Case {
    const char* name;
    int reason;
    std::vector<std::uint32_t> keys;
    bool switched;
  };
  const Case cases[] = {
      {"41 asks unit 2 and the page once, switching nobody", 41, {1, 2}, false},
      {"34 switches both and asks each once", 34, {1, 2}, true},
      {"13 switches both and asks them", 13, {1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    local.packets.clear();
    asked.clear();
    for (NotingPage* unit : units) unit->AssignCodeRecord(settings::CodeRecord{});
    EXPECT_TRUE(units[0]->LinkUnitsToStock(c.reason, &share, true));
    EXPECT_EQ(asked, std::vector<std::string>{"65535"});
    EXPECT_EQ(SentKeys(), c.keys);
    EXPECT_EQ(units[0]->GetCodeRecord()->code == share.Code(), c.switched);
    EXPECT_EQ(units[1]->GetCodeRecord()->code == share.Code(), c.switched);
    EXPECT_NE(units[2]->GetCodeRecord()->code, share.Code());
  }
  EXPECT_EQ(pages::LastLinkedStock(), share.Code());

  // Refused: no instrument, the top page itself, a page outside any frame. Without the send flag
  // the requests are built and nothing leaves.
  local.packets.clear();
  EXPECT_FALSE(units[0]->LinkUnitsToStock(34, nullptr, true));
  EXPECT_FALSE(top->LinkUnitsToStock(34, &share, true));
  NotingPage outside;
  EXPECT_FALSE(outside.LinkUnitsToStock(34, &share, true));
  EXPECT_TRUE(units[0]->LinkUnitsToStock(41, &share, false));
  EXPECT_TRUE(SentKeys().empty());
}

TEST_F(LinkedUnitsTest, UnitTabsNoticesAndChildPages) {
  pages::InstallLinkedUnitIds([](const std::string&, const pages::CViewCutPage&) {
    return std::vector<std::string>{"2", "3", "9"};
  });
  // Every linked id counts; unit 3 takes no part in linking and 9 is no unit.
  EXPECT_EQ(units[0]->BroadcastToUnitTabs(pages::kCommandBrokerFirst, 0, 0), 3);
  EXPECT_EQ(units[0]->menuCommands, 0);
  EXPECT_EQ(units[1]->menuCommands, 1);
  EXPECT_EQ(units[2]->menuCommands, 0);
  // The base page takes every menu command of the units as done.
  EXPECT_EQ(units[1]->OnCutMenuCommand(pages::kCommandBrokerFirst, 0), 1);

  // A notice goes round the linked units once per round, never for code 1; outside a layout it
  // goes to the linked page.
  units[0]->SetViewFlag(pages::kViewFlagLayoutUnit, false);
  struct Notice {
    const char* name;
    int code;
    int counter;
    int reached;
  };
  for (const Notice& n : {Notice{"a fresh round reaches unit 2", 5, 0, 1}, Notice{"code 1 reaches nobody", 1, 0, 0},
                          Notice{"a round already made reaches nobody", 5, 1, 0}}) {
    SCOPED_TRACE(n.name);
    for (NotingPage* unit : units) unit->propagated = 0;
    int counter = n.counter;
    units[0]->PropagateToUnits(n.code, &counter);
    EXPECT_EQ(units[1]->propagated, n.reached);
    EXPECT_EQ(units[2]->propagated, 0);
    EXPECT_EQ(counter, n.counter + n.reached);
  }
  NotingPage lone;
  NotingPage partner;
  lone.SetLinkedPage(&partner);
  int counter = 0;
  // Links are mutual: the partner does not hand it back without end.
  lone.PropagateToUnits(5, &counter);
  EXPECT_EQ(partner.propagated, 1);
  EXPECT_EQ(lone.propagated, 1);
  lone.SetLinkedPage(nullptr);

  // Reloading shows the page's own record again and asks for its data.
  settings::CodeRecord record;
  record.kind = 105;
  record.code = foundation::StockCode(0x1101, "600000");
  units[1]->AssignCodeRecord(record);
  const int before = units[1]->requests;
  units[1]->ReloadPage();
  EXPECT_EQ(units[1]->requests, before + 1);
  EXPECT_EQ(units[1]->GetCodeRecord()->code, record.code);

  // Child pages: found by their key and taken out of the list; their requests join in order.
  NotingPage first;
  NotingPage second;
  std::vector<QPointer<pages::CViewCutPage>> list{&first, &second};
  second.SetUnitKey(&first);
  EXPECT_EQ(pages::CViewCutPage::TakeChildPage(&second, list), nullptr);
  EXPECT_EQ(pages::CViewCutPage::TakeChildPage(&first, list), &first);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(pages::CViewCutPage::TakeChildPage(&first, list), &second);
  EXPECT_TRUE(list.empty());

  NotingPage parent;
  parent.AddChildPage(&first);
  parent.AddChildPage(&second);
  std::vector<childframe::RequestBuffer> requests;
  childframe::StockItemList items;
  EXPECT_EQ(parent.CollectChildRequests(7, 0, items, requests), 0);
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(PageViewTest, NextInstrumentStepsRoundTheOwnListElseTheFrame) {
  foundation::CStockRecord a = Stock(0x1101, "600000");
  foundation::CStockRecord b = Stock(0x1101, "600036");
  foundation::CStockRecord c = Stock(0x1101, "600519");
  std::vector<foundation::CStockRecord*> list{&a, &b, &c};
  struct Case {
    const char* name;
    foundation::CStockRecord* current;
    bool forward;
    foundation::CStockRecord* next;
  };
  const Case cases[] = {
      {"forward from the last goes to the first", &c, true, &a},
      {"backward from the first goes to the last", &a, false, &c},
      {"forward in the middle", &a, true, &b},
      {"backward in the middle", &b, false, &a},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    NotingPage page;
    settings::CodeRecord record;
    record.kind = 105;
    record.code = t.current->Code();
    page.SetInstrumentList(&record, &list, -1);
    EXPECT_EQ(page.GetNextStock(t.current, t.forward), t.next);
    // The chart objects' Page Up and Page Down reach the same step.
    page.SetInstrumentList(&record, &list, -1);
    EXPECT_EQ(page.StepInstrument(t.current, t.forward), t.next);
  }
  // Without a list, a current instrument or a frame there is none.
  NotingPage alone;
  EXPECT_EQ(alone.GetNextStock(nullptr, true), nullptr);
  EXPECT_EQ(alone.GetNextStock(&a, true), nullptr);
}

TEST_F(PageViewTest, UnitsWithoutChartsAndTheFramesRightHandPage) {
  auto* page = new NotingPage;
  Frame(page, {1000, 400});
  struct Case {
    const char* name;
    int kind;
    bool nonChart;
  };
  const Case cases[] = {
      {"a technical page shows a chart", 105, false},
      {"an intraday page shows a chart", 96, false},
      {"a page of no kind counts as a chart", 0, false},
      {"a page of a kind without a page type counts as a chart", 130, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::CodeRecord record;
    record.kind = c.kind;
    page->AssignCodeRecord(record);
    EXPECT_EQ(page->IsNonChartUnit(), c.nonChart);
    EXPECT_EQ(page->HasNoChartUnit(), c.nonChart);
  }
  // A table shows no chart.
  {
    RecordingTable table(page);
    page->SetTableWindow(&table);
    EXPECT_TRUE(page->IsNonChartUnit());
    EXPECT_TRUE(page->HasNoChartUnit());
    page->SetTableWindow(nullptr);
  }
  EXPECT_EQ(page->GetLinkedPage(), nullptr);

  // The side pane split off: the page with the splitter shows no chart itself, the side pane is
  // the right-hand page of the frame for every page in it, and a pane without room is collapsed.
  settings::CodeRecord record;
  record.kind = 105;
  page->AssignCodeRecord(record);
  ASSERT_TRUE(page->SplitWithSidePane(pages::kSplitColumns));
  auto* own = qobject_cast<pages::CViewCutPage*>(page->FirstPane());
  auto* side = qobject_cast<pages::CViewCutPage*>(page->SecondPane());
  ASSERT_NE(own, nullptr);
  ASSERT_NE(side, nullptr);
  EXPECT_TRUE(page->IsNonChartUnit());
  EXPECT_TRUE(side->IsNonChartUnit());
  EXPECT_EQ(page->GetLinkedPage(), side);
  EXPECT_EQ(own->GetLinkedPage(), side);
  EXPECT_EQ(side->GetLinkedPage(), own);
  EXPECT_FALSE(own->IsCollapsedInSplitter());
  EXPECT_FALSE(own->HasNoChartUnit());
  page->Splitter()->setSizes({0, 1000});
  EXPECT_TRUE(own->IsCollapsedInSplitter());
  EXPECT_TRUE(own->HasNoChartUnit());
}

// A right-hand page whose panel manager is a counting object.
class PanelPage : public NotingPage {
 public:
  bool IsRightHandPage() const override { return true; }
  views::CViewObject* GetRightPanelManager() const override { return withManager ? &manager : nullptr; }
  mutable CountingObject manager;
  bool withManager = true;
};

TEST_F(PageViewTest, TheLinkedPagesPanelsFollowTheInstrumentTheChartShows) {
  struct Call {
    const pages::CViewCutPage* page;
    int kind;
    foundation::StockCode code;
    bool noStockSync;
  };
  std::vector<Call> calls;
  pages::InstallRightPanel([&calls](pages::CViewCutPage& page, int kind, const foundation::CStockRecord* stock, bool sync) {
    calls.push_back({&page, kind, stock != nullptr ? stock->Code() : foundation::StockCode{}, sync});
    return 1;
  });
  const foundation::CStockRecord first = Stock(0x1101, "600000");
  const foundation::CStockRecord last = Stock(0x1101, "600036");
  struct Case {
    const char* name;
    int kind;
    bool linked;
    bool manager;
    int role;
    bool follows;
  };
  const Case cases[] = {
      {"a K-line page hands the last of a burst to its linked panels", 105, true, true, 1, true},
      {"an intraday page too", 96, true, true, 1, true},
      {"a page that shows no chart does not", 130, true, true, 1, false},
      {"a page without a linked page does not", 105, false, true, 1, false},
      {"a linked page without panels takes nothing", 105, true, false, 1, false},
      {"a page of role 2 does not", 105, true, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    NotingPage chart;
    PanelPage right;
    right.withManager = c.manager;
    settings::CodeRecord record;
    record.kind = c.kind;
    chart.AssignCodeRecord(record);
    chart.SetViewRole(c.role);
    if (c.linked) chart.SetLinkedPage(&right);
    chart.OnStockShown(first);
    chart.OnStockShown(last);
    QCoreApplication::processEvents();
    if (!c.follows) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].page, &right);
    EXPECT_EQ(calls[0].kind, -1);
    EXPECT_EQ(calls[0].code, last.Code());
    EXPECT_FALSE(calls[0].noStockSync);
  }
  pages::InstallRightPanel({});
}

TEST_F(PageViewTest, MessagesOfOtherWindowsAskForDataTellTheFrameAndEndTheSplit) {
  auto* page = new NotingPage;
  childframe::CZQChildFrame* frame = Frame(page);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgRequestData, 0, 0), 0);
  EXPECT_EQ(page->requests, 1);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgIsInActiveFrame, 0, 0),
            frame == childframe::GetActiveChildFrame() ? 1 : 0);
  NotingPage outside;
  EXPECT_EQ(platform::SendMessage(outside.Handle(), pages::kMsgIsInActiveFrame, 0, 0), 0);

  // The split ends with both units: the frame lists neither, and no page stays the pressed one.
  ASSERT_TRUE(page->SplitPage(pages::kSplitColumns));
  const platform::WindowHandle first = qobject_cast<platform::Window*>(page->FirstPane())->Handle();
  pages::SetLastPressedPage(page);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgCloseSplit, 0, 0), 0);
  EXPECT_FALSE(page->HasSplitter());
  EXPECT_EQ(page->SplitMode(), pages::kSplitNone);
  EXPECT_EQ(page->FirstPane(), nullptr);
  EXPECT_EQ(pages::LastPressedPage(), nullptr);
  const std::vector<platform::WindowHandle>& listed = frame->ViewHandles();
  EXPECT_EQ(std::find(listed.begin(), listed.end(), first), listed.end());
}

// --- Splits ---

TEST_F(PageViewTest, SidePaneTakesItsWidthAndTheGridFollowsItsOption) {
  for (auto [width, side] : {std::pair{1000, views::kSidePaneWidth}, std::pair{150, views::kSidePaneWidth}}) {
    auto* page = new NotingPage;
    Frame(page, {width, 300});
    ASSERT_TRUE(page->SplitWithSidePane(pages::kSplitColumns));
    EXPECT_FALSE(page->SplitWithSidePane(pages::kSplitColumns));
    const QList<int> sizes = page->Splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[1], std::min(side, width - page->Splitter()->handleWidth()));
    EXPECT_EQ(sizes[0], std::max(width - side - page->Splitter()->handleWidth(), 0)) << width;
    EXPECT_EQ(qobject_cast<pages::CViewCutPage*>(page->SecondPane())->LinkedPage(), page->FirstPane());
    // Never narrower than its panels need; the chart takes what the window gains or loses.
    EXPECT_EQ(page->SecondPane()->minimumWidth(), views::kSidePaneMinWidth);
  }

  struct Case {
    std::int32_t command;
    const char* option;
    int rows, columns;
  };
  for (const Case& c : {Case{29856, "3*4", 3, 4}, Case{29856, "1*1", 1, 2}, Case{29856, "22", 2, 3},
                        Case{29856, "", 2, 2}, Case{29857, "3*4", 2, 4}, Case{26227, "", 3, 3},
                        Case{27331, "", 3, 3}, Case{30000, "", 0, 0}}) {
    const pages::GridSize size = pages::UnitGridSize(c.command, c.option);
    EXPECT_EQ(size.rows, c.rows) << c.command << " " << c.option;
    EXPECT_EQ(size.columns, c.columns) << c.command << " " << c.option;
  }
  settings::CSysOptionItem* option = Option(pages::kOptionMultiGrid);
  ASSERT_NE(option, nullptr);
  option->value = "3*4";
  auto* page = new NotingPage;
  Frame(page);
  page->BuildUnitGrid("CViewCutPage", 29856);
  EXPECT_EQ(page->GridShape().rows, 3);
  EXPECT_EQ(page->GridShape().columns, 4);
  EXPECT_NE(qobject_cast<pages::CViewCutPage*>(page->GridCell(2, 3)), nullptr);
  EXPECT_EQ(page->GridCell(3, 0), nullptr);
  // Only page views make a grid.
  page->BuildUnitGrid("CMainFrame", 29856);
  EXPECT_EQ(page->GridCell(0, 0), nullptr);
  option->value = "2*2";
}

// A chart page alone in its frame splits off its right-hand area once the page has shown its
// chart, when the display option asks for it; a page in a pane, a page of another kind or a page
// with the option off keeps its whole width.
TEST_F(PageViewTest, AChartPageAloneInItsFrameSplitsOffItsRightHandArea) {
  settings::CSysConfig* config = settings::GetSysConfig();
  ASSERT_NE(config, nullptr);
  struct Case {
    const char* name;
    int kind;
    bool option, framed, splits;
  };
  for (const Case& c : {Case{"intraday page", views::kKindTrend, true, true, true},
                        Case{"K-line page", views::kKindKLine, true, true, true},
                        Case{"option off", views::kKindTrend, false, true, false},
                        Case{"quote page", 0, true, true, false},
                        Case{"no frame", views::kKindTrend, true, false, false}}) {
    SCOPED_TRACE(c.name);
    if (c.option) config->SetFlags(settings::display_flag::kWantRightInfoBar, 0);
    else config->ClearFlags(settings::display_flag::kWantRightInfoBar, 0);
    auto* page = new NotingPage;
    std::unique_ptr<NotingPage> alone(c.framed ? nullptr : page);
    page->KeyRecord().kind = c.kind;
    if (c.framed) Frame(page, {1000, 300});
    // The page's switch showed its chart: the side pane follows once the switch is over.
    page->OnMainObjectShown(nullptr, nullptr, 0);
    EXPECT_FALSE(page->HasSplitter());
    QCoreApplication::processEvents();
    EXPECT_EQ(page->HasSplitter(), c.splits);
    if (!c.splits) continue;
    auto* chart = qobject_cast<pages::CViewCutPage*>(page->FirstPane());
    auto* side = qobject_cast<pages::CViewCutPage*>(page->SecondPane());
    ASSERT_TRUE(chart != nullptr && side != nullptr);
    EXPECT_EQ(side->LinkedPage(), chart);
    EXPECT_EQ(chart->GetCodeRecord()->kind, c.kind) << "the chart pane shows the page's record";
    EXPECT_FALSE(chart->CanShowSidePane()) << "a pane never splits again";
    EXPECT_FALSE(page->ShowRightArea(true, 0)) << "split once";
  }
  config->SetFlags(settings::display_flag::kWantRightInfoBar, 0);
}

TEST_F(PageViewTest, EmptyPageSplitsIntoTwoUnitsAndClosingOneRebuildsTheUnitList) {
  auto* chart = new NotingPage;
  Frame(chart);
  CountingObject main;
  chart->SetMain(&main);
  EXPECT_FALSE(chart->SplitPage(pages::kSplitRows));
  chart->RemoveAllObjects();
  chart->SetMainObject(nullptr);

  auto* page = new NotingPage;
  childframe::CZQChildFrame* frame = Frame(page, {600, 401});
  EXPECT_FALSE(page->SplitPage(0));
  ASSERT_TRUE(page->SplitPage(pages::kSplitRows));
  auto* first = qobject_cast<pages::CZQSplitViewBase*>(page->FirstPane());
  auto* second = qobject_cast<pages::CZQSplitViewBase*>(page->SecondPane());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const QList<int> sizes = page->Splitter()->sizes();
  EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
  auto handles = [&] {
    std::vector<platform::WindowHandle> live;
    for (platform::WindowHandle handle : frame->ViewHandles()) {
      if (handle != page->Handle() && platform::IsWindowAlive(handle)) live.push_back(handle);
    }
    return live;
  };
  EXPECT_EQ(handles(), (std::vector<platform::WindowHandle>{first->Handle(), second->Handle()}));

  // A page inside the first unit closes its unit: the second takes the page.
  auto inside = std::make_unique<NotingPage>();
  NotingPage* raw = inside.get();
  first->AddTabView(std::move(inside), "单元", 0);
  ASSERT_TRUE(raw->CloseSplitPane());
  EXPECT_FALSE(page->HasSplitter());
  EXPECT_EQ(page->SplitMode(), pages::kSplitContainer);
  EXPECT_EQ(page->GetContentView(), second);
  EXPECT_EQ(handles(), (std::vector<platform::WindowHandle>{second->Handle()}));
}

// --- Page file ---

class PageFileTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", "CViewCutPage"});
    host.Manager().AddDocTemplate({29856, "多图组合", "CViewCutPage"});
  }
  pages::CZQDoc* NewPage() {
    childframe::CZQChildFrame* frame = pages::OpenPageByCommand(29856, true, 0, nullptr);
    return frame != nullptr ? pages::CZQDoc::OfFrame(frame) : nullptr;
  }
  static pages::CViewCutPage* Page(pages::CZQDoc* document) {
    return dynamic_cast<pages::CViewCutPage*>(document->Views().front());
  }
  static std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
  static void WriteFile(const std::string& path, std::string_view bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
};

TEST_F(PageFileTest, TwoRowSplitSavesItsRowsAndReloadsToTheSameBytes) {
  pages::CZQDoc* document = NewPage();
  ASSERT_NE(document, nullptr);
  pages::CViewCutPage* page = Page(document);
  ASSERT_TRUE(page->SplitPage(pages::kSplitRows));
  page->Splitter()->resize(400, 200 + page->Splitter()->handleWidth());
  page->Splitter()->setSizes({120, 80});
  page->Splitter()->UpdateSplitRatio();
  const std::string path = folder + "SelfDir/两行.qte";
  ASSERT_TRUE(document->OnSaveDocument(path)) << document->LastError();
  EXPECT_EQ(page->SplitInfo()[1] & 0xFFFF, 120u);
  EXPECT_EQ(page->SplitInfo()[3] & 0xFFFF, 80u);
  EXPECT_EQ(page->SplitInfo()[1] >> 16, 0u);
  const std::string saved = ReadFile(path);

  pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
  ASSERT_NE(reopened, nullptr) << host.Manager().LastError();
  pages::CViewCutPage* again = Page(reopened);
  EXPECT_EQ(again->SplitMode(), pages::kSplitRows);
  ASSERT_NE(qobject_cast<pages::CZQSplitViewBase*>(again->SecondPane()), nullptr);
  const std::string resaved = folder + "SelfDir/两行-再存.qte";
  ASSERT_TRUE(reopened->OnSaveDocument(resaved)) << reopened->LastError();
  // The frame's place is the one thing the second page may hold otherwise.
  const std::size_t placement = 44;
  ASSERT_GT(saved.size(), placement);
  EXPECT_EQ(ReadFile(resaved).substr(0, saved.size() - placement), saved.substr(0, saved.size() - placement));

  // Every shorter file is refused and the page keeps its split.
  const std::string cut = folder + "SelfDir/截断.qte";
  for (std::size_t length = 1; length < saved.size(); ++length) {
    WriteFile(cut, std::string_view(saved).substr(0, length));
    EXPECT_FALSE(reopened->OnOpenDocument(cut)) << length;
  }
  EXPECT_EQ(again->SplitMode(), pages::kSplitRows);
  EXPECT_TRUE(again->HasSplitter());
}

TEST_F(PageFileTest, PagePartsThatDoNotFitAreRefused) {
  // The page part of a unit container: the content's class, its byte, the layout unit, the table
  // block and the unit id.
  auto container = [](const std::string& className, std::uint8_t tableBlock) {
    pages::CViewCutPage blank;
    platform::Archive archive;
    blank.views::CZQBaseView::Serialize(archive);
    archive.WriteLong(pages::kSplitContainer);
    archive.WriteString(className);
    archive.WriteByte(0);
    archive.WriteLong(-1);
    archive.WriteByte(tableBlock);
    archive.WriteWord(0xFFFF);
    return Bytes(archive);
  };
  // A split nested `depth` times: each level's first unit holds a tab with the next page.
  std::function<void(platform::Archive&, int)> nested = [&](platform::Archive& archive, int depth) {
    pages::CViewCutPage blank;
    blank.views::CZQBaseView::Serialize(archive);
    archive.WriteLong(depth == 0 ? pages::kSplitNone : pages::kSplitRows);
    for (int i = 0; i < 4; ++i) archive.WriteDword(0);
    archive.WriteWord(0xFFFF);
    if (depth == 0) return;
    archive.WriteByte(1);
    pages::CZQSplitViewBase unit;
    unit.views::CZQBaseView::Serialize(archive);
    archive.WriteDword(0);
    archive.WriteByte(1);
    archive.WriteWord(1);
    archive.WriteShort(0);
    archive.WriteString("CViewCutPage");
    archive.WriteString("单元");
    archive.WriteLong(0);
    nested(archive, depth - 1);
    archive.WriteByte(0);
    archive.WriteByte(0);
  };
  auto nestedBytes = [&](int depth) {
    platform::Archive archive;
    nested(archive, depth);
    return Bytes(archive);
  };
  struct Case {
    const char* name;
    std::vector<std::byte> part;
    bool loads;
  };
  const Case cases[] = {
      {"a container of the page itself", container("CViewCutPage", 0), true},
      {"a container of a class that is no page view", container("CMainFrame", 0), false},
      {"a container of an unknown class", container("CNoSuchView", 0), false},
      {"a table block that nothing reads", container("CViewCutPage", 1), false},
      {"units nested a few levels", nestedBytes(3), true},
      {"units nested past the bound", nestedBytes(pages::kMaxPageNesting + 2), false},
  };
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages::CViewCutPage page;
    platform::Archive archive(c.part);
    archive.SetLoadVersion(pages::kPageFileVersion);
    EXPECT_EQ(page.Serialize(archive), c.loads);
  }

  // Through the page store: the refusal names the page.
  pages::CZQDoc* document = NewPage();
  ASSERT_NE(document, nullptr);
  const std::string path = folder + "SelfDir/好页面.qte";
  ASSERT_TRUE(document->OnSaveDocument(path));
  const std::string bytes = ReadFile(path);
  testsupport::WriteFile("SelfDir/坏页面.qte", bytes.substr(0, bytes.size() / 2));
  pages::InstallPageStore({.loadPageRecord = [](const std::string& name, settings::CPageInfo& record) {
    record.m_pageName = name;
    record.m_pageId = 29856;
    return 1;
  }});
  const std::size_t open = pages::OpenPageFrames().size();
  childframe::CZQChildFrame* frame = nullptr;
  EXPECT_FALSE(host.Manager().OpenPageByName("坏页面", &frame));
  EXPECT_EQ(host.Manager().LastError().rfind(" 抱歉！ \"坏页面\" 版面不存在或已经损坏,请重新建立。\n", 0), 0u)
      << host.Manager().LastError();
  EXPECT_EQ(pages::OpenPageFrames().size(), open);
  pages::InstallPageStore({});
}

// --- Titles, printing, export ---

TEST_F(PageViewTest, TitlesByPageTypeAndToolBars) {
  class StockPage : public NotingPage {
   public:
    const foundation::CStockRecord* GetCurrentStock() override { return stock; }
    const foundation::CStockRecord* stock = nullptr;
  };
  const foundation::CStockRecord share = Stock(0x1101, "600000", "浦发银行");
  const std::string market(foundation::GetMarketClassName(0x1101));
  struct Case {
    int kind;
    std::string expected;
  };
  StockPage probe;
  probe.SetPeriod(6);
  const std::string period = probe.GetPeriodName();
  ASSERT_FALSE(period.empty());
  for (const Case& c : {Case{96, market + "分时走势"}, Case{105, market + period}, Case{36, "大盘" + period},
                        Case{16, "大盘分时走势"}, Case{21, "大盘ADM分时走势"}, Case{114, "星空图"}, Case{130, market}}) {
    StockPage page;
    settings::CodeRecord record;
    record.kind = c.kind;
    record.flags = 6;
    page.AssignCodeRecord(record);
    page.stock = &share;
    EXPECT_EQ(page.GetPrintTitle(), " 浦发银行-600000 " + c.expected + " ") << c.kind;
    EXPECT_EQ(page.GetPageTitle(), "浦发银行");
  }
  for (auto [kind, bar] : {std::pair{105, 30863}, std::pair{36, 30863}, std::pair{96, 30864}, std::pair{115, 30864},
                           std::pair{130, 30862}, std::pair{272, 30862}, std::pair{133, -1}, std::pair{0, -1}}) {
    EXPECT_EQ(pages::ToolBarIdOfKind(kind), bar) << kind;
  }

  StockPage page;
  page.stock = &share;
  page.RefreshMainTitle();
  EXPECT_EQ(host.Frame().windowTitle(), QStringLiteral("行情分析系统 - 浦发银行"));
  RecordingTable table(&page);
  page.SetTableWindow(&table);
  EXPECT_EQ(page.GetPageTitle(), "表格标题");
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  page.PrintPage(painter, QRect(0, 0, 100, 100));
  EXPECT_EQ(table.printed, 1);
  page.SetTableWindow(nullptr);
}

TEST_F(PageViewTest, ExportAsksBeforeWritingAndNoLeavesTheFileAlone) {
  NotingPage page;
  RecordingTable table(&page);
  page.SetTableWindow(&table);
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    EXPECT_FALSE(page.ExportData());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「导出文件」暂不可用"});
  }
  const std::string path = folder + "导出.txt";
  pages::InstallExportDialog([&](QWidget*, std::string& out, int& kind) {
    out = path;
    kind = 1;
    return true;
  });
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  EXPECT_TRUE(page.ExportData());
  EXPECT_EQ(table.exported, path);
  EXPECT_EQ(boxes.Texts().back(), "确定输出文件到：" + path + "吗？");
  EXPECT_EQ(boxes.Requests().back().title, "确认提示");

  table.exported.clear();
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("原有");
  file.close();
  boxes.SetAnswer(platform::MessageBoxAnswer::No);
  EXPECT_FALSE(page.ExportData());
  EXPECT_EQ(boxes.Texts().back(), "文件：" + path + "已存在，确定要覆盖吗？");
  EXPECT_TRUE(table.exported.empty());
  page.SetTableWindow(nullptr);
}

}  // namespace
