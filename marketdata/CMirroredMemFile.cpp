#include "marketdata/CMirroredMemFile.h"

#include <QtCore/QFile>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <zlib.h>

#include "foundation/DirectoryOps.h"
#include "platform/AtomicFile.h"

namespace marketdata {

namespace {

// The open files and the write-back thread. Created once and never destroyed, so that files
// closed during the program's exit still find it.
class MirrorRegistry {
 public:
  static MirrorRegistry& Get() {
    static MirrorRegistry* registry = [] {
      auto* created = new MirrorRegistry;
      std::atexit([] { CMirroredMemFile::FlushAll(); });
      return created;
    }();
    return *registry;
  }

  void Add(CMirroredMemFile* file) {
    std::lock_guard lock(m_listMutex);
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end()) m_files.push_back(file);
    if (!m_started) {
      m_started = true;
      std::thread([this] { Run(); }).detach();
    }
  }

  void Remove(CMirroredMemFile* file) {
    std::lock_guard lock(m_listMutex);
    std::erase(m_files, file);
  }

  void FlushAll() {
    std::lock_guard lock(m_listMutex);
    for (CMirroredMemFile* file : m_files) file->FlushIfChanged();
  }

  void SetInterval(std::chrono::milliseconds interval) {
    {
      std::lock_guard lock(m_waitMutex);
      m_interval = interval;
    }
    m_wake.notify_all();
  }

 private:
  void Run() {
    for (;;) {
      {
        std::unique_lock lock(m_waitMutex);
        const auto interval = m_interval;
        m_wake.wait_for(lock, interval);
      }
      FlushAll();
    }
  }

  std::mutex m_listMutex;  // taken before any file's own lock
  std::vector<CMirroredMemFile*> m_files;
  bool m_started = false;
  std::mutex m_waitMutex;
  std::condition_variable m_wake;
  std::chrono::milliseconds m_interval{60000};
};

}  // namespace

CMirroredMemFile::CMirroredMemFile() = default;

CMirroredMemFile::~CMirroredMemFile() {
  MirrorRegistry::Get().Remove(this);
  std::lock_guard lock(m_mutex);
  if (m_open) FlushLocked();
}

bool CMirroredMemFile::Open(const std::string& path, bool create, std::size_t maxBytes) {
  Close();
  {
    std::lock_guard lock(m_mutex);
    m_path = path;
    m_buffer.clear();
    m_length = 0;
    m_position = 0;
    m_replaceDisk = false;
    foundation::EnsureFileDirectory(path);
    QFile disk(QString::fromStdString(path));
    if (create) {
      // The disk file keeps its old bytes until the new ones replace it whole: a process that
      // dies meanwhile leaves the old file, never an empty one.
      if (disk.exists()) {
        if (!disk.open(QIODevice::ReadWrite)) return false;
        m_replaceDisk = true;
      }
    } else {
      if (!disk.open(QIODevice::ReadWrite)) return false;
      const qint64 size = disk.size();
      if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return false;
      if (size > 0) {
        m_buffer.resize(static_cast<std::size_t>(size));
        if (disk.read(reinterpret_cast<char*>(m_buffer.data()), size) != size) {
          m_buffer.clear();
          return false;
        }
        m_length = static_cast<std::size_t>(size);
      }
    }
    m_lastCrc = CrcLocked();
    m_open = true;
  }
  // The registry's lock is taken before a file's own, never while holding it.
  MirrorRegistry::Get().Add(this);
  return true;
}

void CMirroredMemFile::Close() {
  MirrorRegistry::Get().Remove(this);
  std::lock_guard lock(m_mutex);
  if (!m_open) return;
  FlushLocked();
  m_open = false;
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  m_length = 0;
  m_position = 0;
}

bool CMirroredMemFile::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_open;
}

std::string CMirroredMemFile::GetFilePath() const {
  std::lock_guard lock(m_mutex);
  return m_path;
}

bool CMirroredMemFile::Resize(std::size_t size) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  m_buffer.resize(size);
  std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(std::min(m_length, size)),
            m_buffer.end(), std::byte{0});
  m_length = size;
  m_position = 0;
  m_lastCrc = CrcLocked();
  return true;
}

std::size_t CMirroredMemFile::GetLength() const {
  std::lock_guard lock(m_mutex);
  return m_length;
}

bool CMirroredMemFile::SetLength(std::size_t length) {
  std::lock_guard lock(m_mutex);
  if (!m_open || !GrowLocked(length)) return false;
  if (length < m_length) {
    std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(length), m_buffer.end(), std::byte{0});
  }
  m_length = length;
  m_position = std::min(m_position, m_length);
  return true;
}

bool CMirroredMemFile::Seek(std::size_t position) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  m_position = position;
  return true;
}

std::size_t CMirroredMemFile::GetPosition() const {
  std::lock_guard lock(m_mutex);
  return m_position;
}

std::size_t CMirroredMemFile::Read(std::span<std::byte> out) {
  std::lock_guard lock(m_mutex);
  if (!m_open || m_position >= m_length) return 0;
  const std::size_t n = std::min(out.size(), m_length - m_position);
  std::memcpy(out.data(), m_buffer.data() + m_position, n);
  m_position += n;
  return n;
}

bool CMirroredMemFile::Write(std::span<const std::byte> bytes) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  if (bytes.empty()) return true;
  if (bytes.size() > SIZE_MAX - m_position || !GrowLocked(m_position + bytes.size())) return false;
  std::memcpy(m_buffer.data() + m_position, bytes.data(), bytes.size());
  m_position += bytes.size();
  m_length = std::max(m_length, m_position);
  return true;
}

std::size_t CMirroredMemFile::ReadAt(std::size_t position, std::span<std::byte> out) {
  std::lock_guard lock(m_mutex);
  if (!m_open || position >= m_length) return 0;
  const std::size_t n = std::min(out.size(), m_length - position);
  std::memcpy(out.data(), m_buffer.data() + position, n);
  m_position = position + n;
  return n;
}

void CMirroredMemFile::ReadInPlace(const std::function<void(std::span<const std::byte>)>& read) const {
  std::lock_guard lock(m_mutex);
  read(m_open ? std::span<const std::byte>(m_buffer.data(), m_length) : std::span<const std::byte>());
}

bool CMirroredMemFile::WriteAt(std::size_t position, std::span<const std::byte> bytes) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  if (bytes.size() > SIZE_MAX - position || !GrowLocked(position + bytes.size())) return false;
  std::memcpy(m_buffer.data() + position, bytes.data(), bytes.size());
  m_position = position + bytes.size();
  m_length = std::max(m_length, m_position);
  return true;
}

bool CMirroredMemFile::Append(std::span<const std::byte> bytes, std::size_t& position) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  const std::size_t at = m_length;
  if (bytes.size() > SIZE_MAX - at || !GrowLocked(at + bytes.size())) return false;
  std::memcpy(m_buffer.data() + at, bytes.data(), bytes.size());
  m_length = at + bytes.size();
  m_position = m_length;
  position = at;
  return true;
}

bool CMirroredMemFile::FlushIfChanged() {
  std::lock_guard lock(m_mutex);
  return m_open && FlushLocked();
}

void CMirroredMemFile::SetFlushInterval(std::chrono::milliseconds interval) {
  MirrorRegistry::Get().SetInterval(interval);
}

void CMirroredMemFile::FlushAll() { MirrorRegistry::Get().FlushAll(); }

bool CMirroredMemFile::GrowLocked(std::size_t needed) {
  if (needed <= m_buffer.size()) return true;
  const std::size_t steps = (needed - m_buffer.size() + kGrowStep - 1) / kGrowStep;
  try {
    m_buffer.resize(m_buffer.size() + steps * kGrowStep);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::uint32_t CMirroredMemFile::CrcLocked() const {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < m_length) {
    const std::size_t n = std::min<std::size_t>(m_length - done, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(m_buffer.data() + done), static_cast<uInt>(n));
    done += n;
  }
  return static_cast<std::uint32_t>(crc);
}

bool CMirroredMemFile::FlushLocked() {
  const std::uint32_t crc = CrcLocked();
  if (crc == m_lastCrc && !m_replaceDisk) return false;
  if (!platform::WriteFileAtomically(m_path, std::span<const std::byte>(m_buffer.data(), m_length))) {
    return false;
  }
  m_lastCrc = crc;
  m_replaceDisk = false;
  return true;
}

}  // namespace marketdata
