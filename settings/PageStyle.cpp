// The page style and the scheme names kept in "windowstyle.ini".

#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

constexpr std::string_view kStyleSection = "页面风格";
constexpr std::string_view kCurrentStyleKey = "当前风格";
constexpr std::string_view kColorTemplateKey = "配色模板";
constexpr std::string_view kFontTemplateKey = "字体模板";
constexpr std::string_view kShortcutTemplateKey = "快键模板";
constexpr std::string_view kStyleIdKey = "风格ID";
constexpr std::string_view kTabFlagsKey = "是否显示窗口tab";

}  // namespace

std::string GetWindowStyleIniPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "windowstyle.ini";
}

bool CPageStyle::SetTabFlags(int value) {
  if (value == -1) {
    const bool wasShown = (tabFlags & 1) != 0;
    tabFlags = static_cast<std::uint8_t>((tabFlags & 2) | (wasShown ? 0 : 1));
  } else {
    tabFlags = static_cast<std::uint8_t>(value);
  }
  return foundation::WriteIniInt(styleName, kTabFlagsKey, tabFlags, GetWindowStyleIniPath()) != 0;
}

bool CSysConfig::LoadPageStyle() {
  const std::string path = GetWindowStyleIniPath();
  const std::string name = platform::ReadProfileString(path, kStyleSection, kCurrentStyleKey, "");
  if (name.empty() || name == m_pageStyle.styleName) return false;
  int styleId = 0;
  if (!foundation::ReadIniInt(name, kStyleIdKey, styleId, path)) {
    // A style without its id is repaired; the next call loads it.
    foundation::WriteIniInt(name, kStyleIdKey, 0, path);
    return false;
  }
  m_pageStyle.styleId = styleId;
  m_pageStyle.styleName = name;
  m_pageStyle.tabFlags = static_cast<std::uint8_t>(platform::ReadProfileInt(path, name, kTabFlagsKey, 1));
  return true;
}

const std::vector<std::string>& CSysConfig::GetPageStyleNames() {
  if (m_pageStyleNames.empty()) {
    for (std::string& name : platform::ReadProfileSectionNames(GetWindowStyleIniPath())) {
      if (platform::FoldProfileName(name) != platform::FoldProfileName(kStyleSection)) {
        m_pageStyleNames.push_back(std::move(name));
      }
    }
  }
  return m_pageStyleNames;
}

bool CSysConfig::ReadTemplateNames(std::string& colour, std::string& font, std::string& shortcut) const {
  if (m_pageStyle.styleName.empty()) return false;
  const std::string path = GetWindowStyleIniPath();
  colour = platform::ReadProfileString(path, kStyleSection, kColorTemplateKey, "");
  font = platform::ReadProfileString(path, kStyleSection, kFontTemplateKey, "");
  shortcut = platform::ReadProfileString(path, m_pageStyle.styleName, kShortcutTemplateKey, "");
  return !colour.empty() && !font.empty();
}

bool CSysConfig::SaveTemplateNames(std::string_view colour, std::string_view font, std::string_view shortcut) {
  const std::string path = GetWindowStyleIniPath();
  const std::string profile = GetProfileFilePath();
  if (!colour.empty()) {
    platform::WriteProfileString(path, kStyleSection, kColorTemplateKey, colour);
    platform::WriteProfileString(profile, "system", "ColorTempl.cfg", colour);
  }
  if (!shortcut.empty() && !m_pageStyle.styleName.empty()) {
    platform::WriteProfileString(path, m_pageStyle.styleName, kShortcutTemplateKey, shortcut);
  }
  if (!font.empty()) {
    platform::WriteProfileString(path, kStyleSection, kFontTemplateKey, font);
    platform::WriteProfileString(profile, "system", "FontTempl.cfg", font);
  }
  return true;
}

}  // namespace settings
