#include "foundation/FontByName.h"
#include "foundation/SystemTests.h"
#include "foundation/WindowBitmap.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "platform/ByteReader.h"
#include "tests/support/TestFolder.h"

namespace foundation {

namespace {

TEST(FontTest, FaceHeightAndFlags) {
  const struct {
    const char* face;
    int height;
    int flags;
    const char* family;
    int pixels;
    bool bold;
    bool italic;
    bool underline;
  } cases[] = {
      {"", 40, 14, "宋体", 16, false, false, false},  // empty face ignores the rest
      {"黑体", 12, 0, "黑体", 12, false, false, false},
      {"Sans", 20, kFontBold, "Sans", 20, true, false, false},
      {"Sans", 20, kFontItalic, "Sans", 20, false, true, false},
      {"Sans", 20, kFontUnderline, "Sans", 20, false, false, true},
      {"Sans", 20, kFontBold | kFontItalic | kFontUnderline | 1, "Sans", 20, true, true, true},
      {"Sans", -18, 0, "Sans", 18, false, false, false},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 9, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 9, false,
       false, false},
      {"一二三四五六七八九十一二三四五六七", 9, 0, "一二三四五六七八九十一二三四五", 9, false, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const std::unique_ptr<QFont> font = CreateFontByName(c.face, c.height, c.flags);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family().toStdString(), c.family);
    EXPECT_EQ(font->pixelSize(), c.pixels);
    EXPECT_EQ(font->bold(), c.bold);
    EXPECT_EQ(font->italic(), c.italic);
    EXPECT_EQ(font->underline(), c.underline);
  }
}

TEST(PlatformTest, ScreenAndPlatformKind) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(IsSmallScreen(), screen->geometry().width() <= 800);
  EXPECT_TRUE(IsWindowsVersion(0));
  EXPECT_FALSE(IsWindowsVersion(1));
  EXPECT_FALSE(IsWindowsVersion(2));
  EXPECT_FALSE(IsWindowsVersion(-1));
}

TEST(MaskFieldBytesTest, FourBytesPerSetBit) {
  const struct {
    std::uint32_t mask;
    int bytes;
  } cases[] = {{0x0000000F, 16}, {0, 0}, {1, 4}, {0x80000000, 4}, {0xFFFFFFFF, 128}, {0x00010101, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(MaskFieldBytes(c.mask), c.bytes);
  }
}

TEST(FixedAnswerTest, NoIndexFuturesAndSilentReports) {
  for (MarketType type : {0x0000, 0x1101, 0x4500, 0x4501, 0xFFFF}) {
    EXPECT_FALSE(IsStockIndexFutures(static_cast<MarketType>(type)));
  }
  ReportSourceError("memeroy out", "ZQTools", 12);
}

// Top row blue, the row below red.
class TwoRowWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, QColor(0, 0, 255));
    painter.fillRect(0, 1, width(), height() - 1, QColor(255, 0, 0));
  }
};

TEST(SaveWindowBitmapTest, WritesHeadersAndBottomRowFirst) {
  TwoRowWidget window;
  window.setFixedSize(3, 2);
  const std::string path = testsupport::ProgramFolder() + "window.bmp";
  ASSERT_EQ(SaveWindowBitmap(path, &window), 1);

  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_EQ(bytes.size(), 58u + 3 * 2 * 4);
  platform::ByteReader reader(bytes);
  std::string magic;
  std::uint32_t fileSize = 0, offset = 0, infoSize = 0, compression = 0, imageSize = 0, colour = 9;
  std::uint16_t reserved1 = 9, reserved2 = 9, planes = 0, bits = 0;
  std::int32_t width = 0, height = 0;
  reader.ReadBytes(2, magic);
  reader.ReadU32LE(fileSize);
  reader.ReadU16LE(reserved1);
  reader.ReadU16LE(reserved2);
  reader.ReadU32LE(offset);
  reader.ReadU32LE(infoSize);
  reader.ReadI32LE(width);
  reader.ReadI32LE(height);
  reader.ReadU16LE(planes);
  reader.ReadU16LE(bits);
  reader.ReadU32LE(compression);
  reader.ReadU32LE(imageSize);
  reader.Skip(16);
  reader.ReadU32LE(colour);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(magic, "BM");
  EXPECT_EQ(fileSize, bytes.size());
  EXPECT_EQ(reserved1, 0);
  EXPECT_EQ(reserved2, 0);
  EXPECT_EQ(offset, 58u);
  EXPECT_EQ(infoSize, 40u);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(bits, 32);
  EXPECT_EQ(compression, 0u);
  EXPECT_EQ(imageSize, 24u);
  EXPECT_EQ(colour, 0u);
  EXPECT_EQ(reader.Position(), 58u);
  const std::string red("\x00\x00\xFF\x00", 4);
  const std::string blue("\xFF\x00\x00\x00", 4);
  EXPECT_EQ(bytes.substr(58, 12), red + red + red);
  EXPECT_EQ(bytes.substr(70, 12), blue + blue + blue);
}

TEST(SaveWindowBitmapTest, FailuresReturnZeroAndLeaveNoFile) {
  TwoRowWidget window;
  window.setFixedSize(3, 2);
  EXPECT_EQ(SaveWindowBitmap(testsupport::ProgramFolder() + "none.bmp", nullptr), 0);
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "none.bmp"));
  EXPECT_EQ(SaveWindowBitmap("", &window), 0);
  const std::string inMissingFolder = testsupport::ProgramFolder() + "missing/window.bmp";
  EXPECT_EQ(SaveWindowBitmap(inMissingFolder, &window), 0);
  EXPECT_FALSE(testsupport::FileExists(inMissingFolder));

  // An existing file is replaced whole.
  const std::string path = testsupport::WriteFile("old.bmp", std::string(1000, 'x'));
  ASSERT_EQ(SaveWindowBitmap(path, &window), 1);
  EXPECT_EQ(testsupport::ReadFile(path).size(), 82u);
}

}  // namespace

}  // namespace foundation
