#pragma once
// CMirroredMemFile: a file worked on entirely in memory and written back to disk in the
// background. Opening loads the whole disk file; a single process-wide thread writes every open
// file back once a minute when the CRC-32 of its bytes has changed since the last load or write;
// closing and destruction write back what changed, so nothing is lost at exit.
//
// A write-back replaces the disk file whole (temporary file and rename): a process killed during
// it leaves the file as the previous write-back made it. Every operation takes the file's lock,
// so the owner and the flush thread never see a buffer half changed. The registry of open files
// is locked before a file's own lock, never after it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace marketdata {

class CMirroredMemFile {
 public:
  static constexpr std::size_t kGrowStep = 1024;
  static constexpr std::size_t kReserve = 360;

  CMirroredMemFile();
  ~CMirroredMemFile();
  CMirroredMemFile(const CMirroredMemFile&) = delete;
  CMirroredMemFile& operator=(const CMirroredMemFile&) = delete;

  // Opens the disk file (created when missing) and loads it. With create the memory starts empty
  // and the disk file is left as it is until the next write-back replaces it whole (also when
  // only a resize changed the memory); a missing file is then not created before. false when the
  // file cannot be opened, is larger than maxBytes or cannot be read; the memory file is then
  // closed.
  bool Open(const std::string& path, bool create, std::size_t maxBytes = std::size_t{1} << 30);
  // Writes back what changed and closes.
  void Close();
  bool IsOpen() const;
  std::string GetFilePath() const;

  // The memory holds size bytes (those already there are kept, the rest are zero); the length
  // becomes size and the position 0. The CRC is taken afterwards, so a resize alone is not
  // written back.
  bool Resize(std::size_t size);

  // Memory-file operations. Reads stop at the length; writes past it grow the memory in steps of
  // kGrowStep bytes (zero-filled) and move the length.
  std::size_t GetLength() const;
  bool SetLength(std::size_t length);
  bool Seek(std::size_t position);
  std::size_t GetPosition() const;
  std::size_t Read(std::span<std::byte> out);
  bool Write(std::span<const std::byte> bytes);
  // Positioned forms that do the seek and the transfer under one lock.
  std::size_t ReadAt(std::size_t position, std::span<std::byte> out);
  bool WriteAt(std::size_t position, std::span<const std::byte> bytes);
  // Appends at the end and gives the position written at.
  bool Append(std::span<const std::byte> bytes, std::size_t& position);
  // Many reads under one lock: read is given the bytes up to the length (none when the file is
  // closed) and must not call the file. The position stays where it was.
  void ReadInPlace(const std::function<void(std::span<const std::byte>)>& read) const;

  // Writes the bytes back when their CRC changed: true when written.
  bool FlushIfChanged();

  // The pause of the write-back thread (60 s; tests shorten it).
  static void SetFlushInterval(std::chrono::milliseconds interval);
  // Writes back every open file now.
  static void FlushAll();

 private:
  bool GrowLocked(std::size_t needed);
  std::uint32_t CrcLocked() const;
  bool FlushLocked();

  mutable std::mutex m_mutex;
  std::string m_path;
  bool m_open = false;
  std::vector<std::byte> m_buffer;  // its size is the capacity in use
  std::size_t m_length = 0;
  std::size_t m_position = 0;
  std::uint32_t m_lastCrc = 0;  // of the bytes as last loaded or written back
  bool m_replaceDisk = false;   // opened with create over a disk file that still holds old bytes
};

}  // namespace marketdata
