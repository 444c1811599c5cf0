#include "pages/PageKeyRules.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "views/ViewTypes.h"

namespace pages {
namespace {

constexpr int kFirstIndexPage = 16;
constexpr int kLastIndexPage = 34;
constexpr std::array<int, 5> kShanghaiSet = {17, 18, 21, 22, 23};
constexpr std::array<int, 5> kShenzhenSet = {26, 27, 30, 31, 32};
constexpr std::int32_t kTrendPeriodWithRights = 48;
constexpr std::int32_t kTrendPeriodPlain = 53;
constexpr std::int32_t kDefaultTechPeriod = 6;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsInRange(int value, int first, int last) { return value >= first && value <= last; }

// The code text without its padding.
std::string PlainCodeText(const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// The leading characters of a code up to the first digit at or beyond `minimum`.
bool LeadingProductLetters(const std::string& text, std::size_t minimum, std::string& out) {
  if (text.size() < 2) return false;
  std::size_t end = 0;
  while (end < text.size() && !(end >= minimum && IsAsciiDigit(text[end]))) ++end;
  out = text.substr(0, end);
  return true;
}

}  // namespace

int StepIndexPageKind(int kind, bool next) {
  if (!IsInRange(kind, kFirstIndexPage, kLastIndexPage)) return 0;
  if (next) {
    int to = kind + 1;
    if (to == 18) to = 19;
    if (to == 27) to = 28;
    if (IsInRange(to, 21, 23)) to = 24;
    if (IsInRange(to, 30, 32)) to = 33;
    return to > kLastIndexPage ? kFirstIndexPage : to;
  }
  int to = kind - 1;
  if (to == 18) to = 17;
  if (to == 27) to = 26;
  if (IsInRange(to, 21, 23)) to = 20;
  if (IsInRange(to, 30, 32)) to = 29;
  return to < kFirstIndexPage ? kLastIndexPage : to;
}

int StepIndexInSet(int kind, int marketType, bool next) {
  const std::array<int, 5>* set = nullptr;
  if ((marketType & 0xFFF0) == 0x1100) set = &kShanghaiSet;
  if ((marketType & 0xFFF0) == 0x1200) set = &kShenzhenSet;
  if (set == nullptr) return 0;
  const auto at = std::find(set->begin(), set->end(), kind);
  if (at == set->end()) return 0;
  const auto index = static_cast<std::size_t>(at - set->begin());
  const std::size_t size = set->size();
  return (*set)[next ? (index + 1) % size : (index + size - 1) % size];
}

AnalysisSwitch SwitchAnalysisKind(int kind, std::int32_t flags, bool rights20, bool unit, int kindOfCode) {
  AnalysisSwitch out;
  out.kind = kind;
  out.flags = flags;
  if (kind == 80 || kind == 105 || kind == 114 || kind == 116) {
    out.kind = views::kKindTrend;
    out.flags = (flags & ~0xFF) | (rights20 ? kTrendPeriodWithRights : kTrendPeriodPlain);
  } else if (IsInRange(kind, 16, 23) || IsInRange(kind, 25, 32) || kind == 40) {
    out.kind = views::kKindIndexKLine;
    out.flags = (flags & ~0xFF) | kDefaultTechPeriod;
  } else if (kind == views::kKindIndexKLine) {
    out.kind = kindOfCode;
  } else if (kind == views::kKindTrend) {
    out.kind = views::kKindKLine;
    out.flags = (flags & ~0xFF) | kDefaultTechPeriod;
    if (unit) out.flags = (out.flags & 0xFFFF) | (2 << 16);
  } else if (kind == 272) {
    out.runIntradayCommand = true;
  } else {
    return out;
  }
  out.handled = true;
  return out;
}

std::int32_t PeriodKeyFlags(int kind, std::int32_t flags, bool next, bool unit, int explicitPeriod) {
  std::int32_t period = 0;
  if (explicitPeriod != 0) {
    period = explicitPeriod;
  } else if (!next && kind == views::kKindTrend) {
    period = (flags & 0xFF00) | 1;
  } else {
    const int current = flags & 0xFF;
    period = next ? views::NextPeriodOf(current) : views::PreviousPeriodOf(current);
  }
  const std::int32_t high = unit ? 1 : ((static_cast<std::uint32_t>(flags) >> 24) & 0xFF);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(high | 3) << 16) | period;
}

EntryMeaning ClassifyEntry(std::string_view text) {
  EntryMeaning meaning;
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
  if (!digits || (text.size() != 1 && text.size() != 2 && text.size() != 4)) return meaning;
  int number = 0;
  for (char c : text) number = number * 10 + (c - '0');
  meaning.value = number;
  if (text.size() == 1) {
    meaning.kind = number == 0 ? EntryKind::kMainMenu : EntryKind::kQuickRecord;
    return meaning;
  }
  if (IsInRange(number, 51, 58)) {
    meaning.kind = EntryKind::kSectorList;
    meaning.value = number - 51;
  } else if (IsInRange(number, 1, 8) || number == 10) {
    meaning.kind = EntryKind::kFunctionKey;
  } else {
    meaning.kind = EntryKind::kQuickRecord;
  }
  return meaning;
}

int QuickRecordPlace(int number) {
  if (number == 31 || IsInRange(number, 60, 70)) return 1;
  if (IsInRange(number, 71, 76)) return 2;
  if (IsInRange(number, 80, 90) || (IsInRange(number, 1000, 9999) && IsInRange(number / 100, 80, 90))) return 3;
  return 0;
}

bool GetFuturesProductPrefix(const foundation::StockCode& code, std::string& out) {
  out.clear();
  const int type = code.marketType;
  if ((type & 0xF000) != 0x4000) return false;
  const std::string text = PlainCodeText(code);
  switch (type & 0xFFF0) {
    case 0x4100:
      if (text.empty() || !IsAsciiLetter(text[0])) return false;
      out = text.substr(0, 1);
      return true;
    case 0x4400:
      // Gold futures name no product.
      if ((type & 0xF) == 1) return false;
      [[fallthrough]];
    case 0x4200: case 0x4300: case 0x4500: case 0x4800: case 0x4900:
      if (text.size() < 2 || !(IsAsciiLetter(text[0]) || IsAsciiLetter(text[1]))) return false;
      out = text.substr(0, 2);
      return true;
    case 0x4600: return LeadingProductLetters(text, 2, out);
    case 0x4610: case 0x4620: case 0x4630: return LeadingProductLetters(text, 0, out);
    default: return false;
  }
}

std::string FormatInformationAddress(std::string_view format, std::string_view text) {
  std::string encoded;
  for (char c : text) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      encoded += escaped;
    }
  }
  const std::size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  std::string address(format.substr(0, at));
  address += encoded;
  address += format.substr(at + 2);
  return address;
}

}  // namespace pages
