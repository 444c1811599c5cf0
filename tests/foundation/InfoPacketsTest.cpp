#include <gtest/gtest.h>

#include <QtCore/QtEndian>

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunSendQueue.h"
#include "foundation/ZiXunTables.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace {

std::string Text(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
std::span<const std::byte> Bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// An answer's information packet: header (direction 1) and body.
std::string InfoAnswer(const std::string& body, std::int32_t errorWord = 0, std::uint16_t function = 20054) {
  platform::ByteWriter w;
  w.WriteU8(1);
  w.WriteU8(1);
  w.WriteU16LE(1);
  w.WriteU16LE(function);
  w.WriteU32LE(7);
  w.WriteU8(0);
  w.WriteU32LE(static_cast<std::uint32_t>(body.size()));
  w.WriteI32LE(errorWord);
  w.WriteBytes(body);
  return w.ToString();
}

std::string Framed(const std::string& packet) { return Text(foundation::WrapZiXunPacket(Bytes(packet))); }

TEST(InfoPackets, TemplateRequestOfTheUserServices) {
  const std::vector<std::byte> forward = foundation::BuildTemplateRequest(
      {"u1", ""}, "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", 0x1234, 20054);
  platform::ByteReader reader(forward);
  std::uint16_t type = 0, total = 0;
  std::uint32_t token = 0, inner = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(token);
  reader.Seek(16);
  reader.ReadU16LE(total);
  reader.Seek(20);
  reader.ReadU32LE(inner);
  EXPECT_EQ(type, 0x0C0A);
  EXPECT_EQ(token, 0x1234u);
  EXPECT_EQ(total, forward.size());
  ASSERT_EQ(inner + 24, forward.size());
  const std::string packet = Text(std::span(forward).subspan(24));
  const std::string text = "2\x01" "1\x01vc_user_no\x01l_crc_zx\x01u1\x01" "0\x01";
  EXPECT_EQ(packet.substr(19), text);
  platform::ByteReader header(packet);
  std::uint16_t function = 0;
  std::uint32_t headerToken = 0, bodyLength = 0;
  header.Seek(4);
  header.ReadU16LE(function);
  header.ReadU32LE(headerToken);
  header.Seek(11);
  header.ReadU32LE(bodyLength);
  EXPECT_EQ(function, 20054);
  EXPECT_EQ(headerToken, foundation::kInfoTemplateToken);
  EXPECT_EQ(bodyLength, text.size());
  // As many values as template parts: nothing is built.
  EXPECT_TRUE(foundation::BuildTemplateRequest({"a", "b", "c"}, "2,1,\r\nx,y,\r\n%s,%d,\r\n", 1, 20054).empty());
  EXPECT_TRUE(foundation::BuildZiXunPacket("", 20054, 1).empty());
}

TEST(InfoPackets, FrameHeaderSizesAndCheckValue) {
  EXPECT_EQ(foundation::ZiXunFrameHeaderSize(), 16u);
  EXPECT_EQ(foundation::ZiXunPacketHeaderSize(), 19u);
  EXPECT_EQ(foundation::ZiXunNoticeLeadSize(), 547u);
  const std::string frame = Framed(InfoAnswer("1\x01" "0\x01" "a\x01"));
  platform::ByteReader reader(Bytes(frame));
  std::uint32_t tag = 0, length = 0, counter = 0, check = 0;
  reader.ReadU32LE(tag);
  reader.ReadU32LE(length);
  reader.ReadU32LE(counter);
  reader.ReadU32LE(check);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(qFromBigEndian(length), frame.size());
  // The words as stored and the same words as host numbers give the one check value.
  EXPECT_EQ(foundation::ZiXunCheckValue(length, counter, true), check);
  EXPECT_EQ(foundation::ZiXunCheckValue(qFromBigEndian(length), qFromBigEndian(counter), false), check);
  EXPECT_NE(foundation::ZiXunCheckValue(length + 1, counter, true), check);
}

TEST(InfoPackets, AnswersAreCheckedAndParsed) {
  const std::string good = Framed(InfoAnswer("2\x01" "1\x01" "a\x01" "b\x01" "x\x01" "y\x01"));
  const std::string second = Framed(InfoAnswer("2\x01" "1\x01" "a\x01" "b\x01" "x\x01" "y\x01"));
  EXPECT_NE(good.substr(12, 4), second.substr(12, 4));  // another counter, another check value
  std::string badLength = good;
  badLength[7] = static_cast<char>(badLength[7] ^ 1);
  platform::ByteWriter prefixed;
  prefixed.WriteBytes(std::string_view("2003"));
  prefixed.WriteU32LE(static_cast<std::uint32_t>(good.size() + 1));
  prefixed.WriteBytes(good);
  platform::ByteWriter prefixedRight;
  prefixedRight.WriteBytes(std::string_view("2003"));
  prefixedRight.WriteU32LE(static_cast<std::uint32_t>(good.size()));
  prefixedRight.WriteBytes(good);
  std::string claimsMore = InfoAnswer("2\x01" "1\x01" "a\x01" "b\x01" "x\x01" "y\x01");
  claimsMore[11] = static_cast<char>(200);
  struct Case {
    const char* name;
    std::string data;
    int result;
    std::string error;
  } cases[] = {
      {"good", good, 0, ""},
      {"second frame", second, 0, ""},
      {"behind its prefix", prefixedRight.ToString(), 0, ""},
      {"prefix announces a byte more", prefixed.ToString(), -2, "Worning!!!!"},
      {"prefix without its length", "2003ab", -1, ""},
      {"short frame", good.substr(0, 15), -3, "数据Tcp头长度错误"},
      {"changed length word", badLength, -4, "数据头校验错误"},
      {"rows missing", Framed(InfoAnswer("2\x01" "1\x01" "a\x01" "b\x01")), -99, "行列返回错误！"},
      {"no columns", Framed(InfoAnswer("0\x01" "1\x01")), -1, "行列返回错误！"},
      {"one field", Framed(InfoAnswer("oops")), -99, "oops"},
      {"body beyond the data", Framed(claimsMore), -6, "数据包Packet数据长度错误"},
      {"short notice record", Framed(InfoAnswer("x", -1, 35536)), -10, "验证(-30000)长度错误"},
      // 563 bytes from the frame on: the text would begin exactly at the end.
      {"notice of 563 bytes", Framed(InfoAnswer(std::string(563 - 16 - 19, 'n'), -1, 35536)), -10,
       "验证(-30000)长度错误"},
      {"notice table behind its lead", Framed(InfoAnswer(std::string(528, '\0') + "2\x01" "1\x01" "a\x01" "b\x01" "x\x01" "y\x01", 0, 35536)),
       0, ""},
      {"error answer (GBK text)",
       Framed(InfoAnswer(platform::Utf8ToGbk("2\x01" "1\x01" "error_no\x01" "error_info\x01" "5\x01" "用户不存在\x01"), 5)),
       5, "用户不存在"},
  };
  for (const Case& c : cases) {
    foundation::InfoColumnMap map;
    std::string error;
    EXPECT_EQ(foundation::ValidatePacket(map, Bytes(c.data), error), c.result) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(map, (foundation::InfoColumnMap{{"a", {"x"}}, {"b", {"y"}}})) << c.name;
    }
  }
  // Every prefix of a good answer is refused or parsed, never read past.
  for (std::size_t n = 0; n < good.size(); ++n) {
    foundation::InfoColumnMap map;
    std::string error;
    EXPECT_NE(foundation::ValidatePacket(map, Bytes(good.substr(0, n)), error), 0) << n;
  }
}

// The request of the user-services table with its defaults: 3, 1, the three names, 10000, an empty
// value and 0, each followed by 0x01; its packet is the 19-byte header and the text.
TEST(InfoPackets, DefaultUserServicesRequestAndItsPacket) {
  const foundation::CZiXunUserServiceTable table;
  const std::string text = table.GetDefaultRequest();
  EXPECT_EQ(text, "3\x01" "1\x01" "l_depart_no\x01" "vc_user_no\x01" "l_crc_zx\x01" "10000\x01" "\x01" "0\x01");
  EXPECT_EQ(text.find(','), std::string::npos);
  const std::vector<std::byte> packet = foundation::BuildZiXunPacket(text, table.GetFunctionNo(), 0xABCD);
  ASSERT_EQ(packet.size(), text.size() + 19);
  foundation::ZiXunPacketHeader header;
  header.errorWord = 77;  // overwritten by a good read
  ASSERT_TRUE(header.Read(packet));
  EXPECT_EQ(header.marker, 1);
  EXPECT_EQ(header.direction, 0);
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(header.function, 20054);
  EXPECT_EQ(header.token, 0xABCDu);
  EXPECT_EQ(header.bodyLength, text.size());
  EXPECT_EQ(header.errorWord, 0);
  EXPECT_EQ(Text(std::span(packet).subspan(19)), text);
  // A header read from too few bytes changes nothing.
  EXPECT_FALSE(header.Read(std::span(packet).first(18)));
  EXPECT_EQ(header.token, 0xABCDu);
}

// A value with a comma or a separator of its own cannot add a field to a request.
TEST(InfoPackets, ValuesNeverAddFields) {
  const std::vector<std::string> names = {"vc_user_no", "l_crc_zx"};
  const std::vector<std::string> values = {"u1,x\x01y", "0"};
  EXPECT_EQ(foundation::ZiXunRequestText(names, values),
            "2\x01" "1\x01" "vc_user_no\x01" "l_crc_zx\x01" "u1xy\x01" "0\x01");
  const std::vector<std::byte> forward =
      foundation::BuildTemplateRequest({"u1,5,", "7"}, "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", 1, 20054);
  ASSERT_GT(forward.size(), 24u + 19u);
  EXPECT_EQ(Text(std::span(forward).subspan(24 + 19)), "2\x01" "1\x01" "vc_user_no\x01" "l_crc_zx\x01" "u15\x01" "7\x01");
}

TEST(InfoPackets, ForwardTextPacketLayout) {
  const std::vector<std::byte> packet = foundation::BuildForwardTextPacket("申请", 0x01020304);
  platform::ByteReader reader(packet);
  std::uint16_t type = 0, total = 0, subType = 0;
  std::uint32_t token = 0, inner = 0, length = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(token);
  reader.Seek(16);
  reader.ReadU16LE(total);
  reader.Seek(20);
  reader.ReadU32LE(inner);
  reader.ReadU16LE(subType);
  reader.ReadU32LE(length);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(type, 0x0C0A);
  EXPECT_EQ(token, 0x01020304u);
  EXPECT_EQ(length, 4u);  // two GBK characters
  EXPECT_EQ(inner, length + 6);
  EXPECT_EQ(subType, 1974);
  EXPECT_EQ(total, 30 + length);
  EXPECT_EQ(packet.size(), 30 + length);
  EXPECT_EQ(platform::GbkToUtf8(Text(std::span(packet).subspan(30))), "申请");
}

// Two frames in a row carry consecutive counters, and a receiver accepts both.
TEST(InfoPackets, WrappedPacketsCountOnAndAreAccepted) {
  const std::string packet = InfoAnswer("1\x01" "1\x01" "a\x01" "x\x01");
  const std::string first = Framed(packet);
  const std::string second = Framed(packet);
  platform::ByteReader a(Bytes(first)), b(Bytes(second));
  std::uint32_t counterA = 0, counterB = 0;
  a.Seek(8);
  a.ReadU32LE(counterA);
  b.Seek(8);
  b.ReadU32LE(counterB);
  EXPECT_EQ(qFromBigEndian(counterB), qFromBigEndian(counterA) + 1);
  EXPECT_NE(first.substr(12, 4), second.substr(12, 4));
  for (const std::string& frame : {first, second}) {
    foundation::InfoColumnMap map;
    std::string error;
    EXPECT_EQ(foundation::ValidatePacket(map, Bytes(frame), error), 0) << error;
  }
}

// Requests leave at least 40 ms apart: the queue holds the ones that come sooner and lets each go
// when its time has come; an empty packet is never queued.
TEST(InfoPackets, RequestsLeaveSpacedThroughTheQueue) {
  foundation::ZiXunSendQueue queue;
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  std::vector<std::string> sent;
  queue.SetClock([&] { return now; });
  queue.SetSender([&](std::span<const std::byte> forward) { sent.push_back(Text(forward)); });
  queue.Push({});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(queue.Waiting(), 0u);
  const auto packet = [](char c) { return std::vector<std::byte>(3, static_cast<std::byte>(c)); };
  queue.Push(packet('a'));
  queue.Push(packet('b'));
  queue.Push(packet('c'));
  EXPECT_EQ(sent, std::vector<std::string>{"aaa"});
  EXPECT_EQ(queue.Waiting(), 2u);
  now += std::chrono::milliseconds(39);
  EXPECT_GT(queue.ReleaseDue(), 0);
  EXPECT_EQ(sent.size(), 1u);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(queue.ReleaseDue(), 40);
  EXPECT_EQ(sent, (std::vector<std::string>{"aaa", "bbb"}));
  now += std::chrono::milliseconds(100);
  EXPECT_EQ(queue.ReleaseDue(), -1);
  EXPECT_EQ(sent.back(), "ccc");
  EXPECT_EQ(queue.ReleaseDue(), -1);
  // Long after the last one, a new request leaves at once.
  now += std::chrono::milliseconds(40);
  queue.Push(packet('d'));
  EXPECT_EQ(sent.back(), "ddd");

  // SendZiXunRequest puts the forward packet around the packet, and sends nothing for an empty one.
  std::vector<std::string> processSent;
  foundation::ZiXunSendQueue::Process().SetSender(
      [&](std::span<const std::byte> forward) { processSent.push_back(Text(forward)); });
  foundation::SendZiXunRequest({}, 5);
  EXPECT_TRUE(processSent.empty());
  const std::vector<std::byte> info = foundation::BuildZiXunPacket("1\x01" "1\x01" "a\x01" "b\x01", 20105, 5);
  foundation::SendZiXunRequest(info, 5);
  ASSERT_EQ(processSent.size(), 1u);
  EXPECT_EQ(processSent[0], Text(foundation::BuildForwardPacket(info, 5)));
  foundation::ZiXunSendQueue::Process().SetSender({});
}

TEST(InfoPackets, ForwardAnswerDataIsTakenOnlyWhenWhole) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0C0A);
  w.WriteZeros(2);
  w.WriteU32LE(99);
  w.WriteZeros(8);
  w.WriteU32LE(3);
  w.WriteBytes(std::string_view("abc"));
  const std::string answer = w.ToString();
  std::uint32_t token = 0;
  std::span<const std::byte> data;
  ASSERT_TRUE(foundation::ReadInfoForwardAnswer(Bytes(answer), token, data));
  EXPECT_EQ(token, 99u);
  EXPECT_EQ(Text(data), "abc");
  EXPECT_FALSE(foundation::ReadInfoForwardAnswer(Bytes(answer.substr(0, answer.size() - 1)), token, data));
}

}  // namespace
