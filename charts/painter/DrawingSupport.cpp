#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <filesystem>

#include "charts/draw/CChartDC.h"
#include "charts/painter/DrawingCalls.h"
#include "controls/skin/SkinImages.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "settings/CSysConfig.h"

namespace charts::drawing {

QPen ItemPen(const settings::CColorItem* item) {
  if (item == nullptr) return QPen(Qt::white);
  return StyledPen(item->GetColor(), item->penWidth, item->penStyle);
}

QColor ItemColour(const settings::CColorItem* item) {
  return item != nullptr ? ColourOf(item->GetColor()) : QColor(Qt::white);
}

const settings::CColorItem& ConfigItem(int id) {
  static const settings::CColorItem unset;
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id) : unset;
}

bool ConfigOption(std::uint32_t bit) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(bit, 0);
}

bool ValidDate(std::uint32_t date) { return date != 0 && date != 0x7FFFFFFFu && date != 0x80000000u; }

void TextAt(QPainter& painter, int x, int y, const std::string& text) {
  painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), QString::fromStdString(text));
}

void PlaceBitmap(QPainter& painter, const QImage& image, int x, int y, int mode) {
  const int bw = image.width(), bh = image.height();
  const int extra = mode >> 16;
  switch (mode & 0xFFFF) {
    case 1:
      painter.drawImage(QRect(x - bw / 2 - extra / 2, y, bw + extra, bh), image);
      break;
    case 2:
      if (extra == 2) painter.drawImage(QRect(x, y, bw, bh), image, QRect(0, bh / 2, bw, bh - bh / 2));
      else painter.drawImage(QPoint(x, y + extra - bh / 2), image);
      break;
    case 3:
      painter.drawImage(QPoint(x - bw / 2, y + 1), image);
      break;
    case 4:
      painter.drawImage(QPoint(x - bw / 2, y - bh), image);
      break;
    default:
      painter.drawImage(QPoint(x, y), image);
      break;
  }
}

std::string OutsidePicturePath(const std::string& text) {
  namespace fs = std::filesystem;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  if (text.empty() || folder.empty()) return {};
  const fs::path base = fs::path(folder).lexically_normal();
  const fs::path given = fs::path(text);
  const fs::path inside = given.lexically_normal().lexically_relative(base);
  bool below = !inside.empty();
  for (const fs::path& step : inside) {
    if (step == ".." || step == "." || step.empty()) below = false;
  }
  if (below) return (base / inside).string();
  const std::string plain = marketdata::datafolders::PlainFileName(text);
  return plain.empty() ? std::string() : (base / plain).string();
}

std::string FaceImagePath(const std::string& name, int face) {
  const std::string plain = marketdata::datafolders::PlainFileName(name);
  if (plain.empty()) return {};
  return controls::GetSkinImagePath(plain, face);
}

}  // namespace charts::drawing
