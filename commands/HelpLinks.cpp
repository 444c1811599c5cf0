#include "commands/HelpLinks.h"

#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/ProgressPrompt.h"
#include "childframe/RequestTag.h"
#include "foundation/InfoSites.h"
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

constexpr std::int32_t kBrowserPage = 28691;
constexpr char kHelpFileName[] = "help.chm";

// Opens the address in the terminal's browser page, else in the desktop's browser; when neither
// can, a box says so with the address.
void OpenAddress(const std::string& address) {
  if (address.empty()) return;
  if (childframe::CZQChildFrame* browser = childframe::OpenPageByCommand(kBrowserPage)) {
    if (childframe::ShowInBrowserPage(*browser, address)) return;
  }
  if (platform::OpenWebLink(address)) return;
  platform::MessageBox(nullptr, "无法打开网页：" + address + "\n浏览器页面和桌面的浏览器都不能打开这个地址。",
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

// 帮助主题: the help file of the settings folder in the desktop's viewer; a missing one is asked
// for from the quote server.
void OpenHelpTopics(childframe::CZQChildFrame& frame) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + kHelpFileName;
  if (platform::IsRegularFile(path)) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
      platform::MessageBox(&frame, "这个桌面没有能打开帮助文件的程序：" + path,
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
    }
    return;
  }
  if (platform::MessageBox(&frame, "帮助文件不存在，是否下载？",
                           {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning}) !=
      platform::MessageBoxAnswer::Yes) {
    return;
  }
  if (childframe::CZQChildFrame::IsServerConnected() == 0) {
    platform::MessageBox(&frame, "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  const auto tag = static_cast<std::uint8_t>(childframe::AdvanceRequestTag(1));
  const std::vector<std::byte> request = foundation::BuildFileDownloadRequest(path, tag, false, 0, 0);
  if (request.empty()) return;
  frame.SendRequestAutoKind(request, 1, 0);
  childframe::DestroyProgressPrompt();
  if (childframe::CProgressPrompt* prompt = childframe::EnsureProgressPrompt(&frame)) {
    prompt->SetText("正在下载帮助，正常情况下请别退出...");
    prompt->SetMode(childframe::kPromptModeTask);
    prompt->Show();
  }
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
    case kCommandHelpTopics: OpenHelpTopics(frame); return true;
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
