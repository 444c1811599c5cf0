#include "marketdata/ExRightsData.h"

#include <QtCore/QString>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "foundation/AsciiText.h"
#include "foundation/PackedDate.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "marketdata/InstrumentKey.h"
#include "marketdata/TradingSessions.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kFileHeadBytes = 12;
constexpr std::size_t kBlockHeadBytes = 16;
constexpr std::size_t kItemBytes = 20;
constexpr std::size_t kMaxExRightsFileBytes = std::size_t{64} << 20;

using ExRightsMap = std::map<InstrumentKey, std::unique_ptr<ExRightsItems>>;

struct ExRightsState {
  std::shared_mutex mutex;
  bool exists = false;
  ExRightsMap codes;
};

ExRightsState& ExRightsShared() {
  static ExRightsState state;
  return state;
}

bool IsEndMark(platform::ByteReader reader) {
  std::int32_t value = 0;
  return reader.ReadI32LE(value) && value == -1;
}

// The code blocks of a file's bytes; a block cut off by the end of the file ends the reading at
// its last whole head or record. The number of blocks read.
int ParseExRightsFile(std::string_view bytes, ExRightsMap& out) {
  platform::ByteReader reader(bytes);
  if (!reader.Skip(kFileHeadBytes)) return 0;
  int blocks = 0;
  while (reader.Remaining() >= kBlockHeadBytes && !IsEndMark(reader)) {
    std::string head;
    reader.ReadBytes(kBlockHeadBytes, head);
    // The head starts with the instrument's market type; files of the older form leave it 0.
    const auto market = static_cast<MarketType>(static_cast<std::uint8_t>(head[0]) |
                                                static_cast<std::uint8_t>(head[1]) << 8);
    std::string text;
    for (std::size_t i = 2; i < 8 && head[i] != '\0'; ++i) text.push_back(head[i]);
    const InstrumentKey key = market != 0 ? MakeInstrumentKey(market, text) : ResolveUnmarketedKey(text);
    auto items = std::make_unique<ExRightsItems>();
    while (reader.Remaining() >= kItemBytes && !IsEndMark(reader)) {
      auto item = std::make_unique<ExRightsItem>();
      ReadExRightsEvent(reader, *item);
      items->push_back(std::move(item));
    }
    ++blocks;
    if (!key.code.empty()) out.try_emplace(key, std::move(items));
    // A block that ends without its end mark was cut off: what follows is no block head.
    if (!IsEndMark(reader)) break;
    reader.Skip(4);
  }
  return blocks;
}

std::string SerializeExRights(const ExRightsMap& codes) {
  platform::ByteWriter writer;
  writer.WriteZeros(kFileHeadBytes);
  for (const auto& [key, items] : codes) {
    writer.WriteU16LE(key.market);
    std::string field = key.code.substr(0, 6);
    field.resize(6, '\0');
    writer.WriteBytes(field);
    writer.WriteZeros(8);
    for (const auto& item : *items) {
      if (item->date == 19700101) continue;
      const CalendarTime time =
          MakeLocalTime(item->date / 10000, item->date / 100 % 100, item->date % 100, 0, 0, 0);
      // A date the file's 32-bit seconds cannot hold is not written.
      if (time <= 0 || time > static_cast<CalendarTime>(std::numeric_limits<std::uint32_t>::max())) {
        continue;
      }
      writer.WriteU32LE(static_cast<std::uint32_t>(time));
      writer.WriteF32LE(item->bonus);
      writer.WriteF32LE(item->rights);
      writer.WriteF32LE(item->rightsPrice);
      writer.WriteF32LE(item->dividend);
    }
    writer.WriteI32LE(-1);
  }
  return writer.ToString();
}

// A double truncated toward zero into the range of T. The ex-rights amounts are 32-bit floats
// (0.2 is stored as 0.200000003), so a result within 1e-4 of a whole price unit counts as that
// unit: truncation must not lose a unit to the representation of the amount.
template <typename T>
T Truncate(double value) {
  if (std::isnan(value)) return 0;
  const double nearest = std::round(value);
  const double truncated = std::fabs(value - nearest) < 1e-4 ? nearest : std::trunc(value);
  if (truncated <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  if (truncated >= static_cast<double>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(truncated);
}

void Attach(DayRecord& bar, const ExRightsItem* item, ExRightsNotes& notes) {
  bar.flags |= kBarFlagExRights | kBarFlagNoteAttached;
  NoteSlot* chain = notes.Chain(bar.attachment);
  if (!chain) {
    bar.attachment = notes.AddChain();
    chain = notes.Chain(bar.attachment);
  }
  if (NoteSlot* slot = NoteSlotPool::GetSlot(chain, 1)) {
    slot->note = const_cast<ExRightsItem*>(item);
  }
}

}  // namespace

bool ReadExRightsEvent(platform::ByteReader& reader, ExRightsItem& item) {
  std::uint32_t seconds = 0;
  float bonus = 0, rights = 0, price = 0, dividend = 0;
  reader.ReadU32LE(seconds);
  reader.ReadF32LE(bonus);
  reader.ReadF32LE(rights);
  reader.ReadF32LE(price);
  reader.ReadF32LE(dividend);
  if (!reader.Ok()) return false;
  item = ExRightsItem::Make(CTimeToDate(static_cast<CalendarTime>(seconds)), bonus, rights,
                            price, dividend);
  return true;
}

ExRightsItem ExRightsItem::Make(std::int32_t date, float bonus, float rights, float rightsPrice,
                                float dividend) {
  ExRightsItem item;
  item.date = date;
  item.bonus = bonus;
  item.rights = rights;
  item.rightsPrice = rightsPrice;
  item.dividend = dividend;
  const float sum = 1 + bonus + rights;
  item.divisor = sum == 0 ? 1.0f : sum;
  item.addend = rights * rightsPrice - dividend;
  return item;
}

std::string GetDefaultExRightsPath() { return GetPathByKind(path_kind::kSetting) + "default.PWR"; }

int LoadExRights(std::string_view path) {
  ExRightsState& state = ExRightsShared();
  const std::string defaultPath = GetDefaultExRightsPath();
  if (!path.empty() && datafolders::SamePathIgnoringCase(path, defaultPath)) {
    std::shared_lock lock(state.mutex);
    if (!state.exists || state.codes.empty()) return 0;
    platform::WriteFileAtomically(defaultPath, SerializeExRights(state.codes));
    return 0;
  }
  const bool importing = !path.empty();
  std::string bytes;
  const auto read = platform::ReadWholeFile(importing ? std::string(path) : defaultPath, bytes,
                                            kMaxExRightsFileBytes);
  ExRightsMap parsed;
  const int blocks = read == platform::FileReadResult::kOk ? ParseExRightsFile(bytes, parsed) : 0;
  if (importing) {
    if (blocks == 0 || parsed.empty()) return 0;
    if (!platform::WriteFileAtomically(defaultPath, bytes)) return 0;
  }
  std::unique_lock lock(state.mutex);
  state.exists = true;
  state.codes = std::move(parsed);
  return static_cast<int>(state.codes.size());
}

int ImportExRights(std::string_view path) {
  if (path.empty()) return 0;
  std::string bytes;
  if (platform::ReadWholeFile(std::string(path), bytes, kMaxExRightsFileBytes) != platform::FileReadResult::kOk) {
    return 0;
  }
  ExRightsMap parsed;
  if (ParseExRightsFile(bytes, parsed) == 0 || parsed.empty()) return 0;
  const int instruments = static_cast<int>(parsed.size());
  ExRightsState& state = ExRightsShared();
  std::unique_lock lock(state.mutex);
  state.exists = true;
  for (auto& [key, items] : parsed) {
    auto& slot = state.codes[key];
    if (slot == nullptr) {
      slot = std::move(items);
    } else {
      // The list itself stays: callers may hold it.
      *slot = std::move(*items);
    }
  }
  platform::WriteFileAtomically(GetDefaultExRightsPath(), SerializeExRights(state.codes));
  return instruments;
}

void ReleaseExRights(bool destroy) {
  ExRightsState& state = ExRightsShared();
  std::unique_lock lock(state.mutex);
  state.codes.clear();
  if (destroy) state.exists = false;
}

ExRightsItems* FindExRightsRecords(const StockCode* code) {
  if (!code) return nullptr;
  // A code without market (a server answer of the older form) names the one stock of its code.
  const InstrumentKey key =
      code->marketType != 0 ? MakeInstrumentKey(*code) : ResolveUnmarketedKey(code->GetCodeText());
  if (key.code.empty()) return nullptr;
  ExRightsState& state = ExRightsShared();
  std::unique_lock lock(state.mutex);
  if (!state.exists) return nullptr;
  if (const auto it = FindInstrumentData(state.codes, key); it != state.codes.end()) return it->second.get();
  auto& slot = state.codes[key];
  slot = std::make_unique<ExRightsItems>();
  return slot.get();
}

int CopyExRightsRecords(const StockCode* code, std::vector<const ExRightsItem*>& items) {
  items.clear();
  if (!code || !IsSameMarketClass(code->marketType, kMarketClassStock)) return 0;
  // An index has no events, whatever a stock of its code text has.
  if (IsIndexOrOtherStock(code->marketType)) return 0;
  ExRightsState& state = ExRightsShared();
  std::shared_lock lock(state.mutex);
  if (!state.exists) return 0;
  const auto it = FindInstrumentData(state.codes, MakeInstrumentKey(*code));
  if (it != state.codes.end()) {
    for (const auto& item : *it->second) items.push_back(item.get());
  }
  return static_cast<int>(items.size());
}

NoteSlot* ExRightsNotes::Chain(std::uint32_t token) const {
  if (token == 0 || token > m_chains.size()) return nullptr;
  return m_chains[token - 1];
}

std::uint32_t ExRightsNotes::AddChain() {
  m_chains.push_back(m_pool.AddChain());
  return static_cast<std::uint32_t>(m_chains.size());
}

void ExRightsNotes::Clear() {
  m_pool.FreeAll();
  m_chains.clear();
}

int AdjustBarForExRights(DayRecord& bar, std::span<const ExRightsItem* const> items, int mode,
                         int priceUnit, ExRightsNotes* notes) {
  const std::uint32_t d = bar.date;
  const std::uint32_t b = IsMinuteDate(d) ? DayOfDateKey(d) : 0;
  const double unit = priceUnit == 0 ? 1.0 : static_cast<double>(priceUnit);
  auto after = [&](const ExRightsItem& item) {
    const auto date = static_cast<std::uint32_t>(item.date);
    return d < date || (b > 0 && b < date);
  };
  bool attached = false;
  auto attach = [&](const ExRightsItem* item) {
    if (!notes) return;
    Attach(bar, item, *notes);
    attached = true;
  };
  if (mode & kAdjustForward) {
    for (const ExRightsItem* item : items) {
      if (!item) continue;
      if (item->inUse == 1 && after(*item)) {
        auto price = [&](double value) {
          return Truncate<std::int32_t>(unit * ((value / unit + item->addend) / item->divisor));
        };
        bar.open = price(bar.open);
        bar.high = price(bar.high);
        bar.low = price(bar.low);
        bar.close = price(bar.close);
        bar.volume = Truncate<std::uint32_t>(bar.volume * static_cast<double>(item->divisor));
        bar.amount = Truncate<std::int32_t>(bar.amount * static_cast<double>(item->divisor));
        bar.reference = Truncate<std::uint32_t>(
            unit * ((bar.reference / unit + item->addend) / item->divisor));
      } else if (static_cast<std::uint32_t>(item->date) == d) {
        attach(item);
      }
    }
  } else if (mode & kAdjustBackward) {
    for (const ExRightsItem* item : items) {
      if (!item) continue;
      if (item->inUse == 1 && !after(*item)) {
        const double shift = -static_cast<double>(item->rights) * item->rightsPrice + item->dividend;
        auto price = [&](double value) {
          return Truncate<std::int32_t>(unit * (value / unit * item->divisor + shift));
        };
        bar.open = price(bar.open);
        bar.high = price(bar.high);
        bar.low = price(bar.low);
        bar.close = price(bar.close);
        bar.volume = Truncate<std::uint32_t>(bar.volume * static_cast<double>(item->divisor));
        bar.amount = Truncate<std::int32_t>(bar.amount * static_cast<double>(item->divisor));
      }
      if (static_cast<std::uint32_t>(item->date) == d) attach(item);
    }
  } else if (notes) {
    for (const ExRightsItem* item : items) {
      if (item && static_cast<std::uint32_t>(item->date) == d) {
        attach(item);
        break;
      }
    }
  }
  if (notes && !attached) {
    bar.flags &= ~kBarFlagExRights;
    if (NoteSlot* slot = NoteSlotPool::GetSlot(notes->Chain(bar.attachment), 1)) slot->note = nullptr;
  }
  return 1;
}

int AdjustBarsForExRights(std::span<DayRecord> bars, const StockCode* code, int mode) {
  if (bars.empty() || !code || mode == 0) return -1;
  if (mode == 1) mode = kAdjustForward;
  ExRightsState& state = ExRightsShared();
  std::shared_lock lock(state.mutex);
  if (!state.exists) return -1;
  const auto it = FindInstrumentData(state.codes, MakeInstrumentKey(*code));
  if (it == state.codes.end() || IsIndexOrOtherStock(code->marketType)) return static_cast<int>(bars.size());
  std::vector<const ExRightsItem*> items;
  for (const auto& item : *it->second) items.push_back(item.get());
  const int unit = GetPriceUnit(code->marketType);
  for (DayRecord& bar : bars) AdjustBarForExRights(bar, items, mode, unit, nullptr);
  return static_cast<int>(bars.size());
}

}  // namespace marketdata
