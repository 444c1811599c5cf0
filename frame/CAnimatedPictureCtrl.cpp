#include "frame/CAnimatedPictureCtrl.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>

#include <QtGui/QImageReader>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

#include "platform/FileBytes.h"
#include "platform/QueuedCalls.h"

namespace frame {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// The most threads that decode the frames of one animation.
constexpr std::size_t kDecodeWorkers = 4;
// Header (6 bytes) and logical screen descriptor (7): the global colour table starts here.
constexpr std::size_t kScreenEnd = 13;

// The still pictures the control shows: bitmaps, icons and cursors, JPEG, PNG and GIF.
bool IsStillFormat(const QByteArray& format) {
  static const QByteArray kFormats[] = {"bmp", "ico", "cur", "jpeg", "jpg", "png", "gif"};
  return std::find(std::begin(kFormats), std::end(kFormats), format.toLower()) != std::end(kFormats);
}

// Decodes picture bytes with the image readers; without a format the bytes tell it, and only the
// still formats above are taken. A null image when they do not decode or the picture is larger
// than the bound.
QImage DecodePicture(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QByteArray chosen(format);
  if (chosen.isEmpty()) {
    chosen = QImageReader::imageFormat(&buffer);
    if (!IsStillFormat(chosen)) return {};
  }
  QImageReader reader(&buffer, chosen);
  // The frames of an animation come on their logical screen, whose size is checked already.
  if (format == nullptr) {
    const QSize size = reader.size();
    if (size.isValid() && std::int64_t{size.width()} * size.height() > CAnimatedPictureCtrl::kMaxPicturePixels) {
      return {};
    }
  }
  QImage image = reader.read();
  if (image.isNull() || std::int64_t{image.width()} * image.height() > CAnimatedPictureCtrl::kMaxPicturePixels) {
    return {};
  }
  return image;
}

QByteArray BytesOf(std::span<const std::byte> data) {
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// Paints as the animation thread does (fill and copy, then a frame drawn over) on a scratch
// picture, so that whatever the raster painter sets up at its first use is made here, on the
// calling thread, and not later by the animation thread.
void PaintOnScratch(const QImage& frame) {
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(0, 0, 1, 1), QColor(kWhite));
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(QRect(0, 0, 1, 1), frame);
}

// The controls whose animation thread runs. The program can end through exit() while one plays
// (a library that gives up during start-up ends it so); exit() destroys the static objects that
// the painter keeps, and a thread still drawing would then read them after they are gone. An exit
// handler stops every playing thread first. Exit handlers and static objects are undone in the
// reverse order of their making, so the handler is registered only after the first scratch
// painting (PaintOnScratch) has made everything drawing needs. Never destroyed: the exit still
// finds it.
class PlayingControls {
 public:
  static PlayingControls& Get() {
    static PlayingControls* const controls = [] {
      auto* created = new PlayingControls;
      std::atexit([] { Get().StopAll(); });
      return created;
    }();
    return *controls;
  }

  void Add(CAnimatedPictureCtrl* control) {
    const std::lock_guard lock(m_mutex);
    m_controls.push_back(control);
  }

  void Remove(CAnimatedPictureCtrl* control) {
    const std::lock_guard lock(m_mutex);
    std::erase(m_controls, control);
  }

 private:
  void StopAll() {
    std::vector<CAnimatedPictureCtrl*> playing;
    {
      const std::lock_guard lock(m_mutex);
      playing.swap(m_controls);
    }
    for (CAnimatedPictureCtrl* control : playing) control->StopAnimation();
  }

  std::mutex m_mutex;
  std::vector<CAnimatedPictureCtrl*> m_controls;
};

}  // namespace

CAnimatedPictureCtrl::CAnimatedPictureCtrl(QWidget* parent) : QLabel(parent), m_backColor(kWhite) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CAnimatedPictureCtrl::~CAnimatedPictureCtrl() { Unload(); }

bool CAnimatedPictureCtrl::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxFileBytes) != platform::FileReadResult::kOk) {
    Unload();
    return false;
  }
  return LoadFromMemory(std::string_view(bytes));
}

bool CAnimatedPictureCtrl::LoadFromResource(const QString& name, const QString& type) {
  QFile file(QStringLiteral(":/") + type + u'/' + name);
  if (!file.open(QIODevice::ReadOnly) || file.size() > static_cast<qint64>(kMaxFileBytes)) {
    Unload();
    return false;
  }
  const QByteArray bytes = file.readAll();
  return LoadFromMemory(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool CAnimatedPictureCtrl::LoadFromMemory(std::span<const std::byte> data) {
  Unload();
  if (data.empty() || data.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  m_data = data;
  m_dataSize = static_cast<std::uint32_t>(data.size());
  bool loaded = false;
  const bool gif = data.size() >= 3 && data[0] == std::byte{'G'} && data[1] == std::byte{'I'} &&
                   data[2] == std::byte{'F'};
  if (!gif) {
    loaded = LoadStill(data, true);
  } else {
    loaded = LoadFrames();
  }
  m_data = {};
  if (loaded) loaded = CreateBackBuffer(m_pictureWidth, m_pictureHeight);
  if (!loaded) Unload();
  return loaded;
}

bool CAnimatedPictureCtrl::LoadStill(std::span<const std::byte> data, bool ownSize) {
  // A GIF of one image is read as GIF whatever its version says; anything else tells its format.
  m_staticPicture = DecodePicture(BytesOf(data), m_isGif ? "gif" : nullptr);
  if (m_staticPicture.isNull()) return false;
  if (ownSize) {
    m_pictureWidth = m_staticPicture.width();
    m_pictureHeight = m_staticPicture.height();
  }
  return true;
}

bool CAnimatedPictureCtrl::LoadFrames() {
  m_isGif = true;
  if (m_dataSize < kScreenEnd) return false;
  const std::uint8_t packed = ByteAt(10);
  if ((packed & 0x80) != 0) m_globalTableSize = 3u << ((packed & 0x07) + 1);
  m_pictureWidth = U16LEAt(6);
  m_pictureHeight = U16LEAt(8);
  // The back buffer is of the logical screen's size: an empty or huge screen is refused.
  if (m_pictureWidth <= 0 || m_pictureHeight <= 0 ||
      std::int64_t{m_pictureWidth} * m_pictureHeight > kMaxPicturePixels) {
    return false;
  }
  const std::uint32_t firstBlock = static_cast<std::uint32_t>(kScreenEnd) + m_globalTableSize;
  if (firstBlock > m_dataSize) return false;

  m_dataOffset = firstBlock;
  int count = 0;
  while (count < 2 && SkipFrame()) ++count;
  if (count == 0) return false;
  if (count == 1) return LoadStill(m_data, false);

  // Every frame is decoded at the logical screen's size, so the screen's area (and at least a
  // small picture's worth, for the reader's own work) counts once per frame.
  const std::int64_t frameCost = std::max<std::int64_t>(std::int64_t{m_pictureWidth} * m_pictureHeight, 4096);
  std::int64_t decoded = 0;
  const QRect screen(0, 0, m_pictureWidth, m_pictureHeight);
  struct Cut {
    FrameFacts facts;
    QRect rect;
    std::string bytes;
    QImage image;
  };
  std::vector<Cut> cuts;
  m_dataOffset = firstBlock;
  FrameFacts facts;
  while (std::optional<std::string> mini = ExtractFrame(facts)) {
    const QRect rect = QRect(facts.left, facts.top, facts.width, facts.height).intersected(screen);
    if (rect.isEmpty()) continue;  // a frame of no size, or wholly off the screen
    if (decoded + frameCost > kMaxDecodedPixels) break;
    decoded += frameCost;
    cuts.push_back({facts, rect, std::move(*mini), {}});
  }
  // The frames are independent small GIFs: a few workers decode them side by side.
  std::atomic<std::size_t> next{0};
  const auto decodeCuts = [&cuts, &next] {
    for (std::size_t index = next++; index < cuts.size(); index = next++) {
      Cut& cut = cuts[index];
      QImage image = DecodePicture(QByteArray(cut.bytes.data(), static_cast<qsizetype>(cut.bytes.size())), "gif");
      // The reader gives the frame on a picture of the logical screen's size.
      if (!image.isNull() && image.size() != cut.rect.size()) image = image.copy(cut.rect);
      cut.image = std::move(image);
    }
  };
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min({kDecodeWorkers, processors, cuts.size() / 8});
  std::vector<std::unique_ptr<platform::Thread>> threads;
  for (std::size_t worker = 1; worker < workers; ++worker) {
    auto thread = std::make_unique<platform::Thread>();
    if (thread->Start(decodeCuts)) threads.push_back(std::move(thread));
  }
  decodeCuts();
  for (const auto& thread : threads) thread->Join();
  for (Cut& cut : cuts) {
    if (cut.image.isNull()) continue;  // a frame that does not decode is left out
    GifFrame frame;
    frame.picture = std::move(cut.image);
    frame.width = cut.rect.width();
    frame.height = cut.rect.height();
    frame.left = cut.rect.left();
    frame.top = cut.rect.top();
    frame.delay = cut.facts.delay;
    frame.disposal = cut.facts.disposal;
    m_frames.push_back(std::move(frame));
  }
  return !m_frames.empty();
}

bool CAnimatedPictureCtrl::CreateBackBuffer(int width, int height) {
  setFixedSize(width, height);
  QImage buffer(width, height, QImage::Format_ARGB32_Premultiplied);
  if (buffer.isNull()) return false;
  buffer.fill(QApplication::palette("QMenu").color(QPalette::Window));
  {
    const std::lock_guard lock(m_bufferLock);
    m_backBuffer = std::move(buffer);
  }
  m_backColor = palette().color(QPalette::Button).rgba();
  m_isReady = true;
  return true;
}

bool CAnimatedPictureCtrl::Play() {
  if (!m_isReady) return false;
  if (m_isGif && m_frames.size() > 1) {
    if (m_thread) return true;
    PaintOnScratch(m_frames.front().picture);
    PlayingControls::Get().Add(this);
    m_exitRequested = false;
    m_isPlaying = true;
    m_thread = std::make_unique<platform::Thread>();
    if (!m_thread->Start([this] { RunAnimation(); })) {
      m_thread.reset();
      m_isPlaying = false;
      PlayingControls::Get().Remove(this);
      return false;
    }
    return true;
  }
  if (m_staticPicture.isNull()) return false;
  {
    const std::lock_guard lock(m_bufferLock);
    QPainter painter(&m_backBuffer);
    painter.drawImage(QRect(0, 0, m_pictureWidth, m_pictureHeight), m_staticPicture);
  }
  update();
  return true;
}

void CAnimatedPictureCtrl::StopAnimation() {
  m_isPlaying = false;
  m_exitRequested = true;
  m_exitEvent.Set();
  if (m_thread) {
    PlayingControls::Get().Remove(this);
    // No time limit: the thread only ever waits on the exit event, so it ends at once, and what it
    // draws into is freed right after this returns.
    m_thread->Join();
    m_thread.reset();
  }
  m_isPlaying = false;
  m_exitEvent.Reset();
  m_exitRequested = false;
}

void CAnimatedPictureCtrl::Unload() {
  StopAnimation();
  m_staticPicture = QImage();
  m_frames.clear();
  {
    const std::lock_guard lock(m_bufferLock);
    m_backBuffer = QImage();
  }
  m_savedArea = QImage();
  m_sourceRect = QRect();
  m_data = {};
  m_isReady = false;
  m_exitRequested = false;
  m_isGif = false;
  m_backColor = kWhite;
  m_globalTableSize = 0;
  m_dataOffset = 0;
  m_currentFrame = 0;
  m_dataSize = 0;
  m_pictureWidth = 0;
  m_pictureHeight = 0;
}

void CAnimatedPictureCtrl::SetBackColor(QColor color) {
  if (!m_isReady) return;
  m_backColor = color.rgba();
  FillBackBuffer(QRect(0, 0, m_pictureWidth, m_pictureHeight), color);
  update();
}

QColor CAnimatedPictureCtrl::GetBackColor() const { return QColor::fromRgba(m_backColor); }

QImage CAnimatedPictureCtrl::BackBufferCopy() const {
  const std::lock_guard lock(m_bufferLock);
  return m_backBuffer.copy();
}

int CAnimatedPictureCtrl::FrameDelayMs(std::uint32_t delay) {
  if (delay == GifFrame::kNoDelay || delay < 5) return 100;
  return static_cast<int>(std::min<std::uint32_t>(delay, 0xFFFF)) * 10;
}

bool CAnimatedPictureCtrl::StepFrame() {
  if (m_thread || m_frames.empty()) return false;
  const GifFrame& frame = m_frames[static_cast<std::size_t>(m_currentFrame)];
  DrawFrame(frame);
  DisposeFrame(frame);
  AdvanceFrame();
  return true;
}

void CAnimatedPictureCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const std::lock_guard lock(m_bufferLock);
  if (m_backBuffer.isNull()) return;
  const QRect source = m_sourceRect.width() > 0 ? m_sourceRect : QRect(0, 0, m_pictureWidth, m_pictureHeight);
  const QRect target(0, 0, source.width(), source.height());
  const QRect shown = target.intersected(event->rect());
  if (shown.isEmpty()) return;
  painter.drawImage(shown, m_backBuffer, shown.translated(source.topLeft()));
}

// --- The GIF walk ------------------------------------------------------------------------------

std::uint8_t CAnimatedPictureCtrl::ByteAt(std::size_t at) const {
  return at < m_dataSize ? std::to_integer<std::uint8_t>(m_data[at]) : 0;
}

std::uint16_t CAnimatedPictureCtrl::U16LEAt(std::size_t at) const {
  return static_cast<std::uint16_t>(ByteAt(at) | (ByteAt(at + 1) << 8));
}

GifBlockKind CAnimatedPictureCtrl::ClassifyBlock() const {
  if (m_dataOffset >= m_dataSize) return GifBlockKind::kUnknown;
  switch (ByteAt(m_dataOffset)) {
    case 0x2C:
      return GifBlockKind::kImage;
    case 0x3B:
      return GifBlockKind::kTrailer;
    case 0x21:
      if (std::size_t{m_dataOffset} + 1 >= m_dataSize) return GifBlockKind::kUnknown;
      switch (ByteAt(m_dataOffset + std::size_t{1})) {
        case 0x01:
          return GifBlockKind::kPlainText;
        case 0xF9:
          return GifBlockKind::kGraphicControl;
        case 0xFE:
          return GifBlockKind::kComment;
        case 0xFF:
          return GifBlockKind::kApplication;
        default:
          return GifBlockKind::kUnknown;
      }
    default:
      return GifBlockKind::kUnknown;
  }
}

std::int64_t CAnimatedPictureCtrl::SubBlocksLength(std::size_t at) const {
  std::int64_t length = 0;
  while (at < m_dataSize) {
    const std::uint8_t count = ByteAt(at);
    length += count + 1;
    if (count == 0) return length;
    at += std::size_t{count} + 1;
  }
  return 0;
}

std::int64_t CAnimatedPictureCtrl::BlockLength() const {
  const auto withSubBlocks = [this](std::size_t head) -> std::int64_t {
    const std::int64_t chain = SubBlocksLength(std::size_t{m_dataOffset} + head);
    return chain == 0 ? 0 : static_cast<std::int64_t>(head) + chain;
  };
  switch (ClassifyBlock()) {
    case GifBlockKind::kApplication:
      return withSubBlocks(14);
    case GifBlockKind::kComment:
      return withSubBlocks(2);
    case GifBlockKind::kGraphicControl:
      return 8;
    case GifBlockKind::kPlainText:
      return withSubBlocks(15);
    case GifBlockKind::kImage: {
      if (std::size_t{m_dataOffset} + 10 > m_dataSize) return 0;
      const std::uint8_t packed = ByteAt(m_dataOffset + std::size_t{9});
      const std::size_t localTable = (packed & 0x80) != 0 ? std::size_t{3} << ((packed & 0x07) + 1) : 0;
      return withSubBlocks(10 + localTable + 1);
    }
    case GifBlockKind::kTrailer:
      return 1;
    case GifBlockKind::kUnknown:
      break;
  }
  return -1;
}

bool CAnimatedPictureCtrl::SkipBlock() {
  if (m_data.empty()) return false;
  const std::int64_t length = BlockLength();
  if (length <= 0 || std::int64_t{m_dataOffset} + length > std::int64_t{m_dataSize}) return false;
  m_dataOffset += static_cast<std::uint32_t>(length);
  return true;
}

bool CAnimatedPictureCtrl::SkipFrame() {
  for (;;) {
    switch (ClassifyBlock()) {
      case GifBlockKind::kApplication:
      case GifBlockKind::kComment:
        if (!SkipBlock()) return false;
        break;
      case GifBlockKind::kUnknown:
      case GifBlockKind::kTrailer:
        return false;
      case GifBlockKind::kPlainText:
      case GifBlockKind::kImage:
        return SkipBlock();
      case GifBlockKind::kGraphicControl:
        if (!SkipBlock()) return false;
        for (;;) {
          const GifBlockKind kind = ClassifyBlock();
          if (kind == GifBlockKind::kUnknown || kind == GifBlockKind::kTrailer) return false;
          if (kind == GifBlockKind::kPlainText || kind == GifBlockKind::kImage) return SkipBlock();
          if (!SkipBlock()) return false;
        }
    }
  }
}

std::optional<std::string> CAnimatedPictureCtrl::ExtractFrame(FrameFacts& facts) {
  facts = FrameFacts{};
  GifBlockKind kind = ClassifyBlock();
  while (kind == GifBlockKind::kApplication || kind == GifBlockKind::kComment) {
    if (!SkipBlock()) return std::nullopt;
    kind = ClassifyBlock();
  }
  if (kind == GifBlockKind::kUnknown || kind == GifBlockKind::kTrailer) return std::nullopt;
  const std::uint32_t start = m_dataOffset;
  if (kind == GifBlockKind::kGraphicControl) {
    if (!SkipBlock()) return std::nullopt;
    facts.delay = U16LEAt(start + std::size_t{4});
    facts.disposal = (ByteAt(start + std::size_t{3}) >> 2) & 0x07;
    for (kind = ClassifyBlock(); kind != GifBlockKind::kPlainText && kind != GifBlockKind::kImage;
         kind = ClassifyBlock()) {
      if (kind == GifBlockKind::kUnknown || kind == GifBlockKind::kTrailer || !SkipBlock()) return std::nullopt;
    }
  }
  const std::uint32_t shown = m_dataOffset;
  if (!SkipBlock()) return std::nullopt;
  if (kind == GifBlockKind::kImage) {
    facts.left = U16LEAt(shown + std::size_t{1});
    facts.top = U16LEAt(shown + std::size_t{3});
    facts.width = U16LEAt(shown + std::size_t{5});
    facts.height = U16LEAt(shown + std::size_t{7});
  }
  const std::size_t head = kScreenEnd + m_globalTableSize;
  const std::size_t frameBytes = m_dataOffset - start;
  std::string mini;
  mini.reserve(head + frameBytes + 1);
  const auto* bytes = reinterpret_cast<const char*>(m_data.data());
  mini.append(bytes, head);
  mini.append(bytes + start, frameBytes);
  mini.push_back(';');
  return mini;
}

// --- Playing ----------------------------------------------------------------------------------

void CAnimatedPictureCtrl::RunAnimation() {
  m_isPlaying = true;
  DisposeFrame(m_frames[static_cast<std::size_t>(m_currentFrame)]);
  while (!m_exitRequested) {
    const GifFrame& frame = m_frames[static_cast<std::size_t>(m_currentFrame)];
    DrawFrame(frame);
    if (m_exitRequested) break;
    m_exitEvent.Wait(FrameDelayMs(frame.delay));
    if (m_exitRequested) break;
    DisposeFrame(frame);
    AdvanceFrame();
  }
  m_isPlaying = false;
}

void CAnimatedPictureCtrl::DrawFrame(const GifFrame& frame) {
  const QRect rect(frame.left, frame.top, frame.width, frame.height);
  {
    const std::lock_guard lock(m_bufferLock);
    if (frame.disposal == 3) m_savedArea = m_backBuffer.copy(rect);
    QPainter painter(&m_backBuffer);
    painter.drawImage(rect, frame.picture);
  }
  RequestRepaint();
}

void CAnimatedPictureCtrl::DisposeFrame(const GifFrame& frame) {
  const QRect rect(frame.left, frame.top, frame.width, frame.height);
  if (frame.disposal == 2) {
    FillBackBuffer(rect, QColor::fromRgba(m_backColor));
  } else if (frame.disposal == 3 && !m_savedArea.isNull()) {
    {
      const std::lock_guard lock(m_bufferLock);
      QPainter painter(&m_backBuffer);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(rect.topLeft(), m_savedArea);
    }
    m_savedArea = QImage();
  }
}

void CAnimatedPictureCtrl::AdvanceFrame() {
  const int next = m_currentFrame + 1;
  if (next < static_cast<int>(m_frames.size())) {
    m_currentFrame = next;
    return;
  }
  m_currentFrame = 0;
  FillBackBuffer(QRect(0, 0, m_pictureWidth, m_pictureHeight), QColor::fromRgba(m_backColor));
}

void CAnimatedPictureCtrl::FillBackBuffer(const QRect& rect, QColor color) {
  const std::lock_guard lock(m_bufferLock);
  if (m_backBuffer.isNull()) return;
  QPainter painter(&m_backBuffer);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect, color);
}

void CAnimatedPictureCtrl::RequestRepaint() {
  // Painting belongs to the user-interface thread: the repaint is queued there (and dropped when
  // the control is gone first), one at a time however fast the frames come.
  if (m_repaintQueued.exchange(true)) return;
  if (!platform::InvokeQueued(this, [this] {
        m_repaintQueued = false;
        update();
      })) {
    m_repaintQueued = false;
  }
}

}  // namespace frame
