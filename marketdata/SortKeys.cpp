#include "marketdata/SortKeys.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/StockCode.h"
#include "marketdata/FinanceData.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"

namespace marketdata {
namespace {

// The values of one item that the keys use.
struct ItemValues {
  foundation::StockCode code;
  std::int32_t reference = 0;
  std::int32_t words[28] = {};
};

// The little-endian word at p.
std::int32_t WordAt(const std::byte* p) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(p[i]);
  return static_cast<std::int32_t>(value);
}

// The item holds kSortItemBytes (ComputeSortKeys checks the whole span once).
ItemValues ReadItem(std::span<const std::byte> item) {
  ItemValues values;
  values.code = foundation::StockCode::FromBytes(item.subspan<16, foundation::StockCode::kSize>());
  values.reference = WordAt(item.data() + 24);
  for (std::size_t i = 0; i < std::size(values.words); ++i) values.words[i] = WordAt(item.data() + 32 + 4 * i);
  return values;
}

float AsFloat(std::int32_t word) {
  float value = 0;
  static_assert(sizeof(value) == sizeof(word));
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

// A double cut toward zero into 32 bits; values outside the range are clamped.
std::int32_t Truncate(double value, std::int32_t invalidKey) {
  if (!std::isfinite(value)) return invalidKey;
  if (value >= 2147483647.0) return 0x7FFFFFFF;
  if (value <= -2147483648.0) return static_cast<std::int32_t>(0x80000000u);
  return static_cast<std::int32_t>(value);
}

double FinanceOrZero(double value) { return value == kNoFinanceValue ? 0.0 : value; }

// The key of one item; false when the column has no key.
bool KeyOf(std::uint16_t fieldId, const ItemValues& v, std::int32_t invalid, std::int32_t& key) {
  const std::int32_t price = v.words[3];
  const std::int32_t r = v.reference;
  const std::uint32_t volume = static_cast<std::uint32_t>(v.words[4]);
  // 32-bit arithmetic that wraps as the stored words do.
  auto wrap = [](std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); };
  switch (fieldId) {
    case 10050:
      key = (r != 0 && price != 0) ? wrap((std::int64_t{price} - r) * 10000) : invalid;
      return true;
    case 10052:
    case 10175:
    case 10059:
    case 10155:
    case 10123:
      key = r;
      return true;
    case 10057:
      key = (r != 0 && price != 0) ? wrap((std::int64_t{price} - r) * 10000 / r) : invalid;
      return true;
    case 10060: {
      int minutes = GetTradingMinutesElapsed(0x1100);
      if (minutes == 0) minutes = 1;
      const double x = static_cast<double>(r) * minutes / 24000.0;
      key = (x != 0 && price > 0) ? Truncate(volume / x, invalid) : invalid;
      return true;
    }
    case 10065:
    case 10066:
      key = 0;
      return true;
    case 10069:
      key = volume != 0 ? Truncate(static_cast<double>(AsFloat(v.words[5])) * 10000.0 / volume, invalid)
                        : invalid;
      return true;
    case 10070:
      key = (r > 0 && price > 0) ? wrap((std::int64_t{v.words[1]} - v.words[2]) * 10000 / r) : invalid;
      return true;
    case 10071:
    case 10072: {
      std::int64_t bids = 0;
      std::int64_t asks = 0;
      for (int i = 0; i < 5; ++i) {
        bids += static_cast<std::uint32_t>(v.words[7 + 2 * i]);
        asks += static_cast<std::uint32_t>(v.words[17 + 2 * i]);
      }
      if (fieldId == 10072) {
        key = price > 0 ? wrap(bids - asks) : invalid;
      } else {
        key = (bids + asks > 0 && price > 0)
                  ? Truncate(static_cast<double>(bids - asks) / static_cast<double>(bids + asks) * 10000.0, invalid)
                  : invalid;
      }
      return true;
    }
    case 10122: {
      const FinanceRecord* record = FindFinanceRecord(&v.code);
      const double capital = record != nullptr ? FinanceOrZero(GetFinanceValue(record, &v.code)) : 0.0;
      if (price > 0 && capital != 0) {
        key = Truncate(capital > 10000 ? volume / (capital / 10000.0) : volume / capital, invalid);
      } else {
        key = invalid;
      }
      return true;
    }
    case 10124: {
      const FinanceRecord* record = FindFinanceRecord(&v.code);
      const double earnings = record != nullptr ? FinanceOrZero(GetFinanceFloat(record, 11195)) : 0.0;
      key = (price > 0 && earnings != 0) ? Truncate(price / earnings, invalid) : invalid;
      return true;
    }
    default: return false;
  }
}

template <class Before>
void SortPositions(int lo, int hi, std::span<std::int16_t> positions, std::span<std::int32_t> keys,
                   Before before) {
  // before(a, b): a belongs strictly before b. Recursion takes the smaller side first, so its
  // depth stays logarithmic.
  while (lo < hi) {
    auto exchange = [&](int a, int b) {
      std::swap(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
      std::swap(positions[static_cast<std::size_t>(a)], positions[static_cast<std::size_t>(b)]);
    };
    auto key = [&](int i) { return keys[static_cast<std::size_t>(i)]; };
    if (hi == lo + 1) {
      if (before(key(hi), key(lo))) exchange(lo, hi);
      return;
    }
    const std::int32_t pivot = key(hi);
    // After an exchange both scans go on from where they stopped: the keys they passed stay on
    // their side, so starting again from the ends would only pass them once more.
    int i = lo;
    int j = hi;
    for (;;) {
      while (i < j && !before(pivot, key(i))) ++i;
      while (j > i && !before(key(j), pivot)) --j;
      if (i < j) {
        exchange(i, j);
        continue;
      }
      break;
    }
    exchange(i, hi);
    if (i - lo < hi - i) {
      SortPositions(lo, i - 1, positions, keys, before);
      lo = i + 1;
    } else {
      SortPositions(i + 1, hi, positions, keys, before);
      hi = i - 1;
    }
  }
}

}  // namespace

bool ComputeSortKeys(std::uint16_t fieldId, std::span<const std::byte> items, std::size_t count,
                     std::span<std::int32_t> keys, std::int32_t invalidKey) {
  if (keys.size() < count || items.size() < count * kSortItemBytes) return false;
  const int place = GetRealTimeFieldIndex(fieldId);
  if (place < 0) {
    std::int32_t probe = 0;
    if (!KeyOf(fieldId, ItemValues{}, invalidKey, probe)) return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const ItemValues values = ReadItem(items.subspan(i * kSortItemBytes, kSortItemBytes));
    if (place >= 0 && place < 28) {
      keys[i] = values.words[place];
    } else if (place >= 28) {
      keys[i] = 0;
    } else {
      KeyOf(fieldId, values, invalidKey, keys[i]);
    }
  }
  return true;
}

void SortPositionsDescending(int lo, int hi, std::span<std::int16_t> positions, std::span<std::int32_t> keys) {
  SortPositions(lo, hi, positions, keys, [](std::int32_t a, std::int32_t b) { return a > b; });
}

void SortPositionsAscending(int lo, int hi, std::span<std::int16_t> positions, std::span<std::int32_t> keys) {
  SortPositions(lo, hi, positions, keys, [](std::int32_t a, std::int32_t b) { return a < b; });
}

}  // namespace marketdata
