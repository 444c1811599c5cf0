#include "formula/bridges/TaskFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace formula {
namespace {

constexpr const char* kSectorPrefix = "板块：";
// The fewest bytes a stored entry takes: an empty caption, a market type and two empty texts.
constexpr std::size_t kMinEntryBytes = 1 + 2 + 1 + 1;
constexpr std::size_t kCodeCharacters = 6;
constexpr std::size_t kNameBytes = 16;

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

struct FoundFile {
  std::string title;
  std::string path;
};

// The regular files of the folder whose names end in the extension and are longer than it, in
// name order.
std::vector<FoundFile> FilesWithExtension(const std::string& folder, const std::string& extension) {
  std::vector<FoundFile> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() <= extension.size() || !EndsWithNoCase(name, extension)) continue;
    found.push_back({name.substr(0, name.size() - extension.size()), folder + name});
  }
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.title < b.title; });
  return found;
}

std::string TaskFolder() { return foundation::GetPathByKind(foundation::path_kind::kIndicateConditionDir); }

// Up to `size` bytes from the start of the file; false when it cannot be opened.
bool ReadFilePrefix(const std::string& path, std::size_t size, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.assign(size, '\0');
  bytes.resize(std::fread(bytes.data(), 1, size, file));
  std::fclose(file);
  return true;
}

bool LoadHeaderBytes(const std::string& path, TaskHeader& header, bool& whole) {
  std::string bytes;
  if (!ReadFilePrefix(path, TaskHeader::kSize, bytes)) return false;
  whole = bytes.size() == TaskHeader::kSize;
  header.Bytes().fill(std::byte{0});
  if (whole) std::memcpy(header.Bytes().data(), bytes.data(), TaskHeader::kSize);
  return true;
}

bool StoreEntries(platform::Archive& archive, const std::vector<TaskEntry>* entries) {
  const std::size_t count = entries != nullptr ? entries->size() : 0;
  archive.WriteLong(static_cast<std::int32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const TaskEntry& entry = (*entries)[i];
    archive.WriteString(entry.caption);
    if (entry.IsSector()) {
      archive.WriteLong(entry.sectorValue);
      archive.WriteString(entry.sectorText);
    } else {
      archive.WriteWord(entry.marketType);
      archive.WriteString(platform::Utf8Prefix(entry.code, kCodeCharacters));
      archive.WriteString(platform::GbkToUtf8(platform::Utf8ToGbkField(entry.name, kNameBytes)));
    }
  }
  return archive.Ok();
}

bool LoadEntries(platform::Archive& archive, std::vector<TaskEntry>& entries) {
  std::int32_t count = 0;
  if (!archive.ReadLong(count)) return false;
  if (count < 0 || static_cast<std::uint32_t>(count) > kMaxTaskEntries ||
      static_cast<std::size_t>(count) > archive.Remaining() / kMinEntryBytes) {
    return false;
  }
  entries.resize(static_cast<std::size_t>(count));
  for (TaskEntry& entry : entries) {
    if (!archive.ReadString(entry.caption)) return false;
    if (entry.IsSector()) {
      if (!archive.ReadLong(entry.sectorValue) || !archive.ReadString(entry.sectorText)) return false;
    } else {
      if (!archive.ReadWord(entry.marketType) || !archive.ReadString(entry.code) || !archive.ReadString(entry.name)) {
        return false;
      }
      entry.code = std::string(platform::Utf8Prefix(entry.code, kCodeCharacters));
      entry.name = platform::GbkToUtf8(platform::Utf8ToGbkField(entry.name, kNameBytes));
    }
  }
  return true;
}

bool HasParts(const CalcRequest* request) {
  return request != nullptr && request->GetName() != nullptr && request->GetCondition() != nullptr &&
         request->GetList() != nullptr;
}

void GiveNewParts(CalcRequest& request) {
  request.SetName(std::make_unique<std::string>());
  request.SetList(std::make_unique<ConditionList>());
  request.SetCondition(std::make_unique<CFormulaCondition>());
}

}  // namespace

TaskHeader::TaskHeader() { SetWordAt(36, 1); }

std::int32_t TaskHeader::WordAt(std::size_t offset) const {
  platform::ByteReader reader(std::span<const std::byte>(m_bytes).subspan(offset, 4));
  std::int32_t value = 0;
  reader.ReadI32LE(value);
  return value;
}

void TaskHeader::SetWordAt(std::size_t offset, std::int32_t value) {
  platform::ByteWriter(std::span<std::byte>(m_bytes).subspan(offset, 4)).WriteI32LE(value);
}

std::string TaskHeader::GetName() const {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(m_bytes).first(kNameBytes));
}

void TaskHeader::SetName(const std::string& name) {
  platform::ByteWriter(std::span<std::byte>(m_bytes).first(kNameBytes)).WriteGbkText(name, kNameBytes);
}

std::string TaskHeader::GetDescription() const {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(m_bytes).subspan(52, kDescriptionBytes));
}

void TaskHeader::SetDescription(const std::string& text) {
  platform::ByteWriter(std::span<std::byte>(m_bytes).subspan(52, kDescriptionBytes))
      .WriteGbkText(text, kDescriptionBytes);
}

bool TaskHeader::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) return archive.WriteBytes(m_bytes);
  std::array<std::byte, kSize> bytes{};
  if (!archive.ReadInto(bytes)) return false;
  m_bytes = bytes;
  return true;
}

bool TaskEntry::IsSector() const { return caption.starts_with(kSectorPrefix); }

bool SerializeTask(platform::Archive& archive, CalcRequest* request, std::vector<TaskEntry>* entries) {
  if (!HasParts(request)) return false;
  if (archive.IsStoring()) {
    archive.WriteWord(request->GetKind());
    archive.WriteShort(request->GetTrailingWord());
    archive.WriteString(*request->GetName());
    StoreEntries(archive, entries);
    request->GetCondition()->Serialize(archive);
    request->GetList()->Serialize(archive);
    request->GetRange().Serialize(archive);
    return archive.Ok();
  }
  std::uint16_t kind = 0;
  std::int16_t trailing = 0;
  std::string name;
  std::vector<TaskEntry> loaded;
  if (!archive.ReadWord(kind) || !archive.ReadShort(trailing) || !archive.ReadString(name)) return false;
  request->SetKind(kind);
  request->SetTrailingWord(trailing);
  *request->GetName() = std::move(name);
  if (!LoadEntries(archive, loaded) || !request->GetCondition()->Serialize(archive) ||
      !request->GetList()->Serialize(archive) || !request->GetRange().Serialize(archive)) {
    return false;
  }
  if (entries != nullptr) {
    for (TaskEntry& entry : loaded) entries->push_back(std::move(entry));
  }
  return true;
}

std::string TaskFilePath(const std::string& name, const std::string& extension) {
  if (name.empty()) return {};
  const std::string file = name + extension;
  if (file.find('\0') != std::string::npos) return {};
  const std::string plain = marketdata::datafolders::PlainFileName(file);
  if (plain.empty()) return {};
  return TaskFolder() + plain;
}

std::int32_t TransferTaskFile(std::int32_t load, const std::string& name, TaskHeader* header, CalcRequest* request,
                              std::vector<TaskEntry>* entries, const std::string& extension) {
  if (!HasParts(request)) return 0;
  const std::string path = TaskFilePath(name, extension);
  if (path.empty()) return 0;
  TaskHeader local;
  if (header == nullptr) header = &local;
  if (load != 0) {
    platform::Archive archive = platform::Archive::LoadFile(path);
    if (!archive.Ok()) return 0;
    return header->Serialize(archive) && SerializeTask(archive, request, entries) ? 1 : 0;
  }
  header->SetName(name);
  header->SetWord48(0);
  header->SetInstrumentCount(static_cast<std::int32_t>(request->GetRange().GetInstruments().size()));
  header->SetConditionKind(request->GetCondition()->GetKind());
  platform::Archive archive;
  if (!header->Serialize(archive) || !SerializeTask(archive, request, entries)) return 0;
  return archive.SaveToFile(path) ? 1 : 0;
}

std::int32_t SetTaskFlags(const std::string& name, const std::int32_t* bits, std::int32_t keep, std::int32_t set,
                          const std::string& extension) {
  const std::string path = TaskFilePath(name, extension);
  if (path.empty()) return 0;
  platform::Archive archive = platform::Archive::LoadFile(path);
  if (!archive.Ok()) return 0;
  TaskHeader header;
  if (!header.Serialize(archive)) return 0;
  if (keep == 0 && bits != nullptr) {
    header.SetFlags(set != 0 ? (header.GetFlags() | *bits) : (header.GetFlags() & *bits));
  }
  // The file is written whole again, so that a failure never leaves half a header behind.
  std::vector<std::byte> bytes(archive.Bytes().begin(), archive.Bytes().end());
  std::memcpy(bytes.data(), header.Bytes().data(), TaskHeader::kSize);
  return platform::WriteFileAtomically(path, std::span<const std::byte>(bytes)) ? 1 : 0;
}

std::int32_t ReadTaskHeader(const std::string& name, TaskHeader* header, const std::string& extension) {
  if (header == nullptr) return 0;
  const std::string path = TaskFilePath(name, extension);
  bool whole = false;
  if (path.empty() || !LoadHeaderBytes(path, *header, whole)) return 0;
  return 1;
}

std::int32_t LoadTaskHeaders(std::vector<std::string>* names, std::vector<std::unique_ptr<TaskHeader>>* headers,
                             const std::string& extension) {
  if (names == nullptr || headers == nullptr) return 0;
  std::int32_t count = 0;
  for (const FoundFile& file : FilesWithExtension(TaskFolder(), extension)) {
    auto header = std::make_unique<TaskHeader>();
    bool whole = false;
    if (!LoadHeaderBytes(file.path, *header, whole) || !whole) continue;
    headers->push_back(std::move(header));
    names->push_back(file.title);
    ++count;
  }
  return count;
}

std::int32_t LoadAllTasks(std::vector<std::string>* names, std::vector<std::unique_ptr<TaskHeader>>* headers,
                          std::vector<std::unique_ptr<CalcRequest>>* requests, const std::string& extension) {
  if (names == nullptr || headers == nullptr || requests == nullptr) return 0;
  std::int32_t count = 0;
  for (const FoundFile& file : FilesWithExtension(TaskFolder(), extension)) {
    auto header = std::make_unique<TaskHeader>();
    auto request = std::make_unique<CalcRequest>();
    GiveNewParts(*request);
    if (TransferTaskFile(1, file.title, header.get(), request.get(), nullptr, extension) == 0) continue;
    headers->push_back(std::move(header));
    requests->push_back(std::move(request));
    names->push_back(file.title);
    ++count;
  }
  return count;
}

std::int32_t LoadTask(const std::string& name, TaskHeader* header, CalcRequest* request,
                      const std::string& extension) {
  if (request == nullptr) return 0;
  GiveNewParts(*request);
  return TransferTaskFile(1, name, header, request, nullptr, extension);
}

std::int32_t ListTaskFiles(std::vector<std::string>* names, const std::string& extension) {
  if (names == nullptr) return 0;
  for (const FoundFile& file : FilesWithExtension(TaskFolder(), extension)) names->push_back(file.title);
  return static_cast<std::int32_t>(names->size());
}

std::int32_t ListFilesOfKind(std::int32_t pathKind, std::string* folder, std::vector<std::string>* titles,
                             std::vector<std::string>* paths, const std::string& extension) {
  const std::string directory = foundation::GetPathByKind(static_cast<foundation::PathKind>(pathKind));
  if (folder != nullptr) {
    const std::string trimmed = directory.substr(0, directory.find_last_not_of('/') + 1);
    *folder = trimmed.substr(trimmed.find_last_of('/') + 1);
  }
  std::int32_t count = 0;
  for (const FoundFile& file : FilesWithExtension(directory, extension)) {
    if (titles != nullptr) titles->push_back(file.title);
    if (paths != nullptr) paths->push_back(file.path);
    ++count;
  }
  return count;
}

}  // namespace formula
