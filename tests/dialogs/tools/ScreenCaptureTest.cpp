// The screen capture tool: the picture it composes (bands, clamping, normalising, long and odd
// texts), the bitmap file it writes, the tracker's inverting drawing and cursors, and the tool
// driven with the mouse and Escape as the user drives it, through to the clipboard and the file.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/tools/CaptureImage.h"
#include "dialogs/tools/CaptureTracker.h"
#include "dialogs/tools/CatchScreenDlg.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"

namespace {

using controls::CRectTracker;
using controls::TrackerRect;
using dialogs::CCaptureTracker;
using dialogs::CCatchScreenDlg;
namespace cs = dialogs::catch_screen;

// A screen copy of 200 × 150 whose every pixel tells its place, with the two bands below.
QImage PatternScreen() {
  QImage screen(200, 150 + 2 * dialogs::kCaptureBandStep, QImage::Format_RGB32);
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, qRgb(x, y % 256, (x * 7 + y) % 256));
  }
  return screen;
}

bool RowsAreWhite(const QImage& picture, int from, int to) {
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

TEST(CaptureComposition, BandsClampingAndNormalising) {
  const QImage screen = PatternScreen();
  const QSize size(200, 150);
  struct Case {
    TrackerRect rect;
    std::string title;
    QSize picture;  // null: no picture
    int titleBand;
    QPoint from;  // the screen point at the picture's top left below the title band
  };
  const Case cases[] = {
      {{10, 10, 110, 60}, "", {100, 100}, 25, {10, 10}},
      {{110, 60, 10, 10}, "", {100, 100}, 25, {10, 10}},                     // drawn up and to the left
      {{10, 10, 110, 60}, std::string(250, 'a'), {100, 150}, 75, {10, 10}},  // 250 bytes over 100 pixels
      {{10, 10, 110, 60}, std::string(99, 'a'), {100, 100}, 25, {10, 10}},
      {{10, 10, 110, 60}, std::string(50, '\n'), {100, 100}, 25, {10, 10}},  // only line breaks
      {{10, 10, 110, 60}, "标题", {100, 100}, 25, {10, 10}},
      {{150, 10, 260, 60}, "", {50, 100}, 25, {150, 10}},   // cut at the right edge
      {{-20, -30, 40, 20}, "", {40, 70}, 25, {0, 0}},       // cut at the left and top
      {{10, 10, 10, 60}, "", {}, 0, {}},                     // no width
      {{10, 10, 110, 10}, "", {}, 0, {}},                    // no height
      {{-50, -50, -10, -10}, "", {}, 0, {}},                 // off the screen
      {{210, 10, 260, 60}, "", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
    const QImage picture = dialogs::ComposeCapture(screen, size, c.rect, c.title, "");
    if (!c.picture.isValid()) {
      EXPECT_TRUE(picture.isNull());
      continue;
    }
    ASSERT_EQ(picture.size(), c.picture);
    const int middle = picture.height() - c.titleBand - dialogs::kCaptureBandStep;
    EXPECT_EQ(picture.pixel(0, c.titleBand), screen.pixel(c.from));
    EXPECT_EQ(picture.pixel(picture.width() - 1, c.titleBand + middle - 1),
              screen.pixel(c.from + QPoint(picture.width() - 1, middle - 1)));
    EXPECT_TRUE(RowsAreWhite(picture, picture.height() - dialogs::kCaptureBandStep, picture.height()));
    if (c.title.empty() || c.title.front() == '\n') EXPECT_TRUE(RowsAreWhite(picture, 0, c.titleBand));
  }
  // A title of 100,000 bytes makes a tall band and no failure; its text is drawn black.
  const QImage tall = dialogs::ComposeCapture(screen, size, {10, 10, 110, 60}, std::string(100000, 'W'), "来源\r\n第二行");
  ASSERT_EQ(tall.size(), QSize(100, 1000 * 25 + 25 + 50 + 25));
  EXPECT_FALSE(RowsAreWhite(tall, 0, 25)) << "the title's text";
  EXPECT_FALSE(RowsAreWhite(tall, tall.height() - 25, tall.height())) << "the source's text";
  EXPECT_EQ(dialogs::CaptureBandHeight("", 0), 25);
}

TEST(CaptureBitmapFile, HeadersRowsAndReadingBack) {
  QImage picture(101, 2, QImage::Format_RGB32);
  for (int x = 0; x < 101; ++x) {
    picture.setPixel(x, 0, qRgb(x, 255 - x, 17));
    picture.setPixel(x, 1, qRgb(200, x * 2, x));
  }
  const std::string bytes = dialogs::BitmapFileBytes(picture);
  ASSERT_EQ(bytes.size(), 54u + 2u * 304u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32At(bytes, 2), 54u + 2u * 304u);
  EXPECT_EQ(U32At(bytes, 6), 0u) << "reserved";
  EXPECT_EQ(U32At(bytes, 10), 54u);
  EXPECT_EQ(U32At(bytes, 14), 40u);
  EXPECT_EQ(U32At(bytes, 18), 101u);
  EXPECT_EQ(U32At(bytes, 22), 2u);
  EXPECT_EQ(U32At(bytes, 26), 1u | (24u << 16)) << "one plane, 24 bits";
  for (std::size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32At(bytes, at), 0u) << at;
  // The bottom row comes first, blue, green, red; each row padded to 304 bytes.
  EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 0u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[56]), 200u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[54 + 304 + 2]), 0u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[54 + 304 + 1]), 255u);

  const std::string path = testsupport::ProgramFolder() + "cut/picture.bmp";
  ASSERT_TRUE(dialogs::WriteBitmapFile(path, picture));
  EXPECT_EQ(testsupport::ReadFile(path), bytes);
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(path)));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);

  // No picture, no file.
  EXPECT_TRUE(dialogs::BitmapFileBytes(QImage()).empty());
  EXPECT_FALSE(dialogs::WriteBitmapFile(testsupport::ProgramFolder() + "none.bmp", QImage()));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "none.bmp"));
}

TEST(CaptureTracker, InvertsItsOutlineAndDrawingTwiceGivesThePictureBack) {
  QImage original(120, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 120; ++x) original.setPixel(x, y, qRgb(x * 2, y * 2, 90));
  }
  // A solid line alone: every pixel comes back.
  CCaptureTracker line(TrackerRect{20, 20, 80, 70}, CRectTracker::kSolidLine);
  QImage picture = original;
  {
    QPainter painter(&picture);
    line.Draw(painter);
  }
  EXPECT_EQ(picture.pixel(19, 19), ~original.pixel(19, 19) | 0xFF000000u) << "the outline one pixel outside";
  EXPECT_EQ(picture.pixel(81, 40), ~original.pixel(81, 40) | 0xFF000000u);
  EXPECT_EQ(picture.pixel(50, 40), original.pixel(50, 40)) << "inside untouched";
  {
    QPainter painter(&picture);
    line.Draw(painter);
  }
  EXPECT_EQ(picture, original);

  // The tool's style 9: the handles are filled black; everything else comes back.
  CCaptureTracker tracker(TrackerRect{20, 20, 80, 70}, cs::kTrackerStyle);
  picture = original;
  for (int pass = 0; pass < 2; ++pass) {
    QPainter painter(&picture);
    tracker.Draw(painter);
  }
  const std::uint32_t mask = tracker.GetHandleMask();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 120; ++x) {
      bool onHandle = false;
      for (int h = 0; h < 8; ++h) onHandle = onHandle || (((mask >> h) & 1u) != 0 && tracker.GetHandleRect(h).adjusted(0, 0, 1, 1).contains(x, y));
      if (!onHandle) ASSERT_EQ(picture.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
  }
  const QRect corner = tracker.GetHandleRect(CRectTracker::kHitBottomRight);
  EXPECT_EQ(picture.pixel(corner.center()), qRgb(0, 0, 0));
}

TEST(CaptureTracker, PutsTheDesktopCursorsInTheSharedTable) {
  auto& table = CRectTracker::CursorTable();
  table.fill(QCursor(Qt::ArrowCursor));
  const CCaptureTracker tracker;
  const Qt::CursorShape expected[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                      Qt::PointingHandCursor, Qt::SizeAllCursor};
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].shape(), expected[i]) << i;
  // Every tracker of the program shows them from now on.
  QWidget window;
  const CRectTracker plain(TrackerRect{10, 10, 90, 90}, 9);
  EXPECT_TRUE(plain.SetCursor(&window, QPoint(50, 50)));
  EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
}

// The tool, shown modeless, with the user's mouse and keys sent to it.
class ScreenCaptureTool : public testing::Test {
 protected:
  void SetUp() override {
    m_tool = std::make_unique<CCatchScreenDlg>();
    ASSERT_TRUE(m_tool->HasScreenCopy()) << "the test platform gives a picture of the screen";
    ASSERT_TRUE(m_tool->Create(dialogs::kCatchScreenTemplate));
    ASSERT_TRUE(m_tool->isVisible());
  }
  void TearDown() override { platform::SetFilePickAnswerer({}); }

  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), m_tool->mapToGlobal(QPointF(point)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tool.get(), &event);
  }
  void Move(QPoint point, bool held) {
    QMouseEvent event(QEvent::MouseMove, QPointF(point), m_tool->mapToGlobal(QPointF(point)), Qt::NoButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tool.get(), &event);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from);
    Move((from + to) / 2, true);
    Move(to, true);
    Mouse(QEvent::MouseButtonRelease, to);
  }
  void DoubleClick(QPoint point) {
    Mouse(QEvent::MouseButtonPress, point);
    Mouse(QEvent::MouseButtonRelease, point);
    Mouse(QEvent::MouseButtonDblClick, point);
    Mouse(QEvent::MouseButtonRelease, point);
  }
  void Escape() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tool.get(), &press);
  }
  QWidget* Item(int id) const { return m_tool->GetDlgItem(id); }
  std::string Tip() const { return static_cast<QLineEdit*>(Item(cs::kTipBox))->text().toStdString(); }
  bool SaveControlsShown() const {
    for (const int id : {cs::kTitleEdit, cs::kSourceEdit, cs::kSaveHint, cs::kSaveButton}) {
      if (Item(id) == nullptr || Item(id)->isHidden()) return false;
    }
    return true;
  }

  std::unique_ptr<CCatchScreenDlg> m_tool;
};

TEST_F(ScreenCaptureTool, DrawingARectangleWithTheTipsAndTheRefreshRegion) {
  EXPECT_EQ(Tip(), dialogs::kCaptureTipIdle);
  EXPECT_FALSE(SaveControlsShown());
  Mouse(QEvent::MouseButtonPress, {100, 100});
  EXPECT_TRUE(Item(cs::kTipBox)->isHidden()) << "hidden while the button is held";
  EXPECT_EQ(m_tool->RefreshRegion(), QRegion(m_tool->rect())) << "the whole window while the button is held";
  Move({200, 150}, true);
  EXPECT_EQ(Tip(), dialogs::kCaptureTipSelecting);
  Move({300, 200}, true);
  Mouse(QEvent::MouseButtonRelease, {300, 200});
  EXPECT_TRUE(m_tool->HasSelection());
  EXPECT_EQ(m_tool->Tracker().m_rect, (TrackerRect{101, 101, 300, 200}));
  EXPECT_FALSE(Item(cs::kTipBox)->isHidden());
  EXPECT_EQ(Tip(), dialogs::kCaptureTipAdjusting);
  EXPECT_EQ(m_tool->RefreshRegion(), QRegion(m_tool->rect()) - QRegion(10, 10, 172, 146)) << "outside the tip box";
  // The bottom right handle dragged on: the rectangle grows; the middle dragged: it moves.
  Drag({297, 197}, {347, 247});
  EXPECT_EQ(m_tool->Tracker().m_rect, (TrackerRect{101, 101, 350, 250}));
  Drag({200, 150}, {210, 160});
  EXPECT_EQ(m_tool->Tracker().m_rect, (TrackerRect{111, 111, 360, 260}));
  // A press outside an existing rectangle changes nothing.
  Drag({500, 400}, {550, 450});
  EXPECT_EQ(m_tool->Tracker().m_rect, (TrackerRect{111, 111, 360, 260}));
}

TEST_F(ScreenCaptureTool, EscapeDropsTheRectangleThenLeaves) {
  Drag({50, 60}, {150, 160});
  ASSERT_TRUE(m_tool->HasSelection());
  Escape();
  EXPECT_FALSE(m_tool->HasSelection());
  EXPECT_EQ(m_tool->Tracker().m_rect, (TrackerRect{-1, -1, -1, -1}));
  EXPECT_TRUE(m_tool->isVisible());
  EXPECT_EQ(Tip(), dialogs::kCaptureTipIdle);
  Escape();
  EXPECT_FALSE(m_tool->isVisible());
}

TEST_F(ScreenCaptureTool, DoubleClicksRightClicksAndTheSaveControls) {
  Drag({100, 100}, {300, 200});  // the rectangle (101, 101, 300, 200)
  DoubleClick({400, 300});
  EXPECT_FALSE(SaveControlsShown()) << "outside the rectangle";
  DoubleClick({200, 150});
  ASSERT_TRUE(SaveControlsShown());
  EXPECT_EQ(Item(cs::kSaveHint)->pos(), QPoint(101, 71));
  EXPECT_EQ(Item(cs::kTitleEdit)->pos(), QPoint(101, 91));
  EXPECT_EQ(Item(cs::kSourceEdit)->pos(), QPoint(101, 210));
  EXPECT_EQ(Item(cs::kSaveButton)->pos(), QPoint(101, 230));
  EXPECT_EQ(m_tool->focusWidget(), Item(cs::kTitleEdit));
  Mouse(QEvent::MouseButtonPress, {400, 300}, Qt::RightButton);
  EXPECT_FALSE(m_tool->HasSelection());
  EXPECT_FALSE(SaveControlsShown());
  // Near the screen's top left the controls stay on the screen.
  Drag({0, 0}, {80, 60});
  DoubleClick({40, 30});
  ASSERT_TRUE(SaveControlsShown());
  EXPECT_EQ(Item(cs::kSaveHint)->pos(), QPoint(1, 0));
}

TEST_F(ScreenCaptureTool, SavingPutsThePictureOnTheClipboardAndInTheChosenFile) {
  const std::string path = testsupport::ProgramFolder() + "shots/cut.bmp";
  platform::FilePickRequest asked;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    asked = request;
    return platform::FilePickReply{true, {path}};
  });
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Drag({300, 200}, {100, 100});  // drawn up and to the left: (301, 201, 100, 100)
  DoubleClick({200, 150});
  ASSERT_TRUE(SaveControlsShown());
  static_cast<QLineEdit*>(Item(cs::kTitleEdit))->setText(QStringLiteral("标题"));
  static_cast<QLineEdit*>(Item(cs::kSourceEdit))->setText(QStringLiteral("来源"));
  static_cast<QAbstractButton*>(Item(cs::kSaveButton))->click();

  EXPECT_FALSE(asked.open);
  EXPECT_EQ(asked.filter, "*.bmp (*.bmp)");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{dialogs::kCaptureSaved});
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].title, "提示");
  const QImage clipboard = QGuiApplication::clipboard()->image();
  EXPECT_EQ(clipboard.size(), QSize(201, 101 + 50));
  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_EQ(bytes.size(), 54u + 604u * 151u);  // rows of 201 × 3 bytes padded to 604
  QImage written;
  ASSERT_TRUE(written.load(QString::fromStdString(path)));
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), clipboard.convertToFormat(QImage::Format_RGB32));
  // The middle is the frozen screen.
  EXPECT_EQ(written.pixel(0, 25), m_tool->ScreenCopy().pixel(100, 100));
  EXPECT_FALSE(m_tool->isVisible()) << "the tool ends after saving";
}

TEST_F(ScreenCaptureTool, ACancelledChooserOrAFailedWriteSavesNothing) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  platform::SetFilePickAnswerer([](const platform::FilePickRequest&) { return platform::FilePickReply{}; });
  Drag({100, 100}, {200, 200});
  DoubleClick({150, 150});
  static_cast<QAbstractButton*>(Item(cs::kSaveButton))->click();
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(99, 99 + 50)) << "on the clipboard all the same";
  EXPECT_FALSE(m_tool->isVisible());

  // A path that cannot be written: a folder stands there.
  testsupport::WriteFile("taken.bmp/inside", "x");
  m_tool = std::make_unique<CCatchScreenDlg>();
  ASSERT_TRUE(m_tool->Create(dialogs::kCatchScreenTemplate));
  platform::SetFilePickAnswerer([](const platform::FilePickRequest&) {
    return platform::FilePickReply{true, {testsupport::ProgramFolder() + "taken.bmp"}};
  });
  Drag({100, 100}, {200, 200});
  DoubleClick({150, 150});
  static_cast<QAbstractButton*>(Item(cs::kSaveButton))->click();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{dialogs::kCaptureNotSaved});
}

}  // namespace
