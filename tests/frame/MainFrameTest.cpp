#include "frame/CMainFrame.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/support/TestFolder.h"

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

// Host command 0 of the formula library is the main frame's own: the configuration's formula
// host table. Other commands belong to a page frame; without one they answer 0.
TEST(MainFrame, AnswersHostCommandZeroWithTheFormulaHostTable) {
  CMainFrame frame;
  EXPECT_EQ(frame.OnFormulaHostCommand(0, 0),
            reinterpret_cast<std::intptr_t>(&settings::GetSysConfig()->HostTable()));
  EXPECT_EQ(frame.OnFormulaHostCommand(0x10001, 1234), 0);
}

// With "关闭系统时候显示提示" on, closing asks first; "no" keeps the frame, "yes" closes it,
// tells that the program ends (Closed, only then) and writes its layout, which the next frame
// reads back.
TEST(MainFrame, AsksBeforeClosingAndKeepsItsLayout) {
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped(&config);
  config.LoadDefaults();
  settings::CSysOptionItem* ask = config.GetOptionItem(26211);
  ASSERT_NE(ask, nullptr);
  ask->value = "1";
  {
    CMainFrame frame;
    frame.resize(640, 480);
    frame.show();
    int closed = 0;
    QObject::connect(&frame, &CMainFrame::Closed, [&closed] { ++closed; });
    platform::MessageBoxRecorder no(platform::MessageBoxAnswer::No);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(no.Requests().size(), 1u);
    EXPECT_EQ(no.Requests()[0].text, "是否退出系统？");
    EXPECT_FALSE(testsupport::FileExists(CMainFrame::LayoutFilePath()));
    platform::MessageBoxRecorder yes(platform::MessageBoxAnswer::Yes);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(testsupport::FileExists(CMainFrame::LayoutFilePath()));
  }
  ask->value = "0";
  CMainFrame next;
  platform::MessageBoxRecorder none(platform::MessageBoxAnswer::No);
  EXPECT_TRUE(next.RestoreLayout());
  EXPECT_EQ(next.size(), QSize(640, 480));
  EXPECT_TRUE(next.close()) << "no question with the option off";
  EXPECT_TRUE(none.Requests().empty());
}

// Closing the main frame takes every other shown window of the program with it, owned or not,
// and closes none of them (none asks a question on the way out): a pop-up left on screen would
// keep the program running without its main window.
TEST(MainFrame, ClosingHidesEveryOtherWindowOfTheProgram) {
  CMainFrame frame;
  frame.show();
  QWidget owned(&frame, Qt::Tool);
  owned.show();
  QWidget alone;
  alone.setAttribute(Qt::WA_DontShowOnScreen);
  alone.show();
  struct Asking : QWidget {
    int closes = 0;
    void closeEvent(QCloseEvent* event) override {
      ++closes;
      QWidget::closeEvent(event);
    }
  } asking;
  asking.show();
  ASSERT_TRUE(owned.isVisible() && alone.isVisible() && asking.isVisible());
  EXPECT_TRUE(frame.close());
  EXPECT_FALSE(owned.isVisible());
  EXPECT_FALSE(alone.isVisible());
  EXPECT_FALSE(asking.isVisible());
  EXPECT_EQ(asking.closes, 0);
}
