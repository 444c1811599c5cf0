#include "info/newsbar/CDynNewsBar.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

#include "tests/info/newsbar/NewsBarTestSupport.h"
#include "frame/AppProfile.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace newsbartest;
using newsbar::CDynNewsBar;

void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void Press(QWidget* bar, QPoint at) { Mouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
void Drag(QWidget* bar, QPoint at) { Mouse(bar, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
void Release(QWidget* bar, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(bar, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

class DynNewsBarTest : public testing::Test {
 protected:
  void SetUp() override {
    newsbar::ResetNewsBarShared();
    std::string news;
    for (int i = 0; i < 12; ++i) {
      news += "[n" + std::to_string(i) + "]\r\n1=09:3" + std::to_string(i % 10) + "\r\n2=新闻第" + std::to_string(i) +
              "条\r\n3=http://news.test/" + std::to_string(i) + "\r\n";
    }
    testsupport::WriteFile("Setting/dynnews.ini", platform::Utf8ToGbk(news));
    platform::ClearProfileCache();
    m_parent.setLayout(new QHBoxLayout);
    m_parent.layout()->setContentsMargins(0, 0, 0, 0);
    m_parent.resize(217, 24);
  }
  void TearDown() override {
    newsbar::CloseDynNewsBars(nullptr);
    QApplication::processEvents();
    newsbar::ResetNewsBarShared();
  }
  // A docked bar with the flags; its scroll area 200 pixels wide.
  CDynNewsBar* MakeBar(std::uint16_t flags) {
    newsbar::GetNewsBarShared().profile.displayFlags = flags;
    newsbar::CDynNewsBar::SaveProfile();
    CDynNewsBar* bar = newsbar::CreateDynNewsBar(&m_parent, m_host.Handle(), {});
    m_parent.show();
    bar->resize(217, 24);
    bar->BuildItems();
    bar->Layout(nullptr);
    return bar;
  }
  // The x of the window where item `index` shows at offset 0.
  static QPoint On(const CDynNewsBar& bar, int index) {
    const QRect r = bar.Items()[static_cast<std::size_t>(index)]->rect;
    return QPoint(r.left() + 2 + bar.ScrollArea().left(), r.center().y() + bar.CentringOffset());
  }

  QWidget m_parent;
  RecordingHost m_host;
};

TEST_F(DynNewsBarTest, ScrollingWrapsAtTheStripEnds) {
  CDynNewsBar* empty = MakeBar(0x0002);
  EXPECT_EQ(empty->StripLength(), 0);
  for (int tick = 0; tick < 3; ++tick) {
    empty->Tick();
    EXPECT_EQ(empty->Offset(), 1);
  }
  newsbar::CloseDynNewsBars(empty);

  CDynNewsBar* bar = MakeBar(0x0102);
  const int length = bar->StripLength();
  ASSERT_GT(length, 400);
  newsbar::NewsBarProfile& profile = newsbar::GetNewsBarShared().profile;
  profile.direction = newsbar::kForward;
  bar->SetOffset(length - 1);
  bar->AdvanceOffset();
  EXPECT_EQ(bar->Offset(), 1);
  bar->SetOffset(length);
  bar->AdvanceOffset();
  EXPECT_EQ(bar->Offset(), 1);
  profile.direction = newsbar::kBackward;
  bar->SetOffset(3);
  bar->AdvanceOffset();
  EXPECT_EQ(bar->Offset(), length);
  bar->SetOffset(5);
  bar->AdvanceOffset();
  EXPECT_EQ(bar->Offset(), 2);
}

TEST_F(DynNewsBarTest, LayoutPlacesItemsOneAfterAnotherAndHitTestsFollowTheOffset) {
  CDynNewsBar* bar = MakeBar(0x0102);
  const auto& items = bar->Items();
  ASSERT_EQ(items.size(), 12u);
  const int gap = newsbar::GetNewsBarShared().profile.itemGap;
  int expected = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->rect.left(), expected) << i;
    expected += items[i]->rect.width() + gap;
  }
  EXPECT_EQ(bar->StripLength(), expected + 20);
  EXPECT_EQ(bar->ItemAt(On(*bar, 0)), 0);
  // Scrolled by the first item and its gap, the second item stands at the left.
  bar->SetOffset(items[1]->rect.left());
  EXPECT_EQ(bar->ItemAt(QPoint(2, On(*bar, 0).y())), 1);
  // Near the end, the strip's beginning follows its end.
  bar->SetOffset(bar->StripLength() - 10);
  EXPECT_EQ(bar->ItemAt(QPoint(12, On(*bar, 0).y())), 0);
}

TEST_F(DynNewsBarTest, DraggingSetsTheDirectionAndALateReleaseOpensNothing) {
  CDynNewsBar* bar = MakeBar(0x0102);
  newsbar::NewsBarProfile& profile = newsbar::GetNewsBarShared().profile;
  const QPoint start = On(*bar, 1);

  profile.direction = newsbar::kBackward;
  Press(bar, start);
  Release(bar, start);  // no movement: the direction stays, the item opens
  EXPECT_EQ(profile.direction, newsbar::kBackward);
  ASSERT_EQ(m_host.addresses.size(), 1u);
  EXPECT_EQ(m_host.addresses.back(), "http://news.test/1");

  // A quick drag to the left: the strip follows, the direction becomes forward, the release opens.
  bar->SetOffset(0);
  Press(bar, start);
  Drag(bar, start - QPoint(30, 0));
  EXPECT_EQ(bar->Offset(), 30);
  Release(bar, start - QPoint(30, 0));
  EXPECT_EQ(profile.direction, newsbar::kForward);
  EXPECT_EQ(m_host.addresses.size(), 2u);

  // A slow drag to the right: backward, and nothing opens.
  Press(bar, start);
  Drag(bar, start + QPoint(20, 0));
  QThread::msleep(120);
  Release(bar, start + QPoint(20, 0));
  EXPECT_EQ(profile.direction, newsbar::kBackward);
  EXPECT_EQ(m_host.addresses.size(), 2u);
  EXPECT_FALSE(bar->IsTracking());
}

TEST_F(DynNewsBarTest, TheTwoClickRuleOpensTheSecondReleasesItem) {
  CDynNewsBar* bar = MakeBar(0x0102);
  newsbar::GetNewsBarShared().profile.singleClick = 0;
  newsbar::GetNewsBarShared().profile.dragScroll = 0;
  Press(bar, On(*bar, 0));
  Release(bar, On(*bar, 0));
  EXPECT_TRUE(m_host.addresses.empty());
  // A press ended by the right button does not count.
  Press(bar, On(*bar, 1));
  Release(bar, On(*bar, 1), Qt::RightButton);
  EXPECT_TRUE(m_host.addresses.empty());
  EXPECT_FALSE(bar->IsTracking());
  Press(bar, On(*bar, 1));
  Release(bar, On(*bar, 1));
  ASSERT_EQ(m_host.addresses.size(), 1u);
  EXPECT_EQ(m_host.addresses[0], "http://news.test/1");
  EXPECT_EQ(newsbar::GetNewsBarShared().clickCounter, 0);
  // The next single release needs a second one again.
  Press(bar, On(*bar, 0));
  Release(bar, On(*bar, 0));
  EXPECT_EQ(m_host.addresses.size(), 1u);
}

TEST_F(DynNewsBarTest, QuoteAnswersChangeOnlyTheStocksShown) {
  CDynNewsBar* bar = MakeBar(0x0202);
  EXPECT_EQ(m_host.lastSector, "自选板块");
  ASSERT_EQ(bar->Items().size(), 2u);
  const newsbar::NewsBarItem& a = *bar->Items()[0];
  const newsbar::NewsBarItem& b = *bar->Items()[1];
  EXPECT_EQ(a.text, "浦发银行");
  EXPECT_EQ(a.columns.at(10049), " -");
  const QImage before = bar->Strip().copy();

  QuoteFields other;
  other.code = foundation::StockCode(0x1101, "600999");
  other.price = 5000;
  const std::string unknown = QuoteAnswer(0x0201, {other});
  CommEvent event;
  event.state = 4;
  event.answer = reinterpret_cast<const std::byte*>(unknown.data());
  event.totalLength = static_cast<std::int32_t>(unknown.size());
  event.receivedLength = event.totalLength;
  platform::SendMessage(bar->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_EQ(a.columns.at(10049), " -");
  EXPECT_EQ(bar->Strip(), before);

  QuoteFields quote;
  quote.code = StockA();
  quote.price = 1100;
  const std::string answer = QuoteAnswer(0x0A03, {quote});
  event.answer = reinterpret_cast<const std::byte*>(answer.data());
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(answer.size());
  event.state = 2;  // not complete: ignored
  platform::SendMessage(bar->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_EQ(a.columns.at(10049), " -");
  event.state = 4;
  platform::SendMessage(bar->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_EQ(a.columns.at(10049), "+11.00");
  EXPECT_EQ(a.columns.at(10050), "+1.00");
  EXPECT_EQ(b.columns.at(10049), " -");
  EXPECT_NE(bar->Strip(), before);
}

TEST_F(DynNewsBarTest, TheBarHandsOutItsSectorCodes) {
  CDynNewsBar* bar = MakeBar(0x0202);
  newsbar::NewsBarQuoteRequest ask;
  ask.tag = 9;
  EXPECT_EQ(platform::SendMessage(bar->Handle(), frame::CompileDataMessage(), 3, reinterpret_cast<platform::LParam>(&ask)),
            2 * 8 + 28);
  EXPECT_EQ(static_cast<int>(ask.request[2]), 9);
  std::vector<const foundation::StockCode*> codes;
  EXPECT_EQ(platform::SendMessage(bar->Handle(), frame::CompileDataMessage(), 7, reinterpret_cast<platform::LParam>(&codes)), 2);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(*codes[1], StockB());
  EXPECT_EQ(codes[0], &bar->SectorStocks()[0].Code());
  EXPECT_TRUE(newsbar::HasNewsBarStocks());
  EXPECT_EQ(newsbar::BuildNewsBarQuoteRequests(1).size(), 1u);
  // A sector chosen by the host's picker.
  const std::string chosen = "我的板块";
  platform::SendMessage(bar->Handle(), frame::CompileDataMessage(), 2, reinterpret_cast<platform::LParam>(&chosen));
  EXPECT_EQ(m_host.lastSector, "我的板块");
  EXPECT_EQ(newsbar::GetNewsBarShared().profile.SectorName(), "我的板块");
  // A click on a stock shows it on the host's page.
  Press(bar, On(*bar, 1));
  Release(bar, On(*bar, 1));
  ASSERT_EQ(m_host.shown.size(), 1u);
  EXPECT_EQ(m_host.shown[0], StockB());
}

TEST_F(DynNewsBarTest, NoticeAnswersReplaceTheNoticesAndTheMenuListsThem) {
  grids::InitColumnPropertyTable();
  CDynNewsBar* bar = MakeBar(0x0802);
  EXPECT_TRUE(bar->Notices().empty());
  std::unique_ptr<QMenu> menu = bar->BuildMenu();
  QStringList titles;
  for (QAction* action : menu->actions()) titles << action->text();
  EXPECT_FALSE(titles.contains(QStringLiteral("主窗口")));  // docked
  EXPECT_FALSE(titles.contains(QStringLiteral("查看当前实时公告")));
  EXPECT_TRUE(titles.contains(QStringLiteral("股票行情列设置")));

  std::vector<foundation::InfoRecord> items;
  for (int i = 0; i < 25; ++i) items.push_back(InfoItem(20241217, static_cast<std::uint32_t>(i), "公告" + std::to_string(i)));
  const std::string answer = NoticeAnswer(items);
  bar->OnCommData(Bytes(answer));
  ASSERT_EQ(bar->Notices().size(), 20u);
  ASSERT_EQ(bar->Items().size(), 20u);
  EXPECT_EQ(bar->Items()[0]->kind, newsbar::kNoticeItemKind);
  EXPECT_EQ(bar->Items()[0]->text, "公告24");
  EXPECT_EQ(testsupport::ReadFile(newsbar::NoticeFilePath()).size(), 20u * 520);
  menu = bar->BuildMenu();
  QMenu* notices = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral("查看当前实时公告") && action->menu() != nullptr) notices = action->menu();
  }
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->actions().size(), 20);
  EXPECT_EQ(platform::CommandIdOf(notices->actions()[0]), newsbar::bar_command::kFirstNotice);

  // Closed, the bar leaves exactly its notices in the file; the next bar reads them back.
  newsbar::CloseDynNewsBars(bar);
  CDynNewsBar* next = MakeBar(0x0802);
  EXPECT_EQ(next->Notices().size(), 20u);
}

TEST_F(DynNewsBarTest, MenuCommandsToggleSourcesColumnsAndMode) {
  grids::InitColumnPropertyTable();
  CDynNewsBar* bar = MakeBar(0x0102);
  newsbar::NewsBarProfile& profile = newsbar::GetNewsBarShared().profile;
  m_host.compileData.clear();
  bar->RunCommand(newsbar::bar_command::kNews);
  EXPECT_FALSE(profile.Has(newsbar::display_flag::kShowNews));
  EXPECT_TRUE(bar->Items().empty());
  EXPECT_EQ(m_host.compileData, std::vector<platform::WParam>{43});
  bar->RunCommand(newsbar::bar_command::kMultiLine);
  EXPECT_EQ(profile.displayFlags & 3, 1);
  bar->RunCommand(newsbar::bar_command::kMultiLine);
  EXPECT_EQ(profile.displayFlags & 3, 2);
  // Column ids are their own commands; the record is saved with the new list.
  bar->RunCommand(10053);
  EXPECT_EQ(newsbar::GetNewsBarShared().columns.back(), 10053);
  newsbar::NewsBarProfile saved;
  ASSERT_TRUE(newsbar::ReadProfileRecord(frame::AppProfilePath(), saved));
  EXPECT_EQ(newsbar::ParseColumnText(saved.columnText).back(), 10053);
  EXPECT_EQ(saved.displayFlags & 0x0100, 0);
  bar->RunCommand(10053);
  EXPECT_NE(newsbar::GetNewsBarShared().columns.back(), 10053);
  // Sector stocks off → on asks the host for a sector.
  bar->RunCommand(newsbar::bar_command::kSectorStocks);
  EXPECT_TRUE(std::find(m_host.compileData.begin(), m_host.compileData.end(), 1u) != m_host.compileData.end());
}

TEST_F(DynNewsBarTest, FloatingAndDockingKeepTheBarAndItsItems) {
  CDynNewsBar* bar = MakeBar(0x0102);
  const std::size_t items = bar->Items().size();
  bar->RunCommand(newsbar::bar_command::kFloating);
  EXPECT_TRUE(bar->isWindow());
  EXPECT_GE(bar->width(), 300);
  EXPECT_EQ(bar->height(), CDynNewsBar::GetLineHeight());
  EXPECT_EQ(bar->Items().size(), items);
  std::unique_ptr<QMenu> menu = bar->BuildMenu();
  bool hasHostMenu = false;
  for (QAction* action : menu->actions()) hasHostMenu |= action->text() == QStringLiteral("主窗口");
  EXPECT_TRUE(hasHostMenu);
  // The floating bar's place follows its moves.
  bar->move(50, 60);
  QApplication::processEvents();
  EXPECT_EQ(newsbar::GetNewsBarShared().profile.floatRect.left, 50);
  EXPECT_EQ(newsbar::GetNewsBarShared().profile.floatRect.top, 60);
  bar->RunCommand(newsbar::bar_command::kMultiLine);
  EXPECT_EQ(bar->height(), 4 * CDynNewsBar::GetLineHeight());
  bar->RunCommand(newsbar::bar_command::kFloating);
  EXPECT_FALSE(bar->isWindow());
  EXPECT_EQ(bar->parentWidget(), &m_parent);
}

TEST_F(DynNewsBarTest, OneItemALineKeepsEveryStockColumnInsideTheLine) {
  CDynNewsBar* bar = MakeBar(0x0202);
  bar->RunCommand(newsbar::bar_command::kFloating);
  bar->RunCommand(newsbar::bar_command::kMultiLine);
  const int width = bar->ScrollArea().width();
  ASSERT_GT(width, 0);
  int stocks = 0;
  for (const auto& item : bar->Items()) {
    if (!item->IsStockItem()) continue;
    ++stocks;
    EXPECT_LE(item->rect.left() + item->rect.width(), width) << item->text;
    // Drawn alone on a wider image, with a long name, no column's text lands right of the line.
    newsbar::NewsBarItem probe = *item;
    probe.text = "一个很长很长的股票名称";
    for (auto& [id, text] : probe.columns) text = "123456.78";
    QImage image(width + 200, item->rect.height() + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      probe.rect.moveTo(0, 2);
      probe.Draw(painter, newsbar::GetNewsBarShared().profile.displayFlags & newsbar::display_flag::kModeMask, false);
    }
    for (int x = probe.rect.width() + 1; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0u) << item->text << " at " << x;
    }
  }
  EXPECT_GT(stocks, 0);
}

}  // namespace
