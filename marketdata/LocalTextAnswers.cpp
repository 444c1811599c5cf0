// The provider's answers of information text files (0x0501 to 0x0504): a file of the information
// folders, whole or a byte range of it, behind the request's echo and its two texts, in the shape
// of the servers' file answers. The file a request names is always a plain name inside the folder
// of its kind: a name that climbs out of it ("../x") gets no answer.
#include <QtCore/QFile>

#include <algorithm>
#include <cctype>

#include "foundation/InfoSites.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ReceivedFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata::local_answers {
namespace {

// Body bytes of a text request: start, end, path entry, prefix and file name.
constexpr std::size_t kTextRequestBody = 400;
// The answer's head before the data, and where its fields stand.
constexpr std::size_t kTextAnswerHead = 420;
constexpr std::size_t kEntryOffset = 16;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kPrefixOffset = 144;
constexpr std::size_t kPrefixBytes = 64;
constexpr std::size_t kNameOffset = 208;
constexpr std::size_t kNameBytes = 192;
// The largest range handed back in one answer.
constexpr std::int64_t kMaxTextBytes = std::int64_t{64} << 20;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The key formats of the information kinds; a report or list request must name one of them.
bool IsInformationKey(std::string_view keyFormat) {
  const std::string key = Lower(keyFormat);
  for (const char* known : {foundation::kInfoKeyReports, foundation::kInfoKeyIntraday,
                            foundation::kInfoKeyAfterClose, foundation::kInfoKeyF10,
                            foundation::kInfoKeyFeatured}) {
    if (key == Lower(known)) return true;
  }
  return false;
}

// The file-name part of a request's text (a path or an address), cut before its first character
// that no file name holds; empty when the text climbs to a parent folder anywhere or leaves no
// plain name.
std::string RequestFileName(std::string_view text) {
  std::string last;
  for (char c : text) {
    if (c == '/' || c == '\\') {
      if (last == "..") return {};
      last.clear();
    } else {
      last += c;
    }
  }
  if (last == "..") return {};
  last = last.substr(0, last.find_first_of(":*?\"<>|"));
  return foundation::IsPlainPathName(last) ? last : std::string();
}

// Reads `length` bytes from `start` of the file, both corrected to the file's size: a start
// outside the file becomes 0, a length below 1 or past the end runs to the end. false when the
// file cannot be opened or the range holds nothing.
bool ReadRange(QFile& file, std::int64_t start, std::int64_t length, std::vector<std::byte>& out) {
  const std::int64_t size = file.size();
  if (start < 0 || start > size) start = 0;
  if (length < 1 || start + length > size) length = size - start;
  if (length < 1 || length > kMaxTextBytes || !file.seek(start)) return false;
  out.resize(static_cast<std::size_t>(length));
  return file.read(reinterpret_cast<char*>(out.data()), length) == length;
}

bool OpenFile(QFile& file, const std::string& path) {
  file.setFileName(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly);
}

}  // namespace

Answer AnswerTextFile(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, kTextRequestBody, 0)) return {};
  platform::ByteReader head(packet);
  foundation::RequestHeader request;
  foundation::StockCode code;
  if (!request.Read(head) || request.type < 0x0501 || request.type > 0x0504) return {};
  head.Seek(8);
  foundation::ReadStockCode(head, code);
  const std::span<const std::byte> body = RequestBody(packet);
  platform::ByteReader reader(body);
  std::int32_t start = 0, end = 0;
  std::string entry, prefix, sentName;
  reader.Seek(4);
  reader.ReadI32LE(start);
  reader.ReadI32LE(end);
  reader.Seek(kEntryOffset);
  reader.ReadGbkText(kEntryBytes, entry);
  reader.Seek(kPrefixOffset);
  reader.ReadGbkText(kPrefixBytes, prefix);
  reader.Seek(kNameOffset);
  reader.ReadGbkText(kNameBytes, sentName);
  if (!reader.Ok()) return {};

  if (request.type <= 0x0502 && !IsInformationKey(foundation::ParseInfoPathEntry(entry).keyFormat)) {
    return {};
  }
  const std::string folder = InfoTextFolder(request.type, code, entry);
  const std::string name = RequestFileName(sentName);
  if (folder.empty() || name.empty()) return {};

  QFile file;
  std::int64_t from = 0;
  std::int64_t length = -1;
  bool opened = false;
  if (request.type == 0x0503) {
    // An item's file is kept under its title; an older copy under the plain name holds the range.
    const std::string titled = prefix + "-" + name;
    opened = foundation::IsPlainPathName(titled) && OpenFile(file, folder + titled);
    if (!opened) {
      from = start;
      length = static_cast<std::int64_t>(end) - start;
    }
  }
  if (!opened && !OpenFile(file, folder + name)) return {};
  std::vector<std::byte> data;
  if (!ReadRange(file, from, length, data)) return {};

  Answer answer = EchoedAnswer(packet, kTextAnswerHead + data.size() + 1);
  platform::ByteWriter writer(answer);
  writer.Seek(32);
  writer.WriteBytes(body.subspan(kEntryOffset, kEntryBytes));
  writer.Seek(160);
  writer.WriteBytes(body.subspan(kPrefixOffset, kPrefixBytes));
  writer.Seek(416);
  writer.WriteI32LE(static_cast<std::int32_t>(data.size()));
  writer.WriteBytes(data);
  return writer.Ok() ? answer : Answer{};
}

}  // namespace marketdata::local_answers
