#include "foundation/InfoPackets.h"

#include <QtCore/QtEndian>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"
#include "foundation/ZiXunSendQueue.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

constexpr char kFieldSeparator = '\x01';
// A table with more fields than this is refused before anything is allocated for it.
constexpr std::size_t kMaxAnswerFields = 1'000'000;

std::atomic<std::uint32_t>& FrameCounter() {
  static std::atomic<std::uint32_t> counter{0};
  return counter;
}

std::vector<std::byte> InfoPacket(std::string_view gbkText, std::uint16_t function,
                                  std::uint32_t token) {
  ZiXunPacketHeader header;
  header.function = function;
  header.token = token;
  header.bodyLength = static_cast<std::uint32_t>(gbkText.size());
  std::vector<std::byte> packet = header.Bytes();
  const auto* bytes = reinterpret_cast<const std::byte*>(gbkText.data());
  packet.insert(packet.end(), bytes, bytes + gbkText.size());
  return packet;
}

// A value as it may stand in a request: without commas and separators, which would add fields.
std::string ZiXunFieldValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c != ',' && c != kFieldSeparator) out.push_back(c);
  }
  return out;
}

std::string CommasToSeparators(std::string text) {
  // Commas never occur inside a UTF-8 multi-byte character, so the text can be changed before it
  // becomes GBK.
  for (char& c : text) {
    if (c == ',') c = kFieldSeparator;
  }
  return text;
}

bool ParseDecimal(const std::string& text, long& out) {
  const std::string_view trimmed = TrimWhiteSpace(text);
  if (trimmed.empty()) return false;
  char* end = nullptr;
  const std::string copy(trimmed);
  out = std::strtol(copy.c_str(), &end, 10);
  return end != copy.c_str();
}

}  // namespace

bool ZiXunPacketHeader::Read(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  ZiXunPacketHeader h;
  reader.ReadU8(h.marker);
  reader.ReadU8(h.direction);
  reader.ReadU16LE(h.version);
  reader.ReadU16LE(h.function);
  reader.ReadU32LE(h.token);
  reader.ReadU8(h.reserved);
  reader.ReadU32LE(h.bodyLength);
  reader.ReadI32LE(h.errorWord);
  if (!reader.Ok()) return false;
  *this = h;
  return true;
}

std::vector<std::byte> ZiXunPacketHeader::Bytes() const {
  platform::ByteWriter writer;
  writer.WriteU8(marker);
  writer.WriteU8(direction);
  writer.WriteU16LE(version);
  writer.WriteU16LE(function);
  writer.WriteU32LE(token);
  writer.WriteU8(reserved);
  writer.WriteU32LE(bodyLength);
  writer.WriteI32LE(errorWord);
  return writer.TakeBytes();
}

std::uint32_t ComputeFrameCheck(std::uint32_t lengthWord, std::uint32_t counterWord, bool stored) {
  if (!stored) {
    lengthWord = qToBigEndian(lengthWord);
    counterWord = qToBigEndian(counterWord);
  }
  return std::rotl(lengthWord, kInfoFrameLengthRotation) ^ std::rotl(counterWord, kInfoFrameCounterRotation);
}

std::string ZiXunRequestText(std::span<const std::string> names, std::span<const std::string> values) {
  std::string text = std::to_string(names.size()) + ",1,";
  for (const std::string& name : names) text += ZiXunFieldValue(name) + ",";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i < values.size() ? ZiXunFieldValue(values[i]) : std::string()) + ",";
  return CommasToSeparators(std::move(text));
}

std::vector<std::byte> BuildZiXunPacket(std::string_view text, std::uint16_t function,
                                        std::uint32_t token) {
  if (text.empty()) return {};
  return InfoPacket(platform::Utf8ToGbk(text), function, token);
}

std::vector<std::byte> BuildTemplatePacket(std::uint16_t function, std::string_view text) {
  return InfoPacket(platform::Utf8ToGbk(text), function, kInfoTemplateToken);
}

std::vector<std::byte> WrapZiXunPacket(std::span<const std::byte> packet) {
  if (packet.empty()) return {};
  const auto length = static_cast<std::uint32_t>(ZiXunFrameHeaderSize() + packet.size());
  const std::uint32_t counter = FrameCounter().fetch_add(1);
  platform::ByteWriter writer;
  writer.WriteU32LE(qToBigEndian(kInfoFrameTag));
  writer.WriteU32LE(qToBigEndian(length));
  writer.WriteU32LE(qToBigEndian(counter));
  writer.WriteU32LE(ZiXunCheckValue(length, counter, false));
  writer.WriteBytes(packet);
  return writer.TakeBytes();
}

std::vector<std::byte> BuildForwardPacket(std::span<const std::byte> inner, std::uint32_t token) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kInfoForwardType);
  writer.WriteU8(0);
  writer.WriteU8(0);
  writer.WriteU32LE(token);
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(kInfoForwardHeadBytes + inner.size()));
  writer.WriteU16LE(0);
  writer.WriteU32LE(static_cast<std::uint32_t>(inner.size()));
  writer.WriteBytes(inner);
  return writer.TakeBytes();
}

std::vector<std::byte> BuildForwardTextPacket(std::string_view text, std::uint32_t token) {
  const std::string gbk = platform::Utf8ToGbk(text);
  platform::ByteWriter writer;
  writer.WriteU16LE(kInfoForwardType);
  writer.WriteU8(0);
  writer.WriteU8(0);
  writer.WriteU32LE(token);
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(kInfoForwardTextHeadBytes + gbk.size()));
  writer.WriteU16LE(0);
  writer.WriteU32LE(static_cast<std::uint32_t>(gbk.size() + 6));
  writer.WriteU16LE(kInfoForwardTextSubType);
  writer.WriteU32LE(static_cast<std::uint32_t>(gbk.size()));
  writer.WriteBytes(gbk);
  return writer.TakeBytes();
}

void SendZiXunRequest(std::span<const std::byte> packet, std::uint32_t token) {
  if (packet.empty()) return;
  ZiXunSendQueue::Process().Push(BuildForwardPacket(packet, token));
}

std::vector<std::byte> BuildTemplateRequest(const std::vector<std::string>& values,
                                            std::string_view templateText, std::uint32_t token,
                                            std::uint16_t function) {
  std::vector<std::string> parts;
  SplitString(templateText, "%", parts);
  if (values.empty() || values.size() >= parts.size()) return {};
  // The template's own commas become separators; a value's commas are removed, so a value never
  // adds a field.
  std::string text = CommasToSeparators(parts[0]);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& part = parts[i + 1];
    if (part.empty()) continue;
    const std::string rest = CommasToSeparators(part.substr(1));
    const std::string value = ZiXunFieldValue(values[i]);
    switch (std::toupper(static_cast<unsigned char>(part[0]))) {
      case 'D': {
        long number = 0;
        ParseDecimal(value.empty() ? "0" : value, number);
        text += std::to_string(number) + rest;
        break;
      }
      case 'S':
        text += value + rest;
        break;
      case 'C':
        text += (value.empty() ? std::string("0") : value.substr(0, 1)) + rest;
        break;
      default:
        break;
    }
  }
  std::string cleaned;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    cleaned.push_back(text[i]);
  }
  const std::vector<std::byte> inner = BuildTemplatePacket(function, cleaned);
  if (inner.empty()) return {};
  return BuildForwardPacket(inner, token);
}

int SplitReplyText(InfoColumnMap& columns, std::span<const std::byte> text, std::string& error) {
  std::vector<std::string> fields;
  std::string field;
  for (std::byte b : text) {
    const char c = static_cast<char>(b);
    if (c == kFieldSeparator) {
      if (fields.size() >= kMaxAnswerFields) return -99;
      fields.push_back(platform::GbkToUtf8(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  // A separator at the very end adds no field.
  if (!field.empty()) fields.push_back(platform::GbkToUtf8(field));
  if (fields.size() < 2) {
    if (!fields.empty()) error = fields.front();
    return -99;
  }
  long cols = 0;
  long rows = 0;
  ParseDecimal(fields[0], cols);
  ParseDecimal(fields[1], rows);
  if (cols < 1) {
    error = "行列返回错误！";
    return -1;
  }
  const std::size_t columnCount = static_cast<std::size_t>(cols);
  if (rows < 0 || (fields.size() - 2) / columnCount != static_cast<std::size_t>(rows) + 1) {
    error = "行列返回错误！";
    return -99;
  }
  std::vector<std::vector<std::string>*> arrays;
  for (std::size_t c = 0; c < columnCount; ++c) {
    std::vector<std::string>& values = columns[fields[2 + c]];
    values.clear();
    arrays.push_back(&values);
  }
  for (std::size_t row = 1; row <= static_cast<std::size_t>(rows); ++row) {
    for (std::size_t c = 0; c < columnCount; ++c) {
      arrays[c]->push_back(fields[columnCount * row + c + 2]);
    }
  }
  return 0;
}

int UnwrapZiXunAnswer(std::span<const std::byte> data, std::span<const std::byte>& packet, std::string& error) {
  platform::ByteReader prefix(data);
  std::string marker;
  if (data.size() >= 4 && prefix.ReadBytes(4, marker) && marker == "2003") {
    std::uint32_t announced = 0;
    if (data.size() < 8 || !prefix.ReadU32LE(announced)) return -1;
    data = data.subspan(8);
    if (announced != data.size()) {
      error = "Worning!!!!";
      return -2;
    }
  }
  if (data.size() < ZiXunFrameHeaderSize()) {
    error = "数据Tcp头长度错误";
    return -3;
  }
  platform::ByteReader frame(data);
  std::uint32_t tag = 0, lengthWord = 0, counterWord = 0, check = 0;
  frame.ReadU32LE(tag);
  frame.ReadU32LE(lengthWord);
  frame.ReadU32LE(counterWord);
  frame.ReadU32LE(check);
  if (ComputeFrameCheck(lengthWord, counterWord, true) != check) {
    error = "数据头校验错误";
    return -4;
  }
  if (qFromBigEndian(lengthWord) < ZiXunPacketHeaderSize() ||
      data.size() < ZiXunFrameHeaderSize() + ZiXunPacketHeaderSize()) {
    error = "数据包Packet数据长度错误";
    return -5;
  }
  packet = data.subspan(ZiXunFrameHeaderSize());
  return 0;
}

bool ReadZiXunBody(std::span<const std::byte> packet, ZiXunPacketHeader& header, std::span<const std::byte>& body) {
  ZiXunPacketHeader h;
  if (!h.Read(packet)) return false;
  const std::span<const std::byte> rest = packet.subspan(ZiXunPacketHeaderSize());
  if (h.bodyLength > rest.size()) return false;
  header = h;
  body = rest.first(h.bodyLength);
  return true;
}

int ValidatePacket(InfoColumnMap& columns, std::span<const std::byte> data, std::string& error) {
  std::span<const std::byte> packet;
  const int unwrapped = UnwrapZiXunAnswer(data, packet, error);
  if (unwrapped != 0) return unwrapped;
  ZiXunPacketHeader header;
  header.Read(packet);
  std::span<const std::byte> text;
  if (header.function == kInfoNoticeFunction) {
    // The notice's table begins 547 bytes into the information packet (563 behind the frame).
    if (packet.size() <= ZiXunNoticeLeadSize()) {
      error = "验证(-30000)长度错误";
      return -10;
    }
    text = packet.subspan(ZiXunNoticeLeadSize());
  } else if (!ReadZiXunBody(packet, header, text)) {
    error = "数据包Packet数据长度错误";
    return -6;
  }
  const int split = SplitReplyText(columns, text, error);
  if (split != 0) return split;
  if (header.errorWord == 0) return 0;
  auto info = columns.find("error_info");
  if (info != columns.end() && !info->second.empty()) error = info->second.front();
  return header.errorWord;
}

bool ReadInfoForwardAnswer(std::span<const std::byte> answer, std::uint32_t& token,
                           std::span<const std::byte>& data) {
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::uint32_t key = 0, length = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(key);
  reader.Seek(16);
  reader.ReadU32LE(length);
  std::span<const std::byte> bytes;
  if (!reader.Ok() || type != kInfoForwardType || !reader.ReadBytes(length, bytes)) return false;
  token = key;
  data = bytes;
  return true;
}

}  // namespace foundation
