#include "childframe/ServerFiles.h"

#include <QtCore/QFile>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "childframe/FrameGlobals.h"
#include "foundation/ArchiveUnpack.h"
#include "foundation/AsciiText.h"
#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/RunLog.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "settings/BlockStore.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"

namespace childframe {
namespace {

constexpr std::size_t kSectorNameOffset = 16;
constexpr std::size_t kSectorNameBytes = 32;
constexpr std::size_t kSectorLengthOffset = 48;
constexpr std::size_t kFormulaNameOffset = 24;
constexpr std::size_t kFormulaNameBytes = 256;
constexpr std::size_t kFormulaLengthOffset = 280;
constexpr std::uint16_t kFormulaImportRequest = 0x0910;
constexpr std::int32_t kFormulaImportFlags = 0x11;

std::atomic<bool> g_hongKongWriteUnderWay{false};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

std::string SettingsFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

std::string LastPart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A name field (GBK at a fixed width) reduced to its file-name part; empty when that part is not a
// plain name.
std::string PlainNameAt(platform::ByteReader& reader, std::size_t offset, std::size_t width) {
  std::string text;
  if (!reader.Seek(offset) || !reader.ReadGbkText(width, text)) return {};
  const std::string name(foundation::TrimWhiteSpace(LastPart(text)));
  return foundation::IsPlainPathName(name) ? name : std::string();
}

// The data of a length at `lengthOffset` followed by its bytes; false when the length claims
// more than the answer holds.
bool ReadLengthAndData(std::span<const std::byte> answer, std::size_t lengthOffset,
                       std::span<const std::byte>& data) {
  platform::ByteReader reader(answer);
  std::uint32_t length = 0;
  if (!reader.Seek(lengthOffset) || !reader.ReadU32LE(length)) return false;
  return reader.ReadBytes(length, data);
}

void SetLastUpdatedToShanghaiDate(std::string_view key) {
  if (const std::uint32_t date = GetShanghaiTableDate()) WriteLastUpdated(key, date);
}

bool UnpackInto(const std::string& archive, const std::string& folder, bool refuseLibraries) {
  foundation::ArchiveUnpackOptions options;
  if (refuseLibraries) {
    options.accept = [](const std::string& relative, std::span<const std::byte> contents) {
      if (!IsLoadableLibrary(relative, contents)) return true;
      foundation::WriteRunLog("服务器发来的程序库未写入: " + relative);
      return false;
    };
  }
  return foundation::UnpackArchive(archive, folder, options).Ok();
}

// A full data file: written to the temporary file and loaded from there in place of the current
// one; its "LastUpdated" date only once that load took at least one record.
bool ApplyFullFile(std::span<const std::byte> answer, int (*load)(std::string_view path), const char* key) {
  std::string name;
  std::span<const std::byte> data;
  if (!ReadFileAnswer(answer, name, data)) return false;
  const std::string written = WriteAnswerFile(data, {});
  if (written.empty() || load(written) <= 0) return false;
  SetLastUpdatedToShanghaiDate(key);
  return true;
}

}  // namespace

std::uint32_t ReadLastUpdated(std::string_view key) {
  int value = 0;
  foundation::ReadIniInt(kLastUpdatedSection, key, value, settings::GetProfileFilePath());
  return static_cast<std::uint32_t>(value);
}

void WriteLastUpdated(std::string_view key, std::uint32_t value) {
  foundation::WriteIniInt(kLastUpdatedSection, key, static_cast<int>(value),
                          settings::GetProfileFilePath());
}

std::uint32_t GetShanghaiTableDate() {
  const marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(0x1100);
  return table != nullptr ? static_cast<std::uint32_t>(table->Head().date) : 0;
}

std::string WriteAnswerFile(std::span<const std::byte> data, std::string_view path) {
  if (data.empty()) return {};
  const std::string target = path.empty() ? SettingsFolder() + "temp.txt" : std::string(path);
  return platform::WriteFileAtomically(target, data) ? target : std::string();
}

bool ReadFileAnswer(std::span<const std::byte> answer, std::string& fileName,
                    std::span<const std::byte>& data) {
  platform::ByteReader reader(answer);
  std::string path;
  if (!reader.Seek(file_answer::kPathOffset) || !reader.ReadGbkText(file_answer::kPathBytes, path)) {
    return false;
  }
  if (!ReadLengthAndData(answer, file_answer::kLengthOffset, data)) return false;
  fileName = std::string(foundation::TrimWhiteSpace(LastPart(path)));
  return true;
}

bool SaveHongKongStaticFile(std::span<const std::byte> data) {
  // One write at a time; the guard is released however the write ends.
  if (g_hongKongWriteUnderWay.exchange(true)) return false;
  struct Release {
    ~Release() { g_hongKongWriteUnderWay = false; }
  } release;
  return platform::WriteFileAtomically(SettingsFolder() + "hkstatic.dat", data);
}

bool ApplyFullFinanceFile(std::span<const std::byte> answer) {
  return ApplyFullFile(answer, marketdata::LoadCurrentFinance, "curfinance.fin");
}

bool ApplyFullExRightsFile(std::span<const std::byte> answer) {
  return ApplyFullFile(answer, marketdata::LoadExRights, "exright.dat");
}

bool ApplySystemSectorArchive(std::span<const std::byte> answer) {
  std::string name;
  std::span<const std::byte> data;
  if (!ReadFileAnswer(answer, name, data) || data.empty()) return false;
  const std::string archive = SettingsFolder() + "sysblock";
  if (!platform::WriteFileAtomically(archive, data)) return false;
  if (!UnpackInto(archive, foundation::GetPathByKind(foundation::path_kind::kBlock), true)) {
    return false;
  }
  settings::GetSysConfig()->LoadUserBlockDefs(0);
  SetLastUpdatedToShanghaiDate("sysblock");
  return true;
}

bool IsUserDataArchivePair(std::string_view name, foundation::PathKind kind) {
  const bool requested = std::find(std::begin(foundation::kSelfDataKinds),
                                   std::end(foundation::kSelfDataKinds), kind) !=
                         std::end(foundation::kSelfDataKinds);
  return requested && !name.empty() && Lower(name) == Lower(foundation::GetSelfDataZipName(kind));
}

bool ApplyUserDataArchive(std::span<const std::byte> answer) {
  std::string name;
  std::span<const std::byte> data;
  platform::ByteReader reader(answer);
  std::uint32_t kind = 0;
  std::uint32_t stamp = 0;
  if (!reader.Seek(16) || !reader.ReadU32LE(stamp) || !reader.Seek(file_answer::kPathKindOffset) ||
      !reader.ReadU32LE(kind) || !ReadFileAnswer(answer, name, data) || data.empty()) {
    return false;
  }
  // The server names the archive and its folder; only the pairs the start-up set asks for are
  // taken, so no answer can choose another folder for an archive.
  if (!IsUserDataArchivePair(name, kind)) {
    foundation::WriteRunLog("服务器发来的存档名或目录不符,未解开: " + name);
    return false;
  }
  const std::string archive = SettingsFolder() + name;
  if (!platform::WriteFileAtomically(archive, data)) return false;
  if (!UnpackInto(archive, foundation::GetPathByKind(kind), true)) return false;
  WriteLastUpdated(name, stamp);
  return true;
}

bool IsLoadableLibrary(std::string_view name, std::span<const std::byte> contents) {
  static constexpr char kElf[] = {'\x7f', 'E', 'L', 'F'};
  static constexpr char kContainer[] = {'D', 'l', 'l', 'F', 'i', 'l', 'e'};
  const auto startsWith = [&](const char* head, std::size_t n) {
    return contents.size() >= n && std::memcmp(contents.data(), head, n) == 0;
  };
  return EndsWith(name, ".so") || EndsWith(name, ".dll") || Lower(name).find(".so.") != std::string::npos ||
         startsWith(kElf, sizeof kElf) || startsWith(kContainer, sizeof kContainer);
}

std::string WriteSectorFile(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  const std::string sector = PlainNameAt(reader, kSectorNameOffset, kSectorNameBytes);
  std::span<const std::byte> data;
  if (sector.empty() || !ReadLengthAndData(answer, kSectorLengthOffset, data)) return {};
  // The member file the sector store reads (its extension in the store's own case: the file
  // system tells cases apart).
  const std::string path = settings::GetBlockFilePath(sector);
  if (path.empty()) return {};
  return platform::WriteFileAtomically(path, data) ? path : std::string();
}

bool HandleFormulaFile(std::span<const std::byte> answer, std::int32_t value, std::intptr_t* result,
                       std::int32_t flags, std::uint32_t window) {
  platform::ByteReader reader(answer);
  const std::string name = PlainNameAt(reader, kFormulaNameOffset, kFormulaNameBytes);
  std::span<const std::byte> data;
  if (name.empty() || !ReadLengthAndData(answer, kFormulaLengthOffset, data)) return false;
  if (!EndsWith(name, ".fun")) {
    // A library from the server would be loaded by the outside-input function: never written.
    foundation::WriteRunLog("服务器发来的外部函数库未写入: " + name);
    return false;
  }
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kExternDll) + name;
  if (!platform::WriteFileAtomically(path, data)) return false;
  FormulaEditorRequest request;
  request.data1 = const_cast<char*>(path.c_str());
  request.code = kFormulaImportRequest;
  request.options = flags | kFormulaImportFlags;
  request.window = window;
  request.value20 = value;
  // The library is bound at start-up; binding it here would end the program when it is missing.
  foundation::CFormulaEditorLibrary& library = GetFormulaLibrary();
  const std::intptr_t answered = library.IsLoaded() ? library.OpenExpress(0, &request) : 0;
  if (result != nullptr) *result = answered;
  QFile::remove(QString::fromStdString(path));
  return true;
}

}  // namespace childframe
