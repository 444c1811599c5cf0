#include "marketdata/FinanceData.h"

#include <QtCore/QString>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "marketdata/InstrumentKey.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kMaxFinanceFileBytes = std::size_t{64} << 20;

using FinanceMap = std::map<InstrumentKey, std::unique_ptr<FinanceRecord>>;

struct FinanceState {
  std::shared_mutex mutex;
  bool exists = false;
  FinanceMap records;
};

FinanceState& FinanceShared() {
  static FinanceState state;
  return state;
}

// Word of each field id, 0 for an id without one.
int WordOfField(int fieldId) {
  if (fieldId >= 11151 && fieldId <= 11159) return fieldId - 11151 + 3;
  if (fieldId >= 11172 && fieldId <= 11199) return fieldId - 11172 + 12;
  return 0;
}

// Words of the 216-byte form and their offsets in it.
struct AltField {
  int word;
  std::size_t offset;
};
constexpr AltField kAltFields[] = {
    {3, 152},  {4, 180},  {6, 184},  {7, 164},  {9, 160},  {12, 68},  {13, 72},
    {14, 76},  {15, 80},  {17, 84},  {18, 88},  {19, 100}, {20, 40},  {21, 96},
    {22, 120}, {23, 124}, {25, 128}, {26, 132}, {28, 136}, {30, 140}, {32, 144},
    {33, 148}, {34, 44},  {35, 24},  {36, 28},  {37, 64},  {38, 48},  {39, 32},
};

std::string CodeKey(std::span<const std::byte> field) {
  std::string text;
  for (std::byte b : field) {
    if (b == std::byte{0}) break;
    text.push_back(static_cast<char>(b));
  }
  return std::string(TrimWhiteSpace(text));
}

float FloatAt(std::span<const std::byte> record, std::size_t offset) {
  platform::ByteReader reader(record);
  float value = 0;
  reader.Seek(offset);
  reader.ReadF32LE(value);
  return value;
}

// The records of a file's bytes in file order (a later record of a code already read is
// dropped). False when the data length fits neither record form.
bool ParseFinanceFile(std::string_view bytes, FinanceMap& out) {
  if (bytes.size() < kFinanceFileHeadBytes) return false;
  const std::size_t length = bytes.size() - kFinanceFileHeadBytes;
  std::size_t size = 0;
  if (length % kFinanceRecordBytes == 0) {
    size = kFinanceRecordBytes;
  } else if (length % kFinanceRecordAltBytes == 0) {
    size = kFinanceRecordAltBytes;
  } else {
    return false;
  }
  const auto* data = reinterpret_cast<const std::byte*>(bytes.data()) + kFinanceFileHeadBytes;
  for (std::size_t at = 0; at + size <= length; at += size) {
    const std::span<const std::byte> record(data + at, size);
    auto parsed = std::make_unique<FinanceRecord>();
    std::string code;
    // The 166-byte form keeps the market type in its first two bytes (0 in files of the older
    // form); the 216-byte form names no market.
    MarketType market = 0;
    if (size == kFinanceRecordBytes) {
      platform::ByteReader head(record);
      head.ReadU16LE(market);
      code = CodeKey(record.subspan(4, 6));
      for (int word = 1; word <= 39; ++word) {
        parsed->words[static_cast<std::size_t>(word)] =
            FloatAt(record, 10 + 4 * static_cast<std::size_t>(word - 1));
      }
    } else {
      code = CodeKey(record.subspan(2, 6));
      for (const AltField& field : kAltFields) {
        parsed->words[static_cast<std::size_t>(field.word)] = FloatAt(record, field.offset);
      }
    }
    if (code.empty()) continue;
    out.try_emplace(market != 0 ? MakeInstrumentKey(market, code) : ResolveUnmarketedKey(code), std::move(parsed));
  }
  return true;
}

std::string SerializeFinanceMap(const FinanceMap& records) {
  platform::ByteWriter writer;
  writer.WriteZeros(kFinanceFileHeadBytes);
  for (const auto& [key, record] : records) {
    writer.WriteU16LE(key.market);
    writer.WriteZeros(2);
    std::string field = key.code.substr(0, 6);
    field.resize(6, '\0');
    writer.WriteBytes(field);
    for (int word = 1; word <= 39; ++word) {
      writer.WriteF32LE(record->words[static_cast<std::size_t>(word)]);
    }
  }
  return writer.ToString();
}

}  // namespace

std::string GetDefaultFinancePath() {
  return GetPathByKind(path_kind::kSetting) + "curfinance.fin";
}

int LoadCurrentFinance(std::string_view path) {
  FinanceState& state = FinanceShared();
  const std::string defaultPath = GetDefaultFinancePath();
  if (!path.empty() && datafolders::SamePathIgnoringCase(path, defaultPath)) {
    std::shared_lock lock(state.mutex);
    if (!state.exists || state.records.empty()) return 0;
    platform::WriteFileAtomically(defaultPath, SerializeFinanceMap(state.records));
    return 0;
  }
  const bool importing = !path.empty();
  std::string bytes;
  const auto read = platform::ReadWholeFile(importing ? std::string(path) : defaultPath, bytes,
                                            kMaxFinanceFileBytes);
  FinanceMap parsed;
  const bool readable = read == platform::FileReadResult::kOk && ParseFinanceFile(bytes, parsed);
  if (importing) {
    // An import replaces the stored file only with a file that holds records.
    if (!readable || parsed.empty()) return 0;
    if (!platform::WriteFileAtomically(defaultPath, bytes)) return 0;
  }
  std::unique_lock lock(state.mutex);
  state.exists = true;
  state.records = std::move(parsed);
  return static_cast<int>(state.records.size());
}

const FinanceRecord* FindFinanceRecord(const StockCode* code) {
  if (!code || !IsSameMarketClass(code->marketType, kMarketClassStock)) return nullptr;
  // An index has no finance record, whatever a stock of its code text has.
  if (IsIndexOrOtherStock(code->marketType)) return nullptr;
  FinanceState& state = FinanceShared();
  std::shared_lock lock(state.mutex);
  if (!state.exists) return nullptr;
  const auto it = FindInstrumentData(state.records, MakeInstrumentKey(*code));
  return it == state.records.end() ? nullptr : it->second.get();
}

void SetFinanceRecord(const StockCode& code, const FinanceRecord& record) {
  // A code without market (an answer of the older form) names the one stock of its code.
  InstrumentKey key = code.marketType != 0 ? MakeInstrumentKey(code) : ResolveUnmarketedKey(code.GetCodeText());
  if (key.code.empty()) return;
  FinanceState& state = FinanceShared();
  std::unique_lock lock(state.mutex);
  state.exists = true;
  // A record kept without market that stands for this stock is the one replaced.
  if (const auto it = FindInstrumentData(state.records, key); it != state.records.end()) key = it->first;
  auto& slot = state.records[key];
  if (slot) {
    *slot = record;
  } else {
    slot = std::make_unique<FinanceRecord>(record);
  }
}

void ReleaseCurrentFinance(bool destroy) {
  FinanceState& state = FinanceShared();
  std::unique_lock lock(state.mutex);
  state.records.clear();
  if (destroy) state.exists = false;
}

bool IsCurrentFinanceLoaded() {
  FinanceState& state = FinanceShared();
  std::shared_lock lock(state.mutex);
  return state.exists;
}

int CountFinanceRecords() {
  FinanceState& state = FinanceShared();
  std::shared_lock lock(state.mutex);
  return static_cast<int>(state.records.size());
}

double GetFinanceFloat(const FinanceRecord* record, int fieldId) {
  const int word = WordOfField(fieldId);
  if (!record || word == 0) return kNoFinanceValue;
  return record->words[static_cast<std::size_t>(word)];
}

double GetFinanceByPosition(const FinanceRecord* record, int n) {
  if (!record || n < -1 || n > 37) return kNoFinanceValue;
  return record->words[static_cast<std::size_t>(n + 2)];
}

double GetFinanceValue(const FinanceRecord* record, const StockCode* code) {
  if (!code) return kNoFinanceValue;
  double value = 0;
  if (IsSubType(*code, kSubTypeBShare)) {
    value = GetFinanceFloat(record, 11155);
  } else if (IsIndexOrOtherStock(code->marketType)) {
    return 0;
  } else {
    value = GetFinanceFloat(record, 11157);
  }
  return value == kNoFinanceValue ? value : value * 100;
}

}  // namespace marketdata
