#include "tools/quoteserver/PublishAnswers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace quoteserver {
namespace {

constexpr std::uint16_t kServedForwardType = 0x0C0A;
constexpr std::uint16_t kServedTextSubType = 1974;
constexpr std::uint16_t kServedPublishType = 3078;
constexpr std::uint16_t kServedVoidType = 3080;
constexpr std::uint16_t kServedListType = 0x0502;
constexpr std::uint16_t kServedContentType = 0x0503;
constexpr std::uint16_t kServedAttachmentType = 0x0507;
constexpr std::size_t kServedRequestBytes = 420;
constexpr std::size_t kServedUrlAt = 228;
constexpr std::size_t kServedUrlBytes = 192;
constexpr std::size_t kServedRecordBytes = 256;

// The served columns: group, group name, column, column name.
struct ServedColumn {
  int group;
  const char* groupName;
  std::uint32_t number;
  const char* name;
};
constexpr ServedColumn kServedColumns[] = {{1, "资讯", 12, "要闻"}, {1, "资讯", 15, "公告"}};

std::int32_t ServedI32(std::span<const std::byte> bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

void ServedPutI32(std::span<std::byte> bytes, std::size_t offset, std::int32_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) bytes[offset + i] = static_cast<std::byte>((word >> (8 * i)) & 0xFF);
}

std::string ServedText(std::span<const std::byte> bytes, std::size_t offset, std::size_t width) {
  if (offset >= bytes.size()) return {};
  width = std::min(width, bytes.size() - offset);
  const std::string text(reinterpret_cast<const char*>(bytes.data() + offset), width);
  return text.substr(0, text.find('\0'));
}

std::string ServedNameLine(const std::string& utf8) {
  std::string line = platform::Utf8ToGbk(utf8);
  line.resize(80, '\0');
  return line + "\r\n";
}

std::string ServedNote(std::uint8_t kind, const std::string& who, const std::string& note) {
  std::string text("KAMDO\x01\x02ZQ", 9);
  text += static_cast<char>(kind);
  std::string gbkWho = platform::Utf8ToGbk(who);
  gbkWho.resize(20, ' ');
  std::string gbkNote = platform::Utf8ToGbk(note);
  gbkNote.resize(40, ' ');
  return text + gbkWho + gbkNote;
}

// The action text of a forward text packet: the text after its 30-byte head, within the bytes.
std::optional<std::string> ServedActionText(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  std::uint16_t subType = 0;
  std::uint32_t length = 0;
  if (!reader.ReadU16LE(type) || type != kServedForwardType) return std::nullopt;
  reader.Seek(24);
  if (!reader.ReadU16LE(subType) || subType != kServedTextSubType || !reader.ReadU32LE(length)) return std::nullopt;
  if (length > request.size() - 30) return std::nullopt;
  const std::string text(reinterpret_cast<const char*>(request.data() + 30), length);
  if (text.rfind("Action=", 0) != 0) return std::nullopt;
  return text;
}

std::string ServedActionAnswer(std::uint32_t token, const std::string& gbkText) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kServedForwardType);
  writer.WriteZeros(2);
  writer.WriteU32LE(token);
  writer.WriteZeros(8);
  writer.WriteU32LE(static_cast<std::uint32_t>(gbkText.size()));
  writer.WriteBytes(gbkText);
  return writer.ToString();
}

}  // namespace

PublishAnswers::PublishAnswers() {
  const std::string morning = "<html><body><h3>券商研究晨报</h3><p>今日市场关注银行板块。</p></body></html>";
  const std::string morningBody = platform::Utf8ToGbk(morning) + ServedNote(2, "编辑", "请补充数据来源") + "\r\n" +
                                  ServedNameLine("晨报数据.txt") + ServedNameLine("资讯退回信息.txt");
  AddItem(12, 20241231, 93000, "[要闻] 年末市场展望", 1, 0x1000000, kPublishDepartment, 0,
          platform::Utf8ToGbk("<html><body><h3>年末市场展望</h3><p>市场整体平稳。</p></body></html>"), {});
  AddItem(12, 20241230, 140000, "[要闻] 券商研究晨报", 8, 0x2000000, kPublishDepartment, 0, morningBody,
          {{"晨报数据.txt", platform::Utf8ToGbk("银行板块成交额 1200 亿元")},
           {"资讯退回信息.txt", platform::Utf8ToGbk("数据来源不明，请补充后再递交。")}});
  AddItem(12, 20241229, 101500, "[要闻] 他人撰写的资讯", 0, 0x800000, kPublishDepartment, 7,
          platform::Utf8ToGbk("<p>另一位作者</p>"), {});
  AddItem(15, 20241231, 150500, "[公告] 分红实施公告", 0, 0x800000, kPublishDepartment, 0,
          platform::Utf8ToGbk("<html><body><p>每股派现 0.5 元。</p></body></html>"), {});
  AddItem(15, 20241228, 110000, "[公告] 他营业部的公告", 0, 0x800000, 20000, 0, platform::Utf8ToGbk("<p>其他</p>"), {});
}

void PublishAnswers::AddItem(std::uint32_t column, std::uint32_t date, std::uint32_t time, const std::string& title,
                             std::int32_t state, std::int32_t star, std::int32_t department, std::int32_t operatorNo,
                             const std::string& content,
                             const std::vector<std::pair<std::string, std::string>>& attachments) {
  Item item;
  std::span<std::byte> record(item.record);
  record[0] = std::byte{0x7F};
  ServedPutI32(record, 3, static_cast<std::int32_t>(date));
  ServedPutI32(record, 7, static_cast<std::int32_t>(time));
  const std::string gbkTitle = platform::Utf8ToGbk(title).substr(0, 64);
  std::memcpy(record.data() + 11, gbkTitle.data(), gbkTitle.size());
  char path[80];
  std::snprintf(path, sizeof path, "%u\\%u\\%d.htm", column, date, m_nextNumber++);
  std::memcpy(record.data() + 75, path, std::strlen(path));
  ServedPutI32(record, 199, static_cast<std::int32_t>(column));
  ServedPutI32(record, 203, state);
  ServedPutI32(record, 207, star);
  for (std::size_t i = 0; i < attachments.size() && i < 5; ++i) {
    const std::int32_t id = 5001 + m_nextNumber++;
    ServedPutI32(record, 211 + 4 * i, id);
    item.attachments[id] = attachments[i].second;
  }
  ServedPutI32(record, 231, department);
  ServedPutI32(record, 235, operatorNo);
  item.content = content;
  m_items.push_back(std::move(item));
}

int PublishAnswers::PublishedCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_published;
}

int PublishAnswers::VoidedCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_voided;
}

std::string PublishAnswers::DataAnswer(std::span<const std::byte> request, const std::string& data) const {
  std::string answer(reinterpret_cast<const char*>(request.data()), kServedRequestBytes);
  ServedPutI32(std::span<std::byte>(reinterpret_cast<std::byte*>(answer.data()), answer.size()), 416,
               static_cast<std::int32_t>(data.size()));
  return answer + data;
}

std::string PublishAnswers::ListAnswer(std::span<const std::byte> request, const std::string& path) const {
  std::string data(16, '\0');
  std::memcpy(data.data(), "NewsSend", 8);
  for (const ServedColumn& column : kServedColumns) {
    const std::string own = std::to_string(column.number) + "\\" + std::to_string(column.number);
    if (own != path) continue;
    for (const Item& item : m_items) {
      if (static_cast<std::uint32_t>(ServedI32(item.record, 199)) != column.number) continue;
      data.append(reinterpret_cast<const char*>(item.record.data()), item.record.size());
    }
  }
  return DataAnswer(request, data);
}

bool PublishAnswers::TakePublished(std::span<const std::byte> data) const {
  if (data.size() < 285) return false;
  const std::span<const std::byte> head = data.subspan(4, kServedRecordBytes);
  const auto bodyLength = static_cast<std::uint32_t>(ServedI32(data, 260));
  if (bodyLength < 2 || bodyLength > data.size() - 284) return false;
  std::array<std::uint32_t, 5> sizes{};
  std::size_t total = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    sizes[i] = static_cast<std::uint32_t>(ServedI32(data, 264 + 4 * i));
    total += sizes[i];
  }
  if (total > data.size() - 284 - bodyLength) return false;
  const std::string utf8Title = platform::GbkToUtf8(ServedText(head, 11, 64));
  std::uint32_t column = 0;
  for (const ServedColumn& served : kServedColumns) {
    if (utf8Title.rfind("[" + std::string(served.name) + "]", 0) == 0) column = served.number;
  }
  if (column == 0) return false;
  Item item;
  std::span<std::byte> record(item.record);
  std::copy(head.begin(), head.end(), record.begin());
  record[0] = std::byte{0x7F};
  const std::uint32_t date = static_cast<std::uint32_t>(ServedI32(head, 3));
  char path[80];
  std::snprintf(path, sizeof path, "%u\\%u\\%d.htm", column, date, m_nextNumber++);
  std::fill(record.begin() + 75, record.begin() + 155, std::byte{0});
  std::memcpy(record.data() + 75, path, std::strlen(path));
  ServedPutI32(record, 199, static_cast<std::int32_t>(column));
  ServedPutI32(record, 203, 0);
  ServedPutI32(record, 231, kPublishDepartment);
  item.content.assign(reinterpret_cast<const char*>(data.data() + 284), bodyLength);
  std::size_t at = 284 + bodyLength;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::int32_t id = ServedI32(head, 211 + 4 * i);
    if (id != 0) item.attachments[id].assign(reinterpret_cast<const char*>(data.data() + at), sizes[i]);
    at += sizes[i];
  }
  m_items.push_back(std::move(item));
  ++m_published;
  return true;
}

bool PublishAnswers::TakeVoided(std::span<const std::byte> data) const {
  if (data.size() < 264) return false;
  const std::span<const std::byte> record = data.subspan(8, kServedRecordBytes);
  const std::string path = ServedText(record, 75, 80);
  for (Item& item : m_items) {
    if (ServedText(item.record, 75, 80) != path) continue;
    ServedPutI32(item.record, 203, ServedI32(item.record, 203) | 4);
    ++m_voided;
    return true;
  }
  return false;
}

std::optional<std::vector<std::string>> PublishAnswers::Answer(std::span<const std::byte> request) const {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type)) return std::nullopt;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (type == kServedForwardType) {
    const std::optional<std::string> text = ServedActionText(request);
    if (!text) return std::nullopt;
    const std::uint32_t token = static_cast<std::uint32_t>(ServedI32(request, 4));
    std::string answer;
    if (*text == "Action=getdepartment") {
      answer = "Action=getdepartment\r\nerrorno=1\r\nerrorinfo=\r\ndepartment=10000|测试营业部\x02" "20000|第二营业部";
    } else if (*text == "Action=getservicedetail") {
      answer = "Action=getservicedetail\r\nerrorno=1\r\nerrorinfo=\r\nservice=";
      for (const ServedColumn& column : kServedColumns) {
        answer += std::to_string(column.group) + "|" + column.groupName + "|" + std::to_string(column.number) + "|" +
                  column.name + "|" + column.name + "栏目\x02";
      }
    } else {
      return std::nullopt;
    }
    return std::vector<std::string>{ServedActionAnswer(token, platform::Utf8ToGbk(answer))};
  }
  if (type == kServedPublishType || type == kServedVoidType) {
    std::uint32_t length = 0;
    reader.Seek(4);
    if (!reader.ReadU32LE(length) || request.size() < 20 || length > request.size() - 20) return std::vector<std::string>{};
    const std::span<const std::byte> data = request.subspan(20, length);
    if (type == kServedVoidType) {
      TakeVoided(data);
      return std::vector<std::string>{};
    }
    if (!TakePublished(data)) return std::vector<std::string>{};
    // The acknowledgement: the packet's head.
    return std::vector<std::string>{std::string(reinterpret_cast<const char*>(request.data()), 20)};
  }
  if (type != kServedListType && type != kServedContentType && type != kServedAttachmentType) return std::nullopt;
  if (request.size() < kServedRequestBytes) return std::nullopt;
  const std::string path = ServedText(request, kServedUrlAt, kServedUrlBytes);
  if (type == kServedListType) {
    // Only the columns' lists ("N\N"); every other list goes to the store behind the server.
    if (path.find('\\') == std::string::npos || path.find(';') != std::string::npos) return std::nullopt;
    for (const ServedColumn& column : kServedColumns) {
      if (path == std::to_string(column.number) + "\\" + std::to_string(column.number)) {
        return std::vector<std::string>{ListAnswer(request, path)};
      }
    }
    return std::nullopt;
  }
  for (const Item& item : m_items) {
    const std::string itemPath = ServedText(item.record, 75, 80);
    if (type == kServedContentType && itemPath == path) return std::vector<std::string>{DataAnswer(request, item.content)};
    if (type != kServedAttachmentType) continue;
    const std::size_t slash = itemPath.find_last_of('\\');
    const std::string directory = slash == std::string::npos ? std::string() : itemPath.substr(0, slash + 1);
    for (const auto& [id, bytes] : item.attachments) {
      if (path == directory + std::to_string(id)) return std::vector<std::string>{DataAnswer(request, bytes)};
    }
  }
  return std::nullopt;
}

}  // namespace quoteserver
