// The print preview host: one frame per view, margins and title typed into the settings record
// with a repaint, disabled edits for information views, printing through the main window, and the
// notice to the view when the frame goes.

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/PrintPreview.h"
#include "settings/CMainHost.h"
#include "tests/platform/RecordingWindow.h"

namespace {

using controls::COrvPrintWnd;
using controls::GetPrintPageSettings;
namespace preview_cmd = controls::preview_cmd;

void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
  }
  if (text.isEmpty()) {
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
  }
}

TEST(PrintPreviewTest, OneFramePerViewMarginsRepaintAndClosingTellsTheView) {
  testwindows::RecordingWindow view;
  QPointer<COrvPrintWnd> slot;
  int painted = 0;
  auto painter = [&](QPrinter& printer) {
    ++painted;
    QPainter page(&printer);
    page.drawText(GetPrintPageSettings().left, 100, QStringLiteral("页面"));
  };
  GetPrintPageSettings().title = "旧标题";
  COrvPrintWnd* frame = controls::OpenPrintPreview(slot, view.Handle(), &view, painter, true);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(GetPrintPageSettings().title, "") << "emptied at each opening";
  EXPECT_EQ(controls::OpenPrintPreview(slot, view.Handle(), &view, painter, true), frame) << "the same frame comes back";

  QApplication::processEvents();
  const int before = frame->View()->PaintCount();
  const struct {
    int id;
    QString text;
    int left, top;
    std::string title;
  } cases[] = {
      {preview_cmd::kLeftEdit, QStringLiteral("25"), 25, 0, ""},
      {preview_cmd::kTopEdit, QStringLiteral("ab"), 25, 0, ""},
      {preview_cmd::kTopEdit, QStringLiteral("12x"), 25, 12, ""},
      {preview_cmd::kTitleEdit, QStringLiteral("日报"), 25, 12, "日报"},
      {preview_cmd::kLeftEdit, QStringLiteral("abc"), 0, 12, "日报"},
  };
  for (const auto& c : cases) {
    Type(frame->View()->Edit(c.id), c.text);
    EXPECT_EQ(GetPrintPageSettings().left, c.left) << c.text.toStdString();
    EXPECT_EQ(GetPrintPageSettings().top, c.top) << c.text.toStdString();
    EXPECT_EQ(GetPrintPageSettings().title, c.title) << c.text.toStdString();
  }
  QApplication::processEvents();
  EXPECT_GT(frame->View()->PaintCount(), before) << "the preview is painted again after a change";
  EXPECT_FALSE(frame->View()->Edit(preview_cmd::kRightEdit)->isVisibleTo(frame));

  view.Clear();
  frame->RunCommand(preview_cmd::kClose);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(slot.isNull());
  const std::string notice = "msg " + std::to_string(platform::RegisterMessage("ORV PRINT ONPRINT")) + " 0 0";
  EXPECT_EQ(view.log, (std::vector<std::string>{notice}));
}

TEST(PrintPreviewTest, InformationViewsCannotTypeMarginsAndPrintGoesThroughTheMainWindow) {
  struct Main : platform::Window {
    std::vector<std::uint32_t> commands;
    bool OnCommand(std::uint32_t id) override {
      commands.push_back(id);
      return true;
    }
  } main;
  settings::SetMainWindowHandle(main.Handle());
  QPointer<COrvPrintWnd> slot;
  COrvPrintWnd* frame = controls::OpenPrintPreview(slot, 0, nullptr, [](QPrinter&) {}, false);
  for (int id : {preview_cmd::kLeftEdit, preview_cmd::kTopEdit, preview_cmd::kTitleEdit}) {
    EXPECT_FALSE(frame->View()->Edit(id)->isEnabled()) << id;
  }
  frame->RunCommand(preview_cmd::kPrint);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{controls::kPrintCommand}));
  EXPECT_TRUE(slot.isNull()) << "printing closes the preview";
  settings::SetMainWindowHandle(0);
}

}  // namespace
