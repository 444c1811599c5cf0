#pragma once
// The outside input libraries of DLLINPUT: shared libraries that the user places in the program's
// "ExternDll/" folder, plain or wrapped in a "DllFile" container. A library is never loaded from
// that folder itself: its image is copied into a folder of this process that only the user can
// enter, and the copy is loaded, so the file in "ExternDll/" can be replaced while the program
// runs. The process-wide cache keeps one loaded copy per library name (letter case ignored) and
// loads a new copy only when the file in "ExternDll/" changed. The cache is safe to use from
// several calculating threads; a library stays loaded while a call into it is running.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "formula/bridges/DllInputCall.h"
#include "platform/Library.h"

namespace formula {

// The "DllFile" container: the signature "DllFile" and a zero byte, 282 bytes the loader does not
// read, the payload length (signed 32-bit) at byte 290, and the payload from byte 294.
inline constexpr std::size_t kDllFileLengthOffset = 290;
inline constexpr std::size_t kDllFileHeaderSize = 294;
// The largest library file that is copied.
inline constexpr std::size_t kMaxDllFileBytes = std::size_t{256} << 20;

enum class DllImage {
  kPlain,      // the whole file is the library
  kContainer,  // a container whose payload is the library
  kDamaged,    // a container whose length does not fit the file
};
// The library image of a file's bytes.
DllImage UnwrapDllFile(std::span<const std::byte> file, std::span<const std::byte>& image);

// One loaded copy of a library, with the exports resolved so far.
class LoadedDll {
 public:
  LoadedDll() = default;
  ~LoadedDll() { Unload(); }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;

  // Unloads, then loads the copy at path (a file of the private folder).
  bool Load(const std::string& path);
  // Empties the export cache, frees the library and deletes its copy.
  void Unload();
  bool IsLoaded() const { return m_library.IsLoaded(); }
  const std::string& GetCopyPath() const { return m_copyPath; }
  // The export's address (null included) from the export cache, resolved on first use.
  DllInputFunction* Resolve(const std::string& exportName);

 private:
  platform::Library m_library;
  std::string m_copyPath;
  std::map<std::string, DllInputFunction*> m_exports;
};

// A function of a loaded library; the library stays loaded while this is held.
struct DllFunction {
  std::shared_ptr<LoadedDll> library;
  DllInputFunction* function = nullptr;
  explicit operator bool() const { return function != nullptr; }
};

class DllInputCache {
 public:
  DllInputCache() = default;
  ~DllInputCache();
  DllInputCache(const DllInputCache&) = delete;
  DllInputCache& operator=(const DllInputCache&) = delete;

  // The export of the library file (a plain file name such as "MYLIB.DLL") in "ExternDll/",
  // loading a fresh copy when the library is new or its file changed; empty when the file is
  // missing, damaged or not a library, or lacks the export.
  DllFunction GetFunction(const std::string& fileName, const std::string& exportName);
  // Unloads every library (each one as soon as no call into it is running).
  void Clear();
  // The number of libraries held, and how often a copy was loaded (for tests).
  std::size_t GetCount() const;
  std::int32_t GetLoadCount() const;

 private:
  struct Entry {
    std::string sourcePath;
    std::int64_t sourceSize = -1;
    std::int64_t sourceTime = 0;
    std::uint64_t sourceInode = 0;
    std::shared_ptr<LoadedDll> library;
  };
  mutable std::mutex m_mutex;
  std::map<std::string, Entry> m_entries;
  std::int32_t m_loads = 0;
};

// The process-wide cache.
DllInputCache& GetDllInputCache();
// Empties the process-wide cache.
void ClearDllInputCache();

// The path of the library file in "ExternDll/": the plain file name (".DLL" becomes ".so"),
// looked for with its own letter case first and then ignoring case; empty when there is none.
std::string FindDllFile(const std::string& fileName);
// Copies the image of the library file into the private folder; the copy's path, or empty when
// the file is missing, empty, too large, a damaged container, or no copy could be written.
std::string PrepareDllFile(const std::string& fileName);
// The private folder of this process (made on first use, open to the user only); empty when it
// cannot be made.
std::string GetDllCopyFolder();

}  // namespace formula
