#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/tables/TableTexts.h"
#include "platform/ByteWriter.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "platform/Window.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;

// A view that records the page commands the right-hand panel sends it, makes the hosted window of
// mode 40007 and builds a page's request.
class PageCommandView : public views::CZQView {
 public:
  struct Sent {
    int command;
    int code;
    QRect rect;
    bool withRecord;
  };
  int DoPageCommand(int command, views::PanelPageCommand* record) override {
    sent.push_back({command, record != nullptr ? record->code : -1, record != nullptr ? record->rect : QRect(),
                    record != nullptr});
    if (command == 40007 && record != nullptr && record->code == 2) record->window = &host;
    if (command == 40007 && record != nullptr && record->code == 1) destroyed = record->window;
    if (command == 40034 && record != nullptr && record->code == 40034) {
      record->request = childframe::RequestBuffer(24, std::byte{0x34});
    }
    return 1;
  }
  // The commands sent with a record since the last look, as (command, code) pairs.
  std::vector<std::pair<int, int>> Take() {
    std::vector<std::pair<int, int>> taken;
    for (const Sent& s : sent) {
      if (s.withRecord) taken.emplace_back(s.command, s.code);
    }
    sent.clear();
    return taken;
  }
  // The last command of the id sent with a record.
  const Sent* Find(int command) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->command == command && it->withRecord) return &*it;
    }
    return nullptr;
  }

  std::vector<Sent> sent;
  platform::Window host;
  platform::Window* destroyed = nullptr;
};

class RightPanelHostedPagesTest : public TableFixture {
 protected:
  std::unique_ptr<charts::CCutRBottom> Cut(int mode) {
    auto cut = std::make_unique<charts::CCutRBottom>(QRect(), &m_share, &m_view);
    cut->SetMode(mode);
    cut->SetRectInView(QRect(0, 0, 240, 600), &m_view);
    return cut;
  }

  const foundation::CStockRecord m_share = Record(kShare);
  PageCommandView m_view;
};

// Every placement tells the view the area of the current hosted page and null to the other pages;
// the page under the quote panel takes the whole area below the title once a double click expands
// it, and back again.
TEST_F(RightPanelHostedPagesTest, HostedPagesGetTheirAreaAndTheOthersNothing) {
  auto cut = Cut(40030);
  const PageCommandView::Sent* page = m_view.Find(40030);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(cut->TopPanel(), nullptr);
  EXPECT_GT(page->rect.top(), cut->TopPanel()->GetObjectRect().top()) << "under the quote panel";
  int nulls = 0;
  for (const PageCommandView::Sent& s : m_view.sent) nulls += !s.withRecord && s.command >= 40029 && s.command <= 40048;
  EXPECT_GE(nulls, 19);
  const PageCommandView::Sent* host = m_view.Find(40007);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->code, 4) << "the hosted window is hidden outside its mode";

  const int under = page->rect.top();
  m_view.sent.clear();
  const QPoint inside = page->rect.center();
  EXPECT_EQ(cut->OnLButtonDblClk(0, inside.x(), inside.y(), &m_view), 0);
  EXPECT_TRUE(cut->IsExpanded(40030));
  ASSERT_NE(m_view.Find(40030), nullptr);
  EXPECT_LT(m_view.Find(40030)->rect.top(), under) << "over the quote panel";
  m_view.sent.clear();
  cut->OnLButtonDblClk(0, inside.x(), inside.y(), &m_view);
  EXPECT_FALSE(cut->IsExpanded(40030));
  EXPECT_EQ(m_view.Find(40030)->rect.top(), under);

  // The tick mode tells the view the detail table's rectangle.
  m_view.sent.clear();
  cut->SetMode(40001);
  ASSERT_NE(m_view.Find(30018), nullptr);
  ASSERT_NE(cut->DetailTable(), nullptr);
  EXPECT_EQ(m_view.Find(30018)->rect, cut->DetailTable()->GetObjectRect());
  EXPECT_EQ(m_view.Find(40001)->code, 0) << "the mode switch itself";
}

// Mode 40007 asks the view for its window once, shows it under the title and has the view destroy
// it with the cut; a page-built request comes from the view into the cut's batch.
TEST_F(RightPanelHostedPagesTest, HostedWindowAndPageRequestsComeFromTheView) {
  {
    auto cut = Cut(40007);
    EXPECT_EQ(cut->HostWindow(), &m_view.host);
    const PageCommandView::Sent* shown = nullptr;
    for (const PageCommandView::Sent& s : m_view.sent) {
      if (s.command == 40007 && s.code == 3) shown = &s;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(m_view.host.geometry().height(), 0);
    m_view.sent.clear();
    cut->SetMode(40000);
    cut->SetMode(40007);
    for (const PageCommandView::Sent& s : m_view.sent) EXPECT_NE(s.code, 2) << "made once";
  }
  EXPECT_EQ(m_view.destroyed, &m_view.host);

  auto cut = Cut(40034);
  childframe::RequestList extra;
  const childframe::RequestBuffer request = cut->BuildModeRequest(5, 40000, &extra);
  EXPECT_EQ(request, childframe::RequestBuffer(24, std::byte{0x34}));
  ASSERT_EQ(extra.size(), 1u) << "the quote request first";
  EXPECT_EQ(foundation::PacketTypeOf(extra[0]), 0x0201);
}

// The broker commands switch between the codes and names panels of the buy and sell side; ids up
// to 29987 are not the panel's.
TEST_F(RightPanelHostedPagesTest, BrokerCommandsSwitchBetweenCodesAndNames) {
  struct Case {
    int from;
    std::uint32_t command;
    int to;
    int display;
  };
  for (const Case& c : {Case{40014, 29988, 40016, 1}, Case{40014, 29989, 40016, 2}, Case{40015, 29988, 40017, 1},
                        Case{40016, 29990, 40014, 0}, Case{40017, 29990, 40015, 0}, Case{40001, 29989, 40001, 2},
                        Case{40014, 29987, 40014, 0}}) {
    auto cut = Cut(c.from);
    EXPECT_EQ(cut->OnBrokerCommand(c.command), 0);
    EXPECT_EQ(cut->Mode(), c.to) << c.from << " " << c.command;
    EXPECT_EQ(cut->BrokerNameDisplay(), c.display) << c.from << " " << c.command;
  }
  // The manager hands them to the stock panel it shows.
  charts::InstallRightPanels();
  charts::CCutRMainManager manager(3, &m_share, &m_view);
  manager.SelectMode(40015);
  views::CViewObject& asObject = manager;
  asObject.OnCutCommand(29989);
  EXPECT_EQ(manager.GetBottomPanel()->Mode(), 40017);
}

// The page's right-hand panel follows the page kind: the K-line kinds keep the panel shown, a new
// instrument reaches the shown panel, a kind outside the table shows none.
TEST_F(RightPanelHostedPagesTest, PagePanelFollowsTheKindAndTheInstrument) {
  charts::InstallRightPanels();
  views::CZQView page;
  EXPECT_EQ(charts::SwitchPagePanel(page, 3, &m_share, false), 0) << "made: already the kind and the instrument";
  auto* manager = dynamic_cast<charts::CCutRMainManager*>(page.GetRightPanelManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Kind(), 3);
  manager->SelectMode(40002);
  for (int kind : {4, 5, 3}) {
    EXPECT_EQ(charts::SwitchPagePanel(page, kind, &m_share, false), 0) << kind;
    EXPECT_EQ(manager->Kind(), 3) << kind;
    EXPECT_EQ(manager->GetBottomPanel()->Mode(), 40002) << "the mode the user chose stays";
  }
  const foundation::CStockRecord index = Record(kIndex);
  EXPECT_EQ(charts::SwitchPagePanel(page, 3, &index, true), 0) << "no instrument hand-over asked";
  EXPECT_EQ(manager->GetStockRecord()->GetCodeText(), m_share.GetCodeText());
  EXPECT_EQ(charts::SwitchPagePanel(page, 3, &index, false), 1);
  EXPECT_EQ(manager->GetStockRecord()->GetCodeText(), index.GetCodeText());
  EXPECT_EQ(charts::SwitchPagePanel(page, 42, &index, false), 1);
  EXPECT_EQ(manager->CurrentPanel(), nullptr) << "a kind outside the table shows no panel";
  childframe::StockItemList items;
  EXPECT_TRUE(manager->BuildRequest(nullptr, 1, 0, items).empty());
}

// 多空统计表: the holdings table sits under the futures quote with its fitted height; the change of
// open interest starts empty and then shows the difference of two answers, even a fall; the opening
// volume of the day, which no answer carries, shows the constant 1, and the short closing volume,
// which the record does not carry either, stays empty.
TEST_F(RightPanelHostedPagesTest, FuturesHoldingsShowTheChangeOfOpenInterest) {
  foundation::CStockRecord futures;
  futures.SetCode(foundation::StockCode(0x4100, "IF2412"));
  futures.SetPreviousClose(3000);
  charts::CCutRBottom cut(QRect(), &futures, &m_view);
  cut.SetMode(40028);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  charts::CDrawRFuturesHold* table = cut.FuturesHold();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(cut.TopPanel(), nullptr);
  EXPECT_TRUE(table->IsVisible());
  EXPECT_GE(table->GetObjectRect().top(), cut.TopPanel()->GetObjectRect().bottom());
  EXPECT_LT(table->GetObjectRect().bottom(), 600) << "its own height";
  const auto now = [](std::int32_t interest, std::int32_t unit) {
    std::vector<std::byte> bytes(96);
    platform::ByteWriter writer(bytes);
    for (std::int32_t value : {3000, 3100, 2900, 3050, 5000, interest, 3049, 2, 3051, 1, 3000, 2990}) {
      writer.WriteI32LE(value);
    }
    writer.Seek(68);
    for (std::int32_t value : {unit, 1000, 11, 12, 13, 14}) writer.WriteI32LE(value);
    return bytes;
  };
  const std::vector<std::byte> trade(24);
  const auto cell = [&](int row) {
    std::string text;
    table->GetCellTextAt(0, row, text);
    return text;
  };
  using charts::table_text::Empty;
  using charts::table_text::Signed;
  table->FillHoldings(now(1200, 0), trade);
  EXPECT_EQ(cell(8), Signed(0, 0, 1, 0)) << "first answer";
  EXPECT_EQ(cell(3), charts::table_text::SignedDouble(1, 0, 1, 0)) << "no opening volume in the answers: the constant 1";
  EXPECT_EQ(cell(9), Signed(200, 0, 1, 0)) << "since the previous day";
  ASSERT_FALSE(cell(2).empty());
  EXPECT_EQ(cell(2).front(), '-') << "settlement below the previous one: " << cell(2);
  EXPECT_EQ(cell(12), Empty()) << "no short closing volume in the record: its word at byte 88 is the average price";
  table->FillHoldings(now(1150, -5), trade);
  EXPECT_EQ(cell(8), Signed(-50, 0, 1, 0)) << "a fall since the last answer; a unit of 0 or less divides by 1";
  // A new instrument starts again without a previous open interest.
  cut.ChangeStock(&futures);
  EXPECT_EQ(table->PreviousInterest(), 1150) << "the same instrument changes nothing";
  foundation::CStockRecord other = futures;
  other.SetCode(foundation::StockCode(0x4100, "IF2501"));
  cut.ChangeStock(&other);
  EXPECT_EQ(table->PreviousInterest(), 0);
  table->FillHoldings(now(1300, 0), trade);
  EXPECT_EQ(cell(8), Signed(0, 0, 1, 0)) << "the first answer of the new instrument";
  EXPECT_EQ(cell(8), Empty());
}

}  // namespace
