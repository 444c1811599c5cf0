// The news pane: the article list window it hosts, made on demand unless the user's rights take it
// away, placed over the pane on every paint, shown and hidden with the pane, given the instrument,
// and destroyed with the pane's release.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/trend/CDrawTNewsList.h"
#include "foundation/CStockRecord.h"
#include "settings/CSysConfig.h"
#include "tests/controls/Pictures.h"
#include "views/CZQBaseView.h"

namespace {

// An article list that notes what the pane asked of it.
class CNewsListStub : public platform::Window, public charts::INewsListWindow {
 public:
  explicit CNewsListStub(QWidget* parent, std::vector<std::string>* calls) : platform::Window(parent), m_calls(calls) {}
  void SetStock(const foundation::CStockRecord& stock) override { m_calls->push_back("stock " + stock.Code().GetCodeText()); }
  void SetRect(const QRect& rect) override {
    lastRect = rect;
    m_calls->push_back("rect");
  }
  void SetItems(const std::vector<charts::NewsArticle>&) override { m_calls->push_back("items"); }
  void ShowPlaceholder(const std::string& text) override { m_calls->push_back("placeholder " + text); }
  platform::Window* Window() override { return this; }
  QRect lastRect;

 private:
  std::vector<std::string>* m_calls;
};

class NewsListPaneTest : public ::testing::Test {
 protected:
  NewsListPaneTest() {
    settings::GetSysConfig()->LoadDefaults();
    settings::GetSysConfig()->UserRights().Clear();
    view.resize(640, 480);
    view.show();
    charts::InstallNewsListWindowMaker([this](platform::Window* parent) -> charts::INewsListWindow* {
      ++made;
      auto* window = new CNewsListStub(parent, &calls);
      stub = window;
      return window;
    });
    stock.SetCode(foundation::StockCode(0x1101, "600000"));
  }
  ~NewsListPaneTest() override {
    charts::InstallNewsListWindowMaker({});
    settings::GetSysConfig()->UserRights().Clear();
  }
  std::unique_ptr<charts::CDrawTNewsList> Pane(const QRect& rect) {
    auto pane = std::make_unique<charts::CDrawTNewsList>(rect, QMargins(60, 0, 60, 0), 0x88080);
    pane->SetView(&view);
    return pane;
  }
  static void Paint(charts::CDrawTNewsList& pane) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    pane.OnDraw(dc, pane.GetObjectRect());
  }

  views::CZQBaseView view;
  foundation::CStockRecord stock;
  std::vector<std::string> calls;
  CNewsListStub* stub = nullptr;
  int made = 0;
};

TEST_F(NewsListPaneTest, TheInstrumentReachesTheWindowBehindAPlaceholder) {
  auto pane = Pane(QRect(0, 300, 640, 150));
  // No record: the window is made but its rows stay as they were.
  pane->SetStock(nullptr, &view);
  ASSERT_EQ(made, 1);
  EXPECT_TRUE(calls.empty());
  pane->SetStock(&stock, &view);
  EXPECT_EQ(calls, (std::vector<std::string>{"placeholder 数据下载中,请稍候...", "stock 600000"}));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(stub->parentWidget(), &view);
}

TEST_F(NewsListPaneTest, APaintFramesThePaneAndPlacesTheWindowOverIt) {
  auto pane = Pane(QRect(0, 300, 640, 150));
  const QImage picture = testpictures::Paint(QSize(640, 480), [&](QPainter& painter) {
    charts::CChartDC dc(painter);
    pane->OnDraw(dc, pane->GetObjectRect());
  }, Qt::black);
  ASSERT_NE(pane->HostedWindow(), nullptr);
  // Narrowed by the scale margins on both sides.
  const QRect area(60, 300, 520, 150);
  ASSERT_EQ(view.HostedAreas().count(pane->GetId()), 1u);
  EXPECT_EQ(view.HostedAreas().at(pane->GetId()), area);
  QRect device = area;
  view.LogicalToDeviceRect(device);
  EXPECT_EQ(stub->lastRect, device);
  const controls::ColorRef frame = settings::GetSysConfig()->Color(21).GetColor();
  EXPECT_EQ(testpictures::At(picture, 59, 299), frame);
  EXPECT_EQ(testpictures::At(picture, 580, 400), frame);
  EXPECT_EQ(testpictures::At(picture, 300, 450), frame);
  EXPECT_NE(testpictures::At(picture, 300, 400), frame);

  // A pane laid out empty paints nothing and leaves the window where it was.
  const std::size_t before = calls.size();
  pane->SetRectInView(QRect(0, 300, 640, 0), nullptr);
  Paint(*pane);
  EXPECT_EQ(calls.size(), before);
}

TEST_F(NewsListPaneTest, TheRightToNoNewsLeavesAnEmptyFramedPane) {
  settings::GetSysConfig()->UserRights().Grant(charts::kNoNewsListRight);
  auto pane = Pane(QRect(0, 300, 640, 150));
  for (int paint = 0; paint < 2; ++paint) Paint(*pane);
  pane->SetStock(&stock, &view);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(pane->HostedWindow(), nullptr);
  EXPECT_EQ(view.HostedAreas().count(pane->GetId()), 1u);
}

TEST_F(NewsListPaneTest, TheWindowShowsAndHidesWithThePaneAndDiesWithIt) {
  auto pane = Pane(QRect(0, 300, 640, 150));
  Paint(*pane);
  ASSERT_NE(stub, nullptr);
  QPointer<platform::Window> window = stub;
  stub->show();
  // Another lower pane chosen: the window hides and the covered areas go.
  pane->ShowWindow(true);
  EXPECT_TRUE(window->isHidden());
  EXPECT_TRUE(view.HostedAreas().empty());
  // This pane again: shown while its rectangle is not empty.
  pane->SetVisible(true, &view);
  EXPECT_FALSE(window->isHidden());
  pane->SetVisible(false, &view);
  EXPECT_TRUE(window->isHidden());
  pane->SetRectInView(QRect(0, 300, 640, 0), nullptr);
  pane->ShowWindow(false);
  EXPECT_TRUE(window->isHidden());

  // A window destroyed behind the pane's back is neither shown nor used.
  pane->SetRectInView(QRect(0, 300, 640, 150), nullptr);
  window->DestroyWindow();
  pane->ShowWindow(false);
  EXPECT_TRUE(window->isHidden());
  EXPECT_EQ(pane->HostedWindow(), nullptr);

  // The release destroys the window object and drops the pane's area.
  Paint(*pane);
  pane->FreeStockRecord();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(view.HostedAreas().count(pane->GetId()), 0u);
  // A new window comes with the next paint.
  Paint(*pane);
  EXPECT_EQ(made, 2);
  EXPECT_NE(pane->HostedWindow(), nullptr);
}

}  // namespace
