#include "tools/quoteserver/InfoAnswers.h"

#include <algorithm>

#include "foundation/InfoSites.h"
#include "foundation/TextSplit.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace quoteserver {
namespace {

constexpr std::size_t kMaxRequestFields = 4096;
constexpr std::size_t kMaxTableFileBytes = std::size_t{4} << 20;

std::vector<std::string> SplitLine(const std::string& line) {
  std::vector<std::string> parts;
  foundation::SplitString(line, "\t", parts);
  for (std::string& part : parts) {
    // Fields may not carry the separators of the answer text.
    std::erase_if(part, [](char c) { return c == '\x01' || c == '\r'; });
  }
  return parts;
}

}  // namespace

bool ReadInfoRequest(std::span<const std::byte> request, InfoRequest& out) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  std::uint32_t token = 0, inner = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(token);
  reader.Seek(20);
  reader.ReadU32LE(inner);
  std::span<const std::byte> packet;
  if (!reader.Ok() || type != foundation::kInfoForwardType || !reader.ReadBytes(inner, packet)) return false;
  InfoRequest read;
  std::span<const std::byte> body;
  if (!foundation::ReadZiXunBody(packet, read.header, body)) return false;
  read.token = token;
  std::string field;
  for (std::byte b : body) {
    if (static_cast<char>(b) == '\x01') {
      if (read.fields.size() >= kMaxRequestFields) return false;
      read.fields.push_back(platform::GbkToUtf8(field));
      field.clear();
    } else {
      field.push_back(static_cast<char>(b));
    }
  }
  if (!field.empty()) read.fields.push_back(platform::GbkToUtf8(field));
  out = std::move(read);
  return true;
}

std::string InfoTableAnswerText(const std::string& fileText) {
  std::vector<std::string> lines;
  foundation::SplitString(fileText, "\n", lines);
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& raw : lines) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields = SplitLine(line);
    if (names.empty()) {
      names = std::move(fields);
      continue;
    }
    fields.resize(names.size());  // a short row is filled with empty values, a long one cut
    rows.push_back(std::move(fields));
  }
  if (names.empty()) return {};
  std::string text = std::to_string(names.size()) + "\x01" + std::to_string(rows.size()) + "\x01";
  for (const std::string& name : names) text += name + "\x01";
  for (const auto& row : rows) {
    for (const std::string& value : row) text += value + "\x01";
  }
  return text;
}

std::string InfoAnswers::Frame(std::uint32_t token, std::uint16_t function, std::int32_t errorWord,
                               std::string_view gbkBody) const {
  foundation::ZiXunPacketHeader header;
  header.direction = 1;
  header.function = function;
  header.token = token;
  header.bodyLength = static_cast<std::uint32_t>(gbkBody.size());
  header.errorWord = errorWord;
  platform::ByteWriter packet;
  packet.WriteBytes(header.Bytes());
  packet.WriteBytes(gbkBody);
  const std::vector<std::byte> framed = foundation::WrapZiXunPacket(packet.Bytes());
  platform::ByteWriter data;
  // Every other answer comes behind the "2003" prefix, as the servers send some of theirs.
  if (m_answered++ % 2 == 1) {
    data.WriteBytes(std::string_view("2003"));
    data.WriteU32LE(static_cast<std::uint32_t>(framed.size()));
  }
  data.WriteBytes(framed);
  platform::ByteWriter answer;
  answer.WriteU16LE(foundation::kInfoForwardType);
  answer.WriteZeros(2);
  answer.WriteU32LE(token);
  answer.WriteZeros(8);
  answer.WriteU32LE(static_cast<std::uint32_t>(data.Size()));
  answer.WriteBytes(data.Bytes());
  return answer.ToString();
}

std::vector<std::string> InfoAnswers::Answer(std::span<const std::byte> request) const {
  InfoRequest read;
  if (!ReadInfoRequest(request, read)) return {};
  std::vector<std::string> answers;
  if (!m_notice.empty() && !m_noticeSent.exchange(true)) {
    // The notice's text lies 547 bytes into the information packet.
    std::string body(foundation::ZiXunNoticeLeadSize() - foundation::ZiXunPacketHeaderSize(), '\0');
    body += platform::Utf8ToGbk(m_notice);
    answers.push_back(Frame(read.token, foundation::kInfoNoticeFunction, kNoticeErrorWord, body));
  }
  const std::string function = std::to_string(read.header.function);
  std::string table;
  const std::string name = function + ".txt";
  if (!m_folder.empty() && foundation::IsPlainPathName(name)) {
    platform::ReadWholeFile(m_folder + "/" + name, table, kMaxTableFileBytes);
  }
  const std::string text = InfoTableAnswerText(table);
  if (text.empty()) {
    const std::string error = "2\x01" "1\x01" "error_no\x01" "error_info\x01" + std::to_string(kNoTableError) +
                              "\x01" "功能号" + function + "没有数据\x01";
    answers.push_back(Frame(read.token, read.header.function, kNoTableError, platform::Utf8ToGbk(error)));
  } else {
    answers.push_back(Frame(read.token, read.header.function, 0, platform::Utf8ToGbk(text)));
  }
  return answers;
}

std::string InfoAnswers::Announcement(std::span<const std::byte> loginRequest) {
  const std::size_t echoed = std::min<std::size_t>(loginRequest.size(), 16);
  platform::ByteWriter writer;
  writer.WriteBytes(loginRequest.first(echoed));
  writer.WriteZeros(16 - echoed);
  writer.Seek(0);
  writer.WriteU16LE(kInfoServicesAnnounceType);
  writer.Seek(16);
  writer.WriteU32LE(0);
  return writer.ToString();
}

}  // namespace quoteserver
