#include "settings/FontFaces.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <array>
#include <mutex>

#include "foundation/AsciiText.h"

namespace settings {
namespace {

constexpr std::string_view kSongFaces[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                           "Noto Sans SC"};
constexpr std::string_view kKaiFaces[] = {"AR PL UKai CN", "AR PL UKai TW", "WenQuanYi Micro Hei"};
constexpr std::string_view kSansFaces[] = {"Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"};
constexpr std::string_view kMonoFaces[] = {"Liberation Mono", "DejaVu Sans Mono",
                                           "WenQuanYi Micro Hei Mono"};
// The bold sans-serif face of the old system font; Chinese text drawn in it needs CJK glyphs.
constexpr std::string_view kSystemFaces[] = {"WenQuanYi Micro Hei", "DejaVu Sans"};

constexpr std::array<FontFaceSubstitute, 8> kTable = {{
    {"宋体", kSongFaces},
    {"新宋体", kSongFaces},
    {"黑体", kSongFaces},
    {"楷体_GB2312", kKaiFaces},
    {"楷体", kKaiFaces},
    {"Arial", kSansFaces},
    {"Courier New", kMonoFaces},
    {"System", kSystemFaces},
}};

const FontFaceSubstitute* FindRow(std::string_view face) {
  for (const FontFaceSubstitute& row : kTable) {
    if (foundation::EqualsIgnoringAsciiCase(row.face, face)) return &row;
  }
  return nullptr;
}

QString FaceText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::span<const FontFaceSubstitute> FontFaceSubstitutes() { return kTable; }

std::vector<std::string> SubstituteFacesFor(std::string_view face) {
  std::vector<std::string> faces;
  if (const FontFaceSubstitute* row = FindRow(face)) {
    for (std::string_view installed : row->installed) faces.emplace_back(installed);
  }
  return faces;
}

void InstallFontSubstitutions() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const FontFaceSubstitute& row : kTable) {
      QStringList faces;
      for (std::string_view installed : row.installed) faces << FaceText(installed);
      QFont::insertSubstitutions(FaceText(row.face), faces);
      // The system's texts name "System" and "system" alike.
      if (row.face == "System") QFont::insertSubstitutions(QStringLiteral("system"), faces);
    }
  });
}

std::string ResolveFontFace(std::string_view face) {
  const QStringList families = QFontDatabase::families();
  if (const FontFaceSubstitute* row = FindRow(face)) {
    for (std::string_view installed : row->installed) {
      if (families.contains(FaceText(installed), Qt::CaseInsensitive)) return std::string(installed);
    }
  }
  return std::string(face);
}

}  // namespace settings
