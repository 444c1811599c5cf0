#pragma once
// Condition task files: a calculation request saved under a name in the condition task folder
// ("IndicateConditionDir/", path kind 32) as a fixed 307-byte header followed by the request in
// archive form. The header alone is read to list tasks quickly; its flag word can be changed
// without loading the task. A task name is reduced to a plain file name in that folder; a task
// file is always written whole (temporary file, then renamed into place).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/CalcRequest.h"

namespace platform {
class Archive;
}

namespace formula {

class TaskHeader {
 public:
  static constexpr std::size_t kSize = 307;
  static constexpr std::size_t kNameBytes = 32;
  static constexpr std::size_t kDescriptionBytes = 255;
  static constexpr std::size_t kFlagsOffset = 32;

  // 307 zero bytes, then the word at byte 36 set to 1.
  TaskHeader();

  // The 32-byte name and the 255-byte description as text (up to the first zero byte).
  std::string GetName() const;
  void SetName(const std::string& name);
  std::string GetDescription() const;
  void SetDescription(const std::string& text);
  // The flag word at byte 32.
  std::int32_t GetFlags() const { return WordAt(32); }
  void SetFlags(std::int32_t flags) { SetWordAt(32, flags); }
  std::int32_t GetWord36() const { return WordAt(36); }
  // The number of instruments of the task's range (byte 40) and its condition's kind (byte 44).
  std::int32_t GetInstrumentCount() const { return WordAt(40); }
  void SetInstrumentCount(std::int32_t count) { SetWordAt(40, count); }
  std::int32_t GetConditionKind() const { return WordAt(44); }
  void SetConditionKind(std::int32_t kind) { SetWordAt(44, kind); }
  std::int32_t GetWord48() const { return WordAt(48); }
  void SetWord48(std::int32_t word) { SetWordAt(48, word); }

  std::array<std::byte, kSize>& Bytes() { return m_bytes; }
  const std::array<std::byte, kSize>& Bytes() const { return m_bytes; }
  // The 307 bytes; loading changes nothing unless all of them could be read.
  bool Serialize(platform::Archive& archive);

 private:
  std::int32_t WordAt(std::size_t offset) const;
  void SetWordAt(std::size_t offset, std::int32_t value);

  std::array<std::byte, kSize> m_bytes{};
};

// One entry of a task's instrument list: an instrument, or (a caption beginning with "板块：") a
// sector with a value and a text.
struct TaskEntry {
  std::string caption;
  std::uint16_t marketType = 0;
  std::string code;  // at most 6 characters are stored
  std::string name;  // at most 16 GBK bytes are stored
  std::int32_t sectorValue = 0;
  std::string sectorText;

  bool IsSector() const;
  friend bool operator==(const TaskEntry&, const TaskEntry&) = default;
};

// Most entries a task's instrument list may bring.
inline constexpr std::uint32_t kMaxTaskEntries = 200000;

// The request after the header: kind word, trailing word, name, the instrument entries (storing
// takes them from entries, loading appends them there when given), the condition, the list and
// the range. False, with nothing written, for a null request or one without name, condition or
// list; false when the archive fails or the input is malformed.
bool SerializeTask(platform::Archive& archive, CalcRequest* request, std::vector<TaskEntry>* entries);

// The path of a task file: the task folder and the plain file name of name + extension; empty
// for an empty name and when nothing usable is left.
std::string TaskFilePath(const std::string& name, const std::string& extension);

// Loads (load non-zero) or stores a task file. Storing writes into the header the first 32
// bytes of the name, 0 at byte 48, the number of instruments of the range and the condition's
// kind. 1 on success; 0 when the request lacks name, condition or list, the name is not usable,
// the file cannot be read or is malformed, or it cannot be written.
std::int32_t TransferTaskFile(std::int32_t load, const std::string& name, TaskHeader* header, CalcRequest* request,
                              std::vector<TaskEntry>* entries, const std::string& extension);

// Changes the header's flag word in the file: unless keep is non-zero, ORs bits into it (set
// non-zero) or ANDs it with bits. 1 when the header was read whole and the file written again.
std::int32_t SetTaskFlags(const std::string& name, const std::int32_t* bits, std::int32_t keep, std::int32_t set,
                          const std::string& extension);
// Reads the header of the file (a zeroed header when the file is shorter than one); 0 for a
// null header or a file that cannot be opened.
std::int32_t ReadTaskHeader(const std::string& name, TaskHeader* header, const std::string& extension);
// Appends the header and the title of every task file with the extension that holds a whole
// header, in name order; the number of headers.
std::int32_t LoadTaskHeaders(std::vector<std::string>* names, std::vector<std::unique_ptr<TaskHeader>>* headers,
                             const std::string& extension);
// Loads every task file with the extension; appends header, request and title of each one that
// loads. The number of headers.
std::int32_t LoadAllTasks(std::vector<std::string>* names, std::vector<std::unique_ptr<TaskHeader>>* headers,
                          std::vector<std::unique_ptr<CalcRequest>>* requests, const std::string& extension);
// Gives the request a new name, list and condition (freeing the ones it had) and loads the file.
std::int32_t LoadTask(const std::string& name, TaskHeader* header, CalcRequest* request,
                      const std::string& extension);
// Appends the title of every task file with the extension; the array's count.
std::int32_t ListTaskFiles(std::vector<std::string>* names, const std::string& extension);
// For the folder of a path kind: the folder's own name into folder, and the title and full path
// of every file with the extension; the number of paths.
std::int32_t ListFilesOfKind(std::int32_t pathKind, std::string* folder, std::vector<std::string>* titles,
                             std::vector<std::string>* paths, const std::string& extension);

}  // namespace formula
