// The loopback information server of the test quote server: its reading of forward packets and
// its answers, which the terminal's own packet checks and tables take.

#include <gtest/gtest.h>

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunTables.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/InfoAnswers.h"

namespace {

std::span<const std::byte> Bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

std::vector<std::byte> Request(const foundation::CZiXunTable& table, std::uint32_t token) {
  return foundation::BuildForwardPacket(
      foundation::BuildZiXunPacket(table.GetDefaultRequest(), table.GetFunctionNo(), token), token);
}

// The data of a 0x0C0A answer for the token (prefix, frame and information packet).
std::span<const std::byte> DataOf(const std::string& answer, std::uint32_t token) {
  std::uint32_t echoed = 0;
  std::span<const std::byte> data;
  EXPECT_TRUE(foundation::ReadInfoForwardAnswer(Bytes(answer), echoed, data));
  EXPECT_EQ(echoed, token);
  return data;
}

TEST(InfoAnswers, TablesAreServedFramedAndEveryOtherBehindThePrefix) {
  testsupport::WriteFile("info/20105.txt",
                         "# reservations\r\nl_reservation_no\tvc_reservation_name\tvc_comments\r\n\r\n"
                         "1\t投资顾问\t一对一\r\n3\t晨会\r\n");
  const quoteserver::InfoAnswers peer(testsupport::ProgramFolder() + "info", "");
  const foundation::CZiXunReservationInfoTable asked;
  const std::vector<std::byte> request = Request(asked, 0x1234);

  for (int round = 0; round < 2; ++round) {
    const std::vector<std::string> answers = peer.Answer(request);
    ASSERT_EQ(answers.size(), 1u);
    const std::span<const std::byte> data = DataOf(answers[0], 0x1234);
    // The second answer comes behind "2003"; both pass the terminal's checks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), 4) == "2003", round == 1);
    foundation::InfoColumnMap map;
    std::string error;
    ASSERT_EQ(foundation::ValidatePacket(map, data, error), 0) << error;
    EXPECT_EQ(map["vc_reservation_name"], (std::vector<std::string>{"投资顾问", "晨会"}));
    EXPECT_EQ(map["vc_comments"], (std::vector<std::string>{"一对一", ""}));  // a short row is filled
    std::span<const std::byte> packet;
    ASSERT_EQ(foundation::UnwrapZiXunAnswer(data, packet, error), 0);
    foundation::CZiXunReservationInfoTable table;
    ASSERT_EQ(table.ParseAnswer(packet), 1) << table.GetErrorText();
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetCell(0, 0), "1");
  }

  // A function without a table gets an error answer.
  const foundation::CZiXunUserInfoTable other;
  const std::vector<std::string> answers = peer.Answer(Request(other, 7));
  ASSERT_EQ(answers.size(), 1u);
  foundation::InfoColumnMap map;
  std::string error;
  EXPECT_EQ(foundation::ValidatePacket(map, DataOf(answers[0], 7), error), quoteserver::kNoTableError);
  EXPECT_EQ(error, "功能号20056没有数据");
}

TEST(InfoAnswers, TheNoticeComesOnceBeforeTheFirstAnswer) {
  const quoteserver::InfoAnswers peer("", "今晚维护");
  const foundation::CZiXunRankTable asked;
  const std::vector<std::string> first = peer.Answer(Request(asked, 5));
  ASSERT_EQ(first.size(), 2u);
  std::span<const std::byte> packet;
  std::string error;
  ASSERT_EQ(foundation::UnwrapZiXunAnswer(DataOf(first[0], 5), packet, error), 0);
  foundation::ZiXunPacketHeader header;
  ASSERT_TRUE(header.Read(packet));
  EXPECT_EQ(header.function, foundation::kInfoNoticeFunction);
  EXPECT_LT(header.errorWord, 0);
  ASSERT_GT(packet.size(), foundation::ZiXunNoticeLeadSize());
  const auto text = packet.subspan(foundation::ZiXunNoticeLeadSize());
  EXPECT_EQ(platform::GbkToUtf8(std::string(reinterpret_cast<const char*>(text.data()), text.size())), "今晚维护");
  EXPECT_EQ(peer.Answer(Request(asked, 5)).size(), 1u);
}

// The reader takes a request only whole: a cut packet, an inner length or a body length beyond the
// bytes received are refused.
TEST(InfoAnswers, RequestsAreReadWithinTheirBytes) {
  const foundation::CZiXunUserServiceTable asked;
  const std::vector<std::byte> request = Request(asked, 9);
  quoteserver::InfoRequest read;
  ASSERT_TRUE(quoteserver::ReadInfoRequest(request, read));
  EXPECT_EQ(read.token, 9u);
  EXPECT_EQ(read.header.function, 20054);
  EXPECT_EQ(read.fields, (std::vector<std::string>{"3", "1", "l_depart_no", "vc_user_no", "l_crc_zx", "10000", "", "0"}));
  for (std::size_t n = 0; n < request.size(); ++n) {
    EXPECT_FALSE(quoteserver::ReadInfoRequest(std::span(request).first(n), read)) << n;
  }
  std::vector<std::byte> claimsMore = request;
  claimsMore[24 + 11] = std::byte{0xFF};  // the body length's low byte
  EXPECT_FALSE(quoteserver::ReadInfoRequest(claimsMore, read));
  EXPECT_TRUE(quoteserver::InfoAnswers("", "").Answer(claimsMore).empty());
}

}  // namespace
