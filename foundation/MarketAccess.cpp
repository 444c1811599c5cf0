#include "foundation/MarketAccess.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"

namespace foundation {
namespace {

std::mutex g_marketAccessMutex;
std::set<MarketType> g_restricted;
std::string g_filter;
std::atomic<bool> g_filterEmpty{true};  // read on every code look-up without the lock

}  // namespace

bool IsMarketTypeRestricted(MarketType type) {
  if (type == 0) return false;
  std::lock_guard lock(g_marketAccessMutex);
  return g_restricted.contains(type);
}

void LoadRestrictedMarkets(std::string_view entry) {
  std::set<MarketType> restricted;
  std::vector<std::string> items;
  std::vector<std::string> types;
  SplitString(entry, "|", items);
  for (const std::string& item : items) {
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos || TrimWhiteSpace(std::string_view(item).substr(0, equals)) != "market") {
      continue;
    }
    SplitString(std::string_view(item).substr(equals + 1), ";", types);
    for (const std::string& text : types) {
      const auto type = static_cast<MarketType>(ReadLeadingHex(TrimWhiteSpace(text)));
      if (type != 0) restricted.insert(type);
    }
  }
  std::lock_guard lock(g_marketAccessMutex);
  g_restricted = std::move(restricted);
}

void ClearRestrictedMarkets() {
  std::lock_guard lock(g_marketAccessMutex);
  g_restricted.clear();
}

std::vector<MarketType> RestrictedMarkets() {
  std::lock_guard lock(g_marketAccessMutex);
  return {g_restricted.begin(), g_restricted.end()};
}

void SetMarketFilterText(std::string_view text) {
  std::lock_guard lock(g_marketAccessMutex);
  g_filter = std::string(text);
  g_filterEmpty.store(g_filter.empty(), std::memory_order_release);
}

bool IsMarketFilterEmpty() { return g_filterEmpty.load(std::memory_order_acquire); }

std::string MarketFilterText() {
  std::lock_guard lock(g_marketAccessMutex);
  return g_filter;
}

std::string MarketKeyText(MarketType type) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(static_cast<int>(static_cast<std::int16_t>(type))));
  std::string code = hex;
  if (code.size() > 4) code = code.substr(code.size() - 4);
  return AsciiUpper(code);
}

bool IsMarketInFilter(MarketType type, std::string_view marketName) {
  if (type == 0) return false;
  const std::string filter = MarketFilterText();
  if (filter.find("ERRORFILTER") != std::string::npos) return true;
  const std::string code = MarketKeyText(type);
  if (filter.find("|" + code + "|") != std::string::npos) return true;
  if (!marketName.empty() && filter.find("|" + code + "-" + AsciiUpper(marketName) + "|") != std::string::npos) {
    return true;
  }
  return false;
}

}  // namespace foundation
