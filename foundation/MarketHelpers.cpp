#include "foundation/MarketHelpers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "foundation/TextHelpers.h"

namespace foundation {
namespace {

constexpr std::uint16_t kServerPeriodBit = 0x2000;

std::mutex g_marketHelpersMutex;
std::set<MarketType> g_restricted;
std::string g_filter;
std::atomic<bool> g_filterEmpty{true};  // read on every code look-up without the lock
std::uint16_t g_capability = 0;

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A hexadecimal number up to the first character that is not a hexadecimal digit.
std::uint32_t ReadHex(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

bool IsMarketTypeRestricted(MarketType type) {
  if (type == 0) return false;
  std::lock_guard lock(g_marketHelpersMutex);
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
      const auto type = static_cast<MarketType>(ReadHex(TrimWhiteSpace(text)));
      if (type != 0) restricted.insert(type);
    }
  }
  std::lock_guard lock(g_marketHelpersMutex);
  g_restricted = std::move(restricted);
}

void ClearRestrictedMarkets() {
  std::lock_guard lock(g_marketHelpersMutex);
  g_restricted.clear();
}

std::vector<MarketType> RestrictedMarkets() {
  std::lock_guard lock(g_marketHelpersMutex);
  return {g_restricted.begin(), g_restricted.end()};
}

void SetMarketFilterText(std::string_view text) {
  std::lock_guard lock(g_marketHelpersMutex);
  g_filter = std::string(text);
  g_filterEmpty.store(g_filter.empty(), std::memory_order_release);
}

bool IsMarketFilterEmpty() { return g_filterEmpty.load(std::memory_order_acquire); }

std::string MarketFilterText() {
  std::lock_guard lock(g_marketHelpersMutex);
  return g_filter;
}

bool IsMarketInFilter(MarketType type, std::string_view marketName) {
  if (type == 0) return false;
  const std::string filter = MarketFilterText();
  if (filter.find("ERRORFILTER") != std::string::npos) return true;
  // The code is the sign-extended type in hexadecimal, cut to its last four digits.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x",
                static_cast<unsigned>(static_cast<int>(static_cast<std::int16_t>(type))));
  std::string code = hex;
  if (code.size() > 4) code = code.substr(code.size() - 4);
  code = UpperAscii(code);
  if (filter.find("|" + code + "|") != std::string::npos) return true;
  if (!marketName.empty() && filter.find("|" + code + "-" + UpperAscii(marketName) + "|") != std::string::npos) {
    return true;
  }
  return false;
}

std::string_view GetMarketClassWord(MarketType type) {
  switch (GetMarketClass(type)) {
    case kMarketClassForex:
      return "货币";
    case kMarketClassFutures:
    case kMarketClassForeign:
      return "合约";
    default:
      return "股票";
  }
}

bool SameMarketClass(MarketType a, MarketType b) { return IsSameMarketClass(a, b); }

void SetServerCapabilityWord(std::uint16_t word) {
  std::lock_guard lock(g_marketHelpersMutex);
  g_capability = word;
}

std::uint16_t ServerCapabilityWord() {
  std::lock_guard lock(g_marketHelpersMutex);
  return g_capability;
}

bool IsServerPeriod(int periodKind, int multiplier) {
  if ((ServerCapabilityWord() & kServerPeriodBit) == 0) return false;
  const auto in = [multiplier](std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), multiplier) != values.end();
  };
  switch (periodKind) {
    case 0x10:
      return in({0, 1, 7, 30, 90, 360});
    case 0x30:
      return in({0, 1, 3, 6, 12});
    case 0xC0:
      return in({0, 1});
    default:
      return false;
  }
}

}  // namespace foundation
