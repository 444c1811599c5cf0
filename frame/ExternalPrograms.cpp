#include "frame/ExternalPrograms.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <charconv>
#include <filesystem>
#include <optional>

#include "foundation/ProcessTools.h"
#include "frame/AppProfile.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "platform/Registry.h"

namespace frame {
namespace {

std::vector<std::string_view> SplitFields(std::string_view value) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = value.find(';', start);
    fields.push_back(value.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return fields;
}

bool Storable(std::string_view text) { return text.find_first_of(";\r\n") == std::string_view::npos; }

bool IsReal(std::string_view text) { return !text.empty() && text != kNoValue; }

}  // namespace

void ExternalProgramEntry::Normalize() {
  if (title.empty()) title = kUntitledProgram;
  if (commandLine.empty()) commandLine = kNoValue;
  if (parameters.empty()) parameters = kNoValue;
  if (identifier.empty()) identifier = kNoValue;
  if (!startPosition.empty()) return;
  const std::size_t slash = commandLine.rfind('/');
  if (commandLine.front() == '/' && slash != std::string::npos) {
    startPosition = commandLine.substr(0, slash + 1);
  } else if (IsReal(commandLine)) {
    startPosition = kNoValue;
  }
}

bool ExternalProgramEntry::IsValid() const {
  if (!IsReal(title) || !IsReal(commandLine)) return false;
  for (const std::string* text : {&title, &commandLine, &parameters, &identifier, &startPosition}) {
    if (!Storable(*text)) return false;
  }
  return platform::IsValidProfileKey(title);
}

bool ExternalProgramEntry::IsDllTitle() const { return title.size() > 4 && title.ends_with(".dll"); }

std::string ExternalProgramEntry::ProfileValue() const {
  return title + ";" + commandLine + ";" + parameters + ";" + identifier + ";" + startPosition + ";" +
         std::to_string(flags);
}

std::string ExternalProgramEntry::OrderValue() const {
  return title + ";xiadan;" + commandLine + ";" + parameters + ";" + identifier + ";" + startPosition + ";" +
         std::to_string(flags);
}

bool ParseExternalProgram(std::string_view value, ExternalProgramEntry& entry) {
  const std::vector<std::string_view> fields = SplitFields(value);
  if (fields.size() < 2) return false;
  entry.title = std::string(fields[0]);
  entry.commandLine = std::string(fields[1]);
  if (fields.size() > 2) entry.parameters = std::string(fields[2]);
  if (fields.size() > 3) entry.identifier = std::string(fields[3]);
  if (fields.size() > 4) entry.startPosition = std::string(fields[4]);
  if (fields.size() > 5) {
    std::int32_t flags = 0;
    const std::string_view text = fields[5];
    if (std::from_chars(text.data(), text.data() + text.size(), flags).ec == std::errc()) entry.flags = flags;
  }
  return true;
}

std::string ReadExternalProgram(std::string_view key, ExternalProgramEntry* entry) {
  const std::optional<std::string> value = platform::ReadProfileValue(AppProfilePath(), kExternalProgramSection, key);
  if (!value) return {};
  ExternalProgramEntry read;
  if (entry != nullptr) read = *entry;
  if (!ParseExternalProgram(*value, read)) return {};
  if (entry != nullptr) *entry = read;
  return read.title;
}

std::string ReadExternalProgramByCommand(std::uint32_t command, ExternalProgramEntry* entry) {
  if (command < kCommandFirstExternalProgram || command > kCommandLastExternalProgram) return {};
  std::string title = ReadExternalProgram(std::to_string(command), entry);
  if (!title.empty()) return title;
  // The page keeps its entries under their titles: the command names the entry at its place.
  std::size_t place = command - kCommandFirstExternalProgram;
  for (const std::string& key : platform::ReadProfileKeyNames(AppProfilePath(), kExternalProgramSection)) {
    ExternalProgramEntry read;
    if (ReadExternalProgram(key, &read).empty() || !read.IsValid()) continue;
    if (place-- != 0) continue;
    if (entry != nullptr) *entry = read;
    return read.title;
  }
  return {};
}

int AddExternalProgramMenuItems(QMenu* menu, const std::function<void(std::uint32_t)>& run) {
  if (menu == nullptr) return 0;
  int added = 0;
  for (std::uint32_t command = kCommandFirstExternalProgram; command <= kCommandLastMenuProgram; ++command) {
    ExternalProgramEntry entry;
    const std::string title = ReadExternalProgramByCommand(command, &entry);
    if (title.empty() || (entry.flags & program_flag::kNotInMenus) != 0) continue;
    QAction* action = menu->addAction(QString::fromStdString(title));
    action->setData(command);
    platform::SetCommandId(action, command);
    if (run) QObject::connect(action, &QAction::triggered, menu, [run, command] { run(command); });
    ++added;
  }
  return added;
}

bool SaveExternalPrograms(const std::vector<ExternalProgramEntry>& entries) {
  const std::string profile = AppProfilePath();
  bool ok = platform::DeleteProfileSection(profile, kExternalProgramSection);
  ok = platform::DeleteProfileSection(profile, kExternalOrderSection) && ok;
  for (ExternalProgramEntry entry : entries) {
    entry.Normalize();
    if (!entry.IsValid()) continue;
    ok = platform::WriteProfileString(profile, kExternalProgramSection, entry.title, entry.ProfileValue()) && ok;
    ok = platform::WriteProfileString(profile, kExternalOrderSection, entry.title, entry.OrderValue()) && ok;
  }
  return ok;
}

std::vector<std::string> SplitProgramArguments(std::string_view parameters) {
  std::vector<std::string> words;
  if (parameters == kNoValue) return words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  for (const char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool ProgramStartOf(const ExternalProgramEntry& entry, ProgramStart& start) {
  if (!IsReal(entry.commandLine) || entry.IsDllTitle() || entry.commandLine.ends_with(".dll")) return false;
  start.program = entry.commandLine;
  start.arguments = SplitProgramArguments(entry.parameters);
  start.folder = IsReal(entry.startPosition) ? entry.startPosition : std::string();
  return true;
}

namespace {

bool StartEntry(const ExternalProgramEntry& entry, const std::string& title, QWidget* parent) {
  ProgramStart start;
  if (!ProgramStartOf(entry, start)) {
    platform::MessageBox(parent, "「" + title + "」暂不可用");
    return false;
  }
  if (foundation::CProgramLauncher().Launch(start.program, start.arguments, start.folder) < 0) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Warning;
    platform::MessageBox(parent, "不能启动外部程序：" + start.program, style);
    return false;
  }
  return true;
}

}  // namespace

bool StartExternalProgram(std::uint32_t command, QWidget* parent) {
  ExternalProgramEntry entry;
  const std::string title = ReadExternalProgramByCommand(command, &entry);
  if (title.empty()) {
    platform::MessageBox(parent, "没有设置这个外部程序，请在“系统设置 - 外部程序”中添加。");
    return false;
  }
  return StartEntry(entry, title, parent);
}

bool StartOrderProgram(std::string_view value, QWidget* parent) {
  // The order value is the program's value with the order mark after the title.
  std::vector<std::string_view> fields = SplitFields(value);
  if (fields.size() >= 2 && fields[1] == "xiadan") fields.erase(fields.begin() + 1);
  std::string plain;
  for (std::size_t i = 0; i < fields.size(); ++i) plain += (i == 0 ? "" : ";") + std::string(fields[i]);
  ExternalProgramEntry entry;
  if (!ParseExternalProgram(plain, entry)) {
    platform::MessageBox(parent, "没有设置这个外部程序，请在“系统设置 - 外部程序”中添加。");
    return false;
  }
  entry.Normalize();
  return StartEntry(entry, entry.title, parent);
}

int RegisterQuoteClient(std::string_view caption, std::uint32_t windowHandle) {
  using platform::RegistryRoot;
  const std::string exe = QCoreApplication::instance() != nullptr
                              ? QCoreApplication::applicationFilePath().toStdString()
                              : std::string();
  std::string key = kQuoteClientKey;
  if (!platform::RegistryWriteString(RegistryRoot::kCurrentUser, key, "Handle", std::to_string(windowHandle))) {
    key = kQuoteClientFallbackKey;
    if (!platform::RegistryWriteString(RegistryRoot::kCurrentUser, key, "Handle", std::to_string(windowHandle))) {
      return 0;
    }
  }
  // The window handle lets a reader act as a trading client: the file is for this user only.
  std::error_code ignored;
  std::filesystem::permissions(platform::RegistryFilePath(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ignored);
  platform::RegistryWriteString(RegistryRoot::kCurrentUser, key, "Name", exe);
  if (caption.empty()) return 0;
  return platform::RegistryWriteString(RegistryRoot::kCurrentUser, key, "Title", caption) ? 1 : 0;
}

}  // namespace frame
