#include "platform/Profile.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"

namespace platform {
namespace {

// Profile files are small; a larger one is damaged or not a profile and is not read.
constexpr std::size_t kMaxProfileBytes = std::size_t{32} << 20;
constexpr std::size_t kMaxCachedFiles = 64;

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CacheEntry {
  FileStamp stamp;
  std::shared_ptr<const ProfileDocument> document;
  std::uint64_t lastUse = 0;
};

enum class LoadResult { kLoaded, kMissing, kUnreadable };

class ProfileCache {
 public:
  // The parsed file at `path`, from the cache when the file is unchanged.
  LoadResult Load(const std::string& path, std::shared_ptr<const ProfileDocument>& out) {
    FileStamp stamp;
    if (!Stamp(path, stamp)) {
      m_entries.erase(path);
      return LoadResult::kMissing;
    }
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->second.stamp == stamp) {
      it->second.lastUse = ++m_clock;
      out = it->second.document;
      return LoadResult::kLoaded;
    }
    std::string bytes;
    switch (ReadWholeFile(path, bytes, kMaxProfileBytes)) {
      case FileReadResult::kOk:
        break;
      case FileReadResult::kMissing:
        m_entries.erase(path);
        return LoadResult::kMissing;
      default:
        m_entries.erase(path);
        return LoadResult::kUnreadable;
    }
    out = std::make_shared<const ProfileDocument>(bytes);
    Remember(path, stamp, out);
    return LoadResult::kLoaded;
  }

  // Writes a changed document and keeps it as the cached state of the file.
  bool Store(const std::string& path, std::shared_ptr<const ProfileDocument> document) {
    if (!WriteFileAtomically(path, std::string_view(document->Serialize()))) {
      m_entries.erase(path);
      return false;
    }
    FileStamp stamp;
    if (Stamp(path, stamp)) {
      Remember(path, stamp, std::move(document));
    } else {
      m_entries.erase(path);
    }
    return true;
  }

  void Clear() { m_entries.clear(); }

 private:
  static bool Stamp(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
  }

  void Remember(const std::string& path, const FileStamp& stamp,
                std::shared_ptr<const ProfileDocument> document) {
    if (m_entries.size() >= kMaxCachedFiles && !m_entries.contains(path)) {
      auto oldest = m_entries.begin();
      for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      }
      m_entries.erase(oldest);
    }
    m_entries[path] = CacheEntry{stamp, std::move(document), ++m_clock};
  }

  std::unordered_map<std::string, CacheEntry> m_entries;
  std::uint64_t m_clock = 0;
};

std::mutex g_profileMutex;

ProfileCache& Cache() {
  static ProfileCache cache;
  return cache;
}

std::shared_ptr<const ProfileDocument> LoadForReading(const std::string& path) {
  std::shared_ptr<const ProfileDocument> document;
  if (Cache().Load(path, document) != LoadResult::kLoaded) return nullptr;
  return document;
}

}  // namespace

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key) {
  std::lock_guard lock(g_profileMutex);
  const auto document = LoadForReading(path);
  if (!document) return std::nullopt;
  return document->Find(section, key);
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> value = ReadProfileValue(path, section, key);
  return value ? std::move(*value) : std::string(defaultValue);
}

int ParseProfileInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  unsigned base = 10;
  if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  std::uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    value = value * base + digit;  // wraps like the platform's 32-bit conversion
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int defaultValue) {
  const std::optional<std::string> value = ReadProfileValue(path, section, key);
  if (!value || value->empty()) return defaultValue;
  return ParseProfileInt(*value);
}

std::vector<std::string> ReadProfileSectionNames(const std::string& path) {
  std::lock_guard lock(g_profileMutex);
  const auto document = LoadForReading(path);
  return document ? document->SectionNames() : std::vector<std::string>{};
}

std::vector<std::string> ReadProfileKeyNames(const std::string& path, std::string_view section) {
  std::lock_guard lock(g_profileMutex);
  const auto document = LoadForReading(path);
  return document ? document->KeyNames(section) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> ReadProfileSection(const std::string& path,
                                                                   std::string_view section) {
  std::lock_guard lock(g_profileMutex);
  const auto document = LoadForReading(path);
  return document ? document->Entries(section)
                  : std::vector<std::pair<std::string, std::string>>{};
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  if (path.empty() || !IsValidProfileSection(section) || !IsValidProfileKey(key) ||
      !IsValidProfileValue(value)) {
    return false;
  }
  std::lock_guard lock(g_profileMutex);
  std::shared_ptr<const ProfileDocument> current;
  const LoadResult loaded = Cache().Load(path, current);
  if (loaded == LoadResult::kUnreadable) return false;  // never replace what could not be read
  auto changed = std::make_shared<ProfileDocument>(current ? *current : ProfileDocument());
  if (current && changed->Find(section, key) == value) return true;  // unchanged
  changed->Set(section, key, value);
  return Cache().Store(path, std::move(changed));
}

bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key) {
  if (path.empty()) return false;
  std::lock_guard lock(g_profileMutex);
  std::shared_ptr<const ProfileDocument> current;
  const LoadResult loaded = Cache().Load(path, current);
  if (loaded == LoadResult::kMissing) return true;
  if (loaded == LoadResult::kUnreadable) return false;
  auto changed = std::make_shared<ProfileDocument>(*current);
  if (!changed->RemoveKey(section, key)) return true;
  return Cache().Store(path, std::move(changed));
}

bool DeleteProfileSection(const std::string& path, std::string_view section) {
  if (path.empty()) return false;
  std::lock_guard lock(g_profileMutex);
  std::shared_ptr<const ProfileDocument> current;
  const LoadResult loaded = Cache().Load(path, current);
  if (loaded == LoadResult::kMissing) return true;
  if (loaded == LoadResult::kUnreadable) return false;
  auto changed = std::make_shared<ProfileDocument>(*current);
  if (!changed->RemoveSection(section)) return true;
  return Cache().Store(path, std::move(changed));
}

void ClearProfileCache() {
  std::lock_guard lock(g_profileMutex);
  Cache().Clear();
}

bool IsDamagedProfileFile(const std::string& path) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes, kMaxProfileBytes)) {
    case FileReadResult::kOk: break;
    case FileReadResult::kMissing: return false;
    default: return true;
  }
  // Text files hold no control bytes but line ends and tabs (and an end-of-file mark).
  std::size_t controls = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return true;
    if (byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\t' && byte != 0x1A) ++controls;
  }
  if (controls * 100 > bytes.size()) return true;
  return ProfileDocument(bytes).LooksDamaged();
}

}  // namespace platform
