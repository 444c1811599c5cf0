#include "childframe/ChartShortcut.h"

#include <algorithm>

namespace childframe {
namespace {

constexpr int kPeriodOneMinute = 1;
constexpr int kPeriodFiveMinutes = 2;
constexpr int kPeriodFifteenMinutes = 3;
constexpr int kPeriodThirtyMinutes = 4;
constexpr int kPeriodSixtyMinutes = 5;
constexpr int kPeriodDay = 6;
constexpr int kPeriodWeek = 7;
constexpr int kPeriodMonth = 8;
constexpr int kPeriodMulti = 9;

// The leading decimal digits (at most nine of them count), -1 without any.
int Digits(std::string_view text) {
  int value = -1;
  std::size_t used = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || used == 9) break;
    value = std::max(value, 0) * 10 + (c - '0');
    ++used;
  }
  return value;
}

}  // namespace

ChartShortcut ReadChartShortcut(std::string_view text) {
  ChartShortcut shortcut;
  if (text.size() >= 3 && text[2] == 'M') {
    shortcut.kind = ChartShortcut::Kind::kTrend;
    return shortcut;
  }
  if (text.size() < 2 || (text[0] != '.' && text[0] != ',')) {
    shortcut.instrumentText = true;
    return shortcut;
  }
  const char letter = text[1] >= 'a' && text[1] <= 'z' ? static_cast<char>(text[1] - 'a' + 'A') : text[1];
  const int number = Digits(text.substr(2));
  switch (letter) {
    case 'D':
      shortcut.period = number == 1 ? kPeriodDay : number == 7 ? kPeriodWeek : number == 30 ? kPeriodMonth : kPeriodMulti;
      break;
    case 'M':
      switch (number) {
        // The tick chart is the intraday page's.
        case 0: shortcut.kind = ChartShortcut::Kind::kTrend; break;
        case 1: shortcut.period = kPeriodOneMinute; break;
        case 5: shortcut.period = kPeriodFiveMinutes; break;
        case 15: shortcut.period = kPeriodFifteenMinutes; break;
        case 30: shortcut.period = kPeriodThirtyMinutes; break;
        case 60: shortcut.period = kPeriodSixtyMinutes; break;
        default: shortcut.kind = ChartShortcut::Kind::kRefused; break;
      }
      break;
    case 'S': shortcut.period = kPeriodMulti; break;
    default: break;
  }
  return shortcut;
}

}  // namespace childframe
