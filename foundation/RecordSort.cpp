#include "foundation/RecordSort.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace foundation {

namespace {

template <typename T>
T Load(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
int CompareNumbers(const void* a, const void* b) {
  const T x = Load<T>(a);
  const T y = Load<T>(b);
  if (x == y) return 0;
  if (x > y) return 1;
  return -1;  // below, or unordered
}

// Length of a text key of n bytes for comparison: cut at a zero byte that is not the first.
std::size_t TextLength(const unsigned char* key, std::size_t length) {
  const void* zero = std::memchr(key, 0, length);
  if (zero == nullptr) return length;
  const auto p = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - key);
  return p > 0 ? p : length;
}

// A validated view of a descriptor's records.
class Records {
 public:
  explicit Records(const RecordArrayDesc& d)
      : m_base(static_cast<std::byte*>(d.base)),
        m_size(static_cast<std::size_t>(d.recordSize)),
        m_offset(static_cast<std::size_t>(d.keyOffset)),
        m_type(d.keyType),
        m_keyWidth(static_cast<std::size_t>(RecordKeyWidth(d.keyType))) {}

  static bool Valid(const RecordArrayDesc* d) {
    return d != nullptr && d->base != nullptr && d->recordSize > 0 && d->keyOffset >= 0 &&
           d->keyOffset + RecordKeyWidth(d->keyType) <= d->recordSize && d->first >= 0;
  }

  const std::byte* Key(std::int32_t i) const { return Record(i) + m_offset; }
  int Compare(std::int32_t i, std::int32_t j) const { return CompareRecordKeys(Key(i), Key(j), m_type); }
  int CompareWith(std::int32_t i, const void* key) const { return CompareRecordKeys(Key(i), key, m_type); }

  void Swap(std::int32_t i, std::int32_t j) {
    if (i == j) return;
    if (m_scratch.empty()) m_scratch.resize(m_size);
    std::byte* a = Record(i);
    std::byte* b = Record(j);
    std::memcpy(m_scratch.data(), a, m_size);
    std::memcpy(a, b, m_size);
    std::memcpy(b, m_scratch.data(), m_size);
  }

  // Copies the key of record i aside, so that moving records cannot change it.
  const std::byte* HoldPivot(std::int32_t i) {
    if (m_pivot.empty()) m_pivot.resize(m_keyWidth > 0 ? m_keyWidth : 1);
    if (m_keyWidth > 0) std::memcpy(m_pivot.data(), Key(i), m_keyWidth);
    return m_pivot.data();
  }

 private:
  std::byte* Record(std::int32_t i) const { return m_base + static_cast<std::size_t>(i) * m_size; }

  std::byte* m_base;
  std::size_t m_size;
  std::size_t m_offset;
  std::int16_t m_type;
  std::size_t m_keyWidth;
  std::vector<std::byte> m_scratch;  // one record, for exchanges
  std::vector<std::byte> m_pivot;    // one key
};

// The order being sorted into: "before" is below for ascending and above for descending,
// "after" the other way round. A NaN pair compares below, so it is never "after" in ascending
// order and never "before" in descending order.
template <bool kAscending>
bool Before(int comparison) {
  return kAscending ? comparison < 0 : comparison > 0;
}
template <bool kAscending>
bool After(int comparison) {
  return kAscending ? comparison > 0 : comparison < 0;
}

template <bool kAscending>
void StackSort(const RecordArrayDesc* desc, std::size_t stackLimit) {
  if (!Records::Valid(desc) || desc->last <= desc->first) return;
  Records r(*desc);
  const std::int32_t first = desc->first;
  const std::int32_t last = desc->last;
  if (last - first == 1) {
    if (After<kAscending>(r.Compare(first, last))) r.Swap(first, last);
    return;
  }

  struct Range {
    std::int32_t lo;
    std::int32_t hi;
  };
  std::vector<Range> stack;
  stack.reserve(stackLimit);
  stack.push_back({first, last});
  bool full = false;
  while (!stack.empty() && !full) {
    const Range range = stack.back();
    stack.pop_back();
    const std::int32_t lo = range.lo;
    const std::int32_t hi = range.hi;
    const auto mid = static_cast<std::int32_t>((std::int64_t{lo} + hi) / 2);
    r.Swap(mid, hi);
    const std::byte* pivot = r.HoldPivot(hi);

    std::int32_t i = lo - 1;
    std::int32_t j = hi;
    do {
      // i stays within the range even when a NaN pivot compares below itself.
      ++i;
      while (i < hi && Before<kAscending>(r.CompareWith(i, pivot))) ++i;
      if (j != lo) {
        --j;
        while (j > lo && After<kAscending>(r.CompareWith(j, pivot))) --j;
      }
      r.Swap(i, j);
    } while (i < j);
    r.Swap(i, j);  // undo the last exchange
    r.Swap(i, hi);  // the pivot to its place

    if (i - lo > 9) {
      if (stack.size() >= stackLimit) {
        full = true;
        break;
      }
      stack.push_back({lo, i - 1});
    }
    if (hi - i > 9) {
      if (stack.size() >= stackLimit) {
        full = true;
        break;
      }
      stack.push_back({i + 1, hi});
    }
  }

  // Runs left by the partitioning (and any range left on a full stack) end up in place here.
  for (std::int32_t k = first + 1; k <= last; ++k) {
    for (std::int32_t m = k; m > first && Before<kAscending>(r.Compare(m, m - 1)); --m) r.Swap(m, m - 1);
  }
}

void RecursiveSort(Records& r, std::int32_t first, std::int32_t last) {
  while (last > first) {
    if (last - first == 1) {
      if (r.Compare(first, last) > 0) r.Swap(first, last);
      return;
    }
    const std::byte* pivot = r.HoldPivot(last);
    std::int32_t i = first;
    std::int32_t j = last;
    do {
      while (i < j && r.CompareWith(i, pivot) <= 0) ++i;
      while (j > i && r.CompareWith(j, pivot) >= 0) --j;
      if (i < j) r.Swap(i, j);
    } while (i < j);
    r.Swap(i, last);
    // The smaller part by recursion, the larger one by the loop: the depth stays logarithmic.
    if (i - first < last - i) {
      RecursiveSort(r, first, i - 1);
      first = i + 1;
    } else {
      RecursiveSort(r, i + 1, last);
      last = i - 1;
    }
  }
}

}  // namespace

int RecordKeyWidth(std::int16_t keyType) {
  if (keyType > 0) return keyType;
  switch (keyType) {
    case kKeyI32:
    case kKeyU32:
    case kKeyI32Alt:
    case kKeyU32Alt:
    case kKeyF32:
      return 4;
    case kKeyI16:
    case kKeyU16:
      return 2;
    case kKeyF64:
      return 8;
    default:
      return 0;
  }
}

int CompareRecordKeys(const void* a, const void* b, std::int16_t keyType) {
  if (keyType > 0) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    std::size_t length = TextLength(x, static_cast<std::size_t>(keyType));
    length = TextLength(y, length);
    const int c = std::memcmp(x, y, length);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  switch (keyType) {
    case kKeyI32:
    case kKeyI32Alt:
      return CompareNumbers<std::int32_t>(a, b);
    case kKeyU32:
    case kKeyU32Alt:
      return CompareNumbers<std::uint32_t>(a, b);
    case kKeyI16:
      return CompareNumbers<std::int16_t>(a, b);
    case kKeyU16:
      return CompareNumbers<std::uint16_t>(a, b);
    case kKeyF32:
      return CompareNumbers<float>(a, b);
    case kKeyF64:
      return CompareNumbers<double>(a, b);
    default:
      return 0;
  }
}

void QuickSortRecords(const RecordArrayDesc* desc) { StackSort<true>(desc, 1000); }

void QuickSortRecordsDesc(const RecordArrayDesc* desc) { StackSort<false>(desc, 100); }

void QuickSortRecordsRecursive(const RecordArrayDesc* desc) {
  if (!Records::Valid(desc) || desc->last <= desc->first) return;
  Records r(*desc);
  RecursiveSort(r, desc->first, desc->last);
}

std::int32_t BinarySearchRecords(const RecordArrayDesc* desc, const void* key, bool ascending) {
  if (key == nullptr || !Records::Valid(desc) || desc->last < desc->first) return -1;
  const Records r(*desc);
  std::int32_t lo = desc->first;
  std::int32_t hi = desc->last;
  while (lo <= hi) {
    const auto mid = static_cast<std::int32_t>((std::int64_t{lo} + hi) / 2);
    const int c = r.CompareWith(mid, key);
    if (c == 0) return mid;
    if (ascending ? c > 0 : c < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return -1;
}

}  // namespace foundation
