// The picture cache: plain and container pictures drawn with their transparent colour at their
// places, damaged containers refused, read-only pictures cached, the first colour kept.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <sys/stat.h>

#include "charts/draw/CChartDC.h"
#include "charts/pictures/CImageCache.h"
#include "tests/controls/Pictures.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr settings::ColorRef kMagenta = 0xFF00FF;

// A 16 x 16 bitmap file: a red square on magenta.
std::string MarkBitmap() {
  QImage mark(16, 16, QImage::Format_RGB32);
  mark.fill(QColor(255, 0, 255));
  QPainter(&mark).fillRect(4, 4, 8, 8, Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  mark.save(&buffer, "BMP");
  return bytes.toStdString();
}

// The bitmap behind the marker header, with `length` as its length field.
std::string Container(const std::string& picture, std::uint32_t length) {
  std::string file(charts::kPictureDataOffset, '\0');
  std::copy_n(charts::kPictureMarker, sizeof charts::kPictureMarker - 1, file.begin());
  for (int at = 0; at < 4; ++at) file[charts::kPictureLengthOffset + at] = static_cast<char>((length >> (8 * at)) & 0xFF);
  return file + picture;
}

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { charts::CImageCache::Clear(); }
  void TearDown() override { charts::CImageCache::Clear(); }

  // Draws the picture onto white at (x, 10) and returns the canvas; `height` gets the result.
  QImage Draw(const std::string& path, int x, int placement, int& height) {
    QImage canvas(140, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    charts::CChartDC dc(painter);
    height = charts::CImageCache::DrawTransparent(path, dc, x, 10, kMagenta, placement);
    return canvas;
  }
};

TEST_F(ImageCacheTest, PlainAndContainerPicturesDrawWithTheirTransparentColour) {
  const std::string mark = MarkBitmap();
  struct Case {
    const char* name;
    std::string bytes;
    int placement;
    int left;  // of the picture at x 100
  } cases[] = {{"plain bitmap, centred", mark, 0, 90},
               {"container, centred", Container(mark, static_cast<std::uint32_t>(mark.size())), 0, 90},
               {"container, left edge at x", Container(mark, static_cast<std::uint32_t>(mark.size())), 1, 100}};
  int file = 0;
  for (const Case& row : cases) {
    const std::string path = testsupport::WriteFile("ExternDll/mark" + std::to_string(file++) + ".bmp", row.bytes);
    int height = 0;
    const QImage canvas = Draw(path, 100, row.placement, height);
    EXPECT_EQ(height, 16) << row.name;
    testpictures::Keep(canvas, "picture-cache-" + std::to_string(file));
    // The red square sits 4 in from the picture's corner; the magenta around it is not painted.
    EXPECT_EQ(canvas.pixelColor(row.left + 4, 14), QColor(Qt::red)) << row.name;
    EXPECT_EQ(canvas.pixelColor(row.left + 11, 21), QColor(Qt::red)) << row.name;
    EXPECT_EQ(canvas.pixelColor(row.left + 3, 14), QColor(Qt::white)) << row.name;
    EXPECT_EQ(canvas.pixelColor(row.left, 10), QColor(Qt::white)) << row.name;
    EXPECT_EQ(canvas.pixelColor(row.left + 12, 14), QColor(Qt::white)) << row.name;
  }
}

TEST_F(ImageCacheTest, DamagedOrForeignFilesDrawNothing) {
  const std::string mark = MarkBitmap();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"length past the end", Container(mark, static_cast<std::uint32_t>(mark.size()) + 1)},
               {"huge length", Container(mark, 0xFFFFFFF0u)},
               {"header cut off", Container(mark, 16).substr(0, 68)},
               {"picture truncated", Container(mark.substr(0, 40), 40)},
               {"no bitmap", std::string("GIF89a not a bitmap at all")}};
  int file = 0;
  for (const Case& row : cases) {
    const std::string path = testsupport::WriteFile("ExternDll/bad" + std::to_string(file++) + ".bmp", row.bytes);
    EXPECT_EQ(charts::CImageCache::Load(path, kMagenta), nullptr) << row.name;
    int height = -1;
    const QImage canvas = Draw(path, 100, 0, height);
    EXPECT_EQ(height, 0) << row.name;
    EXPECT_EQ(canvas.pixelColor(98, 18), QColor(Qt::white)) << row.name;
  }
  EXPECT_EQ(charts::CImageCache::Load(testsupport::ProgramFolder() + "ExternDll/none.bmp", kMagenta), nullptr);
}

TEST_F(ImageCacheTest, ReadOnlyPicturesAreCachedAndKeepTheirFirstColour) {
  const std::string mark = MarkBitmap();
  const std::string plain = testsupport::WriteFile("ExternDll/plain.bmp", mark);
  const std::string boxed = testsupport::WriteFile("ExternDll/boxed.bmp", Container(mark, static_cast<std::uint32_t>(mark.size())));
  for (const std::string& path : {plain, boxed}) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const QImage* first = charts::CImageCache::Load(path, kMagenta);
    ASSERT_NE(first, nullptr) << path;
    // A second colour does not change the cached picture: magenta stays clear, red stays red.
    EXPECT_EQ(charts::CImageCache::Load(path, 0x0000FF), first) << path;
    EXPECT_EQ(qAlpha(first->pixel(0, 0)), 0) << path;
    EXPECT_EQ(first->pixelColor(5, 5), QColor(Qt::red)) << path;
  }
}

}  // namespace
