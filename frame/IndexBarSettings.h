#pragma once
// The index bar's settings: four groups of six instrument slots, the slot the bar shows now, how
// often it steps on, and whether groups three and four are shown. They live in one file in the
// settings folder, a 16-byte header (IndexBarFileHeader) followed by the record, written whole.
// User-interface thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/CStockRecord.h"

namespace frame {

// The header of the settings file: 0, 1 and two reserved zeros, each a 32-bit number.
struct IndexBarFileHeader {
  static constexpr std::size_t kSize = 16;
  std::int32_t kind = 0;
  std::int32_t version = 1;
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
};

// One slot: the instrument's record and the live values the bar keeps beside it. A slot whose
// market type is 0 is empty.
struct IndexBarSlot {
  static constexpr std::size_t kLiveBytes = 24;
  static constexpr std::size_t kSize = foundation::CStockRecord::kRawSize + kLiveBytes;  // 76
  foundation::CStockRecord record;
  std::array<std::byte, kLiveBytes> live{};

  bool IsEmpty() const { return record.Code().marketType == 0; }
  // Market type, code, names and live values all zero.
  void Clear();
};

struct IndexBarSettings {
  static constexpr int kGroupCount = 4;
  static constexpr int kGroupSize = 6;
  static constexpr int kSlotCount = kGroupCount * kGroupSize;
  // Size of the record after the header: the slots, current slot, interval and the two flags.
  static constexpr std::size_t kRecordSize = kSlotCount * IndexBarSlot::kSize + 4 + 4 + 1 + 1;
  static constexpr std::int32_t kDefaultIntervalMs = 5000;

  std::array<IndexBarSlot, kSlotCount> slots{};
  std::int32_t currentSlot = 0;
  std::int32_t intervalMs = kDefaultIntervalMs;
  std::uint8_t showGroup3 = 0;
  std::uint8_t showGroup4 = 0;

  IndexBarSlot& Slot(int group, int position) { return slots[static_cast<std::size_t>(group * kGroupSize + position)]; }
  const IndexBarSlot& Slot(int group, int position) const {
    return slots[static_cast<std::size_t>(group * kGroupSize + position)];
  }
  bool IsGroupShown(int group) const;

  // The whole file: header and record.
  std::string ToBytes() const;
  // Reads a whole file; false (the settings unchanged) when it is shorter than header and record.
  // The header is taken whatever it holds.
  bool FromBytes(std::string_view bytes);
  // What a first start shows: the two exchanges' composite indices in group one.
  static IndexBarSettings Defaults();
};

// The instrument of a slot's code in the code tables; the exchanges' composite codes ("1A0001",
// "2A01") also find the index the tables keep under the exchange's own code. Null when unknown.
const foundation::CStockRecord* FindIndexBarStock(const foundation::StockCode& code);

// The settings file in the settings folder.
std::string IndexBarFilePath();
// The program's one record, read from its file the first time it is asked for (the defaults when
// the file is missing or cannot be read).
IndexBarSettings& GetIndexBarSettings();
// Reads the file into the record again; false (the record as it was) when it cannot be used.
bool LoadIndexBarSettings(IndexBarSettings& settings, const std::string& path);
// Writes the record whole; false when the file could not be written.
bool SaveIndexBarSettings(const IndexBarSettings& settings, const std::string& path);

}  // namespace frame
