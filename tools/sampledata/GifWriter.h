#pragma once
// Writing GIF files block by block: the header with the logical screen and its colour table, the
// graphic control, comment and application extensions, and image blocks compressed with LZW. The
// sample generator writes the status bar's picture with it; tests and benchmarks assemble their
// own files from the same blocks, including files no well-behaved writer would make.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sampledata {

// The header "GIF89a" and the logical screen descriptor (width and height in pixels), followed by
// the global colour table of `palette` (0xRRGGBB entries), padded to a power of two of at least 2.
std::string GifHeader(int width, int height, std::span<const std::uint32_t> palette);
// A graphic control extension: delay in hundredths of a second, disposal method (0–7) and, when
// `transparentIndex` is 0–255, that colour index transparent.
std::string GifGraphicControl(int delay, int disposal, int transparentIndex = -1);
// A comment extension holding `text`.
std::string GifComment(const std::string& text);
// An application extension of this program's own, which other readers skip.
std::string GifApplication();
// An image descriptor at (left, top) of the logical screen with its colour indices (row by row,
// width × height of them), LZW-compressed for colour tables of 2^colourBits entries.
std::string GifImage(int left, int top, int width, int height, std::span<const std::uint8_t> indices,
                     int colourBits);
// The trailer ";".
inline std::string GifTrailer() { return ";"; }

// The status bar's picture of the settings folder: a 48 × 16 animation of four frames, each
// 25 hundredths of a second, that light four squares one after another (disposal 2).
std::string HomePictureGif();

}  // namespace sampledata
