// The bitmap reader and the chart pictures: every depth read at its pixel offset, every damaged or
// cut-off file refused before anything is allocated, and the picture cache that keeps an empty
// entry for a missing file and reads it once the file is there.

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/pictures/BitmapReader.h"
#include "charts/pictures/ChartPicture.h"
#include "tests/support/TestFolder.h"

namespace {

void PutU32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutU16(std::string& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

// The shape of a test bitmap: a 3 x 2 picture whose pixel (x, y) is colour index (x + y) % 2 in
// the indexed depths (black and white), else red at (0, 0), green elsewhere in the top row and
// blue in the bottom row.
struct BmpShape {
  int depth = 24;
  std::uint32_t headerSize = 40;
  std::uint32_t compression = 0;
  std::uint32_t gap = 0;  // bytes between the colour table and the pixels
  bool topDown = false;
};

QRgb ExpectedPixel(const BmpShape& shape, int x, int y) {
  if (shape.depth <= 8) return (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  if (y == 0) return x == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
  return qRgb(0, 0, 255);
}

std::string MakeBmp(const BmpShape& shape) {
  constexpr int kW = 3;
  constexpr int kH = 2;
  const bool masked = shape.compression == 3;
  const std::size_t masksAfter = masked && shape.headerSize == 40 ? 12 : 0;
  const std::size_t colours = shape.depth <= 8 ? 2 : 0;
  const std::size_t tableAt = 14 + shape.headerSize + masksAfter;
  const std::size_t dataAt = tableAt + colours * 4 + shape.gap;
  const std::size_t stride = ((kW * shape.depth + 31) / 32) * 4;
  std::string out(dataAt + stride * kH, '\0');
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, static_cast<std::uint32_t>(dataAt));
  PutU32(out, 14, shape.headerSize);
  PutU32(out, 18, kW);
  PutU32(out, 22, shape.topDown ? static_cast<std::uint32_t>(-kH) : kH);
  PutU16(out, 26, 1);
  PutU16(out, 28, static_cast<std::uint16_t>(shape.depth));
  PutU32(out, 30, shape.compression);
  PutU32(out, 46, static_cast<std::uint32_t>(colours));
  if (masked) {
    PutU32(out, 54, shape.depth == 16 ? 0xF800 : 0x00FF0000);
    PutU32(out, 58, shape.depth == 16 ? 0x07E0 : 0x0000FF00);
    PutU32(out, 62, shape.depth == 16 ? 0x001F : 0x000000FF);
  }
  if (colours != 0) PutU32(out, tableAt + 4, 0x00FFFFFF);
  for (int y = 0; y < kH; ++y) {
    const std::size_t rowAt = dataAt + stride * static_cast<std::size_t>(shape.topDown ? y : kH - 1 - y);
    for (int x = 0; x < kW; ++x) {
      const QRgb c = ExpectedPixel(shape, x, y);
      if (shape.depth <= 8) {
        const int index = (x + y) % 2;
        const std::size_t bit = static_cast<std::size_t>(x) * shape.depth;
        out[rowAt + bit / 8] = static_cast<char>(static_cast<unsigned char>(out[rowAt + bit / 8]) |
                                                 (index << (8 - shape.depth - bit % 8)));
      } else if (shape.depth == 16) {
        PutU16(out, rowAt + x * 2,
               static_cast<std::uint16_t>(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3)));
      } else {
        const std::size_t at = rowAt + static_cast<std::size_t>(x) * (shape.depth / 8);
        out[at] = static_cast<char>(qBlue(c));
        out[at + 1] = static_cast<char>(qGreen(c));
        out[at + 2] = static_cast<char>(qRed(c));
      }
    }
  }
  return out;
}

charts::BitmapResult Decode(const std::string& bytes) {
  return charts::DecodeBitmap(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

TEST(BitmapReaderTest, EveryDepthIsReadFromThePixelOffset) {
  const BmpShape cases[] = {
      {1, 40, 0, 0, false},  {4, 40, 0, 0, false},  {8, 40, 0, 0, false},   {8, 40, 0, 6, false},
      {24, 40, 0, 0, false}, {24, 40, 0, 0, true},  {32, 40, 0, 0, false},  {16, 40, 3, 0, false},
      {32, 40, 3, 0, false}, {32, 108, 3, 0, false}, {24, 124, 0, 10, false}, {32, 124, 3, 4, true},
  };
  for (const BmpShape& shape : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << shape.depth << " header " << shape.headerSize << " gap "
                                    << shape.gap << " masks " << shape.compression);
    const charts::BitmapResult result = Decode(MakeBmp(shape));
    ASSERT_EQ(result.error, charts::BitmapError::kOk);
    ASSERT_EQ(result.image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(result.image.pixel(x, y) & 0xFFFFFF, ExpectedPixel(shape, x, y) & 0xFFFFFF);
    }
  }
}

TEST(BitmapReaderTest, EveryCutOffPrefixIsRefused) {
  for (const BmpShape& shape : {BmpShape{8, 40, 0, 0, false}, BmpShape{24, 124, 0, 10, false}, BmpShape{16, 40, 3, 0, false}}) {
    const std::string whole = MakeBmp(shape);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      // A copy of exactly the prefix, so that the sanitizer sees any read past it.
      const std::vector<std::byte> prefix(reinterpret_cast<const std::byte*>(whole.data()),
                                          reinterpret_cast<const std::byte*>(whole.data()) + length);
      const charts::BitmapResult result = charts::DecodeBitmap(prefix);
      EXPECT_TRUE(result.image.isNull()) << "length " << length;
      EXPECT_NE(result.error, charts::BitmapError::kOk) << "length " << length;
    }
  }
}

TEST(BitmapReaderTest, DamagedHeadersAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int bytes;
    charts::BitmapError error;
  };
  const Case cases[] = {
      {"not BM", 0, 'B' | ('X' << 8), 2, charts::BitmapError::kNotBitmap},
      {"header size 20", 14, 20, 4, charts::BitmapError::kBadHeader},
      {"header size huge", 14, 0x7FFFFFF0, 4, charts::BitmapError::kBadHeader},
      {"two planes", 26, 2, 2, charts::BitmapError::kBadHeader},
      {"depth 7", 28, 7, 2, charts::BitmapError::kBadDepth},
      {"run-length compression", 30, 1, 4, charts::BitmapError::kBadDepth},
      {"more colours than the depth has", 46, 257, 4, charts::BitmapError::kBadColours},
      {"width zero", 18, 0, 4, charts::BitmapError::kBadSize},
      {"width past the bound", 18, 100000, 4, charts::BitmapError::kBadSize},
      {"height far past the bytes", 22, 16000, 4, charts::BitmapError::kCutOff},
      {"pixel offset past the end", 10, 0x10000, 4, charts::BitmapError::kCutOff},
      {"pixel offset inside the table", 10, 60, 4, charts::BitmapError::kBadHeader},
  };
  const std::string good = MakeBmp({8, 40, 0, 0, false});
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.bytes == 2) PutU16(bytes, c.at, static_cast<std::uint16_t>(c.value));
    else PutU32(bytes, c.at, c.value);
    const charts::BitmapResult result = Decode(bytes);
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_TRUE(result.image.isNull()) << c.name;
  }
}

class ChartPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { charts::GetBitmapCache().clear(); }
  void TearDown() override { charts::GetBitmapCache().clear(); }
  // A file in the program's picture folder.
  static void Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile("ObjectButtomDir/" + name, bytes);
  }
};

TEST_F(ChartPictureTest, PictureTextsFillTheRecord) {
  Write("JinBi.bmp", MakeBmp({24, 40, 0, 0, false}));
  struct Case {
    const char* text;
    bool result;
    int first, second;
    const char* text1;
    const char* text3;
  };
  const Case cases[] = {
      {"JinBi.bmp,0,9", true, 0, 9, "", ""},
      {" JinBi.bmp , 12,x7, a ,b, c ,d", true, 12, 0, "a", "c"},
      {"JinBi,0,9", false, 0, 9, "", ""},
      {"../JinBi.bmp,1,2", false, 1, 2, "", ""},
  };
  for (const Case& c : cases) {
    charts::ChartPicture picture;
    EXPECT_EQ(picture.Load(c.text), c.result) << c.text;
    EXPECT_EQ(picture.first, c.first) << c.text;
    EXPECT_EQ(picture.second, c.second) << c.text;
    EXPECT_EQ(picture.text1, c.text1) << c.text;
    EXPECT_EQ(picture.text3, c.text3) << c.text;
  }
  charts::ChartPicture a, b;
  ASSERT_TRUE(a.Load("JinBi.bmp,0,9"));
  ASSERT_TRUE(b.Load("JinBi.bmp,3,4"));
  EXPECT_EQ(a.picture, b.picture);
  EXPECT_FALSE(a.alternative->HasPicture());
  // Fewer than three fields leave the record as it was.
  charts::ChartPicture untouched;
  untouched.first = 5;
  for (const char* text : {"gggl.bmp", "gggl.bmp,0"}) {
    EXPECT_FALSE(untouched.Load(text)) << text;
    EXPECT_EQ(untouched.first, 5);
    EXPECT_EQ(untouched.picture, nullptr);
  }
}

TEST_F(ChartPictureTest, AMissingOrDamagedFileLeavesTheEntryEmptyUntilAGoodFileIsThere) {
  charts::ChartPicture picture;
  EXPECT_FALSE(picture.Load("late.bmp,0,1"));
  ASSERT_NE(picture.picture, nullptr);
  EXPECT_FALSE(picture.picture->HasPicture());
  Write("late.bmp", "XM" + MakeBmp({24, 40, 0, 0, false}).substr(2));
  EXPECT_FALSE(picture.Load("late.bmp,0,1"));
  EXPECT_FALSE(picture.picture->HasPicture());
  Write("late.bmp", MakeBmp({24, 40, 0, 0, false}));
  charts::CachedBitmap* entry = picture.picture;
  EXPECT_TRUE(picture.Load("late.bmp,0,1"));
  EXPECT_EQ(picture.picture, entry);
  EXPECT_EQ(entry->image.size(), QSize(3, 2));
}

}  // namespace
