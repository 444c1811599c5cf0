// 工具 → 截屏... over the K-line page, as the user works it: a rectangle dragged on the frozen
// screen, a double click inside it, a title and a source typed, Enter; the picture is on the
// clipboard and in the bitmap file chosen. Escape drops a rectangle and then leaves.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <optional>
#include <string>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

constexpr const char* kCaptureTitle = "截屏";

// The controls the capture window shows, "ID:TEXT|…"; the focused control's id in *focus.
std::string CaptureControls(e2e::TerminalProcess& terminal, int* focus = nullptr) {
  const std::string line = terminal.Ask(std::string("dialog ") + kCaptureTitle);
  const std::string head = std::string("dialog ") + kCaptureTitle + " focus:";
  if (line.rfind(head, 0) != 0) return "-";
  const std::string rest = line.substr(head.size());
  const std::size_t blank = rest.find(' ');
  if (focus != nullptr) *focus = std::stoi(rest.substr(0, blank));
  return blank == std::string::npos ? std::string() : rest.substr(blank + 1);
}

bool Has(const std::string& controls, const std::string& part) { return controls.find(part) != std::string::npos; }

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void OpenCapture(e2e::TerminalProcess& terminal) {
  ASSERT_TRUE(terminal.Do("menu 工具>截屏..."));
  ASSERT_EQ(terminal.Ask(std::string("await window ") + kCaptureTitle, "window "), std::string("window ") + kCaptureTitle + " 1");
}

TEST_F(TerminalTest, TheScreenCaptureCutsARectangleToTheClipboardAndABitmapFile) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_NO_FATAL_FAILURE(OpenCapture(terminal));
  std::string shown = CaptureControls(terminal);
  EXPECT_TRUE(Has(shown, "10036:      ·按下鼠标左键不放选择截取   范围  ·按ESC键退出")) << shown;
  EXPECT_FALSE(Has(shown, "1006:")) << shown;

  // The rectangle (101, 101, 300, 200) dragged; a double click inside shows the save controls
  // with the focus on the title.
  ASSERT_TRUE(terminal.Do("drag 100 100 300 200 8"));
  EXPECT_TRUE(Has(CaptureControls(terminal), "·截取范围内双击鼠标左键保存"));
  ASSERT_TRUE(terminal.Do("click double 200 150"));
  int focus = 0;
  shown = CaptureControls(terminal, &focus);
  for (const char* control : {"10037:", "10038:", "10186:请输入图片标题和来源,按确定保存", "1006:确定"}) {
    EXPECT_TRUE(Has(shown, control)) << control << " in " << shown;
  }
  EXPECT_EQ(focus, 10037);
  ASSERT_TRUE(terminal.Do("type KLINE"));
  ASSERT_TRUE(terminal.Do("key Tab"));
  ASSERT_TRUE(terminal.Do("type SRC"));
  const std::string path = folder + "cut.bmp";
  ASSERT_TRUE(terminal.Do("file " + path));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 保存完毕！");
  EXPECT_EQ(terminal.Ask(std::string("window ") + kCaptureTitle), std::string("window ") + kCaptureTitle + " 0");

  // 199 × 99 of the screen with a band of 25 above and below.
  EXPECT_EQ(terminal.Ask("clipboard"), "clipboard image 199 149");
  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_EQ(bytes.size(), 54u + 600u * 149u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32At(bytes, 10), 54u);
  EXPECT_EQ(U32At(bytes, 18), 199u);
  EXPECT_EQ(U32At(bytes, 22), 149u);
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString(path)));
  bool titleInked = false;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 60; ++x) titleInked = titleInked || picture.pixel(x, y) == qRgb(0, 0, 0);
  }
  EXPECT_TRUE(titleInked) << "the title drawn black on the white band";
  EXPECT_EQ(picture.pixel(198, 0), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(198, 148), qRgb(255, 255, 255));
  Quit(terminal);
}

TEST_F(TerminalTest, TheScreenCaptureDropsItsRectangleOnEscapeAndTheRightButtonAndLeavesOnASecondEscape) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenCapture(terminal));
  ASSERT_TRUE(terminal.Do("drag 50 50 250 150 4"));
  ASSERT_TRUE(terminal.Do("click double 150 100"));
  EXPECT_TRUE(Has(CaptureControls(terminal), "1006:确定"));
  // The right button drops the rectangle and hides the save controls.
  ASSERT_TRUE(terminal.Do("click right 400 300"));
  std::string shown = CaptureControls(terminal);
  EXPECT_FALSE(Has(shown, "1006:")) << shown;
  EXPECT_TRUE(Has(shown, "·按下鼠标左键不放选择截取")) << shown;
  // A double click where there is no rectangle shows nothing.
  ASSERT_TRUE(terminal.Do("click double 150 100"));
  EXPECT_FALSE(Has(CaptureControls(terminal), "1006:"));
  // Escape with a rectangle drops it and the tool stays; a second Escape leaves.
  ASSERT_TRUE(terminal.Do("drag 50 50 250 150 4"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("window ") + kCaptureTitle), std::string("window ") + kCaptureTitle + " 1");
  EXPECT_TRUE(Has(CaptureControls(terminal), "·按下鼠标左键不放选择截取"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("window ") + kCaptureTitle), std::string("window ") + kCaptureTitle + " 0");
  EXPECT_EQ(terminal.Ask("clipboard"), "clipboard -") << "nothing was saved";
  Quit(terminal);
}

}  // namespace
