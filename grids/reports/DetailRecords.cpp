#include "grids/reports/DetailRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/MarketType.h"
#include "platform/ByteReader.h"

namespace grids::detail {
namespace {

constexpr std::size_t kHead = 20;
constexpr std::size_t kEntryHead = foundation::StockCode::kSize + 4;

std::int32_t I32At(Bytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(at);
  return reader.ReadI32LE(value) ? value : 0;
}

void PutU16(std::byte* out, std::uint16_t value) {
  out[0] = static_cast<std::byte>(value & 0xFF);
  out[1] = static_cast<std::byte>(value >> 8);
}

void PutU32(std::byte* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

void PutCode(std::byte* out, const foundation::StockCode& code) {
  const auto bytes = code.ToBytes();
  std::memcpy(out, bytes.data(), bytes.size());
}

// The whole trades the bytes from `first` hold, at most `count`.
std::vector<TickRecord> ReadTicks(Bytes bytes, std::size_t first, std::int64_t count) {
  std::vector<TickRecord> ticks;
  if (count <= 0 || first > bytes.size()) return ticks;
  const std::size_t held = std::min(static_cast<std::size_t>(count), (bytes.size() - first) / TickRecord::kSize);
  ticks.resize(held);
  for (std::size_t i = 0; i < held; ++i) ticks[i].Read(bytes.subspan(first + i * TickRecord::kSize));
  return ticks;
}

}  // namespace

bool TickRecord::Read(Bytes bytes) {
  if (bytes.size() < kSize) return false;
  platform::ByteReader reader(bytes.first(kSize));
  std::uint8_t sequenceByte = 0;
  reader.ReadI16LE(minute);
  reader.ReadU8(buyer);
  reader.ReadU8(sequenceByte);
  sequence = static_cast<std::int8_t>(sequenceByte);
  reader.ReadI32LE(price);
  reader.ReadU32LE(volume);
  reader.ReadI32LE(bid);
  reader.ReadI32LE(ask);
  reader.ReadI32LE(extra);
  return true;
}

void TickRecord::Write(std::byte* out) const {
  PutU16(out, static_cast<std::uint16_t>(minute));
  out[2] = static_cast<std::byte>(buyer);
  out[3] = static_cast<std::byte>(static_cast<std::uint8_t>(sequence));
  PutU32(out + 4, static_cast<std::uint32_t>(price));
  PutU32(out + 8, volume);
  PutU32(out + 12, static_cast<std::uint32_t>(bid));
  PutU32(out + 16, static_cast<std::uint32_t>(ask));
  PutU32(out + 20, static_cast<std::uint32_t>(extra));
}

std::vector<std::byte> BuildTickRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                        const foundation::StockCode& code) {
  std::vector<std::byte> packet(kTickRequestBytes, std::byte{0});
  PutU16(packet.data(), type);
  packet[2] = static_cast<std::byte>(static_cast<std::uint8_t>(tag));
  PutU32(packet.data() + 4, key);
  PutCode(packet.data() + 8, code);
  PutU16(packet.data() + 16, 1);
  PutCode(packet.data() + 20, code);
  return packet;
}

std::vector<TickRecord> ReadTickAnswer(Bytes answer) { return ReadTicks(answer, kHead, I32At(answer, 16)); }

std::vector<TickRecord> ReadPerStockTicks(Bytes answer, const foundation::StockCode& code) {
  const std::int32_t entries = I32At(answer, 16);
  std::size_t at = kHead;
  for (std::int32_t i = 0; i < entries && at + kEntryHead <= answer.size(); ++i) {
    platform::ByteReader reader(answer.subspan(at));
    foundation::StockCode entryCode;
    if (!foundation::ReadStockCode(reader, entryCode)) break;
    const std::int32_t n = I32At(answer, at + foundation::StockCode::kSize);
    const std::size_t room = (answer.size() - at - kEntryHead) / TickRecord::kSize;
    // An entry that claims more trades than the bytes hold ends the walk.
    if (n < 0 || static_cast<std::size_t>(n) > room) break;
    if (entryCode == code) return ReadTicks(answer, at + kEntryHead, n);
    at += kEntryHead + static_cast<std::size_t>(n) * TickRecord::kSize;
  }
  return {};
}

std::vector<TickRecord> BuildTickList(std::span<const TickRecord> ticks, const TickListRules& rules,
                                      std::uint32_t& lastTotal) {
  std::vector<TickRecord> kept;
  const foundation::MarketType marketClass = foundation::GetMarketClass(rules.type);
  if (marketClass == foundation::kMarketClassHongKong) {
    const bool keepsEmpty = foundation::GetMarketGroup(rules.type) == 0x2300;
    for (const TickRecord& tick : ticks) {
      if (tick.volume != 0 || keepsEmpty) kept.push_back(tick);
    }
    lastTotal = 0;
    return kept;
  }
  if (marketClass == foundation::kMarketClassForeign) {
    kept.assign(ticks.begin(), ticks.end());
    lastTotal = 0;
    return kept;
  }
  kept.reserve(ticks.size());
  const TickRecord* previous = nullptr;
  for (const TickRecord& tick : ticks) {
    if (previous != nullptr && tick.volume != previous->volume &&
        static_cast<std::int64_t>(tick.volume) - static_cast<std::int64_t>(previous->volume) < rules.volumeUnit) {
      previous = &tick;
      continue;
    }
    if ((previous != nullptr && tick.volume == previous->volume) || tick.volume == 0) {
      if (previous != nullptr && tick.price == previous->price) {
        previous = &tick;
        continue;
      }
      if (rules.currentMinute < 0 || tick.minute < rules.currentMinute) {
        previous = &tick;
        continue;
      }
    }
    TickRecord copy = tick;
    // A cumulative volume below the one before (a tick without volume) adds no volume.
    if (previous != nullptr) copy.volume = tick.volume >= previous->volume ? tick.volume - previous->volume : 0;
    kept.push_back(copy);
    previous = &tick;
  }
  lastTotal = ticks.empty() ? 0 : ticks.back().volume;
  return kept;
}

// ---- Price levels ----

std::int64_t PriceLevels::TotalVolume() const {
  std::int64_t sum = 0;
  for (const PriceLevel& level : m_levels) sum += level.volume;
  return sum;
}

void PriceLevels::Clear() {
  m_levels.clear();
  m_lastTotal = 0;
  m_lastVolume = 0;
  m_lastTick = TickRecord{};
  m_lastQuoteVolume = 0;
}

int PriceLevels::Find(std::int32_t price, int* insertAt) const {
  int lo = 0;
  int hi = static_cast<int>(m_levels.size()) - 1;
  while (hi >= lo) {
    const int mid = lo + (hi - lo) / 2;
    const std::int32_t here = m_levels[static_cast<std::size_t>(mid)].price;
    if (here == price) {
      if (insertAt != nullptr) *insertAt = mid;
      return mid;
    }
    if (here < price) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  if (insertAt != nullptr) *insertAt = lo;
  return -1;
}

namespace {

// A level's count grown by v, held within its 32-bit field (a damaged answer carries any volume).
void Grow(std::int32_t& count, std::int64_t v) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  count = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{count} + v, kLow, kHigh));
}

// The outer/inner share of a volume traded at a price against the bid and ask: halves at equal
// distance (the odd share to the outer side when oddToOuter, else lost).
void Split(PriceLevel& level, std::int64_t v, std::int32_t price, std::int32_t bid, std::int32_t ask, bool oddToOuter) {
  const std::int64_t toAsk = std::llabs(static_cast<std::int64_t>(price) - ask);
  const std::int64_t toBid = std::llabs(static_cast<std::int64_t>(price) - bid);
  if (toAsk == toBid) {
    Grow(level.inner, v / 2);
    Grow(level.outer, oddToOuter ? v - v / 2 : v / 2);
  } else if (toAsk < toBid) {
    Grow(level.outer, v);
  } else {
    Grow(level.inner, v);
  }
}

}  // namespace

int PriceLevels::AddTicks(std::span<const TickRecord> ticks, int limit, bool singleTrades) {
  m_lastTotal = 0;
  m_lastTick = TickRecord{};
  int taken = 0;
  for (const TickRecord& tick : ticks) {
    if (tick.price == 0) continue;
    if (singleTrades) {
      m_lastTick.volume = 0;
      m_lastTotal = 0;
    }
    const bool take = tick.volume != m_lastTick.volume || (tick.minute >= limit && tick.price != m_lastTick.price);
    if (!take) continue;
    const std::int64_t added = static_cast<std::int64_t>(tick.volume) - m_lastTotal;
    const std::int64_t own = std::max<std::int64_t>(0, static_cast<std::int64_t>(tick.volume) - m_lastTick.volume);
    int at = 0;
    const int found = Find(tick.price, &at);
    if (found >= 0) {
      PriceLevel& level = m_levels[static_cast<std::size_t>(found)];
      Grow(level.volume, added);
      level.trades += 1;
      level.average = level.volume / level.trades;
      Split(level, own, tick.price, tick.bid, tick.ask, false);
    } else {
      PriceLevel level;
      level.price = tick.price;
      level.volume = static_cast<std::int32_t>(added);
      level.trades = 1;
      level.average = static_cast<float>(level.volume);
      Split(level, own, tick.price, tick.bid, tick.ask, false);
      m_levels.insert(m_levels.begin() + at, level);
    }
    m_lastTick = tick;
    m_lastQuoteVolume = static_cast<std::int32_t>(tick.volume);
    m_lastVolume = m_lastTotal = static_cast<std::int32_t>(tick.volume);
    ++taken;
  }
  return taken;
}

int PriceLevels::AddQuote(std::int32_t price, std::int32_t cumulative, std::int32_t bid, std::int32_t ask, bool index,
                          int* at) {
  const std::int64_t added = static_cast<std::int64_t>(cumulative) - m_lastTotal;
  // A quote whose volume did not grow is no trade: it changes no level.
  if (added < 1) return 0;
  const std::int64_t own = static_cast<std::int64_t>(cumulative) - m_lastQuoteVolume;
  int insertAt = 0;
  const int found = Find(price, &insertAt);
  int result = 1;
  if (found >= 0) {
    PriceLevel& level = m_levels[static_cast<std::size_t>(found)];
    Grow(level.volume, added);
    level.trades += 1;
    level.average = level.volume / level.trades;
    if (!index) Split(level, own, price, bid, ask, true);
    if (at != nullptr) *at = found;
  } else {
    PriceLevel level;
    level.price = price;
    level.volume = static_cast<std::int32_t>(added);
    level.trades = 1;
    level.average = static_cast<float>(level.volume);
    if (!index) Split(level, own, price, bid, ask, true);
    m_levels.insert(m_levels.begin() + insertAt, level);
    if (at != nullptr) *at = insertAt;
    result = 2;
  }
  if (!index) m_lastQuoteVolume = cumulative;
  m_lastVolume = m_lastTotal = cumulative;
  return result;
}

BarScale PriceLevels::Scale() const {
  BarScale scale;
  if (m_levels.empty()) return scale;
  std::int64_t maxIn = m_levels.front().inner;
  std::int64_t minIn = maxIn;
  std::int64_t maxOut = m_levels.front().outer;
  std::int64_t minOut = maxOut;
  for (const PriceLevel& level : m_levels) {
    maxIn = std::max<std::int64_t>(maxIn, level.inner);
    minIn = std::min<std::int64_t>(minIn, level.inner);
    maxOut = std::max<std::int64_t>(maxOut, level.outer);
    minOut = std::min<std::int64_t>(minOut, level.outer);
  }
  if (minIn > 0) minIn = 0;
  if (minOut > 0) minOut = 0;
  if (maxIn == 0 && minIn == 0 && maxOut == 0 && minOut == 0) return scale;
  scale.top = maxIn;
  scale.bottom = minIn;
  if (maxIn == minIn && maxOut == minOut && maxIn < maxOut) scale.top = maxOut;
  if (maxIn - minIn < maxOut - minOut) {
    scale.top = maxOut;
    scale.bottom = minOut;
  }
  scale.valid = true;
  return scale;
}

}  // namespace grids::detail
