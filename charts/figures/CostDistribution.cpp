#include "charts/figures/CostDistribution.h"

#include <algorithm>
#include <cstring>

#include "foundation/IniStore.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr int kFlameScheme = 81;
constexpr int kActivityScheme = 82;
constexpr int kCostScheme = 80;
constexpr int kBackgroundItem = 4;

int ClampedCount(std::int32_t count) { return std::clamp(count, 0, MoveCostData::kMaxSpans); }

void PutWord(std::array<std::byte, MoveCostData::kSize>& out, std::size_t& at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out[at++] = static_cast<std::byte>((bits >> shift) & 0xFF);
}

std::int32_t TakeWord(std::span<const std::byte> in, std::size_t& at) {
  std::uint32_t bits = 0;
  for (int shift = 0; shift < 32; shift += 8) bits |= std::to_integer<std::uint32_t>(in[at++]) << shift;
  return static_cast<std::int32_t>(bits);
}

// The application profile as a settings file of letter-pair records.
class CostProfile : public foundation::CIniStore {
 public:
  std::string GetFileName() const override { return settings::GetProfileFilePath(); }
};

int Component(int value) { return ((value % 256) + 256) % 256; }

settings::ColorRef Rgb(int r, int g, int b) {
  return settings::MakeColorRef(Component(r), Component(g), Component(b));
}

}  // namespace

MoveCostData::MoveCostData() {
  for (int i = 0; i < 10; ++i) {
    periods[static_cast<std::size_t>(i)] = 5 * (i + 1);
    daysAgo[static_cast<std::size_t>(i)] = 10 * (i + 1);
    daysWithin[static_cast<std::size_t>(i)] = 10 * (i + 1);
  }
}

std::array<std::byte, MoveCostData::kSize> MoveCostData::ToBytes() const {
  std::array<std::byte, kSize> out{};
  std::size_t at = 0;
  PutWord(out, at, spread);
  for (const std::int32_t v : unused) PutWord(out, at, v);
  for (const std::int32_t v : periods) PutWord(out, at, v);
  for (const std::int32_t v : daysAgo) PutWord(out, at, v);
  for (const std::int32_t v : daysWithin) PutWord(out, at, v);
  PutWord(out, at, daysAgoCount);
  PutWord(out, at, daysWithinCount);
  return out;
}

bool MoveCostData::FromBytes(std::span<const std::byte> bytes) {
  if (bytes.size() != kSize) return false;
  std::size_t at = 0;
  spread = TakeWord(bytes, at);
  for (std::int32_t& v : unused) v = TakeWord(bytes, at);
  for (std::int32_t& v : periods) v = TakeWord(bytes, at);
  for (std::int32_t& v : daysAgo) v = TakeWord(bytes, at);
  for (std::int32_t& v : daysWithin) v = TakeWord(bytes, at);
  daysAgoCount = TakeWord(bytes, at);
  daysWithinCount = TakeWord(bytes, at);
  return true;
}

int MoveCostData::DaysAgoCount() const { return ClampedCount(daysAgoCount); }
int MoveCostData::DaysWithinCount() const { return ClampedCount(daysWithinCount); }

MoveCostData& GetMoveCostData() {
  static MoveCostData data;
  return data;
}

int LoadMoveCostData() {
  // A value of another length (shortened, lengthened or damaged) leaves the record as it is.
  std::vector<std::byte> bytes;
  if (CostProfile().ReadBinary(kCostDataSection, kCostDataKey, bytes) == 0) return 0;
  return GetMoveCostData().FromBytes(bytes) ? 1 : 0;
}

bool SaveMoveCostData() {
  const std::array<std::byte, MoveCostData::kSize> bytes = GetMoveCostData().ToBytes();
  return CostProfile().WriteBinary(kCostDataSection, kCostDataKey, bytes) == 1;
}

CostMode CostModeOfOptions(std::uint32_t options) {
  if ((options & kCostActivityOption) != 0) return CostMode::kActivity;
  if ((options & kCostFiveBandsOption) != 0) return CostMode::kFiveBands;
  if ((options & kCostFlameOption) != 0) return CostMode::kFlame;
  return CostMode::kNone;
}

std::uint32_t CurrentCostOptions() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  std::uint32_t options = 0;
  for (const std::uint32_t bit : {kCostRightEdgeOption, kCostFiveBandsOption, kCostFlameOption, kCostActivityOption}) {
    if (config->TestFlags(bit, 0)) options |= bit;
  }
  return options;
}

CostColourTable& GetCostColourTable() {
  static CostColourTable table;
  return table;
}

void SetCostEntryColor(CostColourEntry& entry, int r, int g, int b, std::uint32_t options) {
  const int i = entry.index;
  if ((options & kCostFlameOption) != 0) {
    entry.colour = i == 0 ? Rgb(r, 255, 0) : Rgb(r, (i - 1) * 28, b);
  } else if ((options & kCostActivityOption) != 0) {
    entry.colour = i == 10 ? Rgb(r, 255, 0) : Rgb(r, i * 28, 255 - i * 28);
  } else if ((options & kCostFiveBandsOption) != 0) {
    if (i == 10) {
      settings::CSysConfig* config = settings::GetSysConfig();
      if (config != nullptr) entry.colour = config->Color(kBackgroundItem).GetColor();
    } else {
      entry.colour = Rgb(r + 20 * i, g + 20 * i, b + 20 * i);
    }
  }
}

void SetCostEntryColor(CostColourEntry& entry, int r, int g, int b) {
  SetCostEntryColor(entry, r, g, b, CurrentCostOptions());
}

void ApplyPainterColorScheme(CostColourTable& table, std::uint32_t options) {
  int scheme = kCostScheme;
  if ((options & kCostFlameOption) != 0) {
    scheme = kFlameScheme;
  } else if ((options & kCostActivityOption) != 0) {
    scheme = kActivityScheme;
  }
  if (table.entries.empty()) {
    for (int i = 0; i <= 10; ++i) table.entries.push_back({static_cast<std::uint8_t>(i), 0});
  }
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr) {
    const settings::CColorItem& item = config->Color(scheme);
    table.base.colour = item.colour;
    table.base.penStyle = item.penStyle;
    table.base.penWidth = item.penWidth;
  }
  const settings::ColorRef base = table.base.GetColor();
  for (CostColourEntry& entry : table.entries) {
    SetCostEntryColor(entry, settings::ColorRed(base), settings::ColorGreen(base), settings::ColorBlue(base), options);
  }
}

void ApplyPainterColorScheme() { ApplyPainterColorScheme(GetCostColourTable(), CurrentCostOptions()); }

void CostDistributionResult::ClearSummary() {
  date = 0;
  profitable = 0.0f;
  closeRow = 0.0f;
  flame.fill(0.0f);
  activity.fill(0.0f);
}

void CostDistributionResult::ClearBands() {
  for (auto& band : bands) band.fill(0.0);
}

CostDistributionResult& GetCostDistribution() {
  static CostDistributionResult result;
  return result;
}

void ClearCostDistribution() { GetCostDistribution().ClearBands(); }
void ClearCostSummary() { GetCostDistribution().ClearSummary(); }

int CostSpanGroup(int i, int c, int start, std::span<const std::int32_t> spans) {
  const int n = static_cast<int>(spans.size());
  if (n == 0) return -1;
  for (int k = 0; k < n; ++k) {
    if (k < n - 1 && c - spans[static_cast<std::size_t>(k + 1)] <= i && i <= c - spans[static_cast<std::size_t>(k)]) {
      return k + 1;
    }
    if (c - spans[0] < i && i <= c) return 0;
    if (start <= i && i < c - spans[static_cast<std::size_t>(n - 1)]) return n;
  }
  return -1;
}

int CostFiveBandGroup(int i, int c, int n) { return 4 - (c - i) / (n / 5 + 1); }

}  // namespace charts
