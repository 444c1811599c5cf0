#include "frame/CombinationStore.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <filesystem>

#include "platform/Profile.h"
#include "frame/AppProfile.h"

namespace frame {
namespace {

CombinationTreeHook& TreeHook() {
  static CombinationTreeHook hook;
  return hook;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

}  // namespace

int ListCombinationNames(std::vector<std::string>& names) {
  std::error_code error;
  const std::string path = AppProfilePath();
  if (std::filesystem::file_size(path, error) == 0 || error) return 0;
  const std::vector<std::string> keys = platform::ReadProfileKeyNames(path, kCombinationSection);
  int count = 0;
  for (const std::string& key : keys) {
    if (key.empty()) break;
    names.push_back(key);
    ++count;
  }
  return count;
}

void FillCombinationCombo(QComboBox& combo) {
  std::vector<std::string> names;
  if (ListCombinationNames(names) == 0) return;
  combo.clear();
  for (const std::string& name : names) combo.addItem(QString::fromStdString(name));
}

void FillCombinationList(QListWidget* list) {
  std::vector<std::string> names;
  ListCombinationNames(names);
  if (list == nullptr) {
    if (TreeHook()) TreeHook()(names);
    return;
  }
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
}

void InstallCombinationTree(CombinationTreeHook hook) { TreeHook() = std::move(hook); }

bool WriteCombinationText(std::string_view name, const std::string* text) {
  if (text == nullptr) return platform::DeleteProfileKey(AppProfilePath(), kCombinationSection, name);
  return platform::WriteProfileString(AppProfilePath(), kCombinationSection, name, *text);
}

std::string CombinationText(const std::vector<CombinationEntry>& entries) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CombinationEntry& entry = entries[i];
    if (!entry.name.empty()) {
      text += entry.name;
      for (const std::string& further : entry.further) text += "," + further;
    }
    if (i + 1 != entries.size()) text += ";";
  }
  return text;
}

int SaveCombination(std::string_view name, const std::vector<CombinationEntry>& entries) {
  if (name.empty()) return 0;
  const std::string text = CombinationText(entries);
  return WriteCombinationText(name, &text) ? 1 : 0;
}

std::vector<CombinationEntry> ParseCombinationText(std::string_view text) {
  std::vector<CombinationEntry> entries;
  for (const std::string_view part : SplitAt(text, ';')) {
    if (part.empty()) continue;
    const std::vector<std::string_view> pieces = SplitAt(part, ',');
    CombinationEntry entry;
    entry.name = std::string(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) entry.further.emplace_back(pieces[i]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

int LoadCombination(std::string_view name, std::vector<CombinationEntry>& entries) {
  const std::string text = platform::ReadProfileString(AppProfilePath(), kCombinationSection, name, "");
  for (CombinationEntry& entry : ParseCombinationText(text)) entries.push_back(std::move(entry));
  return static_cast<int>(entries.size());
}

}  // namespace frame
