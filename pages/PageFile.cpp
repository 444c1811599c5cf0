#include "pages/PageFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

#include <string_view>
#include <utility>

#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"

namespace pages {
namespace {

std::uint16_t g_pageFileVersion = kPageFileVersion;
int g_pageNesting = 0;

// The window that carries a page frame's placement.
QWidget& PlacedWindow(QWidget& frame) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame.parentWidget())) return *sub;
  return frame;
}

int ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().width() : 1024;
}

}  // namespace

std::uint16_t PageFileVersionInForce() { return g_pageFileVersion; }
void SetPageFileVersionInForce(std::uint16_t version) { g_pageFileVersion = version; }

PageNestingGuard::PageNestingGuard() : m_entered(++g_pageNesting <= kMaxPageNesting) {}
PageNestingGuard::~PageNestingGuard() { --g_pageNesting; }
int PageNestingGuard::Depth() { return g_pageNesting; }

bool WritePlacement(platform::Archive& archive, const WindowPlacement& p) {
  const std::array<std::int32_t, 11> values = {p.length, p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                                               p.maxY,   p.left,  p.top,         p.right, p.bottom};
  for (std::int32_t value : values) {
    if (!archive.WriteLong(value)) return false;
  }
  return true;
}

namespace {
std::string& PageFileRefusal() {
  static std::string reason;
  return reason;
}
}  // namespace

void NotePageFileRefusal(std::string reason) { PageFileRefusal() = std::move(reason); }

std::string TakePageFileRefusal() { return std::exchange(PageFileRefusal(), std::string()); }

bool ReadPlacement(platform::Archive& archive, WindowPlacement& placement) {
  std::array<std::int32_t, 11> v{};
  for (std::int32_t& value : v) {
    if (!archive.ReadLong(value)) return false;
  }
  placement = WindowPlacement{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
  return true;
}

bool CheckPageFile(const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = "页面文件 [" + path + "] " + text;
    return false;
  };
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists() || !info.isFile()) return fail("不存在或无法打开");
  if (static_cast<std::uint64_t>(info.size()) > kMaxPageFileBytes) return fail("过大，不是本程序的页面文件");
  if (info.size() == 0) return true;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) return fail("无法读取");
  const QByteArray head = file.read(4);
  platform::Archive archive(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
  std::uint16_t count = 0;
  std::uint16_t version = 0;
  if (!archive.ReadWord(count) || !archive.ReadWord(version)) return fail("不能读入：页面文件不完整");
  if (version > kPageFileVersion) {
    return fail("不能读入：页面文件的版本 " + std::to_string(version) + " 比本程序新，不能读入");
  }
  if (count > kMaxPageViews) return fail("不能读入：页面文件有 " + std::to_string(count) + " 个视图，超出页面所能容纳的");
  return true;
}

void KeepPlacementOnScreen(WindowPlacement& placement, int screenWidth) {
  const int width = screenWidth <= 800 ? 800 : 1024;
  const int height = screenWidth <= 800 ? 600 : 768;
  if (placement.left < 0 || placement.left > width) {
    placement.left = 0;
    placement.right = width - 40;
  }
  if (placement.top < 0 || placement.top > height) {
    placement.top = 0;
    placement.bottom = height - 130;
  }
  // The size comes from the file too: a page window (and the back buffers of its views) is never
  // made larger than a few screens, whatever the file says.
  if (static_cast<std::int64_t>(placement.right) - placement.left > kMaxPlacedExtent) {
    placement.right = placement.left + width - 40;
  }
  if (static_cast<std::int64_t>(placement.bottom) - placement.top > kMaxPlacedExtent) {
    placement.bottom = placement.top + height - 130;
  }
}

WindowPlacement GetFramePlacement(const QWidget& frame) {
  QWidget& window = PlacedWindow(const_cast<QWidget&>(frame));
  WindowPlacement placement;
  placement.showCommand = window.isMinimized() ? kShowMinimized : window.isMaximized() ? kShowMaximized : kShowNormal;
  const QRect rect = window.geometry();
  placement.left = rect.left();
  placement.top = rect.top();
  placement.right = rect.left() + rect.width();
  placement.bottom = rect.top() + rect.height();
  return placement;
}

void ApplyFramePlacement(QWidget& frame, WindowPlacement placement) {
  KeepPlacementOnScreen(placement, ScreenWidth());
  QWidget& window = PlacedWindow(frame);
  if (placement.showCommand == kShowMaximized) {
    window.showMaximized();
    return;
  }
  if (placement.showCommand == kShowMinimized) {
    window.showMinimized();
    return;
  }
  window.showNormal();
  // A rectangle turned inside out keeps the window's size.
  if (placement.right > placement.left && placement.bottom > placement.top) {
    window.setGeometry(placement.left, placement.top, placement.right - placement.left,
                       placement.bottom - placement.top);
  } else {
    window.move(placement.left, placement.top);
  }
}

std::string PageFilePathOf(const std::string& pageName) {
  const std::string name = PlainPageFileName(pageName);
  if (name.empty()) return {};
  return foundation::GetPathByKind(foundation::path_kind::kSelfDir) + name + kPageFileExtension;
}

}  // namespace pages
