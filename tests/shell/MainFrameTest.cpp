#include "shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

TEST(MainFrame, OpensAndClosesWithMenuAndStatusBar) {
  auto* frame = new CMainFrame;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->show();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("行情分析系统"));
  ASSERT_NE(frame->MdiArea(), nullptr);
  EXPECT_FALSE(frame->menuBar()->actions().isEmpty());
  EXPECT_EQ(frame->menuBar()->actions().first()->text(), QStringLiteral("系统(&S)"));
  EXPECT_NE(frame->statusBar(), nullptr);
  EXPECT_TRUE(frame->close());
}
