// The Level-2 page's bars: the factory, the sizes per market class in "右小图宽度", the display
// flag of the right-hand bar, the sizing edges, and hostile stored sizes.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "childframe/CZQChildFrame.h"
#include "foundation/CStockRecord.h"
#include "foundation/SiteSettings.h"
#include "pages/CViewQuote.h"
#include "pages/CViewRight.h"
#include "pages/FrameBarHost.h"
#include "pages/rightpanels/CTabRight.h"
#include "pages/rightpanels/Level2Bars.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "views/CViewObject.h"

namespace {

using namespace pages::rightpanels;

constexpr std::uint32_t kFlag80 = settings::display_flag::kRightInfoBar;

std::string Letters(std::int32_t width, std::int32_t height) {
  std::array<std::byte, 8> bytes{};
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::byte>((static_cast<std::uint32_t>(width) >> (8 * i)) & 0xFF);
    bytes[4 + i] = static_cast<std::byte>((static_cast<std::uint32_t>(height) >> (8 * i)) & 0xFF);
  }
  foundation::WriteIniBinary("scratch", "v", bytes, PanelSizeFile());
  const std::string text = platform::ReadProfileString(PanelSizeFile(), "scratch", "v", "");
  platform::DeleteProfileSection(PanelSizeFile(), "scratch");
  return text;
}

QSize Stored(const std::string& key) {
  std::array<std::byte, 8> bytes{};
  foundation::ReadIniBinary(kPanelSizeSection, key, bytes, PanelSizeFile());
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::memcpy(&width, bytes.data(), 4);
  std::memcpy(&height, bytes.data() + 4, 4);
  return {width, height};
}

class Level2BarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(charts::InstallRightPanels());
    InstallLevel2Bars();
    ClearSection();
    m_stock.SetCode(foundation::StockCode(0x1101, "600000"));
    m_hongKong.SetCode(foundation::StockCode(0x2101, "00001"));
  }
  void TearDown() override {
    m_frames.clear();
    pages::InstallControlBarFactory({});
    ClearSection();
  }
  static void ClearSection() { platform::DeleteProfileSection(PanelSizeFile(), kPanelSizeSection); }

  // A frame with the page alone in it, its bars made as a page frame makes them.
  template <class Page>
  childframe::CZQChildFrame* NewFrame() {
    auto* frame = new childframe::CZQChildFrame;
    m_frames.emplace_back(frame);
    auto* page = new Page;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    frame->resize(1000, 700);
    pages::CreatePageControlBars(*frame, *page);
    frame->show();
    // The host lays the bars out at the sizes they asked for.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    return frame;
  }
  static CLvl2SizedBar* Sized(childframe::CZQChildFrame& frame, int id) {
    return dynamic_cast<CLvl2SizedBar*>(FindFrameBar(frame, id));
  }
  static void Show(CLvl2SizedBar& bar, const foundation::CStockRecord& stock) {
    bar.HostedView()->ShowRightManager(&stock);
    views::CViewObject* manager = bar.HostedView()->GetRightPanelManager();
    ASSERT_NE(manager, nullptr);
    manager->SetCutStock(&stock);
  }

  std::vector<std::unique_ptr<childframe::CZQChildFrame>> m_frames;
  foundation::CStockRecord m_stock;
  foundation::CStockRecord m_hongKong;
};

// Fault pinned: the pages of the Level-2 bars made the ordinary stock panel whatever panel kind the
// bar handed them, so neither the ten-level book nor the stock information table was ever shown.
// The full bar's page shows the ten-level book of a share, the simple bar's its information table.
TEST_F(Level2BarsTest, TheBarsPagesShowThePanelOfTheirKind) {
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  struct Case {
    int id;
    int kind;
    bool (*shows)(const charts::CDrawRTable*);
  };
  const Case cases[] = {
      {4104, 18, [](const charts::CDrawRTable* t) { return dynamic_cast<const charts::CDrawRStockBSTen*>(t) != nullptr; }},
      {4105, 19, [](const charts::CDrawRTable* t) { return dynamic_cast<const charts::CDrawRStockInfo*>(t) != nullptr; }}};
  for (const Case& c : cases) {
    CLvl2SizedBar* bar = Sized(*frame, c.id);
    ASSERT_NE(bar, nullptr) << c.id;
    Show(*bar, m_stock);
    auto* manager = dynamic_cast<charts::CCutRMainManager*>(bar->HostedView()->GetRightPanelManager());
    ASSERT_NE(manager, nullptr) << c.id;
    EXPECT_EQ(manager->Kind(), c.kind) << c.id;
    ASSERT_NE(manager->GetBottomPanel(), nullptr) << c.id;
    EXPECT_EQ(manager->GetBottomPanel()->PanelKind(), c.kind) << c.id;
    EXPECT_TRUE(c.shows(manager->GetBottomPanel()->TopPanel())) << c.id;
  }
  // An ordinary right-hand page keeps the stock panel.
  pages::CViewRight plain;
  ASSERT_TRUE(plain.ShowRightManager(&m_stock));
  auto* manager = dynamic_cast<charts::CCutRMainManager*>(plain.GetRightPanelManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Kind(), 3);
  plain.ReleasePanels();
}

// A Level-2 page gets its three bars in their places, each made once per frame, the two right ones
// hosting a right-hand page with their panel kind handed to the page; the simple bar's strip
// starts with 逐 (chosen) and 龙 and has no standard tick tab. Any other page keeps its frame as it
// was: no bar, no host.
TEST_F(Level2BarsTest, FactoryMakesTheLevel2BarsOnce) {
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  auto* page = dynamic_cast<pages::CViewLevel2Quote*>(platform::Window::FromHandle(frame->ActiveView()));
  ASSERT_NE(page, nullptr);
  struct Case {
    int id;
    const char* className;
    std::uint32_t style;
    int panelKind;
  };
  for (const Case& c : {Case{4104, "CLvl2Right", 0x4108, 18}, Case{4105, "CLvl2Simple", 0x4108, 19},
                        Case{4112, "CLvl2Bottom", 0x8208, 0}}) {
    CDlgToolBarBase* bar = FindFrameBar(*frame, c.id);
    ASSERT_NE(bar, nullptr) << c.id;
    EXPECT_STREQ(bar->GetRuntimeClass()->className, c.className);
    EXPECT_EQ(bar->BarStyle(), c.style) << c.id;
    EXPECT_EQ(CreateControlBar(*frame, c.id), bar) << c.id;
    EXPECT_TRUE(bar->IsBarShown()) << c.id;
    if (auto* sized = dynamic_cast<CLvl2SizedBar*>(bar)) {
      EXPECT_EQ(sized->PanelKind(), c.panelKind);
      ASSERT_NE(sized->HostedView(), nullptr);
      EXPECT_EQ(sized->HostedView()->parentWidget(), bar);
      EXPECT_EQ(sized->HostedView()->LinkedPage(), page);
    }
  }
  EXPECT_EQ(page->ChildPages().size(), 2u);
  // The right bars at their default width, the bottom one at its default height.
  EXPECT_EQ(FindFrameBar(*frame, 4104)->width(), 226);
  EXPECT_EQ(FindFrameBar(*frame, 4105)->width(), 226);
  EXPECT_EQ(FindFrameBar(*frame, 4112)->height(), 200);
  // The full panel keeps the outer edge.
  EXPECT_GT(FindFrameBar(*frame, 4104)->mapTo(frame, QPoint()).x(), FindFrameBar(*frame, 4105)->mapTo(frame, QPoint()).x());

  auto* simple = dynamic_cast<CLvl2Simple*>(FindFrameBar(*frame, 4105));
  ASSERT_NE(simple->RightTab(), nullptr);
  const std::vector<int> ids = simple->RightTab()->TabIds();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], 40054);
  EXPECT_EQ(ids[1], 40035);
  EXPECT_EQ(simple->RightTab()->GetItemPtr(0)->text, "逐");
  EXPECT_EQ(simple->RightTab()->GetItemPtr(1)->text, "龙");
  EXPECT_EQ(simple->RightTab()->FindTabByData(40001), -1);
  EXPECT_EQ(simple->RightTab()->GetCurSel(), 0);
  // The panel manager comes with the first instrument, and shows 逐.
  Show(*simple, m_stock);
  simple->OnHostedInstrument();
  EXPECT_EQ(simple->HostedView()->CurrentPicture(), 40054);

  childframe::CZQChildFrame* plain = NewFrame<pages::CViewQuote>();
  EXPECT_EQ(pages::FrameBarHost(*plain, false), nullptr);
  for (const int id : {4096, 4104, 4105, 4112}) EXPECT_EQ(CreateControlBar(*plain, id), nullptr) << id;
}

// Sizes: a resize with a Shanghai stock shown is kept under "4096" and written as sixteen letters
// that the binary reader gives back; a second window starts from the stored width; keys that are 0
// or no number are passed over; a short value leaves the missing bytes 0.
TEST_F(Level2BarsTest, SizesPerMarketClassRoundTrip) {
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  CLvl2SizedBar* right = Sized(*frame, 4104);
  ASSERT_NE(right, nullptr);
  Show(*right, m_stock);
  right->resize(306, 420);
  right->EndUserResize();
  const std::string letters = platform::ReadProfileString(PanelSizeFile(), kPanelSizeSection, "4096", "");
  EXPECT_EQ(letters.size(), 16u) << letters;
  EXPECT_EQ(Stored("4096"), QSize(306, 420));
  // No instrument, no key: the size of an unknown market is not stored.
  EXPECT_EQ(Sized(*frame, 4105)->SetSizeForMarket(0, QSize(1, 1)), 0);

  // The program's close writes it again; the last bar to go writes last.
  m_frames.clear();
  EXPECT_EQ(Stored("4096").width(), 306);

  platform::WriteProfileString(PanelSizeFile(), kPanelSizeSection, "0", Letters(500, 500));
  platform::WriteProfileString(PanelSizeFile(), kPanelSizeSection, "abc", Letters(400, 400));
  platform::WriteProfileString(PanelSizeFile(), kPanelSizeSection, "8192", Letters(280, 190).substr(0, 2));
  CLvl2Right loaded;
  const auto& sizes = loaded.PanelSizes();
  EXPECT_EQ(sizes.count(0), 0u);
  ASSERT_EQ(sizes.count(0x1000), 1u);
  EXPECT_EQ(sizes.at(0x1000)->width, 306);
  ASSERT_EQ(sizes.count(0x2000), 1u);
  EXPECT_EQ(sizes.at(0x2000)->width, 280 & 0xFF);
  EXPECT_EQ(sizes.at(0x2000)->height, 0);
  EXPECT_EQ(sizes.size(), 2u);
  EXPECT_EQ(loaded.CurrentSize(), QSize(226, 200));

  // The next Level-2 window takes the stored width once its instrument is there.
  childframe::CZQChildFrame* second = NewFrame<pages::CViewLevel2Quote>();
  CLvl2SizedBar* next = Sized(*second, 4104);
  EXPECT_EQ(next->TakeSizeOfMarket(0x1101), 1);
  EXPECT_EQ(next->CurrentSize().width(), 306);
  EXPECT_EQ(next->TakeSizeOfMarket(0x1102), 0);  // same class: nothing again
  // A class without a size takes the current one and keeps it.
  EXPECT_EQ(next->TakeSizeOfMarket(0x4101), 0);
  EXPECT_EQ(next->PanelSizes().at(0x4000)->width, 306);
}

// Display flag 0x80: a right bar collapsed to one pixel clears it; showing the simple bar clears
// it and hiding sets it; page kinds 3, 4 and 15 with a code set it; with code 0 it follows 0x20000000.
TEST_F(Level2BarsTest, RightBarFlag) {
  settings::CSysConfig* config = settings::GetSysConfig();
  ASSERT_NE(config, nullptr);
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  CLvl2SizedBar* right = Sized(*frame, 4104);
  config->SetFlags(kFlag80, 0);
  right->resize(1, 300);
  EXPECT_FALSE(config->TestFlags(kFlag80, 0));
  EXPECT_FALSE(right->IsBarShown());

  auto* simple = dynamic_cast<CLvl2Simple*>(FindFrameBar(*frame, 4105));
  simple->ShowBar(0);
  EXPECT_FALSE(simple->DockWidget()->isVisible());
  EXPECT_TRUE(config->TestFlags(kFlag80, 0));
  simple->ShowBar(5);
  QCoreApplication::processEvents();
  EXPECT_TRUE(simple->DockWidget()->isVisible());
  EXPECT_FALSE(config->TestFlags(kFlag80, 0));
  simple->ShowBar(-1);
  EXPECT_TRUE(config->TestFlags(kFlag80, 0));
  simple->ShowBar(-1);

  struct Case {
    int code;
    int kind;
    bool want;
    bool flag;
  };
  for (const Case& c : {Case{1, 3, false, true}, Case{5, 15, false, true}, Case{1, 4, false, true},
                        Case{0, 3, false, false}, Case{0, 3, true, true}, Case{1, 8, true, true},
                        Case{1, 8, false, false}}) {
    config->ClearFlags(kFlag80, 0);
    if (c.want) {
      config->SetFlags(settings::display_flag::kWantRightInfoBar, 0);
    } else {
      config->ClearFlags(settings::display_flag::kWantRightInfoBar, 0);
    }
    simple->OnPageNotify(c.code, c.kind, &m_stock);
    EXPECT_EQ(config->TestFlags(kFlag80, 0), c.flag) << c.code << " " << c.kind << " " << c.want;
  }
  config->ClearFlags(settings::display_flag::kWantRightInfoBar, 0);
}

// The sizing edges by dock side: kind 0 the square in the bottom-right corner, kind 2 the client
// rectangle less the pixel facing the page, kind 1 the edge strip with its cursor.
TEST_F(Level2BarsTest, SizingEdgesByDockSide) {
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  CDlgToolBarBase* bar = FindFrameBar(*frame, 4104);
  auto* host = pages::FrameBarHost(*frame, false);
  ASSERT_NE(host, nullptr);
  struct Case {
    Qt::DockWidgetArea area;
    QRect content;
    QRect edge;
    Qt::CursorShape cursor;
  };
  const QRect client(0, 0, 100, 50);
  for (const Case& c : {Case{Qt::RightDockWidgetArea, QRect(1, 0, 99, 50), QRect(0, 0, 4, 50), Qt::SizeHorCursor},
                        Case{Qt::LeftDockWidgetArea, QRect(0, 0, 99, 50), QRect(96, 0, 4, 50), Qt::SizeHorCursor},
                        Case{Qt::TopDockWidgetArea, QRect(0, 0, 100, 49), QRect(0, 46, 100, 4), Qt::SizeVerCursor},
                        Case{Qt::BottomDockWidgetArea, QRect(0, 1, 100, 49), QRect(0, 0, 100, 4), Qt::SizeVerCursor}}) {
    host->addDockWidget(c.area, bar->DockWidget());
    QRect corner = client;
    EXPECT_EQ(bar->CalcSizingEdge(corner, 7, 0), std::nullopt);
    EXPECT_EQ(corner, QRect(93, 43, 7, 7));
    QRect content = client;
    EXPECT_EQ(bar->CalcSizingEdge(content, 0, 2), std::nullopt);
    EXPECT_EQ(content, c.content) << c.area;
    QRect edge = client;
    EXPECT_EQ(bar->CalcSizingEdge(edge, 4, 1), c.cursor) << c.area;
    EXPECT_EQ(edge, c.edge) << c.area;
  }
}

// The bottom bar keeps no sizes and never writes the settings file, not even when it goes.
TEST_F(Level2BarsTest, BottomBarNeverWrites) {
  platform::WriteProfileString(PanelSizeFile(), kPanelSizeSection, "4096", Letters(300, 300));
  platform::ClearProfileCache();
  std::string before;
  platform::ReadWholeFile(PanelSizeFile(), before);
  {
    CLvl2Bottom bottom;
    bottom.show();
    bottom.resize(400, 120);
    QCoreApplication::processEvents();
    bottom.EndUserResize();
    bottom.SaveSettings();
    EXPECT_EQ(bottom.CurrentSize(), QSize(400, 120));
  }
  std::string after;
  platform::ReadWholeFile(PanelSizeFile(), after);
  EXPECT_EQ(after, before);
}

// The empty bottom bar under a Level-2 page is painted in the background colour with the
// separator line along its top edge; left unpainted it stood as a grey block under the chart.
TEST_F(Level2BarsTest, BottomBarPaintsTheBackgroundAndItsSeparator) {
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  CDlgToolBarBase* bottom = FindFrameBar(*frame, kLevel2BottomBarId);
  ASSERT_NE(bottom, nullptr);
  ASSERT_EQ(bottom->DockSide(), bar_style::kAlignBottom);
  const QImage picture = bottom->grab().toImage();
  ASSERT_GT(picture.width(), 10);
  ASSERT_GT(picture.height(), 10);
  // "背景" and "竖线", black and dark red where the configuration holds no colour items.
  settings::CSysConfig* config = settings::GetSysConfig();
  const auto colour = [config](int id, QColor fallback) {
    const settings::CColorItem* item = config != nullptr ? config->FindColorItem(id) : nullptr;
    return item != nullptr ? settings::ToQColor(item->GetColor()) : fallback;
  };
  const QColor background = colour(4, Qt::black);
  const QColor line = colour(18, QColor(128, 0, 0));
  ASSERT_NE(background, line);
  ASSERT_NE(background, bottom->palette().color(QPalette::Window));
  for (const QPoint at : {QPoint(picture.width() / 2, picture.height() / 2), QPoint(1, picture.height() - 1),
                          QPoint(picture.width() - 1, 1)}) {
    EXPECT_EQ(picture.pixelColor(at), background) << at.x() << "," << at.y();
  }
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, 0), line);
}

// Random letters, odd lengths and ten thousand keys: at most one size per market class, and the
// bars of a page still come and lay out.
TEST_F(Level2BarsTest, HostileStoredSizesStayBounded) {
  std::mt19937 random(7);
  std::string file = "[" + std::string(kPanelSizeSection) + "]\n";
  for (int i = 0; i < 10000; ++i) {
    std::string value;
    const int length = static_cast<int>(random() % 40);
    for (int c = 0; c < length; ++c) value += static_cast<char>(0x21 + random() % 90);
    file += std::to_string(static_cast<int>(random() % 200000) - 1000) + "=" + value + "\n";
  }
  file += "4096=zz\n-4096=" + std::string(9000, 'P') + "\n";
  // The profile comes back as it was for the tests that follow.
  std::string kept;
  platform::ReadWholeFile(PanelSizeFile(), kept);
  struct Restore {
    std::string bytes;
    ~Restore() {
      platform::WriteFileAtomically(PanelSizeFile(), std::string_view(bytes));
      platform::ClearProfileCache();
    }
  } restore{kept};
  ASSERT_TRUE(platform::WriteFileAtomically(PanelSizeFile(), std::string_view(file)));
  platform::ClearProfileCache();
  CLvl2Right loaded;
  EXPECT_LE(loaded.PanelSizes().size(), 16u);
  childframe::CZQChildFrame* frame = NewFrame<pages::CViewLevel2Quote>();
  CLvl2SizedBar* right = Sized(*frame, 4104);
  ASSERT_NE(right, nullptr);
  right->TakeSizeOfMarket(0x1101);
  QCoreApplication::processEvents();
  EXPECT_GE(right->width(), 0);
  EXPECT_LE(right->width(), frame->width());
  EXPECT_NE(FindFrameBar(*frame, 4105), nullptr);
  EXPECT_NE(FindFrameBar(*frame, 4112), nullptr);
}

}  // namespace
