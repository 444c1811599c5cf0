#include "commands/MenuBuilders.h"

#include <QtCore/QDir>
#include <cstdio>

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "platform/Window.h"

namespace commands {

std::vector<BuiltMenuItem> BuildIndicatorMenu(std::uint32_t command) {
  const char* section = command == 28775 ? "趋势指标" : command == 28776 ? "摆动指标" : "量仓指标";
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "TechList.ini";
  std::vector<BuiltMenuItem> items;
  std::uint32_t next = command;
  for (const auto& [key, value] : platform::ReadProfileSection(path, section)) {
    if (value.empty()) continue;
    items.push_back({key + "\t" + value, next++});
  }
  return items;
}

std::vector<BuiltMenuItem> BuildWindowListMenu(const std::vector<PageWindowEntry>& windows,
                                               std::uintptr_t activeWindow) {
  std::vector<BuiltMenuItem> items;
  int number = 1;
  for (const auto& [name, handle] : windows) {
    const platform::Window* window = platform::Window::FromHandle(handle);
    if (window == nullptr) continue;
    const std::string caption = window->windowTitle().toStdString();
    std::string text = std::to_string(number) + "、";
    if (const std::size_t dash = caption.find('-'); dash != std::string::npos) {
      text += "[" + caption.substr(0, dash) + "]" + caption.substr(dash + 1);
    } else {
      text += name;
    }
    BuiltMenuItem item{text, static_cast<std::uint32_t>(29158 + number - 1)};
    item.checked = handle == activeWindow;
    item.window = handle;
    items.push_back(std::move(item));
    ++number;
  }
  return items;
}

std::vector<BuiltMenuItem> BuildLayoutFileMenu() {
  const QDir folder(QString::fromStdString(foundation::GetPathByKind(foundation::path_kind::kSplitStockPoolDir)));
  std::vector<BuiltMenuItem> items;
  std::uint32_t next = 40625;
  for (const QString& file : folder.entryList({QStringLiteral("*.page")}, QDir::Files, QDir::Name)) {
    items.push_back({file.toStdString(), next++});
  }
  return items;
}

std::string FormatMonthDayTime(std::uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u %02u:%02u", value / 1000000, value / 10000 % 100, value / 100 % 100,
                value % 100);
  return text;
}

}  // namespace commands
