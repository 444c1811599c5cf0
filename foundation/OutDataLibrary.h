#pragma once
// Outside data libraries that share the one export GetOutData (data buffer, answer place, command
// number): the information library, the news library and libraries named by a link. They are
// loaded only from the ExternDll folder of the program (path kind 23): a name is reduced to a
// plain file name there, so no link can reach a library anywhere else.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/HostAllocator.h"
#include "foundation/InfoFiles.h"
#include "foundation/OutsideRecords.h"
#include "platform/Library.h"

namespace foundation {

// The data buffer that crosses GetOutData: length, data, owner flag, allocator (in this order).
class CDataBuffer {
 public:
  explicit CDataBuffer(bool owner = true) : m_owner(owner ? 1 : 0) {}
  ~CDataBuffer() { Free(); }
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;

  // n <= 0 frees the data; the current length keeps it; any other size frees it and takes n
  // bytes (through the allocator when set, not cleared; else zero-filled). false when no bytes
  // could be had.
  bool Resize(std::int32_t n);
  // An owning buffer releases its data; one that does not own it only forgets nothing.
  void Free();
  bool IsValid() const { return m_data != nullptr && m_length > 0; }
  // The text and its terminating zero.
  bool SetText(std::string_view text);

  // Sets the allocator and, for its blocks, the release that matches it.
  void SetAllocator(HostAllocateFunction allocate, HostFreeFunction release) {
    m_allocator = allocate;
    m_release = release;
  }
  // Data owned elsewhere (for a buffer that does not own its data).
  void Attach(void* data, std::int32_t length) {
    m_data = static_cast<std::byte*>(data);
    m_length = length;
  }
  std::int32_t Length() const { return m_length; }
  std::byte* Data() const { return m_data; }
  bool Owner() const { return m_owner != 0; }

 private:
  std::int32_t m_length = 0;
  std::byte* m_data = nullptr;
  std::uint8_t m_owner = 1;
  HostAllocateFunction m_allocator = nullptr;
  HostFreeFunction m_release = nullptr;
  bool m_fromAllocator = false;
};

class CGetOutDataLibrary {
 public:
  CGetOutDataLibrary() = default;
  explicit CGetOutDataLibrary(std::string_view fileName) { Load(fileName); }
  CGetOutDataLibrary(const CGetOutDataLibrary&) = delete;
  CGetOutDataLibrary& operator=(const CGetOutDataLibrary&) = delete;

  // Loads the library from ExternDll once; true when GetOutData is bound. A loaded library stays.
  bool Load(std::string_view fileName);
  bool IsLoaded() const { return m_library.IsLoaded(); }
  // The function's result, or 0 when it is not bound.
  std::int32_t Call(CDataBuffer* in, void* out, std::int32_t command);

 private:
  platform::Library m_library;
  GetOutDataFn* m_getOutData = nullptr;
};

// The process's binding of the information library "Nesper.dll", which turns the data blocks of
// information answers into content for the trend and K-line pages (request kind 257). Bound at
// the first call and kept until the process ends; without the library every call through it
// answers 0 and leaves the output as the caller prepared it, and it is not looked for again.
// User-interface thread only.
CGetOutDataLibrary& GetInfoLibrary();

// The information library's decoding: GetOutData (input, answer place, kInfoDecodeCommand) takes
// an input buffer with a copy of an answer of the information connection and, as the answer place,
// the address of a pointer to an empty buffer that does not own its data, whose data is an
// InfoRecordTarget. For each information item it finds, the library takes a zeroed 256-byte block
// from the target's allocator (type kHostBlock256 with the address of the target's records, which
// appends the block to them) and copies the item into it: date yyyymmdd at 3, time HHMMSS at 7,
// title (64) at 11. Its result is the number of items appended.
inline constexpr std::int32_t kInfoDecodeCommand = 257;
struct InfoRecordTarget {
  HostPointerArray records;
  HostAllocateFunction allocate = nullptr;
};

// Decodes an answer of the information connection through the library into the day groups of its
// items (titles cut as the index answers' are); false, groups untouched, when the library is
// missing or finds no dated item. The blocks the library made are released here.
bool DecodeInfoAnswer(CGetOutDataLibrary& library, std::span<const std::byte> answer,
                      std::vector<InfoRecordGroup>& groups);
// The same through the process's information library.
bool DecodeInfoAnswer(std::span<const std::byte> answer, std::vector<InfoRecordGroup>& groups);

}  // namespace foundation
