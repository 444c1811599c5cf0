#include "dialogs/tools/FuturesFeeTable.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "dialogs/tools/CalcNumbers.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"

namespace dialogs {
namespace {

constexpr std::size_t kRecordParts = 6;
constexpr char kNewline[] = "\r\n";

// The integer at the start of a text, as the platform's text-to-integer reading takes it.
int LeadingInteger(std::string_view text) { return platform::ParseProfileInt(text); }

// A kind byte of a number: the number truncated, kept to its low eight bits.
std::uint8_t KindByte(float value) {
  const double clamped = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
  return static_cast<std::uint8_t>(static_cast<std::int64_t>(clamped) & 0xFF);
}

// The file's current content; nothing when it exists and cannot be read.
std::optional<std::string> ReadCurrent(const std::string& path) {
  std::string bytes;
  switch (platform::ReadWholeFile(path, bytes)) {
    case platform::FileReadResult::kOk: return bytes;
    case platform::FileReadResult::kMissing: return std::string();
    case platform::FileReadResult::kTooLarge:
    case platform::FileReadResult::kError: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string FormatFeeRecord(const FuturesFeeItem& item) {
  // "%2f" is a width of two with the usual six decimals.
  std::string lotUnit = FormatFixed(item.lotUnit, 6);
  if (lotUnit.size() < 2) lotUnit.insert(0, 2 - lotUnit.size(), ' ');
  return FormatFixed(item.marginRatio, 3) + ";" + FormatFixed(item.fee, 3) + ";" + lotUnit + ";" +
         std::to_string(item.feeKind) + ";" + FormatFixed(item.t0Fee, 3) + ";" + std::to_string(item.t0FeeKind);
}

bool ParseFeeRecord(std::string_view value, FuturesFeeItem& item) {
  if (value.empty()) return false;
  std::vector<std::string> parts;
  if (foundation::SplitString(value, ";", parts) < static_cast<int>(kRecordParts)) return false;
  item.marginRatio = LeadingNumber(parts[0]);
  item.fee = LeadingNumber(parts[1]);
  item.lotUnit = LeadingNumber(parts[2]);
  item.feeKind = static_cast<std::uint8_t>(LeadingInteger(parts[3]) & 0xFF);
  item.t0Fee = LeadingNumber(parts[4]);
  item.t0FeeKind = KindByte(LeadingNumber(parts[5]));
  return true;
}

FuturesFeeTable::FuturesFeeTable(std::string path) : m_path(std::move(path)) {
  if (m_path.empty()) m_path = foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(kFuturesFeeFile);
  Load();
}

int FuturesFeeTable::Load() {
  m_items.clear();
  minProfit = maxLoss = 0.0F;
  direction = selected = t0 = 0;
  std::string bytes;
  if (platform::ReadWholeFile(m_path, bytes) != platform::FileReadResult::kOk) return 0;
  const platform::ProfileDocument document(bytes);
  std::unordered_set<std::string> seen;
  for (const auto& [name, value] : document.Entries(kFuturesSection)) {
    // The first entry of a name is the one the file's readers see.
    if (!seen.insert(platform::FoldProfileName(name)).second) continue;
    FuturesFeeItem item;
    if (!ParseFeeRecord(value, item)) continue;
    item.name = name;
    m_items.push_back(std::make_unique<FuturesFeeItem>(std::move(item)));
  }
  const auto number = [&](std::string_view key) {
    return LeadingNumber(document.Find(kFuturesSystemSection, key).value_or(""));
  };
  const auto integer = [&](std::string_view key) {
    return LeadingInteger(document.Find(kFuturesSystemSection, key).value_or(""));
  };
  maxLoss = number("Loss");
  minProfit = number("minprofit");
  direction = integer("Type");
  selected = integer("Market");
  t0 = integer("T0");
  return Count();
}

bool FuturesFeeTable::Save() const {
  const std::optional<std::string> current = ReadCurrent(m_path);
  if (!current) return false;
  platform::ProfileDocument document(*current);
  // The varieties are written anew below, so a removed one does not come back.
  document.RemoveSection(kFuturesSection);
  document.Set(kFuturesSystemSection, "Loss", FormatFixed(maxLoss, 3));
  document.Set(kFuturesSystemSection, "minprofit", FormatFixed(minProfit, 3));
  document.Set(kFuturesSystemSection, "Type", std::to_string(direction));
  document.Set(kFuturesSystemSection, "Market", std::to_string(selected));
  document.Set(kFuturesSystemSection, "T0", std::to_string(t0));
  std::string bytes = document.Serialize();
  bytes += "[" + platform::Utf8ToGbk(kFuturesSection) + "]" + kNewline;
  for (const auto& item : m_items) {
    // A name a key cannot hold never gets here (the settings dialog refuses it); skipped all the
    // same rather than break the file.
    if (!platform::IsValidProfileKey(item->name)) continue;
    bytes += platform::Utf8ToGbk(item->name) + "=" + FormatFeeRecord(*item) + kNewline;
  }
  return platform::WriteFileAtomically(m_path, bytes);
}

FuturesFeeItem* FuturesFeeTable::GetItem(int index) {
  return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

const FuturesFeeItem* FuturesFeeTable::GetItem(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

int FuturesFeeTable::Add(FuturesFeeItem item) {
  m_items.push_back(std::make_unique<FuturesFeeItem>(std::move(item)));
  return Count() - 1;
}

void FuturesFeeTable::Remove(int index) {
  if (index >= 0 && index < Count()) m_items.erase(m_items.begin() + index);
}

FuturesFeeItem* FuturesFeeTable::FindByName(std::string_view name) {
  for (const auto& item : m_items) {
    if (item->name == name) return item.get();
  }
  return nullptr;
}

bool FuturesFeeTable::HasName(std::string_view name) const { return IndexOfName(name) >= 0; }

int FuturesFeeTable::IndexOfName(std::string_view name) const {
  const std::string folded = platform::FoldProfileName(name);
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (platform::FoldProfileName(m_items[i]->name) == folded) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace dialogs
