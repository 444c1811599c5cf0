#include "views/CZQView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "settings/ShortcutTables.h"
#include "marketdata/StockLookup.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "views/CViewObject.h"
#include "views/MainCutMakers.h"

namespace {

// A cut that notes what the view asks of it and joins the view's objects when attached.
class CNotedCut : public views::CViewObject {
 public:
  explicit CNotedCut(std::string kind, const foundation::CStockRecord* stock)
      : kind(std::move(kind)), stock(stock) {}
  views::CZQView* GetView() const override { return view; }
  int AttachToView(views::CZQView* target, bool registerObject) override {
    view = target;
    if (registerObject) target->AddObject(this);
    ++attached;
    return 1;
  }
  void DetachView(views::CZQView* target) override {
    if (view == target) view = nullptr;
  }
  const foundation::CStockRecord* GetStockRecord() const override { return stock; }
  void SetCutStock(const foundation::CStockRecord* record) override { stock = record; }
  void SetCutPeriod(int value, const foundation::CStockRecord*) override { period = value; }
  void ClearPaneState() override { ++cleared; }

  std::string kind;
  const foundation::CStockRecord* stock = nullptr;
  views::CZQView* view = nullptr;
  int attached = 0, cleared = 0, period = -1;
};

// Installs a maker for every main cut and owned panel while it lives.
class ScopedCutMakers {
 public:
  ScopedCutMakers() {
    const char* cutNames[] = {"kline", "trend", "index trend", "adl", "multi a", "multi b", "shsz"};
    for (std::size_t i = 0; i < views::kMainCutCount; ++i) {
      views::InstallMainCutMaker(static_cast<views::MainCut>(i), Maker(cutNames[i]));
    }
    const char* panelNames[] = {"right", "basic info", "star field", "gann"};
    for (std::size_t i = 0; i < views::kOwnedPanelCount; ++i) {
      views::InstallPanelMaker(static_cast<views::OwnedPanel>(i), Maker(panelNames[i]));
    }
  }
  ~ScopedCutMakers() {
    for (std::size_t i = 0; i < views::kMainCutCount; ++i) views::InstallMainCutMaker(static_cast<views::MainCut>(i), {});
    for (std::size_t i = 0; i < views::kOwnedPanelCount; ++i) views::InstallPanelMaker(static_cast<views::OwnedPanel>(i), {});
  }

 private:
  static views::CutMaker Maker(std::string kind) {
    return [kind](const views::CutMakerArgs& args) { return std::make_unique<CNotedCut>(kind, args.stock); };
  }
};

class CListProvider : public views::CCodeListProvider {
 public:
  void FillInstrumentList(const settings::CodeRecord& record, std::vector<foundation::CStockRecord*>& list) override {
    asked.push_back(record.flags);
    list.insert(list.end(), stocks.begin(), stocks.end());
  }
  foundation::CStockRecord* NextStockInType(const foundation::CStockRecord&) override { return next; }
  foundation::CStockRecord* PrevStockInType(const foundation::CStockRecord&) override { return previous; }
  void OnViewCodeChanged() override { ++notified; }

  std::vector<foundation::CStockRecord*> stocks;
  std::vector<std::int32_t> asked;
  foundation::CStockRecord* next = nullptr;
  foundation::CStockRecord* previous = nullptr;
  int notified = 0;
};

// A view that switches main objects for every kind, as page views do, and notes the pages that
// only page views open.
class CPagedView : public views::CZQView {
 public:
  bool NeedsMainObjectSwitch(const settings::CodeRecord&) const override { return true; }
  int ShowKindPage(int kind, const settings::CodeRecord& record) override {
    pages.push_back(kind);
    return 1;
  }
  int HotKeyAction(int action, views::CZQView* origin, int a, int b) override {
    actions.push_back({action, a, b});
    return 77;
  }
  std::vector<int> pages;
  std::vector<std::array<int, 3>> actions;
};

class ViewSwitchTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1100, "1A0099", "其他指数"),
                              Instrument(0x1101, "600000", "浦发银行"), Instrument(0x1101, "600004", "白云机场")})),
              1);
  }

  static settings::CodeRecord Record(int kind, MarketType type, const char* code, std::int32_t flags = 0) {
    settings::CodeRecord record;
    record.kind = kind;
    record.flags = flags;
    record.code = StockCode(type, code);
    return record;
  }

  static std::string MainKind(const views::CZQView& view) {
    auto* cut = dynamic_cast<CNotedCut*>(view.GetMainObject());
    return cut != nullptr ? cut->kind : "";
  }

  ScopedCutMakers makers;
  CListProvider provider;
};

TEST_F(ViewSwitchTest, ChangeCodeChoosesThePageModeAndMainCutOfEachDisplayKind) {
  struct Case {
    const char* name;
    settings::CodeRecord record;
    int pageMode;
    std::string mainCut;  // empty: no main object
    std::optional<int> page;  // a page that only page views open
    int shownKind;
    bool applied;  // steps 9 and 10 ran: the previous record is the one applied
  } cases[] = {
      {"K-line of a stock", Record(105, 0x1101, "600000"), 4, "kline", {}, 105, true},
      {"K-line of an index", Record(105, 0x1100, "1A0001"), 5, "kline", {}, 36, true},
      {"index K-line of a stock", Record(36, 0x1101, "600000"), 4, "kline", {}, 105, true},
      {"trend of a stock", Record(96, 0x1101, "600000"), 3, "trend", {}, 96, true},
      {"trend of the composite index", Record(96, 0x1100, "1A0001"), 9, "index trend", {}, 18, true},
      {"trend of another index", Record(113, 0x1100, "1A0099"), 6, "index trend", {}, 40, true},
      {"breadth kind of a stock", Record(21, 0x1101, "600000"), 7, "adl", {}, 21, true},
      {"multi-index 24", Record(24, 0x1101, "600000"), 8, "multi a", {}, 24, true},
      {"multi-index 33", Record(33, 0x1101, "600000"), 8, "multi b", {}, 33, true},
      {"both exchanges 34", Record(34, 0x1101, "600000"), 8, "shsz", {}, 34, true},
      {"report page skips the look-up", Record(130, 0x1101, "999999"), 1, "", 130, 130, true},
      {"sector page 97", Record(97, 0x1101, "600000"), 1, "", 97, 97, true},
      {"basic information 132", Record(132, 0x1101, "600000"), 1, "", {}, 132, true},
      {"star field", Record(114, 0x1101, "600000"), 15, "star field", {}, 114, true},
      {"Gann cut", Record(116, 0x1101, "600000"), 17, "gann", {}, 116, true},
      {"kind 272 by letter", Record(272, 0x1101, "600000", 'J'), 0, "", 272, 272, true},
      {"kind 272", Record(272, 0x1101, "600000", 1), 2, "", 272, 272, true},
      {"kind 100 is not listed", Record(100, 0x1101, "600000"), 0, "", {}, 100, false},
      {"kind 41 of a stock is not listed", Record(41, 0x1101, "600000"), 0, "", {}, 41, false},
  };
  for (const Case& row : cases) {
    CPagedView view;
    view.SetCodeListProvider(&provider);
    provider.notified = 0;
    view.ChangeCode(row.record, true, true, 0, false);
    EXPECT_EQ(view.GetPageModeOf(nullptr), row.pageMode) << row.name;
    EXPECT_EQ(MainKind(view), row.mainCut) << row.name;
    EXPECT_EQ(view.pages, row.page ? std::vector<int>{*row.page} : std::vector<int>{}) << row.name;
    EXPECT_EQ(view.GetCodeRecord()->kind, row.shownKind) << row.name;
    EXPECT_EQ(view.PreviousRecord().kind, row.applied ? row.shownKind : 0) << row.name;
    EXPECT_EQ(provider.notified, row.applied ? 1 : 0) << row.name;
    if (!row.mainCut.empty()) {
      EXPECT_EQ(view.GetObjectList(), std::vector<views::CViewObject*>{view.GetMainObject()}) << row.name;
    }
  }
}

TEST_F(ViewSwitchTest, ChangeCodeReusesItsCutsAndStopsWithoutAProvider) {
  CPagedView view;
  view.ChangeCode(Record(105, 0x1101, "600000"), true, true, 0, false);
  EXPECT_EQ(view.GetMainObject(), nullptr);  // no provider: nothing happens
  EXPECT_EQ(view.GetCodeRecord()->kind, 0);

  view.SetCodeListProvider(&provider);
  view.ChangeCode(Record(105, 0x1101, "600000", 5), true, true, 0, false);
  auto* first = dynamic_cast<CNotedCut*>(view.GetMainObject());
  ASSERT_NE(first, nullptr);
  view.ChangeCode(Record(105, 0x1101, "600004", 6), true, true, 0, false);
  EXPECT_EQ(view.GetMainObject(), first);  // the owned K-line cut again
  EXPECT_EQ(first->cleared, 1);
  EXPECT_EQ(first->period, 6);
  EXPECT_EQ(first->attached, 2);
  // Forced to the intraday trend.
  view.ChangeCode(Record(105, 0x1101, "600004"), true, false, 0, true);
  EXPECT_EQ(MainKind(view), "trend");
  EXPECT_EQ(view.GetPageModeOf(nullptr), 3);
}

TEST_F(ViewSwitchTest, APlainViewOnlyRecordsTheKLineKindWhenItHasNothingShown) {
  views::CZQView view;
  view.SetCodeListProvider(&provider);
  view.ChangeCode(Record(96, 0x1101, "600000"), true, true, 0, false);
  EXPECT_EQ(view.GetCodeRecord()->kind, 105);
  EXPECT_EQ(view.GetMainObject(), nullptr);
  EXPECT_EQ(provider.notified, 0);
}

TEST_F(ViewSwitchTest, ACutKindWithoutMakerShowsNothing) {
  views::InstallMainCutMaker(views::MainCut::kKLine, {});
  CPagedView view;
  view.SetCodeListProvider(&provider);
  EXPECT_FALSE(view.ShowMainCut(views::MainCut::kKLine, nullptr, 0));
  EXPECT_EQ(view.GetMainObject(), nullptr);
}

TEST_F(ViewSwitchTest, InstrumentListPlacesTheCurrentCodeAndStepsRound) {
  views::CZQView view;
  std::vector<foundation::CStockRecord*> stocks;
  for (const char* code : {"1A0001", "1A0099", "600000", "600004"}) {
    const StockCode key(code[0] == '1' ? 0x1100 : 0x1101, code);
    stocks.push_back(marketdata::FindStock(&key, false));
    ASSERT_NE(stocks.back(), nullptr) << code;
  }
  const settings::CodeRecord current = Record(105, 0x1101, "600000");
  EXPECT_EQ(view.SetInstrumentList(&current, &stocks, -1), 2);
  EXPECT_EQ(view.SetInstrumentList(&current, view.GetInstrumentList(), 0), 2);  // its own list
  struct Case {
    bool forward;
    const foundation::CStockRecord* expected;
  } steps[] = {{true, stocks[3]}, {true, stocks[0]}, {false, stocks[3]}, {false, stocks[2]}};
  for (const Case& row : steps) EXPECT_EQ(view.StepInstrument(nullptr, row.forward), row.expected);

  // No list given: the provider fills it for the record with flags 256.
  views::CZQView listed;
  EXPECT_EQ(listed.SetInstrumentList(&current, nullptr, -1), -1);  // no provider
  listed.SetCodeListProvider(&provider);
  provider.stocks = stocks;
  EXPECT_EQ(listed.SetInstrumentList(&current, nullptr, -1), 2);
  EXPECT_EQ(provider.asked, std::vector<std::int32_t>{256});
  // Without a list the provider steps within the market type.
  views::CZQView stepping;
  stepping.SetCodeListProvider(&provider);
  provider.next = stocks[1];
  provider.previous = stocks[0];
  EXPECT_EQ(stepping.StepInstrument(stocks[2], true), stocks[1]);
  EXPECT_EQ(stepping.StepInstrument(stocks[2], false), stocks[0]);
  EXPECT_EQ(stepping.StepInstrument(nullptr, true), nullptr);
}

TEST_F(ViewSwitchTest, GoBackReturnsToTheEarlierEntryAndDeletesTheShownOne) {
  CPagedView view;
  view.SetCodeListProvider(&provider);
  view.ChangeCode(Record(105, 0x1101, "600000"), true, true, 0, false);
  auto* kline = view.GetMainObject();
  auto* shown = new CNotedCut("detail", nullptr);
  auto older = std::make_unique<views::HistoryEntry>();
  older->object = kline;
  older->record = Record(96, 0x1101, "600004");
  auto newer = std::make_unique<views::HistoryEntry>();
  newer->object = shown;
  newer->record = Record(130, 0x1101, "600000");
  view.History().push_back(std::move(older));
  view.History().push_back(std::move(newer));
  view.SetMainObject(shown);
  EXPECT_TRUE(view.GoBack());
  EXPECT_FALSE(views::CViewObject::IsLive(shown));
  EXPECT_EQ(view.GetCodeRecord()->code, StockCode(0x1101, "600004"));
  EXPECT_EQ(MainKind(view), "trend");
  EXPECT_EQ(view.History().size(), 1u);
  // The first entry has none before it.
  view.SetMainObject(kline);
  EXPECT_FALSE(view.GoBack());
  // The K-line cut stays in the history and is the view's own: released once, with the view.

  // Dropping the shown entry deletes an object of the history, never one of the view's own cuts.
  struct Case {
    const char* name;
    views::CViewObject* object;
    bool deleted;
  } cases[] = {{"a detail page", new CNotedCut("detail", nullptr), true}, {"the K-line cut", kline, false}};
  for (const Case& row : cases) {
    auto entry = std::make_unique<views::HistoryEntry>();
    entry->object = row.object;
    view.History().push_back(std::move(entry));
    view.SetMainObject(row.object);
    EXPECT_TRUE(view.DropCurrentHistoryEntry()) << row.name;
    EXPECT_EQ(!views::CViewObject::IsLive(row.object), row.deleted) << row.name;
    EXPECT_EQ(view.History().size(), 1u) << row.name;
  }
}

TEST(CZQView, PeriodsFlagsAndSavedState) {
  views::CZQView view;
  settings::CodeRecord record;
  record.kind = 105;
  record.flags = 0x00128105;
  record.code = foundation::StockCode(0x1101, "600000");
  view.AssignCodeRecord(record);
  EXPECT_EQ(view.SetPeriod(4), 0x81);
  EXPECT_EQ(view.GetCodeRecord()->flags, 0x00030004);  // (0x0012 & 0xFF00) | 3 above the period
  view.SetViewFlag(views::kViewFlagSplitB, false);
  EXPECT_EQ(view.SetPeriod(5), 0);
  EXPECT_EQ(view.GetCodeRecord()->flags, 0x00010005);
  EXPECT_EQ(view.NextPeriod(-1), 10);  // 60 minutes, then 180 minutes
  EXPECT_EQ(view.PreviousPeriod(7), 6);

  view.SetPageMode(4);
  view.SetListState(2);
  platform::Archive store;
  ASSERT_TRUE(view.Serialize(store));
  const auto bytes = store.Bytes();
  platform::Archive load(std::vector<std::byte>(bytes.begin(), bytes.end()));
  load.SetLoadVersion(7);
  views::CZQView loaded;
  ASSERT_TRUE(loaded.Serialize(load));
  EXPECT_TRUE(loaded.IsPageMode(4));
  EXPECT_TRUE(loaded.IsListStateTwo());
  EXPECT_TRUE(views::IsSameRecord(*loaded.GetCodeRecord(), *view.GetCodeRecord()));
  // The main object's part: a 0 byte without one.
  platform::Archive main;
  ASSERT_TRUE(view.SerializeMainObject(main));
  EXPECT_EQ(main.Bytes().size(), 1u);
}

TEST(CZQView, HotKeysDispatchToTheirActionAndUnboundKeysAreUnhandled) {
  CPagedView view;
  settings::ResetShortcutTables();
  settings::SetChordCommand(0, 'K', 6);
  settings::SetChordCommand(0, 'L', 2);
  EXPECT_EQ(view.OnHotKey('Q', 1, 2, nullptr), views::kHotKeyUnhandled);
  EXPECT_EQ(view.OnHotKey('K', 1, 2, nullptr), 77);
  EXPECT_EQ(view.OnHotKey('L', 1, 2, nullptr), 77);
  settings::ResetShortcutTables();
  EXPECT_EQ(view.actions, (std::vector<std::array<int, 3>>{{6, 1, 2}, {2, 0, 0}}));
}

TEST_F(ViewSwitchTest, InformationRequestsNeedAStockAndAKindWithInformation) {
  views::CZQView view;
  const StockCode code(0x1101, "600000");
  const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
  ASSERT_NE(stock, nullptr);
  std::vector<childframe::RequestBuffer> requests;
  view.GetInfoMenu(nullptr, 1, 105, requests);
  view.GetInfoMenu(stock, 1, 41, requests);  // no information kind
  EXPECT_TRUE(requests.empty());
  view.GetInfoMenu(stock, 3, 105, requests);
  for (const childframe::RequestBuffer& request : requests) {
    ASSERT_GE(request.size(), 3u);
    EXPECT_EQ(request[0], std::byte{0x02});  // type 0x0502
    EXPECT_EQ(request[1], std::byte{0x05});
    EXPECT_EQ(request[2], std::byte{3});  // the value as the tag
  }
}

TEST(CZQView, NamedRectanglesAndStyleForwarding) {
  views::CZQView view;
  view.SetNamedItem("盘口", 10, 20, 110, 70);
  ASSERT_NE(view.LookupNamedItem("盘口"), nullptr);
  EXPECT_EQ(*view.LookupNamedItem("盘口"), QRect(10, 20, 100, 50));
  EXPECT_EQ(view.LookupNamedItem("其他"), nullptr);
  view.ClearNamedItems();
  EXPECT_EQ(view.LookupNamedItem("盘口"), nullptr);
  EXPECT_FALSE(view.MainObjectHasStyle(views::kObjectPanState));
  EXPECT_EQ(view.ForwardToMainObject(0, 5), 0);
  EXPECT_FALSE(view.GoBack());
}

}  // namespace
