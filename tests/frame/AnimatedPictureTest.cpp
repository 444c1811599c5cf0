// The animated picture control: still pictures, GIF files cut into frames (delays, disposals,
// damaged and hostile files), playing and stopping its thread, and painting its back buffer.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "frame/CAnimatedPictureCtrl.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/GifWriter.h"

namespace animatedpicturetest {
namespace {

using frame::CAnimatedPictureCtrl;
using frame::GifFrame;

// Colour indices of the test palette.
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kGreen = 1;
constexpr std::uint8_t kBlue = 2;
constexpr std::array<std::uint32_t, 4> kPalette{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

std::string Header(int width, int height) { return sampledata::GifHeader(width, height, kPalette); }

std::string Solid(int left, int top, int width, int height, std::uint8_t index) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, index);
  return sampledata::GifImage(left, top, width, height, pixels, 2);
}

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

// Three frames on a 12 × 8 screen: a graphic control before each image, the second with a comment
// between its extension and its image, the third without any extension.
std::string ThreeFrames() {
  return Header(12, 8) + sampledata::GifApplication() + sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 12, 8, kRed) +
         sampledata::GifGraphicControl(50, 2) + sampledata::GifComment("between") + Solid(2, 1, 4, 3, kGreen) +
         Solid(7, 4, 5, 4, kBlue) + sampledata::GifTrailer();
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST(AnimatedPictureTest, StillPicturesShowAtTheirSizeAndOneImageGifAtTheLogicalScreen) {
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  const std::string oneImageGif = Header(20, 10) + sampledata::GifGraphicControl(20, 2) + Solid(3, 2, 5, 4, kRed) +
                                  sampledata::GifTrailer();
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
    bool gif;
    QPoint inside;
    QRgb colour;
  } cases[] = {
      {"png", Encoded(picture, "PNG"), {7, 5}, false, {3, 2}, 0xFF0000FF},
      {"bmp", Encoded(picture, "BMP"), {7, 5}, false, {3, 2}, 0xFF0000FF},
      {"jpeg", Encoded(picture, "JPEG"), {7, 5}, false, {3, 2}, 0},
      {"icon", Encoded(picture, "ICO"), {7, 5}, false, {3, 2}, 0xFF0000FF},
      {"one-image gif", QByteArray::fromStdString(oneImageGif), {20, 10}, true, {4, 3}, 0xFFFF0000},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    CAnimatedPictureCtrl control;
    ASSERT_TRUE(control.LoadFromMemory(std::string_view(row.bytes.constData(), row.bytes.size())));
    EXPECT_EQ(control.GetPictureSize(), row.size);
    EXPECT_EQ(control.size(), row.size);
    EXPECT_EQ(control.IsGifData(), row.gif);
    EXPECT_EQ(control.GetFrameCount(), 0);
    EXPECT_TRUE(control.Play());
    EXPECT_FALSE(control.IsPlaying());
    const QImage buffer = control.BackBufferCopy();
    ASSERT_EQ(buffer.size(), row.size);
    if (row.colour != 0) EXPECT_EQ(Pixel(buffer, row.inside.x(), row.inside.y()), row.colour);
  }
}

TEST(AnimatedPictureTest, AnimatedGifIsCutIntoFramesWithTheirPlaceDelayAndDisposal) {
  const std::string gif = ThreeFrames();
  // The version is not looked at: "GIF88z" is read as GIF as well.
  std::string otherVersion = gif;
  otherVersion.replace(3, 3, "88z");
  for (const std::string& bytes : {gif, otherVersion}) {
    CAnimatedPictureCtrl control;
    ASSERT_TRUE(control.LoadFromMemory(bytes));
    EXPECT_TRUE(control.IsGifData());
    EXPECT_EQ(control.GetPictureSize(), QSize(12, 8));
    ASSERT_EQ(control.GetFrameCount(), 3);
    const struct {
      QRect rect;
      std::uint32_t delay;
      int disposal;
      QRgb colour;
    } expected[] = {
        {{0, 0, 12, 8}, 3, 1, 0xFFFF0000},
        {{2, 1, 4, 3}, 50, 2, 0xFF00FF00},  // the comment between extension and image keeps the delay
        {{7, 4, 5, 4}, GifFrame::kNoDelay, 0, 0xFF0000FF},
    };
    for (int index = 0; index < 3; ++index) {
      SCOPED_TRACE(index);
      const GifFrame& frame = control.Frames()[static_cast<std::size_t>(index)];
      EXPECT_EQ(QRect(frame.left, frame.top, frame.width, frame.height), expected[index].rect);
      EXPECT_EQ(frame.delay, expected[index].delay);
      EXPECT_EQ(frame.disposal, expected[index].disposal);
      ASSERT_EQ(frame.picture.size(), expected[index].rect.size());
      EXPECT_EQ(Pixel(frame.picture, 0, 0), expected[index].colour);
      EXPECT_EQ(Pixel(frame.picture, frame.width - 1, frame.height - 1), expected[index].colour);
    }
  }
}

TEST(AnimatedPictureTest, ManyFramesKeepTheirOrderWhenDecodedSideBySide) {
  constexpr int kFrames = 40;
  std::string gif = Header(kFrames + 2, 6);
  for (int index = 0; index < kFrames; ++index) {
    gif += sampledata::GifGraphicControl(5 + index, index % 4) +
           Solid(index, index % 3, 2, 3, static_cast<std::uint8_t>(index % 3));
  }
  gif += sampledata::GifTrailer();
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(gif));
  ASSERT_EQ(control.GetFrameCount(), kFrames);
  constexpr QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (int index = 0; index < kFrames; ++index) {
    SCOPED_TRACE(index);
    const GifFrame& frame = control.Frames()[static_cast<std::size_t>(index)];
    EXPECT_EQ(QRect(frame.left, frame.top, frame.width, frame.height), QRect(index, index % 3, 2, 3));
    EXPECT_EQ(frame.delay, static_cast<std::uint32_t>(5 + index));
    EXPECT_EQ(frame.disposal, index % 4);
    ASSERT_EQ(frame.picture.size(), QSize(2, 3));
    EXPECT_EQ(Pixel(frame.picture, 1, 2), kColours[index % 3]);
  }
}

TEST(AnimatedPictureTest, FrameDelaysBelowFiveAndMissingOnesWaitATenthOfASecond) {
  const struct {
    std::uint32_t delay;
    int ms;
  } cases[] = {{0, 100}, {1, 100}, {4, 100}, {5, 50}, {10, 100}, {50, 500}, {GifFrame::kNoDelay, 100}};
  for (const auto& row : cases) EXPECT_EQ(CAnimatedPictureCtrl::FrameDelayMs(row.delay), row.ms) << row.delay;
}

// A blue screen, then a red frame over (2, 2, 4, 4) with the disposal given, then a step on.
std::string DisposalGif(int disposal) {
  return Header(10, 10) + sampledata::GifGraphicControl(10, 1) + Solid(0, 0, 10, 10, kBlue) +
         sampledata::GifGraphicControl(10, disposal) + Solid(2, 2, 4, 4, kRed) + sampledata::GifGraphicControl(10, 1) +
         Solid(9, 9, 1, 1, kGreen) + sampledata::GifTrailer();
}

TEST(AnimatedPictureTest, DisposalLeavesClearsOrRestoresTheFrameRectangle) {
  constexpr QRgb kBack = 0xFF102030;
  const struct {
    int disposal;
    QRgb under;  // in the red frame's rectangle after its step
  } cases[] = {{0, 0xFFFF0000}, {1, 0xFFFF0000}, {2, kBack}, {3, 0xFF0000FF}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.disposal);
    CAnimatedPictureCtrl control;
    ASSERT_TRUE(control.LoadFromMemory(DisposalGif(row.disposal)));
    control.SetBackColor(QColor::fromRgba(kBack));
    ASSERT_TRUE(control.StepFrame());
    EXPECT_EQ(Pixel(control.BackBufferCopy(), 3, 3), 0xFF0000FFu);
    ASSERT_TRUE(control.StepFrame());
    const QImage buffer = control.BackBufferCopy();
    EXPECT_EQ(Pixel(buffer, 2, 2), row.under);
    EXPECT_EQ(Pixel(buffer, 5, 5), row.under);
    EXPECT_EQ(Pixel(buffer, 6, 6), 0xFF0000FFu);  // outside the frame
    EXPECT_EQ(control.CurrentFrame(), 2);
    // After the last frame the buffer is cleared and frame 0 comes next.
    ASSERT_TRUE(control.StepFrame());
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(Pixel(control.BackBufferCopy(), 6, 6), kBack);
  }
}

TEST(AnimatedPictureTest, PaintingCopiesTheBufferOrItsSourceRectangle) {
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(ThreeFrames()));
  control.SetBackColor(Qt::white);
  control.StepFrame();  // red everywhere
  control.StepFrame();  // green at (2, 1, 4, 3), then cleared to white
  const auto painted = [&control] {
    QImage shown(control.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    control.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    return shown;
  };
  EXPECT_EQ(Pixel(painted(), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(painted(), 3, 2), 0xFFFFFFFFu);
  control.SetSourceRect(QRect(1, 1, 2, 2));
  const QImage part = painted();
  EXPECT_EQ(Pixel(part, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(part, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(part, 3, 3), 0xFF000000u);  // beyond the source rectangle's size: not drawn
}

TEST(AnimatedPictureTest, StopEndsALongDelayAtOnceAndUnloadEmptiesTheControl) {
  const std::string slow = Header(8, 8) + sampledata::GifGraphicControl(500, 0) + Solid(0, 0, 8, 8, kRed) +
                           sampledata::GifGraphicControl(500, 0) + Solid(0, 0, 8, 8, kGreen) + sampledata::GifTrailer();
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(slow));
  ASSERT_TRUE(control.Play());
  EXPECT_TRUE(control.IsPlaying());
  // The first frame is drawn, then its five-second delay begins.
  for (int tries = 0; tries < 200 && Pixel(control.BackBufferCopy(), 1, 1) != 0xFFFF0000u; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Pixel(control.BackBufferCopy(), 1, 1), 0xFFFF0000u);
  QElapsedTimer clock;
  clock.start();
  control.StopAnimation();
  EXPECT_LT(clock.elapsed(), 2500);  // well before the delay's end
  EXPECT_FALSE(control.IsPlaying());
  EXPECT_EQ(control.CurrentFrame(), 0);
  EXPECT_EQ(control.GetFrameCount(), 2);

  control.Unload();
  EXPECT_FALSE(control.IsPlaying());
  EXPECT_EQ(control.GetFrameCount(), 0);
  EXPECT_FALSE(control.IsGifData());
  EXPECT_EQ(control.GetBackColor(), QColor(Qt::white));
  EXPECT_TRUE(control.BackBufferCopy().isNull());
  EXPECT_FALSE(control.Play());
}

TEST(AnimatedPictureTest, ANewLoadStopsThePlayingThreadFirstAndPlayingGoesThroughTheFrames) {
  const std::string fast = Header(8, 8) + sampledata::GifGraphicControl(5, 0) + Solid(0, 0, 8, 8, kRed) +
                           sampledata::GifGraphicControl(5, 0) + Solid(0, 0, 8, 8, kGreen) + sampledata::GifTrailer();
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(fast));
  ASSERT_TRUE(control.Play());
  // The thread moves on to the second frame after 50 ms.
  for (int tries = 0; tries < 300 && control.CurrentFrame() != 1; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(control.CurrentFrame(), 1);
  ASSERT_TRUE(control.LoadFromMemory(ThreeFrames()));
  EXPECT_FALSE(control.IsPlaying());
  EXPECT_EQ(control.GetFrameCount(), 3);
  EXPECT_EQ(control.CurrentFrame(), 0);
  // The control stays as it was loaded: no late drawing of the old thread.
  const QImage before = control.BackBufferCopy();
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(control.BackBufferCopy(), before);
}

TEST(AnimatedPictureTest, DamagedGifPlaysTheFramesCutBeforeTheDamage) {
  const std::string gif = ThreeFrames();
  const std::size_t thirdImage = gif.rfind(Solid(7, 4, 5, 4, kBlue));
  ASSERT_NE(thirdImage, std::string::npos);
  // Cut inside the third image's data: two frames play.
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(std::string_view(gif).substr(0, thirdImage + 14)));
  EXPECT_EQ(control.GetFrameCount(), 2);

  // A sub-block that claims more bytes than follow: that frame ends the walk.
  std::string runsPast = Header(12, 8) + sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 12, 8, kRed) +
                         sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 12, 8, kGreen) + ",";
  runsPast += std::string("\0\0\0\0\4\0\4\0\0\2\xC8", 11) + std::string(40, '\x11');
  ASSERT_TRUE(control.LoadFromMemory(runsPast));
  EXPECT_EQ(control.GetFrameCount(), 2);

  // Every prefix of the file: refused or fewer frames, never a read past the data.
  int lastCount = 0;
  for (std::size_t length = 0; length <= gif.size(); ++length) {
    const bool loaded = control.LoadFromMemory(std::string_view(gif).substr(0, length));
    EXPECT_EQ(loaded, control.GetPictureSize().width() > 0) << length;
    const int count = control.GetFrameCount();
    EXPECT_GE(count, lastCount) << length;
    lastCount = count;
  }
  EXPECT_EQ(lastCount, 3);
}

TEST(AnimatedPictureTest, HostileDataIsRefusedAndLeavesTheControlEmpty) {
  std::mt19937 random(154);
  std::string noise(600, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  noise[0] = 'x';
  std::string gifNoise = noise;
  gifNoise.replace(0, 3, "GIF");
  const std::string huge = Header(65535, 65535) + sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 4, 4, kRed) +
                           sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 4, 4, kGreen) + sampledata::GifTrailer();
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"signature only", "GIF"},
      {"no frame", Header(4, 4) + sampledata::GifTrailer()},
      {"zero-sized screen", Header(0, 4) + Solid(0, 0, 1, 1, kRed) + sampledata::GifTrailer()},
      {"logical screen of 65535 x 65535", huge},
      {"only zero-sized frames", Header(4, 4) + sampledata::GifGraphicControl(3, 1) + Solid(0, 0, 0, 0, kRed) +
                                     sampledata::GifGraphicControl(3, 1) + Solid(1, 1, 0, 3, kRed) +
                                     sampledata::GifTrailer()},
      {"frames off the screen", Header(4, 4) + Solid(9, 9, 2, 2, kRed) + Solid(4, 0, 2, 2, kRed) +
                                    sampledata::GifTrailer()},
      {"a picture format that is not shown (portable pixmap)", "P3\n1 1\n255\n0 0 0\n"},
      {"random bytes", noise},
      {"random bytes after GIF", gifNoise},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    CAnimatedPictureCtrl control;
    ASSERT_TRUE(control.LoadFromMemory(ThreeFrames()));
    EXPECT_FALSE(control.LoadFromMemory(row.bytes));
    EXPECT_EQ(control.GetFrameCount(), 0);
    EXPECT_EQ(control.GetPictureSize(), QSize(0, 0));
    EXPECT_FALSE(control.IsGifData());
    EXPECT_TRUE(control.BackBufferCopy().isNull());
    EXPECT_FALSE(control.Play());
  }
  // An oversized frame on a small screen is cut to the screen.
  CAnimatedPictureCtrl control;
  ASSERT_TRUE(control.LoadFromMemory(Header(6, 6) + Solid(0, 0, 2, 2, kRed) + Solid(3, 3, 40, 40, kGreen) +
                                     sampledata::GifTrailer()));
  ASSERT_EQ(control.GetFrameCount(), 2);
  EXPECT_EQ(QRect(control.Frames()[1].left, control.Frames()[1].top, control.Frames()[1].width,
                  control.Frames()[1].height),
            QRect(3, 3, 3, 3));
}

TEST(AnimatedPictureTest, FilesAndTheSampleHomePictureLoad) {
  const std::string folder = testsupport::ProgramFolder();
  CAnimatedPictureCtrl control;
  EXPECT_FALSE(control.LoadFromFile(folder + "no-such-picture.gif"));
  const std::string path = folder + "AnimatedPictureTest-home.gif";
  ASSERT_TRUE(platform::WriteFileAtomically(path, sampledata::HomePictureGif()));
  ASSERT_TRUE(control.LoadFromFile(path));
  EXPECT_EQ(control.GetPictureSize(), QSize(48, 16));
  ASSERT_EQ(control.GetFrameCount(), 4);
  for (const GifFrame& frame : control.Frames()) {
    EXPECT_EQ(frame.delay, 50u);
    EXPECT_EQ(frame.disposal, 2);
  }
  // Each frame lights its own square.
  EXPECT_NE(control.Frames()[0].left, control.Frames()[1].left);
  EXPECT_NE(Pixel(control.Frames()[0].picture, 4, 4), Pixel(control.Frames()[1].picture, 4, 4));
}

// The control playing in the death test's child while the child exits; never freed.
CAnimatedPictureCtrl* g_playingAtExit = nullptr;

// An exit handler registered before the control plays, so it runs after every handler the control
// brought: by then the thread must have ended and no frame may follow. It ends the child at once
// with what it saw (0: stopped and still).
void CheckPlayingStoppedAtExit() {
  const bool playing = g_playingAtExit->IsPlaying();
  const int frame = g_playingAtExit->CurrentFrame();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three frames' delay
  const bool moved = g_playingAtExit->CurrentFrame() != frame;
  std::_Exit(playing ? 3 : moved ? 4 : 0);
}

// Fixed fault: a program ending through exit() while the picture played tore down what the
// painter uses under the animation thread, which went on drawing and crashed.
TEST(AnimatedPictureDeathTest, ExitStopsThePlayingThreadBeforeTheProgramIsTornDown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string fast = Header(8, 8) + sampledata::GifGraphicControl(5, 2) + Solid(0, 0, 8, 8, kRed) +
                           sampledata::GifGraphicControl(5, 2) + Solid(0, 0, 8, 8, kGreen) + sampledata::GifTrailer();
  EXPECT_EXIT(
      {
        std::atexit(&CheckPlayingStoppedAtExit);
        g_playingAtExit = new CAnimatedPictureCtrl;
        if (!g_playingAtExit->LoadFromMemory(fast) || !g_playingAtExit->Play()) std::_Exit(5);
        // Exits once the thread has moved on to another frame.
        for (int tries = 0; tries < 600 && g_playingAtExit->CurrentFrame() == 0; ++tries) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (g_playingAtExit->CurrentFrame() == 0) std::_Exit(6);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace animatedpicturetest
