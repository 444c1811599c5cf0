// The page frame's host command 37: the screening result table made inside the window the formula
// library names, under a title bar, filling the window; the analysis page's report stays the one
// the page commands reach; a second table replaces the first.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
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

}  // namespace
