#include "controls/skin/MenuColorScheme.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <map>
#include <optional>
#include <string>

#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RgbText.h"

namespace controls {
namespace {

struct Scheme {
  std::map<std::string, std::uint32_t, std::less<>> colours;
  bool loaded = false;
  std::optional<int> borderWidth;
};

Scheme& TheScheme() {
  static Scheme scheme;
  return scheme;
}

QColor Lighter(const QColor& colour, int factor) { return colour.lighter(factor); }

}  // namespace

std::uint32_t ToColorRef(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

QColor FromColorRef(std::uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
}

void LoadMenuColorScheme(bool reload) {
  Scheme& scheme = TheScheme();
  if (reload) {
    scheme.colours.clear();
  } else if (scheme.loaded) {
    return;
  }
  // The look's own colours, used where the file gives none.
  const QPalette palette = QGuiApplication::palette();
  const QColor face = palette.color(QPalette::Button);
  const QColor highlight = palette.color(QPalette::Highlight);
  const QColor pressed = Lighter(highlight, 160);
  const QColor menuBackground = palette.color(QPalette::Base);
  const struct {
    const char* key;
    std::uint32_t fallback;
  } keys[] = {
      {"菜单-背景颜色", ToColorRef(face)},
      {"菜单-边框颜色", ToColorRef(highlight)},
      {"菜单-文本颜色", ToColorRef(palette.color(QPalette::Text))},
      {"菜单-背景高亮颜色", ToColorRef(highlight)},
      {"菜单-图标高亮颜色", ToColorRef(pressed)},
      {"菜单-右边背景颜色", ToColorRef(menuBackground)},
      {"菜单-选中颜色", ToColorRef(pressed)},
      {"左边渐近开始", ToColorRef(Lighter(face, 110))},
      {"左边渐近结束", ToColorRef(face)},
      {"菜单区渐近开始", kNoMenuColor},
      {"菜单区渐近结束", kNoMenuColor},
      {"选中渐近开始", kNoMenuColor},
      {"选中渐近结束", 0xC0C0C0u},
      {"分隔条-线颜色", 0},  // the colour read for "菜单-背景颜色"
      {"分隔条-边框颜色", ToColorRef(menuBackground)},
      {"工具条-文本颜色", 0},
  };
  scheme.loaded = true;
  const std::string path = foundation::GetAdvanceFileCfgPath();
  std::string text;
  for (const auto& key : keys) {
    std::uint32_t fallback = key.fallback;
    if (std::string_view(key.key) == "分隔条-线颜色") fallback = scheme.colours["菜单-背景颜色"];
    foundation::ReadIniString(kMenuColorSection, key.key, text, path);
    scheme.colours[key.key] = foundation::ParseRgbText(text, fallback);
  }
}

std::uint32_t GetMenuColor(std::string_view key, std::uint32_t defaultValue) {
  const Scheme& scheme = TheScheme();
  const auto it = scheme.colours.find(key);
  return it != scheme.colours.end() ? it->second : defaultValue;
}

int GetMenuBorderWidth() {
  Scheme& scheme = TheScheme();
  if (!scheme.borderWidth) {
    scheme.borderWidth = foundation::ReadIniIntDefault(kMenuColorSection, "菜单边框宽度", 2, foundation::GetAdvanceFileCfgPath());
  }
  return *scheme.borderWidth;
}

void ResetMenuColorScheme() { TheScheme() = Scheme(); }

}  // namespace controls
