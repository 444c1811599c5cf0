// Picture bytes handed to the status bar's picture control may be anything: loading them (GIF
// files cut anywhere, sub-blocks that claim more than follows, frames of no size or beyond the
// screen, huge screens, random bytes, other picture formats) must read nothing past the data and
// never crash, and a loaded animation must step through its frames onto its back buffer. The
// target calls the reader and the frame composer, not the window's painting.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/CAnimatedPictureCtrl.h"
#include "tests/support/FuzzSupport.h"
#include "tools/sampledata/GifWriter.h"

namespace {

constexpr std::array<std::uint32_t, 4> kPalette{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

std::string Square(int left, int top, int width, int height, std::uint8_t index) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, index);
  return sampledata::GifImage(left, top, width, height, pixels, 2);
}

// GIF files made here, as seeds the fuzzer cuts and changes.
std::vector<std::string> Seeds() {
  const std::string header = sampledata::GifHeader(16, 12, kPalette);
  return {
      sampledata::HomePictureGif(),
      header + sampledata::GifApplication() + sampledata::GifGraphicControl(3, 3) + Square(0, 0, 16, 12, 0) +
          sampledata::GifGraphicControl(20, 2, 1) + sampledata::GifComment("c") + Square(4, 4, 5, 5, 2) +
          Square(10, 2, 30, 3, 1) + sampledata::GifTrailer(),
      header + Square(1, 1, 3, 3, 2) + sampledata::GifTrailer(),
      sampledata::GifHeader(65535, 65535, kPalette) + Square(0, 0, 2, 2, 0) + Square(0, 0, 2, 2, 1) +
          sampledata::GifTrailer(),
  };
}

void WriteSeeds(int argc, char** argv) {
  const QString corpus = testsupport::FirstCorpusFolder(argc, argv);
  if (corpus.isEmpty() || !QDir().mkpath(corpus)) return;
  int index = 0;
  for (const std::string& seed : Seeds()) {
    QFile file(corpus + QStringLiteral("/made-%1.gif").arg(index++));
    if (file.exists() || !file.open(QIODevice::WriteOnly)) continue;
    file.write(seed.data(), static_cast<qint64>(seed.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  testsupport::MakeFuzzApplication<QApplication>("animated_picture_fuzz");
  WriteSeeds(*argc, *argv);
  return 0;
}

// The largest logical screen the target loads. A GIF may claim a screen of 4096 x 4096 in ten bytes,
// and every frame is then decoded at that size: the fuzzer would spend its time filling pictures,
// not reading bytes. The bounds on huge screens are the unit tests' (AnimatedPictureTest).
constexpr std::int64_t kMaxFuzzedScreenPixels = std::int64_t{1024} * 1024;

bool ClaimsAHugeScreen(const std::uint8_t* data, std::size_t size) {
  if (size < 10 || std::memcmp(data, "GIF", 3) != 0) return false;
  const std::int64_t width = data[6] | (data[7] << 8);
  const std::int64_t height = data[8] | (data[9] << 8);
  return width * height > kMaxFuzzedScreenPixels;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ClaimsAHugeScreen(data, size)) return 0;
  // A copy of exactly the input's length, so that a read past it is caught.
  const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                     reinterpret_cast<const std::byte*>(data) + size);
  frame::CAnimatedPictureCtrl control;
  if (!control.LoadFromMemory(std::span<const std::byte>(bytes))) {
    if (control.GetFrameCount() != 0 || !control.BackBufferCopy().isNull()) __builtin_trap();
    return 0;
  }
  const QSize picture = control.GetPictureSize();
  if (picture.isEmpty() ||
      std::int64_t{picture.width()} * picture.height() > frame::CAnimatedPictureCtrl::kMaxPicturePixels) {
    __builtin_trap();
  }
  // Each frame is composed onto the back buffer as the animation steps; the window itself is not
  // painted, so that a run costs the reading and composing only.
  const int steps = std::min(control.GetFrameCount() + 1, 8);
  for (int step = 0; step < steps; ++step) control.StepFrame();
  return 0;
}
