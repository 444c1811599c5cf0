// The records of forwarding to target servers and of the site test: the push packet's bytes, the
// typed password texts, the load a login answer reports, and the targets' answers read within
// their bytes however their counts, widths and lengths lie.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datamaint/PushRecords.h"
#include "platform/ByteWriter.h"

namespace datamaint {
namespace {

std::span<const std::byte> PushSpan(const std::string& bytes) {
  return {reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()};
}

std::int32_t PushI32At(const std::vector<std::byte>& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(PushPacket, WrapsTheAnswerAsReceivedBetweenItsHeadAndEightZeroBytes) {
  struct PacketCase {
    std::size_t n;
    std::int32_t password;
    std::uint16_t operation;
  };
  for (const PacketCase& row : {PacketCase{1, 123, 1}, PacketCase{37, -5, 4}, PacketCase{4096, 0x7FFFFFFF, 0x80}}) {
    std::string answer(row.n, '\0');
    for (std::size_t i = 0; i < row.n; ++i) answer[i] = static_cast<char>(0x80 | (i * 7 % 127));
    const std::vector<std::byte> packet = BuildPushPacket(row.password, row.operation, PushSpan(answer));
    ASSERT_EQ(packet.size(), row.n + 28) << row.n;
    EXPECT_EQ(std::to_integer<int>(packet[0]), 0x06);
    EXPECT_EQ(std::to_integer<int>(packet[1]), 0x04);
    EXPECT_EQ(std::to_integer<int>(packet[2]) | std::to_integer<int>(packet[3]), 0);
    EXPECT_EQ(PushI32At(packet, 4), row.password);
    for (std::size_t i = 8; i < 18; ++i) EXPECT_EQ(std::to_integer<int>(packet[i]), 0) << i;
    EXPECT_EQ(std::to_integer<int>(packet[18]) | std::to_integer<int>(packet[19]) << 8, row.operation);
    EXPECT_EQ(std::memcmp(packet.data() + 20, answer.data(), row.n), 0);
    for (std::size_t i = 20 + row.n; i < packet.size(); ++i) EXPECT_EQ(std::to_integer<int>(packet[i]), 0) << i;
  }
}

TEST(PushPassword, TakesTheLeadingNumberAndTheOptionAfterASemicolonAndNeverShowsIt) {
  struct PasswordCase {
    const char* typed;
    std::int32_t password;
    std::int32_t option;
  };
  const PasswordCase cases[] = {
      {"123;45", 123, 45}, {"abc", 0, 0},         {"77", 77, 0},  {"12;x", 12, 0},
      {"9;3;5", 9, 3},     {"", 0, 0},            {"8abc;2", 8, 2}, {"99999999999", 999999999, 0},
  };
  for (const PasswordCase& row : cases) {
    const PushPasswordText parsed = ParsePasswordText(row.typed);
    EXPECT_EQ(parsed.password, row.password) << row.typed;
    EXPECT_EQ(parsed.option, row.option) << row.typed;
  }
  EXPECT_EQ(MaskedPassword(0), "0");
  EXPECT_EQ(MaskedPassword(123), "******");
  EXPECT_EQ(MaskedPassword(-1), "******");
}

TEST(SiteTestLoad, WaitsOnlyForBusyServersAndEndsTheStatusInAZeroMemoryWord) {
  struct LoadCase {
    std::int32_t current;
    std::int32_t maximum;
    int wait;
  };
  const LoadCase cases[] = {{10, 0, 0}, {60, 100, 1200}, {100, 50, 2000}, {49, 100, 0}, {50, 100, 1000},
                            {3000, -4, 1000}, {0, 0, 0}};
  for (const LoadCase& row : cases) {
    const ServerStatus status{row.current, row.maximum, 7, 1, 33, 99};
    EXPECT_EQ(GetLoadScore(status), row.wait) << row.current << "/" << row.maximum;
  }
  EXPECT_EQ(StatusText({10, 0, 7, 1, 33, 99}), "Cur:10 Max:0 Delay:7 Err:1 CPU:33 MEM:0");
}

// A login answer: flags at 10, result at 16, length at 20, the variable part, 78 bytes when 0x200 is
// set, then the status block, cut to `keep` bytes when that is given.
std::string LoginBytes(std::uint16_t flags, std::int16_t result, std::int32_t length, const ServerStatus& status,
                       std::size_t keep = std::string::npos) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0102);
  writer.WriteZeros(8);
  writer.WriteU16LE(flags);
  writer.WriteZeros(4);
  writer.WriteI16LE(result);
  writer.WriteZeros(2);
  writer.WriteI32LE(length);
  writer.WriteZeros(length > 0 ? static_cast<std::size_t>(length) : 0);
  if (flags & 0x200) writer.WriteZeros(78);
  for (const std::int32_t word : status) writer.WriteI32LE(word);
  std::string bytes = writer.ToString();
  if (keep != std::string::npos) bytes.resize(keep);
  return bytes;
}

TEST(SiteTestLoad, ReadsTheStatusBlockOfALoginAnswerWithinItsBytes) {
  const ServerStatus status{60, 100, 5, 0, 12, 3};
  const std::optional<ServerStatus> plain = ReadLoginStatus(PushSpan(LoginBytes(0x800, 0, 5, status)));
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, status);
  const std::optional<ServerStatus> skipped = ReadLoginStatus(PushSpan(LoginBytes(0xA00, 0, 0, status)));
  ASSERT_TRUE(skipped.has_value());
  EXPECT_EQ(*skipped, status);

  const std::string whole = LoginBytes(0x800, 0, 5, status);
  const std::string refused[] = {
      LoginBytes(0x000, 0, 5, status),                  // no block announced
      LoginBytes(0x800, 1, 5, status),                  // a refused login
      LoginBytes(0x800, 0, -1, status),                 // a negative length
      LoginBytes(0x800, 0, 5, status, whole.size() - 1),  // cut inside the block
      LoginBytes(0xA00, 0, 0, status, 24 + 40),         // cut inside the skipped part
      LoginBytes(0x800, 0, 0x7FFFFFF0, {}, 40),         // a length past the answer
      std::string(12, '\0'),                            // shorter than its head
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(ReadLoginStatus(PushSpan(bytes)).has_value()) << bytes.size();
}

std::string ProcessTable(std::int32_t count, std::int32_t width, std::int32_t skip,
                         const std::vector<std::pair<std::int32_t, std::string>>& rows) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kProcessTableType);
  writer.WriteU16LE(0);
  writer.WriteI32LE(count);
  writer.WriteI32LE(0);
  writer.WriteI32LE(width);
  writer.WriteI32LE(skip);
  writer.WriteZeros(8);
  for (const auto& [number, text] : rows) {
    std::string field = text;
    field.resize(static_cast<std::size_t>(std::max(width, 0)), '\0');
    writer.WriteI32LE(number);
    writer.WriteBytes(std::string_view(field));
    writer.WriteZeros(static_cast<std::size_t>(std::max(skip, 0)));
  }
  return writer.ToString();
}

TEST(ProcessTable, WritesOneLinePerRowTrimmedAtTheFirstZeroByte) {
  const std::string table = ProcessTable(2, 16, 3, {{1, std::string(" quote\0junk", 11)}, {22, "\xCA\xD0\xB3\xA1 "}});
  const std::vector<ProcessRow> rows = ParseProcessTable(PushSpan(std::string(table)));
  EXPECT_EQ(ProcessTableText(rows), "1\tquote\r\n22\t\xCA\xD0\xB3\xA1\r\n");
  EXPECT_EQ(ProcessTableFileName("/p/Setting/", 3, " 127.0.0.1 "), "/p/Setting/3.127.0.0.1.srvProcessinfo");
  EXPECT_EQ(ProcessTableFileName("/p/Setting/", 0, "../../etc/x"), "/p/Setting/0..srvProcessinfo");
}

TEST(ProcessTable, ReadsOnlyTheRowsWithinTheAnswer) {
  struct TableCase {
    const char* what;
    std::string bytes;
    std::size_t rows;
  };
  const TableCase cases[] = {
      {"count past the rows", ProcessTable(5, 8, 0, {{1, "a"}, {2, "b"}}), 2},
      {"negative count", ProcessTable(-1, 8, 0, {{1, "a"}}), 0},
      {"negative width", ProcessTable(1, -8, 0, {{1, "a"}}), 0},
      {"negative skip", ProcessTable(1, 8, -4, {{1, "a"}}), 0},
      {"width past the answer", ProcessTable(1, 0x7FFFFFFF, 0, {}), 0},
      {"skip past the answer", ProcessTable(2, 8, 0x7FFFFFFF, {{1, "a"}}), 0},
      {"head only", ProcessTable(3, 8, 0, {}).substr(0, 20), 0},
  };
  for (const TableCase& row : cases) EXPECT_EQ(ParseProcessTable(PushSpan(row.bytes)).size(), row.rows) << row.what;
}

std::string NoticeBytes(std::int32_t length, const std::string& text) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0104);
  writer.WriteZeros(14);
  writer.WriteI32LE(length);
  writer.WriteBytes(std::string_view(text));
  return writer.ToString();
}

std::string MaintainBytes(std::int16_t subCode, const std::string& tail) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0403);
  writer.WriteZeros(6);
  writer.WriteBytes(std::string_view("\x01\x11" "600000", 8));
  writer.WriteI16LE(subCode);
  writer.WriteBytes(std::string_view(tail));
  return writer.ToString();
}

TEST(TargetAnswers, ReadNoticesAndRepairProgressWithinTheirBytes) {
  EXPECT_EQ(ReadTargetNotice(PushSpan(NoticeBytes(4, " ok \r\n"))), "ok");
  EXPECT_EQ(ReadTargetNotice(PushSpan(NoticeBytes(1000, "\xB2\xB9\xCA\xFD"))), "补数");  // length past the data
  EXPECT_EQ(ReadTargetNotice(PushSpan(NoticeBytes(0, "text"))), "");
  EXPECT_EQ(ReadTargetNotice(PushSpan(NoticeBytes(-3, "text"))), "");
  EXPECT_EQ(ReadTargetNotice(PushSpan(NoticeBytes(4, "").substr(0, 18))), "");

  std::string file(8, '\0');
  file += "\xCA\xD0\xB3\xA1\xC1\xD0\xB1\xED";
  file.resize(8 + 300, '\0');
  EXPECT_EQ(ReadRepairProgress(PushSpan(MaintainBytes(4, file))), "市场列表");
  EXPECT_EQ(ReadRepairProgress(PushSpan(MaintainBytes(4, std::string(8, '\0') + "cut"))), "cut");
  EXPECT_EQ(ReadRepairProgress(PushSpan(MaintainBytes(0x1000, ""))), "顺利完成");
  EXPECT_EQ(ReadRepairProgress(PushSpan(MaintainBytes(1, ""))), "600000");
  EXPECT_EQ(ReadRepairProgress(PushSpan(MaintainBytes(8, ""))), "600000");
  for (const std::int16_t ignored : {std::int16_t{0x80}, std::int16_t{16}, std::int16_t{2}}) {
    EXPECT_FALSE(ReadRepairProgress(PushSpan(MaintainBytes(ignored, "xxxxxxxxxx"))).has_value()) << ignored;
  }
  EXPECT_FALSE(ReadRepairProgress(PushSpan(MaintainBytes(1, "").substr(0, 17))).has_value());
  EXPECT_EQ(RepairStatusText("市场列表"), "正在补数据: 市场列表!");
}

}  // namespace
}  // namespace datamaint
