#include "marketdata/SectorFiles.h"

#include "foundation/AsciiText.h"
#include "foundation/SystemTests.h"
#include "marketdata/DataFolders.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kTagBytes = 4;
constexpr std::size_t kLegacyEntryBytes = 12;
constexpr std::size_t kLegacyCodeAt = 2;
constexpr std::size_t kMaxSectorFileBytes = std::size_t{16} << 20;

std::string SectorPath(std::string_view name) {
  const std::string plain = datafolders::PlainFileName(TrimWhiteSpace(name));
  if (plain.empty()) return {};
  return datafolders::FolderOfKind(datafolders::kSectorFolder) + plain + ".blk";
}

// Rewrites a legacy file in the current form (see ConvertLegacySectorBytes).
bool RewriteLegacyFile(const std::string& path, const std::string& bytes) {
  return platform::WriteFileAtomically(path, ConvertLegacySectorBytes(bytes));
}

// The member codes of a sector file in either form; false when it cannot be read.
bool ReadMembers(std::string_view name, std::vector<StockCode>& codes) {
  const std::string path = SectorPath(name);
  if (path.empty()) return false;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxSectorFileBytes) != platform::FileReadResult::kOk) {
    return false;
  }
  if (ParseSectorCodes(bytes, codes)) return !codes.empty();
  platform::ByteReader reader(bytes);
  std::int16_t legacyTag = 0;
  if (!reader.ReadI16LE(legacyTag) || legacyTag != kLegacySectorFileTag || bytes.size() < kTagBytes) {
    return false;
  }
  if (!RewriteLegacyFile(path, bytes)) return false;
  std::string rewritten;
  if (platform::ReadWholeFile(path, rewritten, kMaxSectorFileBytes) != platform::FileReadResult::kOk) {
    return false;
  }
  return ParseSectorCodes(rewritten, codes) && !codes.empty();
}

}  // namespace

bool ParseSectorCodes(std::string_view bytes, std::vector<StockCode>& codes) {
  platform::ByteReader reader(bytes);
  std::int32_t tag = 0;
  if (!reader.ReadI32LE(tag) || tag != kSectorFileTag) return false;
  const std::size_t count = reader.Remaining() / StockCode::kSize;
  codes.reserve(codes.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    StockCode code;
    ReadStockCode(reader, code);
    codes.push_back(code);
  }
  return true;
}

std::string ConvertLegacySectorBytes(std::string_view bytes) {
  platform::ByteWriter writer;
  writer.WriteI32LE(kSectorFileTag);
  const std::size_t count = bytes.size() < kTagBytes ? 0 : (bytes.size() - kTagBytes) / kLegacyEntryBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kTagBytes + i * kLegacyEntryBytes + kLegacyCodeAt;
    const StockCode member(0, bytes.substr(at, StockCode::kCodeLength));
    const CStockRecord* record = FindStock(&member, false);
    WriteStockCode(writer, record != nullptr ? record->Code() : member);
  }
  return writer.ToString();
}

int ReadSectorCodes(std::vector<StockCode>& codes, std::string_view name) {
  const std::string path = SectorPath(name);
  if (path.empty()) return 0;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxSectorFileBytes) != platform::FileReadResult::kOk ||
      bytes.size() < kTagBytes + 1) {
    return 0;
  }
  std::vector<StockCode> read;
  if (!ParseSectorCodes(bytes, read)) {
    ReportSourceError("板块格式不对", "SectorFiles.cpp", __LINE__);
    return 0;
  }
  if (read.empty()) return 0;
  codes = std::move(read);
  return static_cast<int>(codes.size());
}

int LoadSectorMembers(std::vector<CStockRecord*>* out, std::string_view name) {
  std::vector<StockCode> codes;
  if (!ReadMembers(name, codes)) return 0;
  int count = 0;
  for (const StockCode& code : codes) {
    CStockRecord* record = FindStock(&code, true);
    if (record == nullptr) continue;
    if (out != nullptr) out->push_back(record);
    ++count;
  }
  return count;
}

int ReadSectorFile(std::vector<CStockRecord*>* out, std::string_view name, bool test,
                   const StockCode* code, std::vector<std::string>* names,
                   std::vector<std::string>* codeTexts) {
  std::vector<StockCode> codes;
  if (!ReadMembers(name, codes)) return 0;
  if (test) {
    if (code == nullptr) return 0;
    for (const StockCode& member : codes) {
      if (member == *code) return 1;
    }
    return 0;
  }
  int count = 0;
  for (const StockCode& member : codes) {
    CStockRecord* record = FindStock(&member, true);
    if (record == nullptr) {
      if (codeTexts == nullptr) continue;
      codeTexts->push_back(member.GetCodeText());
      ++count;
      continue;
    }
    if (out != nullptr) out->push_back(record);
    if (names != nullptr) names->push_back(record->GetName());
    if (codeTexts != nullptr) codeTexts->push_back(record->GetCodeText());
    ++count;
  }
  return count;
}

}  // namespace marketdata
