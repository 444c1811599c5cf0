// The status bar's picture control on a 100-frame 320 × 240 animated GIF: loading it (cutting the
// frames out and decoding each once) and one step of the animation (drawing a frame into the back
// buffer and applying its disposal). Goals: the load 50 ms or less, a step 1 ms or less.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "frame/CAnimatedPictureCtrl.h"
#include "tools/sampledata/GifWriter.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 100;

// Diagonal bands of sixteen colours that move on by a pixel each frame, each frame over the
// whole screen and cleared by its disposal.
std::string HundredFrames() {
  std::array<std::uint32_t, 16> palette{};
  for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = (i * 0x0F0000) | ((15 - i) * 0x000F00) | (i * 9);
  std::string gif = sampledata::GifHeader(kWidth, kHeight, palette) + sampledata::GifApplication();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels[static_cast<std::size_t>(y) * kWidth + x] = ((x + y + frame) / 6) % 16;
    }
    gif += sampledata::GifGraphicControl(8, 2) + sampledata::GifImage(0, 0, kWidth, kHeight, pixels, 4);
  }
  return gif + sampledata::GifTrailer();
}

void BM_LoadHundredFrameGif(benchmark::State& state) {
  const std::string gif = HundredFrames();
  frame::CAnimatedPictureCtrl control;
  for (auto _ : state) {
    if (!control.LoadFromMemory(gif) || control.GetFrameCount() != kFrames) state.SkipWithError("not loaded");
  }
  state.SetLabel(std::to_string(gif.size() / 1024) + " KiB");
}
BENCHMARK(BM_LoadHundredFrameGif)->Unit(benchmark::kMillisecond);

void BM_StepOneFrame(benchmark::State& state) {
  frame::CAnimatedPictureCtrl control;
  if (!control.LoadFromMemory(HundredFrames())) {
    state.SkipWithError("not loaded");
    return;
  }
  for (auto _ : state) control.StepFrame();
}
BENCHMARK(BM_StepOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
