#include "settings/BlockUpdateThread.h"

#include <mutex>
#include <vector>

#include "foundation/AsciiText.h"
#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"
#include "platform/Threads.h"
#include "settings/BlockStore.h"
#include "settings/BlockStoreInternal.h"
#include "settings/CMainHost.h"

namespace settings {
namespace {

using foundation::StockCode;

constexpr std::size_t kCodeRecordBytes = 12;
constexpr std::size_t kMaxDefinitionBytes = std::size_t{4} << 20;
constexpr std::string_view kPairBaseName = "sysblock";

struct ArrivalMarks {
  std::mutex mutex;
  bool definitions = false;
  bool codes = false;
};

ArrivalMarks& Marks() {
  static ArrivalMarks marks;
  return marks;
}

// A decimal number as the server writes it (blanks around it, an optional sign, digits up to the
// first other character); false without a digit or beyond any count a code file can hold.
bool ParseNumber(std::string_view text, std::int64_t& out) {
  text = foundation::TrimWhiteSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > (std::int64_t{1} << 40)) return false;
    ++digits;
  }
  if (digits == 0) return false;
  out = negative ? -value : value;
  return true;
}

// The member file of one sector: its codes when the value is "first,count" with a range inside
// the code table, else no bytes at all (an empty sector).
std::string MemberBytes(std::string_view value, const std::vector<StockCode>& table) {
  std::vector<std::string> parts;
  foundation::SplitString(value, ",", parts);
  std::int64_t first = 0;
  std::int64_t count = 0;
  if (parts.size() != 2 || !ParseNumber(parts[0], first) || !ParseNumber(parts[1], count)) return {};
  const auto size = static_cast<std::int64_t>(table.size());
  if (first < 0 || count < 0 || first > size || count > size - first) return {};
  const auto begin = table.begin() + first;
  return blockstore::WriteCodes(std::vector<StockCode>(begin, begin + count));
}

}  // namespace

int BlockUpdateThread(const BlockUpdateParams& params) {
  if (!platform::IsRegularFile(params.definitionPath) || !platform::IsRegularFile(params.codePath)) return 0;
  foundation::CreateDirectoryPath(params.blockFolder);
  std::string definitionBytes;
  if (platform::ReadWholeFile(params.definitionPath, definitionBytes, kMaxDefinitionBytes) != platform::FileReadResult::kOk) {
    return 0;
  }
  platform::ProfileDocument definitions(definitionBytes);
  const std::vector<std::string> sections = definitions.SectionNames();
  if (sections.empty()) return 0;
  // The codes are checked before anything is replaced: a damaged code file leaves the installed
  // sectors as they are.
  std::vector<StockCode> table;
  {
    std::string raw;
    if (platform::ReadWholeFile(params.codePath, raw, kMaxBlockCodeFileBytes) != platform::FileReadResult::kOk ||
        raw.size() % kCodeRecordBytes != 0) {
      return 0;
    }
    table.resize(raw.size() / kCodeRecordBytes);
    platform::ByteReader reader(raw);
    for (StockCode& code : table) {
      foundation::ReadStockCode(reader, code);
      reader.Skip(kCodeRecordBytes - StockCode::kSize);
    }
  }
  struct Sector {
    std::string name;
    std::string value;
  };
  std::vector<Sector> sectors;
  for (const std::string& section : sections) {
    for (const auto& [key, value] : definitions.Entries(section)) {
      if (value.empty()) continue;
      std::string name = key;
      for (char& c : name) {
        if (c == '"') c = '\'';
      }
      if (name != key) {
        definitions.RemoveKey(section, key);
        definitions.Set(section, name, value);
      }
      sectors.push_back({std::move(name), value});
    }
  }
  if (!platform::WriteFileAtomically(params.blockFolder + std::string(kBlockDefFileName), definitions.Serialize())) {
    return 0;
  }
  for (const Sector& sector : sectors) {
    // A name that is no plain file name in the sector folder gets no member file.
    if (!IsValidBlockName(sector.name)) continue;
    const std::string path = params.blockFolder + std::string(foundation::TrimWhiteSpace(sector.name)) + ".blk";
    platform::WriteFileAtomically(path, MemberBytes(sector.value, table));
  }
  if (params.targetWindow != 0) platform::SendMessage(params.targetWindow, params.message, 2, 0);
  return 1;
}

bool StartBlockUpdate(std::string_view receivedFileName) {
  const std::size_t slash = receivedFileName.find_last_of("/\\");
  const std::string_view plain = slash == std::string_view::npos ? receivedFileName : receivedFileName.substr(slash + 1);
  const std::size_t dot = plain.rfind('.');
  const std::string_view base = plain.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : plain.substr(dot);
  if (!SameBlockName(base, kPairBaseName)) return false;
  {
    ArrivalMarks& marks = Marks();
    const std::lock_guard<std::mutex> lock(marks.mutex);
    (SameBlockName(extension, ".ini") ? marks.definitions : marks.codes) = true;
    if (!marks.definitions || !marks.codes) return false;
    marks.definitions = false;
    marks.codes = false;
  }
  BlockUpdateParams params;
  const std::string settingsFolder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  params.definitionPath = settingsFolder + std::string(kPairBaseName) + ".ini";
  params.codePath = settingsFolder + std::string(kPairBaseName) + ".dat";
  params.blockFolder = GetBlockFolder();
  params.targetWindow = MainWindowHandle();
  params.message = DownloadZqMessage();
  return platform::StartDetachedThread([params] { BlockUpdateThread(params); });
}

void ResetBlockUpdateMarks() {
  ArrivalMarks& marks = Marks();
  const std::lock_guard<std::mutex> lock(marks.mutex);
  marks.definitions = false;
  marks.codes = false;
}

}  // namespace settings
