#include "commands/HelpLinks.h"

#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "foundation/ProgramPaths.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/WebLinks.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"
#include "views/CZQBaseView.h"

namespace commands {
namespace {

// Deployment addresses used when no settings file names one.
constexpr std::string_view kBuiltinOnlineHelp = "https://help.fennostar.example/";
constexpr std::string_view kBuiltinForum = "https://forum.fennostar.example/";
constexpr std::uint32_t kContextHelpBit = 0x10000000;

// Opens the address in the desktop's browser; a desktop without one, or an address it cannot
// open, is said in a box.
void OpenAddress(const std::string& address) {
  if (!address.empty() && platform::OpenWebLink(address)) return;
  platform::MessageBox(nullptr, "无法打开网页" + (address.empty() ? std::string() : "：" + address),
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

std::string SettingsFile(std::string_view file) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(file);
}

// Walks the keys of one section; true when `name` (or the key at `index`) matched.
bool MatchInSection(const std::string& path, std::string_view section, int& index, std::string* keyOut,
                    std::string_view name, std::string& value) {
  for (const auto& [key, text] : platform::ReadProfileSection(path, section)) {
    if (keyOut != nullptr) *keyOut = key;
    if (text.empty()) continue;
    if (!name.empty() ? key == name : index-- == 0) {
      value = text;
      return true;
    }
  }
  return false;
}

// A text taken from a settings file, as the address part of a link.
std::string AddressPart(std::string_view entry) {
  const std::size_t semicolon = entry.find(';');
  return std::string(entry.substr(0, semicolon));
}

}  // namespace

std::string FindIniValue(std::string_view file, int index, std::string* keyOut, std::string_view section,
                         std::string_view name) {
  std::string value;
  MatchInSection(SettingsFile(file), section, index, keyOut, name, value);
  return value;
}

std::string FindIniValueInAnySection(std::string_view file, int index, std::string* keyOut,
                                     std::string* sectionOut, std::string_view name) {
  const std::string path = SettingsFile(file);
  std::string value;
  for (const std::string& section : platform::ReadProfileSectionNames(path)) {
    if (MatchInSection(path, section, index, keyOut, name, value)) {
      if (sectionOut != nullptr) *sectionOut = section;
      return value;
    }
  }
  return {};
}

std::string OnlineHelpMenuText() {
  const std::string text = platform::ReadProfileString(frame::AppProfilePath(), "system", "网上帮助", "");
  if (text.empty()) return {};
  const bool wide = static_cast<unsigned char>(text.front()) >= 0x80;
  return (wide ? "  " : "   ") + text;
}

std::string OnlineHelpAddress(std::string* section, std::string* key) {
  std::string value = FindIniValueInAnySection("InfoTree.ini", 0, key, section, "网上帮助");
  if (value.empty()) {
    const std::string name = platform::ReadProfileString(frame::AppProfilePath(), "system", "网上帮助", "");
    if (!name.empty()) value = FindIniValueInAnySection("InfoTree.ini", 0, key, section, name);
  }
  if (value.empty()) value = std::string(kBuiltinOnlineHelp) + ";URL";
  return value;
}

std::string ForumAddress() {
  std::string value = FindIniValueInAnySection("InfoTree.ini", 0, nullptr, nullptr, "远山论坛");
  if (value.empty()) value = std::string(kBuiltinForum);
  return value;
}

std::string ServiceAddress(std::string_view userName) {
  std::string address = platform::ReadProfileString(SettingsFile("userCheckAddr.cfg"), "Url", "service", "");
  if (address.empty()) return {};
  const std::string encodedUser =
      QUrl::toPercentEncoding(QString::fromStdString(std::string(userName))).toStdString();
  const auto replaceAll = [&address](std::string_view placeholder, const std::string& with) {
    for (std::size_t at = address.find(placeholder); at != std::string::npos;
         at = address.find(placeholder, at + with.size())) {
      address.replace(at, placeholder.size(), with);
    }
  };
  replaceAll("%username%", encodedUser);
  replaceAll("%password%", std::string());
  return address;
}

bool ToggleContextHelp(childframe::CZQChildFrame& frame, bool shiftHeld) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  const bool on = !config.TestFlags(kContextHelpBit, 0);
  if (on) {
    config.SetFlags(kContextHelpBit, 0);
  } else {
    config.ClearFlags(kContextHelpBit, 0);
  }
  if (!shiftHeld || !on) return on;
  views::CZQBaseView* view = GetActiveZQView(frame);
  if (view == nullptr || !IsViewOfClass(view, kCutPageClass)) return on;
  // The view takes the click where the cursor stands inside it.
  view->OnLButtonUp(0, view->mapFromGlobal(QCursor::pos()));
  return on;
}

bool UpdateHelpCommand(frame::CommandUi& ui) {
  if (ui.command == kCommandOnlineHelp) {
    const std::string text = OnlineHelpMenuText();
    if (!text.empty() && ui.inMenu) ui.text = text;
    return !text.empty();
  }
  if (ui.command == kCommandContextHelp) {
    ui.checked = settings::GetSysConfig()->TestFlags(kContextHelpBit, 0);
    return true;
  }
  return false;
}

bool RouteHelpCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  switch (command) {
    case kCommandHelpTopics: {
      // Help files are not opened here (no help viewer on this desktop); the user is told.
      SayNotAvailable("帮助主题");
      return true;
    }
    case kCommandOnlineHelp: OpenAddress(AddressPart(OnlineHelpAddress())); return true;
    case kCommandForum: OpenAddress(AddressPart(ForumAddress())); return true;
    case kCommandServicePage: {
      const std::string address = ServiceAddress(childframe::GetFrameAnswerWindows().UserName());
      if (!address.empty()) OpenAddress(address);
      return true;
    }
    case kCommandContextHelp:
      ToggleContextHelp(frame, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
      return true;
    default: return false;
  }
}

}  // namespace commands
