// Reading a sector's member file in its four forms, chosen by the first bytes:
//   888       int32 888, then one 8-byte StockCode per member;
//   1974      int32 1974, then 44-byte entries (StockCode, five floats, 16 reserved bytes), each
//             handed to the code tables as the extra record of its instrument; read only;
//   "SELF"    text lines "<market type in hex>.<code>=<text>" after a first line that is skipped,
//             the text becoming the extra record's text; read only;
//   legacy    int16 165 or 911, then 12-byte entries with the code at bytes 2 to 7; rewritten in
//             the 888 form on its first reading, every member kept.

#include <cctype>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"
#include "marketdata/MarketTables.h"
#include "marketdata/SectorFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "settings/BlockStore.h"
#include "settings/BlockStoreInternal.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

using foundation::CStockRecord;
using foundation::StockCode;

constexpr std::size_t kTagBytes = 4;
constexpr std::size_t kEntryBytes = 44;
constexpr std::int16_t kLegacyTags[] = {165, 911};
constexpr int kMemberRowImage = 0;

enum class MemberForm { kNone, kCodes, kEntries, kSelf, kLegacy };

MemberForm FormOf(std::string_view bytes) {
  platform::ByteReader reader(bytes);
  std::int32_t tag = 0;
  if (!reader.ReadI32LE(tag)) return MemberForm::kNone;
  if (tag == kBlockCodesTag) return MemberForm::kCodes;
  if (tag == kBlockEntriesTag) return MemberForm::kEntries;
  std::string head(bytes.substr(0, kTagBytes));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head == "self") return MemberForm::kSelf;
  const auto first = static_cast<std::int16_t>(static_cast<std::uint16_t>(tag & 0xFFFF));
  for (const std::int16_t legacy : kLegacyTags) {
    if (first == legacy) return MemberForm::kLegacy;
  }
  return MemberForm::kNone;
}

// The code text under which the extra record of a code is kept: the listed instrument's own.
std::string AliasKey(const StockCode& code) {
  const CStockRecord* record = marketdata::FindStock(&code, false);
  return record != nullptr ? record->GetCodeText() : code.GetCodeText();
}

// Form 1974; false for a length that is not a whole number of entries, or no entry.
bool ReadEntryForm(std::string_view bytes, std::vector<StockCode>& codes) {
  const std::size_t rest = bytes.size() - kTagBytes;
  if (rest == 0 || rest % kEntryBytes != 0) return false;
  platform::ByteReader reader(bytes.substr(kTagBytes));
  for (std::size_t i = 0; i < rest / kEntryBytes; ++i) {
    marketdata::StockAlias alias;
    if (!reader.ReadInto(alias.data)) return false;
    platform::ByteReader entry(std::span<const std::byte>(alias.data));
    StockCode code;
    foundation::ReadStockCode(entry, code);
    marketdata::SetStockAlias(AliasKey(code), code.marketType, alias);
    codes.push_back(code);
  }
  return true;
}

// The leading hexadecimal number of a text (an optional "0x" allowed), cut to 16 bits.
foundation::MarketType ParseHexType(std::string_view text) {
  text = foundation::TrimWhiteSpace(text);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  std::uint32_t value = 0;
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFFFFFu;
  }
  return static_cast<foundation::MarketType>(value & 0xFFFF);
}

// Form "SELF": the members the code tables know; false when none is accepted.
bool ReadSelfForm(std::string_view bytes, std::vector<StockCode>& codes) {
  std::vector<std::string> lines;
  foundation::SplitString(bytes, "\r\n", lines);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t equals = line.find('=');
    if (line.empty() || equals == std::string_view::npos) continue;
    const std::string_view head = line.substr(0, equals);
    const std::size_t dot = head.find('.');
    if (head.size() < 3 || dot == std::string_view::npos) continue;
    std::string code(head.substr(dot + 1, StockCode::kCodeLength));
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const StockCode wanted(ParseHexType(head.substr(0, dot)), code);
    const CStockRecord* record = marketdata::FindStock(&wanted, false);
    if (record == nullptr) continue;
    marketdata::StockAlias alias;
    alias.text = platform::GbkToUtf8(line.substr(equals + 1));
    marketdata::SetStockAlias(record->GetCodeText(), record->Code().marketType, alias);
    codes.push_back(record->Code());
  }
  return !codes.empty();
}

}  // namespace

namespace blockstore {

bool ReadMemberCodes(const std::string& path, std::vector<StockCode>& codes) {
  std::string bytes;
  if (!blockstore::ReadMemberFile(path, bytes) || bytes.size() < kTagBytes) return false;
  switch (FormOf(bytes)) {
    case MemberForm::kCodes: return blockstore::ParseCodes(bytes, codes);
    case MemberForm::kEntries: return ReadEntryForm(bytes, codes);
    case MemberForm::kSelf: return ReadSelfForm(bytes, codes);
    case MemberForm::kLegacy: {
      // A file that cannot be rewritten stays as it was and reads as empty.
      if (!platform::WriteFileAtomically(path, marketdata::ConvertLegacySectorBytes(bytes))) return false;
      std::string rewritten;
      return blockstore::ReadMemberFile(path, rewritten) && blockstore::ParseCodes(rewritten, codes);
    }
    case MemberForm::kNone: break;
  }
  return false;
}

}  // namespace blockstore

int CSysConfig::ReadBlockMembers(std::vector<CStockRecord*>* records, std::string_view name, int findMode,
                                 const StockCode* code, BlockListControl* list, std::vector<std::string>* names) {
  const std::string path = GetBlockFilePath(name);
  std::vector<StockCode> codes;
  if (path.empty() || !blockstore::ReadMemberCodes(path, codes)) return 0;
  if (findMode != 0) {
    if (code == nullptr) return 0;
    for (const StockCode& member : codes) {
      if (blockstore::MemberMatches(member, *code)) return 1;
    }
    return 0;
  }
  int count = 0;
  for (const StockCode& member : codes) {
    CStockRecord* record = marketdata::FindStock(&member, false);
    if (record == nullptr) continue;
    if (records != nullptr) records->push_back(record);
    if (list != nullptr) list->AppendRow(record->GetName(), kMemberRowImage, record);
    if (names != nullptr) names->push_back(record->GetName());
    ++count;
  }
  return count;
}

}  // namespace settings
