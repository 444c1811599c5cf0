// The page frame's host command 37: the screening result table made inside the window the formula
// library names, under a title bar, filling the window; the analysis page's report stays the one
// the page commands reach; a second table replaces the first. The window places no bars beside the
// table, so the table scrolls with bars of its own and with its keys.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/RequestTag.h"
#include "formula/bridges/CalcRequest.h"
#include "foundation/CStockRecord.h"
#include "foundation/CalcResults.h"
#include "frame/RegisteredMessages.h"
#include "frame/CSuperTitle.h"
#include "grids/reports/CGridSelStockResult.h"
#include "pages/AnalysisReportCommands.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

TEST(ScreeningTableHostTest, TheTableFillsTheNamedWindowUnderATitleBarAndLeavesThePageReport) {
  childframe::CZQChildFrame frame;
  platform::Window host;
  host.resize(640, 320);
  platform::Window pageReport;
  childframe::SetAnalysisReportWindow(pageReport.Handle());
  EXPECT_EQ(pages::RunReportHostCommand(frame, childframe::kHostMakeScreeningTable, 0), 0) << "no window named";

  const std::intptr_t made = pages::RunReportHostCommand(frame, childframe::kHostMakeScreeningTable, host.Handle());
  auto* table = dynamic_cast<grids::CGridSelStockResult*>(platform::Window::FromHandle(static_cast<platform::WindowHandle>(made)));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->parentWidget(), &host);
  EXPECT_EQ(table->ColumnObjects().size(), std::size(grids::kScreeningDefaultFields));
  const auto* title = host.findChild<frame::CSuperTitle*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Title(), "条件选股结果");
  EXPECT_EQ(childframe::GetAnalysisReportWindow(), pageReport.Handle()) << "the page's report is still the page's";
  host.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(table->width(), host.width());
  EXPECT_EQ(table->height() + title->height(), host.height());

  // A new table for the next window replaces this one; the bar stays one.
  const std::intptr_t again = pages::RunReportHostCommand(frame, childframe::kHostMakeScreeningTable, host.Handle());
  EXPECT_NE(again, 0);
  EXPECT_NE(again, made);
  EXPECT_FALSE(platform::IsWindowAlive(static_cast<platform::WindowHandle>(made)));
  EXPECT_EQ(host.findChildren<frame::CSuperTitle*>().size(), 1);
  EXPECT_EQ(childframe::GetAnalysisReportWindow(), pageReport.Handle());
  childframe::SetAnalysisReportWindow(0);
  QCoreApplication::processEvents();
}

// A run's hits in a window narrower than the table's columns and shorter than its rows: both bars
// show and reach the rest, and Page Down brings the next rows to the top.
TEST(ScreeningTableHostTest, AWindowSmallerThanTheHitsScrollsThemBothWays) {
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  childframe::CZQChildFrame frame;
  platform::Window host;
  host.resize(420, 260);
  const std::intptr_t made = pages::RunReportHostCommand(frame, childframe::kHostMakeScreeningTable, host.Handle());
  auto* table = dynamic_cast<grids::CGridSelStockResult*>(platform::Window::FromHandle(static_cast<platform::WindowHandle>(made)));
  ASSERT_NE(table, nullptr);
  const auto send = [table](platform::WParam wParam, platform::LParam lParam) {
    return platform::SendMessage(table->Handle(), frame::CompileDataMessage(), wParam, lParam);
  };
  std::deque<foundation::CStockRecord> stocks;
  formula::CalcRequest incoming;
  incoming.SetKind(formula::kRequestOneCondition);
  for (int i = 0; i < 80; ++i) {
    foundation::CStockRecord& stock = stocks.emplace_back();
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 900100 + i);
    stock.SetCode(foundation::StockCode(0x1101, code));
    stock.SetName("测试" + std::to_string(i));
    incoming.GetRange().AddInstrument(&stock, nullptr);
  }
  ASSERT_NE(send(29864, reinterpret_cast<platform::LParam>(&incoming)), 0);
  std::vector<foundation::CalcResultHolder> none;
  for (foundation::CStockRecord& stock : stocks) {
    foundation::CalcResultItem hit;
    hit.holders = &none;
    hit.instrument = &stock;
    table->AddResult(&hit);
  }
  send(grids::analysis_code::kRunEnded, formula::kRequestOneCondition);
  ASSERT_EQ(table->ResultRowCount(), 80);
  host.show();
  QCoreApplication::processEvents();

  QScrollBar* bars[2] = {nullptr, nullptr};
  for (QScrollBar* bar : table->findChildren<QScrollBar*>()) bars[bar->orientation() == Qt::Vertical ? 1 : 0] = bar;
  for (QScrollBar* bar : bars) {
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_GT(bar->maximum(), bar->minimum());
    EXPECT_LE(bar->geometry().right(), table->width() - 1) << "inside the table's window";
    EXPECT_LE(bar->geometry().bottom(), table->height() - 1);
  }
  const int firstRow = table->GetFixedRowCount();
  const std::string top = table->GetItemText(firstRow, 0);
  ASSERT_EQ(top, "1");

  // Page Down moves the top row on by the rows of a page; Page Up back.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QCoreApplication::sendEvent(table, &down);
  QCoreApplication::processEvents();
  const std::string paged = table->GetItemText(firstRow, 0);
  EXPECT_NE(paged, top);
  EXPECT_GT(std::stoi(paged), 1);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(table, &up);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->GetItemText(firstRow, 0), top);

  // The vertical bar's page step brings later rows to the top too; the horizontal bar brings later
  // columns into view.
  bars[1]->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QCoreApplication::processEvents();
  EXPECT_GT(std::stoi(table->GetItemText(firstRow, 0)), 1);
  const int firstColumn = table->GetVisibleNonFixedRange().col;
  bars[0]->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QCoreApplication::processEvents();
  EXPECT_GT(table->GetVisibleNonFixedRange().col, firstColumn);
  childframe::AdvanceRequestTag(static_cast<std::int8_t>(tag - childframe::AdvanceRequestTag(0)));
  QCoreApplication::processEvents();
}

}  // namespace
