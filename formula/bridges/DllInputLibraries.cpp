#include "formula/bridges/DllInputLibraries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"

namespace formula {
namespace {

constexpr char kDllFileSignature[8] = {'D', 'l', 'l', 'F', 'i', 'l', 'e', '\0'};

// The private folder, removed with everything in it when the process ends.
struct CopyFolder {
  CopyFolder() {
    std::string pattern = QDir::tempPath().toStdString() + "/formula-libraries-XXXXXX";
    // mkdtemp makes the folder with the mode 0700.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern + "/";
  }
  ~CopyFolder() {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::string path;
};

// Writes bytes to a new file of the private folder; its path, or empty.
std::string WriteCopy(const std::string& plainName, std::span<const std::byte> image) {
  static std::atomic<std::uint32_t> counter{0};
  const std::string folder = GetDllCopyFolder();
  if (folder.empty()) return {};
  const std::string stem = std::filesystem::path(platform::Library::FileNameFor(plainName)).stem().string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = folder + std::to_string(counter.fetch_add(1) + 1) + "-" + stem + ".so";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const auto* data = reinterpret_cast<const char*>(image.data());
    std::size_t written = 0;
    while (written < image.size()) {
      const ssize_t n = ::write(fd, data + written, image.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written == image.size() && closed) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace

DllImage UnwrapDllFile(std::span<const std::byte> file, std::span<const std::byte>& image) {
  if (file.size() < sizeof kDllFileSignature ||
      std::memcmp(file.data(), kDllFileSignature, sizeof kDllFileSignature) != 0) {
    image = file;
    return DllImage::kPlain;
  }
  platform::ByteReader reader(file);
  std::int32_t length = 0;
  if (!reader.Seek(kDllFileLengthOffset) || !reader.ReadI32LE(length) || length <= 0 ||
      static_cast<std::size_t>(length) > file.size() - kDllFileHeaderSize) {
    image = {};
    return DllImage::kDamaged;
  }
  image = file.subspan(kDllFileHeaderSize, static_cast<std::size_t>(length));
  return DllImage::kContainer;
}

bool LoadedDll::Load(const std::string& path) {
  Unload();
  m_copyPath = path;
  const std::filesystem::path file(path);
  return m_library.Load(file.filename().string(), file.parent_path().string());
}

void LoadedDll::Unload() {
  m_exports.clear();
  m_library.Unload();
  if (!m_copyPath.empty()) {
    std::error_code error;
    std::filesystem::remove(m_copyPath, error);
    m_copyPath.clear();
  }
}

DllInputFunction* LoadedDll::Resolve(const std::string& exportName) {
  if (!m_library.IsLoaded()) return nullptr;
  const auto found = m_exports.find(exportName);
  if (found != m_exports.end()) return found->second;
  DllInputFunction* function = m_library.Bind<DllInputFunction>(exportName);
  m_exports.emplace(exportName, function);
  return function;
}

DllInputCache::~DllInputCache() { Clear(); }

DllFunction DllInputCache::GetFunction(const std::string& fileName, const std::string& exportName) {
  const std::string key = foundation::AsciiLower(fileName);
  const std::string source = FindDllFile(fileName);
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_entries.find(key);
  struct stat status {};
  if (source.empty() || ::stat(source.c_str(), &status) != 0) {
    // The library is gone: its copy is unloaded once no call runs in it.
    if (found != m_entries.end()) m_entries.erase(found);
    return {};
  }
  const std::int64_t time = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  const bool same = found != m_entries.end() && found->second.sourcePath == source &&
                    found->second.sourceSize == static_cast<std::int64_t>(status.st_size) &&
                    found->second.sourceTime == time && found->second.sourceInode == status.st_ino;
  if (!same) {
    Entry entry;
    entry.sourcePath = source;
    entry.sourceSize = static_cast<std::int64_t>(status.st_size);
    entry.sourceTime = time;
    entry.sourceInode = status.st_ino;
    entry.library = std::make_shared<LoadedDll>();
    const std::string copy = PrepareDllFile(fileName);
    if (!copy.empty()) {
      ++m_loads;
      if (!entry.library->Load(copy)) entry.library->Unload();
    }
    m_entries[key] = std::move(entry);
  }
  Entry& entry = m_entries[key];
  if (!entry.library || !entry.library->IsLoaded()) return {};
  DllInputFunction* function = entry.library->Resolve(exportName);
  if (function == nullptr) return {};
  return DllFunction{entry.library, function};
}

void DllInputCache::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.clear();
}

std::size_t DllInputCache::GetCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.size();
}

std::int32_t DllInputCache::GetLoadCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_loads;
}

DllInputCache& GetDllInputCache() {
  static DllInputCache cache;
  return cache;
}

void ClearDllInputCache() { GetDllInputCache().Clear(); }

std::string FindDllFile(const std::string& fileName) {
  const std::string plain = platform::Library::FileNameFor(fileName);
  if (plain.empty()) return {};
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  if (platform::IsRegularFile(folder + plain)) return folder + plain;
  const std::string wanted = foundation::AsciiLower(plain);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (foundation::AsciiLower(name) == wanted && it->is_regular_file(error)) return folder + name;
  }
  return {};
}

std::string PrepareDllFile(const std::string& fileName) {
  const std::string source = FindDllFile(fileName);
  if (source.empty()) return {};
  std::string bytes;
  if (platform::ReadWholeFile(source, bytes, kMaxDllFileBytes) != platform::FileReadResult::kOk || bytes.empty()) {
    return {};
  }
  std::span<const std::byte> image;
  if (UnwrapDllFile(std::as_bytes(std::span(bytes)), image) == DllImage::kDamaged) return {};
  return WriteCopy(fileName, image);
}

std::string GetDllCopyFolder() {
  static CopyFolder folder;
  return folder.path;
}

}  // namespace formula
