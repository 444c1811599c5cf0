#include "marketdata/DataFolders.h"

#include <sys/stat.h>

#include <cstdio>
#include <atomic>
#include <mutex>

#include "platform/ProgramFolder.h"

namespace datafolders {

std::string FolderOfKind(int kind, MarketType marketType) {
  std::string folder = platform::ProgramFolder();
  switch (kind) {
    case kSectorFolder:
      switch (GetMarketClass(marketType)) {
        case 0x1000: folder += "HQ"; break;
        case 0x2000: folder += "GG"; break;
        case 0x4000: folder += "QH"; break;
        case 0x8000: folder += "WH"; break;
        default: break;
      }
      folder += "Block/";
      break;
    case kSettingFolder: folder += "Setting/"; break;
    case kMemoFolder: folder += "Memo/"; break;
    case kFenshiFolder: folder += "FenshiDat/"; break;
    case kInitDatFolder: folder += "InitDat/"; break;
    default: folder += "Default/"; break;
  }
  ::mkdir(folder.c_str(), 0755);
  return folder;
}

std::string PlainFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string plain(slash == std::string_view::npos ? name : name.substr(slash + 1));
  if (plain == "." || plain == "..") plain.clear();
  return plain;
}

}  // namespace datafolders

namespace {

std::mutex& MarketRightsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<MarketType>& RestrictedTypes() {
  static std::set<MarketType> types;
  return types;
}
// Most runs have no filter: look-ups test this before taking the lock.
std::atomic<bool> g_filterEmpty{true};

std::string& FilterText() {
  static std::string text;
  return text;
}

// The type as "%0x" of its sign-extended value, cut to its last four digits, in upper case.
std::string MarketCodeText(MarketType type) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x",
                static_cast<unsigned>(static_cast<int>(static_cast<std::int16_t>(type))));
  std::string text(buffer);
  if (text.size() > 4) text = text.substr(text.size() - 4);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

bool IsMarketTypeRestricted(MarketType type) {
  if (type == 0) return false;
  std::lock_guard lock(MarketRightsMutex());
  return RestrictedTypes().count(type) != 0;
}

void SetRestrictedMarketTypes(const std::set<MarketType>& types) {
  std::lock_guard lock(MarketRightsMutex());
  RestrictedTypes() = types;
  RestrictedTypes().erase(0);
}

bool IsMarketInFilter(MarketType type, std::string_view marketName) {
  if (type == 0 || g_filterEmpty.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(MarketRightsMutex());
  const std::string& filter = FilterText();
  if (filter.empty()) return false;
  if (filter.find("ERRORFILTER") != std::string::npos) return true;
  const std::string code = MarketCodeText(type);
  if (filter.find("|" + code + "|") != std::string::npos) return true;
  if (!marketName.empty()) {
    std::string name(marketName);
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (filter.find("|" + code + "-" + name + "|") != std::string::npos) return true;
  }
  return false;
}

void SetMarketFilterText(std::string_view text) {
  std::lock_guard lock(MarketRightsMutex());
  FilterText() = std::string(text);
  g_filterEmpty.store(text.empty(), std::memory_order_release);
}
