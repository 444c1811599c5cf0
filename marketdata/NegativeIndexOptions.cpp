#include "marketdata/NegativeIndexOptions.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "foundation/TextSplit.h"
#include "marketdata/DataFolders.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"

namespace marketdata {

using namespace foundation;

namespace {

struct Options {
  std::map<std::string, bool> state;  // listed classes: loaded (or loading done once) or not
  std::map<std::string, std::string> files;  // INFO file name of each class
  std::map<std::string, std::unique_ptr<std::unordered_map<std::string, std::string>>> values;
};

Options& NegativeIndexShared() {
  static Options options;
  return options;
}

std::string SettingPath(const std::string& name) {
  return datafolders::FolderOfKind(datafolders::kSettingFolder) + name;
}

int LoadedCount() {
  int count = 0;
  for (const auto& [key, loaded] : NegativeIndexShared().state) count += loaded ? 1 : 0;
  return count;
}

// Drops the loaded values of a class; the number of loaded classes, 0 when the class is unknown.
int DropClass(const std::string& key) {
  Options& options = NegativeIndexShared();
  if (options.state.empty() || options.state.count(key) == 0) return 0;
  if (options.values.erase(key) != 0) options.state[key] = false;
  return LoadedCount();
}

}  // namespace

std::string NegativeIndexClassKey(MarketType type) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(type & 0xFFF0));
  std::string key(buffer);
  if (key.size() > 4) key = key.substr(key.size() - 4);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

bool IsNegativeIndexFlag(MarketType type, std::string_view section) {
  char key[16];
  std::snprintf(key, sizeof key, "%X", static_cast<unsigned>(type));
  const std::optional<std::string> value = platform::ReadProfileValue(SettingPath("NegativeIndex.ini"), section, key);
  return value.has_value() && platform::ParseProfileInt(*value) > 0;
}

void LoadNegativeIndexOptions() {
  Options& options = NegativeIndexShared();
  options.state.clear();
  options.files.clear();
  const std::string path = SettingPath("NegativeIndex.ini");
  if (platform::IsRegularFile(path)) {
    for (const auto& [key, value] : platform::ReadProfileSection(path, "SHOWVALUE")) {
      options.state[key] = false;
      options.files[key] = value.empty() ? key + ".ini" : value;
    }
  }
  options.values.clear();
}

int LoadNegativeIndexInfo(MarketType type, bool load) {
  Options& options = NegativeIndexShared();
  const std::string key = NegativeIndexClassKey(type);
  if (!load) return DropClass(key);
  const auto state = options.state.find(key);
  if (state == options.state.end() || state->second) return 0;
  const auto file = options.files.find(key);
  const std::string name = datafolders::PlainFileName(file != options.files.end() ? file->second : key + ".ini");
  const std::string path = SettingPath(name);
  if (name.empty() || !platform::IsRegularFile(path)) {
    DropClass(key);
    return 0;
  }
  DropClass(key);
  const auto entries = platform::ReadProfileSection(path, "INFO");
  if (!entries.empty()) {
    auto map = std::make_unique<std::unordered_map<std::string, std::string>>();
    for (const auto& [infoKey, value] : entries) {
      if (value.empty()) continue;
      std::vector<std::string> items;
      SplitString(value, std::string_view("\x02", 1), items);
      for (const std::string& item : items) {
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        (*map)[infoKey + "-" + item.substr(0, equals)] = item.substr(equals + 1);
      }
    }
    options.values[key] = std::move(map);
  }
  options.state[key] = true;
  return LoadedCount();
}

void GetNegativeIndexInfo(std::string_view key, MarketType type, std::string& out) {
  out.clear();
  const Options& options = NegativeIndexShared();
  const std::string classKey = NegativeIndexClassKey(type);
  if (options.state.empty() || options.state.count(classKey) == 0) return;
  const auto values = options.values.find(classKey);
  if (values == options.values.end() || !values->second || values->second->empty()) return;
  const auto it = values->second->find(std::string(key));
  if (it != values->second->end()) out = it->second;
}

int MarkNegativeIndexFileReceived(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.empty()) return 0;
  Options& options = NegativeIndexShared();
  const std::string wantedFile = platform::FoldProfileName(std::string(name) + ".ini");
  int marked = 0;
  for (auto& [key, loaded] : options.state) {
    const auto file = options.files.find(key);
    const bool byKey = platform::FoldProfileName(key) == platform::FoldProfileName(std::string(name));
    const bool byFile = file != options.files.end() && platform::FoldProfileName(file->second) == wantedFile;
    if (byKey || byFile) {
      loaded = false;
      ++marked;
    }
  }
  return marked;
}

bool IsNegativeIndexInfoLoaded(MarketType type) {
  const Options& options = NegativeIndexShared();
  const auto state = options.state.find(NegativeIndexClassKey(type));
  return state != options.state.end() && state->second;
}

void ClearNegativeIndexOptions() {
  Options& options = NegativeIndexShared();
  options.state.clear();
  options.files.clear();
  options.values.clear();
}

}  // namespace marketdata
