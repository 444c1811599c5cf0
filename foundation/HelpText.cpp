#include "foundation/HelpText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/Gbk.h"

namespace foundation {
namespace {

// Help files are small text files; a larger one is not read.
constexpr off_t kMaxHelpFileBytes = off_t{16} << 20;

std::mutex g_helpMutex;

// The length of the UTF-8 character that starts at text[0].
std::size_t FirstCharLength(std::string_view text) {
  const auto b = static_cast<unsigned char>(text[0]);
  std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return std::min(n, text.size());
}

// The UTF-8 character that ends the text.
std::string_view LastChar(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return text.substr(start);
}

// The text after the key in the file's text, as the help file lays it out.
std::string TopicText(std::string_view text, std::size_t keyPos, std::string_view key) {
  const std::string_view first = key.substr(0, FirstCharLength(key));
  const std::string_view last = LastChar(key);
  std::string_view topic = text.substr(keyPos + first.size());
  const std::size_t next = topic.find(first);  // the next topic's '['
  if (next != std::string_view::npos) topic = topic.substr(0, next);
  const std::size_t close = topic.find(last);
  if (close == std::string_view::npos) return {};
  topic = topic.substr(close + last.size());
  while (!topic.empty() && (topic.front() == '\r' || topic.front() == '\n')) topic.remove_prefix(1);
  return std::string(topic);
}

bool ReadAll(int fd, off_t size, std::string& out) {
  out.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

bool AppendAll(int fd, const std::string& bytes) {
  if (::lseek(fd, 0, SEEK_END) < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string LookupHelpText(const std::string& file, std::string_view topicKey) {
  if (topicKey.empty()) return std::string(kNoHelpText);
  std::lock_guard lock(g_helpMutex);
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::string(kNoHelpText);
  ::flock(fd, LOCK_EX);  // other writers wait
  std::string result;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxHelpFileBytes) {
    std::string bytes;
    ReadAll(fd, st.st_size, bytes);
    // Searched as UTF-8: in GBK bytes a '[' or ']' may be the second byte of a character.
    const std::string text = platform::GbkToUtf8(bytes);
    const std::size_t keyPos = text.find(topicKey);
    if (keyPos != std::string::npos) {
      result = TopicText(text, keyPos, topicKey);
    } else {
      AppendAll(fd, "\r\n" + platform::Utf8ToGbk(topicKey) + "\r\n");
    }
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return result.empty() ? std::string(kNoHelpText) : result;
}

}  // namespace foundation
