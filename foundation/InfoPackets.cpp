#include "foundation/InfoPackets.h"

#include <QtCore/QtEndian>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

// The rotations of the frame check, shared with the information servers.
constexpr int kLengthRotation = 7;
constexpr int kCounterRotation = 19;
constexpr char kFieldSeparator = '\x01';
// A table with more fields than this is refused before anything is allocated for it.
constexpr std::size_t kMaxAnswerFields = 1'000'000;

std::atomic<std::uint32_t>& FrameCounter() {
  static std::atomic<std::uint32_t> counter{0};
  return counter;
}

std::vector<std::byte> InfoPacket(std::string_view gbkText, std::uint16_t function,
                                  std::uint32_t token) {
  platform::ByteWriter writer;
  writer.WriteU8(1);
  writer.WriteU8(0);
  writer.WriteU16LE(1);
  writer.WriteU16LE(function);
  writer.WriteU32LE(token);
  writer.WriteU8(0);
  writer.WriteU32LE(static_cast<std::uint32_t>(gbkText.size()));
  writer.WriteI32LE(0);
  writer.WriteBytes(gbkText);
  return writer.TakeBytes();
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

std::uint32_t ZiXunCheckValue(std::uint32_t lengthWord, std::uint32_t counterWord, bool stored) {
  if (!stored) {
    lengthWord = qToBigEndian(lengthWord);
    counterWord = qToBigEndian(counterWord);
  }
  return std::rotl(lengthWord, kLengthRotation) ^ std::rotl(counterWord, kCounterRotation);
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

std::vector<std::byte> BuildTemplateRequest(const std::vector<std::string>& values,
                                            std::string_view templateText, std::uint32_t token,
                                            std::uint16_t function) {
  std::vector<std::string> parts;
  SplitString(templateText, "%", parts);
  if (values.empty() || values.size() >= parts.size()) return {};
  std::string text = parts[0];
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& part = parts[i + 1];
    if (part.empty()) continue;
    const std::string rest = part.substr(1);
    switch (std::toupper(static_cast<unsigned char>(part[0]))) {
      case 'D': {
        long number = 0;
        ParseDecimal(values[i].empty() ? "0" : values[i], number);
        text += std::to_string(number) + rest;
        break;
      }
      case 'S':
        text += values[i] + rest;
        break;
      case 'C':
        text += (values[i].empty() ? std::string("0") : values[i].substr(0, 1)) + rest;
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
  const std::vector<std::byte> inner = BuildTemplatePacket(function, CommasToSeparators(cleaned));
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

int ValidatePacket(InfoColumnMap& columns, std::span<const std::byte> data, std::string& error) {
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
  if (ZiXunCheckValue(lengthWord, counterWord, true) != check) {
    error = "数据头校验错误";
    return -4;
  }
  if (qFromBigEndian(lengthWord) < ZiXunPacketHeaderSize()) {
    error = "数据包Packet数据长度错误";
    return -5;
  }
  platform::ByteReader header(data.subspan(ZiXunFrameHeaderSize()));
  std::uint16_t function = 0;
  std::uint32_t bodyLength = 0;
  std::int32_t errorWord = 0;
  header.Seek(4);
  header.ReadU16LE(function);
  header.Seek(11);
  header.ReadU32LE(bodyLength);
  header.ReadI32LE(errorWord);
  if (!header.Ok()) {
    error = "数据包Packet数据长度错误";
    return -5;
  }
  std::span<const std::byte> text;
  if (function == kInfoNoticeFunction) {
    const std::size_t start = ZiXunFrameHeaderSize() + ZiXunNoticeLeadSize();
    if (data.size() <= start) {
      error = "验证(-30000)长度错误";
      return -10;
    }
    text = data.subspan(start);
  } else {
    const std::size_t start = ZiXunFrameHeaderSize() + ZiXunPacketHeaderSize();
    if (bodyLength > data.size() - std::min(data.size(), start)) {
      error = "数据包Packet数据长度错误";
      return -6;
    }
    text = data.subspan(start, bodyLength);
  }
  const int split = SplitReplyText(columns, text, error);
  if (split != 0) return split;
  if (errorWord == 0) return 0;
  auto info = columns.find("error_info");
  if (info != columns.end() && !info->second.empty()) error = info->second.front();
  return errorWord;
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
