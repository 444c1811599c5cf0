#include "tools/sampledata/NoticePictures.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <filesystem>
#include <string_view>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

namespace sampledata {
namespace {

// The strip: a blue shading of 21 rows, lighter at the top, with a darker last row.
QImage NoticeStripPicture() {
  QImage image(64, 21, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    const QColor colour = y == image.height() - 1 ? QColor(70, 110, 170) : QColor(200 - 4 * y, 222 - 3 * y, 250 - 2 * y);
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, colour);
  }
  return image;
}

// The close box: a cross in a framed square of 15 pixels.
QImage NoticeClosePicture() {
  QImage image(15, 15, QImage::Format_RGB32);
  image.fill(QColor(232, 238, 248));
  const QColor frame(90, 110, 150);
  const QColor cross(60, 60, 60);
  for (int i = 0; i < 15; ++i) {
    image.setPixelColor(i, 0, frame);
    image.setPixelColor(i, 14, frame);
    image.setPixelColor(0, i, frame);
    image.setPixelColor(14, i, frame);
  }
  for (int i = 4; i <= 10; ++i) {
    image.setPixelColor(i, i, cross);
    image.setPixelColor(14 - i, i, cross);
  }
  return image;
}

bool SaveNoticePicture(const QImage& image, const std::string& path, bool replace, std::string* error) {
  if (!replace && platform::IsRegularFile(path)) return true;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (image.save(QString::fromStdString(path), "BMP")) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

// The alarm pop-up: the lines of an alarm notice go into the cell that "FilterMenu.cfg" marks.
constexpr const char kAlarmPopupPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>预警提示</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;background:#fff4f0;font:13px sans-serif;color:#202020}
h1{margin:0;padding:5px 10px;font-size:14px;background:#8a1c1c;color:#ffe0a0}
table{width:100%;height:90px;border-collapse:collapse}
td{padding:6px 10px;vertical-align:top}
</style></head>
<body><h1>预警提示</h1>
<table><tr><td valign=bottom></td></tr></table>
</body></html>
)";

}  // namespace

bool WriteAlarmPopupPage(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kFace) + "1/5/PopupMsg.htm";
  if (!replace && platform::IsRegularFile(path)) return true;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (platform::WriteFileAtomically(path, std::string_view(kAlarmPopupPage))) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

bool WriteNoticePictures(bool replace, std::string* error) {
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  return SaveNoticePicture(NoticeStripPicture(), setting + "prompt.bmp", replace, error) &&
         SaveNoticePicture(NoticeClosePicture(), setting + "promptClose.bmp", replace, error);
}

}  // namespace sampledata
