#pragma once
// CAnimatedPictureCtrl: a label-like control that shows a picture file. A still picture (bitmap,
// icon, JPEG, PNG, a GIF of one image) is drawn once; an animated GIF is cut into its frames, each
// decoded once at load time, and played by a worker thread with the frames' delays and disposal
// methods. Everything is drawn into a back buffer of the picture's size, which painting only
// copies to the screen. The thread always ends before the buffer or the frames are freed, and
// before a program that ends through exit() destroys what drawing uses.

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Threads.h"

namespace frame {

// The kinds of GIF block, told by their first bytes.
enum class GifBlockKind {
  kUnknown = 0,
  kApplication = 1,     // 0x21 0xFF
  kComment = 2,         // 0x21 0xFE
  kGraphicControl = 3,  // 0x21 0xF9
  kPlainText = 4,       // 0x21 0x01
  kImage = 5,           // 0x2C
  kTrailer = 6,         // 0x3B
};

// One frame of an animated GIF: its decoded picture (of the frame's size) and where and how long
// it shows.
struct GifFrame {
  // The delay of a frame without a graphic control extension.
  static constexpr std::uint32_t kNoDelay = 0xFFFFFFFF;

  QImage picture;
  int width = 0;  // frame size in pixels
  int height = 0;
  int left = 0;  // frame offset in pixels from the logical screen's top-left corner
  int top = 0;
  std::uint32_t delay = kNoDelay;  // hundredths of a second
  int disposal = 0;                // 0–7
};

class CAnimatedPictureCtrl : public QLabel {
  Q_OBJECT
 public:
  // The largest picture (width × height) a load accepts, and the most pixels the frames of one
  // animation may decode altogether; larger data is refused or cut there.
  static constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;
  static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{64} << 20;
  // The largest file LoadFromFile and LoadFromResource read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  explicit CAnimatedPictureCtrl(QWidget* parent = nullptr);
  ~CAnimatedPictureCtrl() override;

  // Reads the whole file (others may read it meanwhile) and loads it; false when it cannot be
  // read or does not load.
  bool LoadFromFile(const std::string& path);
  // The same from the program's own resources (":/<type>/<name>").
  bool LoadFromResource(const QString& name, const QString& type);
  // Loads a picture from bytes that stay the caller's; true when a picture is ready to be shown.
  // Any earlier picture is unloaded (its animation stopped) first.
  bool LoadFromMemory(std::span<const std::byte> data);
  bool LoadFromMemory(std::string_view data) { return LoadFromMemory(std::as_bytes(std::span(data))); }

  // A still picture is drawn into the back buffer (true when drawn); an animated GIF starts its
  // thread (true when it runs). false when no picture is ready.
  bool Play();
  // Ends the animation thread and waits for it: a thread in a frame's delay wakes at once.
  void StopAnimation();
  // Stops, then forgets the picture, its frames and the back buffer; the back colour is white again.
  void Unload();

  // When the back buffer exists, fills it with the colour, which later disposals use.
  void SetBackColor(QColor color);
  QColor GetBackColor() const;
  // The part of the back buffer (in its pixels) that painting shows; empty shows the whole picture.
  void SetSourceRect(const QRect& rect) { m_sourceRect = rect; }
  QRect GetSourceRect() const { return m_sourceRect; }
  QSize GetPictureSize() const { return {m_pictureWidth, m_pictureHeight}; }
  bool IsGifData() const { return m_isGif; }
  bool IsPlaying() const { return m_isPlaying; }
  // The frames of an animated GIF; 0 for anything else.
  int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
  const std::vector<GifFrame>& Frames() const { return m_frames; }
  // The frame shown (or shown next).
  int CurrentFrame() const { return m_currentFrame; }
  // A copy of the back buffer; a null image when there is none.
  QImage BackBufferCopy() const;

  // One step of a stopped animation without its delay: draws the current frame, applies its
  // disposal and moves to the next frame. false while the thread plays or without frames.
  bool StepFrame();

  // How long a frame with this delay (hundredths of a second) shows, in milliseconds.
  static int FrameDelayMs(std::uint32_t delay);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The facts of a frame cut out by ExtractFrame.
  struct FrameFacts {
    std::uint32_t delay = GifFrame::kNoDelay;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int disposal = 0;
  };

  bool CreateBackBuffer(int width, int height);
  bool LoadStill(std::span<const std::byte> data, bool ownSize);
  bool LoadFrames();

  // The GIF walk over the loaded data from m_dataOffset; nothing is read at or beyond m_dataSize.
  std::uint8_t ByteAt(std::size_t at) const;
  std::uint16_t U16LEAt(std::size_t at) const;
  GifBlockKind ClassifyBlock() const;
  // The bytes of the sub-block chain at `at`, with every length byte and the closing zero; 0
  // when the chain runs past the data.
  std::int64_t SubBlocksLength(std::size_t at) const;
  // The length of the block at m_dataOffset; 0 when it runs past the data, −1 for an unknown block.
  std::int64_t BlockLength() const;
  bool SkipBlock();
  bool SkipFrame();
  // The next frame as a GIF of its own (header, logical screen, global colour table, the frame's
  // blocks and a trailer), with its facts; nothing at the end or at a damaged block.
  std::optional<std::string> ExtractFrame(FrameFacts& facts);

  void RunAnimation();
  // Draws a frame into the back buffer, first keeping the area under it when its disposal is 3.
  void DrawFrame(const GifFrame& frame);
  void DisposeFrame(const GifFrame& frame);
  // The next frame; after the last, frame 0 on a cleared buffer.
  void AdvanceFrame();
  void FillBackBuffer(const QRect& rect, QColor color);
  void RequestRepaint();

  QRect m_sourceRect;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  std::atomic<QRgb> m_backColor;
  std::atomic<int> m_currentFrame{0};
  std::uint32_t m_dataSize = 0;
  std::uint32_t m_dataOffset = 0;
  std::uint32_t m_globalTableSize = 0;
  bool m_isGif = false;
  std::atomic<bool> m_isPlaying{false};
  std::atomic<bool> m_exitRequested{false};
  bool m_isReady = false;
  // The thread draws into the back buffer while painting copies it: both under the lock.
  mutable std::mutex m_bufferLock;
  QImage m_backBuffer;
  QImage m_savedArea;  // animation thread only
  std::unique_ptr<platform::Thread> m_thread;
  platform::Event m_exitEvent{platform::EventReset::Manual};
  QImage m_staticPicture;
  std::span<const std::byte> m_data;  // while loading only
  std::vector<GifFrame> m_frames;
  std::atomic<bool> m_repaintQueued{false};
};

}  // namespace frame
