// The local communication library: handles, the last error, its three commands, the request
// sender's hook, and answers stored with 0x0C11 that 0x0C12 gives back byte for byte.

#include "foundation/CommSink.h"
#include "marketdata/CLocalCommLibrary.h"
#include "marketdata/CMarketTable.h"

#include "tests/marketdata/ProviderTestSupport.h"

namespace {

class LocalLibraryTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    CommParams params;
    params.siteName = "行情站点信息";
    params.handleSlot = &m_handle;
    m_handle = -1;
    ASSERT_EQ(m_library.Open(&params), 1);
    ASSERT_NE(m_handle, 0);
    CLocalDataProvider* provider = m_library.Provider(m_handle);
    ASSERT_NE(provider, nullptr);
    provider->SetAnswerSink([this](const CommEvent& event) {
      if (event.state == comm_event::kAnswerComplete) {
        m_answers.emplace_back(event.answer, event.answer + event.receivedLength);
      }
    });
  }
  void TearDown() override {
    m_library.Close(m_handle);
    ProviderTest::TearDown();
  }

  int Send(std::uint16_t command, std::span<const std::byte> packet, std::uint32_t value) {
    LocalSendBlock block;
    block.command = command;
    block.length = static_cast<std::uint32_t>(packet.size());
    block.data = packet.data();
    block.value = value;
    return m_library.Send(m_handle, &block, 4);
  }

  CLocalCommLibrary m_library;
  std::int32_t m_handle = 0;
};

TEST_F(LocalLibraryTest, HandlesAndTheLastError) {
  EXPECT_EQ(m_library.IsHandle(m_handle), 1);
  EXPECT_EQ(m_library.LastError(), "");
  EXPECT_EQ(m_library.IsHandle(m_handle + 1), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorBadHandle);

  char buffer[8] = {'x', 'x', 'x'};
  EXPECT_EQ(m_library.GetLastError(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x');

  EXPECT_EQ(m_library.SendFile(m_handle, 0), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorUnsupported);
  EXPECT_EQ(m_library.IsHandle(m_handle), 1);
  EXPECT_EQ(m_library.GetLastError(buffer, 8), 0);

  // A second handle, closed twice: the second close is refused.
  std::int32_t second = 0;
  CommParams params;
  params.handleSlot = &second;
  ASSERT_EQ(m_library.Open(&params), 1);
  EXPECT_NE(second, m_handle);
  EXPECT_EQ(m_library.Close(second), 1);
  EXPECT_EQ(m_library.Close(second), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorBadHandle);
  EXPECT_EQ(Send(0x0C12, CodeRequest(0x0606, kShanghaiShare), 1), 1);
  LocalSendBlock block;
  EXPECT_EQ(m_library.Send(second, &block, 4), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorBadHandle);
}

TEST_F(LocalLibraryTest, Commands) {
  const auto bars = BarRequest(0x0402, kShanghaiShare, kKindDayBars, 0, 2);
  // 0x0C12 with answer-all 0 carrying a bar request: taken, not answered.
  EXPECT_EQ(Send(0x0C12, bars, 0), 1);
  EXPECT_TRUE(m_answers.empty());
  EXPECT_EQ(Send(0x0C12, bars, 1), 1);
  EXPECT_EQ(m_answers.size(), 1u);
  // 0x0C13 is accepted and ignored.
  EXPECT_EQ(Send(0x0C13, bars, 1), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorGeneral);
  EXPECT_EQ(m_answers.size(), 1u);
  // Any other command answers with answer-all.
  EXPECT_EQ(Send(0x0402, bars, 0), 1);
  EXPECT_EQ(m_answers.size(), 2u);
  // A combined packet cut short is refused.
  const std::span<const std::byte> parts[] = {bars};
  auto combined = foundation::JoinCombinedPacket(parts, 4);
  combined.pop_back();
  EXPECT_EQ(Send(0x0C12, combined, 1), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorGeneral);
  // The request sender's hook reaches the same provider.
  const foundation::LocalRequestAnswerer& answerer = foundation::GetLocalRequestAnswerer();
  ASSERT_TRUE(answerer);
  EXPECT_EQ(answerer(bars, true), 1);
  EXPECT_EQ(m_answers.size(), 3u);
}

// Fixed fault: a store command that succeeded reported "一般性错误".
TEST_F(LocalLibraryTest, AStoredAnswerIsReportedAsTaken) {
  auto answer = CodeRequest(0x0802, kShanghaiShare, 0);
  answer.resize(20 + 160, std::byte{3});
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(1);
  EXPECT_EQ(Send(0x0C11, answer, static_cast<std::uint32_t>(answer.size())), 1);
  EXPECT_EQ(m_library.LastError(), "");
  // An incomplete answer (received length differs from the total) is not stored.
  EXPECT_EQ(Send(0x0C11, answer, static_cast<std::uint32_t>(answer.size() + 1)), 0);
  EXPECT_EQ(m_library.LastError(), kLocalErrorGeneral);
}

TEST_F(LocalLibraryTest, StoredAnswersAreAnsweredAgainByteForByte) {
  const StockCode code(0x1101, "600002");
  const std::int32_t date = GetMarketTable(0x1101)->Head().date;
  auto fill = [](std::vector<std::byte>& bytes, std::size_t from, std::uint8_t seed) {
    for (std::size_t i = from; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>((i * 7 + seed) & 0xFF);
  };
  auto at = [](std::vector<std::byte>& bytes, std::size_t offset) {
    platform::ByteWriter writer(bytes);
    writer.Seek(offset);
    return writer;
  };
  struct Case {
    const char* name;
    std::vector<std::byte> request;
    std::vector<std::byte> answer;
  };
  std::vector<Case> cases;
  {
    // Intraday trend: 50 points after the common and type blocks.
    auto request = CodeRequest(0x0301, code);
    std::vector<std::byte> answer(156 + 50 * 8);
    fill(answer, 16, 1);
    foundation::CopyRequestHead(request, answer);
    at(answer, 16).WriteI32LE(50);
    cases.push_back({"0x0301 trend", request, answer});
  }
  {
    // Today's ticks with the snapshot.
    auto request = CodeRequest(0x0305, code);
    std::vector<std::byte> answer(156 + 30 * 24);
    fill(answer, 16, 2);
    foundation::CopyRequestHead(request, answer);
    at(answer, 152).WriteI32LE(30);
    cases.push_back({"0x0305 ticks", request, answer});
  }
  {
    auto request = CodeRequest(0x0605, code);
    std::vector<std::byte> answer(20 + 12 * 16);
    fill(answer, 20, 3);
    foundation::CopyRequestHead(request, answer);
    at(answer, 16).WriteI32LE(12);
    cases.push_back({"0x0605 records of the day", request, answer});
  }
  {
    std::vector<std::byte> body(16);
    platform::ByteWriter w(body);
    foundation::WriteStockCode(w, code);
    w.WriteU16LE(0);
    w.WriteU16LE(0);
    w.WriteI32LE(date - 1);
    auto request = Request(0x0602, code, 2, body);
    std::vector<std::byte> answer(28 + 4 * 96);
    fill(answer, 28, 4);
    foundation::CopyRequestHead(request, answer);
    at(answer, 16).WriteI32LE(0);
    at(answer, 20).WriteI32LE(date - 1);
    at(answer, 24).WriteI32LE(4);
    cases.push_back({"0x0602 history trend of an earlier day", request, answer});
  }
  {
    auto request = Request(0x0304, code, -12, std::vector<std::byte>(12));
    std::vector<std::byte> answer(140 + 241 * 20);
    fill(answer, 16, 5);
    foundation::CopyRequestHead(request, answer);
    at(answer, 136).WriteI16LE(241);
    cases.push_back({"0x0304 trend file of 241 points", request, answer});
  }
  {
    auto request = Request(0x0802, code, 0, {});
    std::vector<std::byte> answer(20 + 3 * 160);
    fill(answer, 20, 6);
    foundation::CopyRequestHead(request, answer);
    at(answer, 16).WriteI32LE(3);
    cases.push_back({"0x0802 finance records", request, answer});
  }
  {
    std::vector<std::byte> body(8);
    platform::ByteWriter w(body);
    w.WriteU16LE(0x1101);
    w.WriteI16LE(1);
    w.WriteI16LE(1);
    w.WriteI16LE(7);
    auto request = Request(0x0205, code, 1, body);
    std::vector<std::byte> answer(24 + 2 * 10 * 16);
    fill(answer, 24, 7);
    foundation::CopyRequestHead(request, answer);
    auto w2 = at(answer, 16);
    w2.WriteI16LE(0x0005);
    w2.WriteI16LE(10);
    w2.WriteI16LE(0);
    w2.WriteI16LE(7);
    cases.push_back({"0x0205 OTHER file, mask 0x0005 and 10 rows", request, answer});
  }
  {
    std::vector<std::byte> body(16);
    platform::ByteWriter w(body);
    foundation::WriteStockCode(w, code);
    foundation::WriteStockCode(w, StockCode(0x1100, "000002"));
    auto request = Request(0x0201, code, 2, body);
    std::vector<std::byte> answer(20 + 144 + 112);
    fill(answer, 20, 8);
    foundation::CopyRequestHead(request, answer);
    auto w2 = at(answer, 16);
    w2.WriteI16LE(2);
    w2.WriteI16LE(0);
    foundation::WriteStockCode(w2, code);
    w2.Seek(20 + 144);
    foundation::WriteStockCode(w2, StockCode(0x1100, "000002"));
    cases.push_back({"0x0201 rows of a share and an index", request, answer});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_answers.clear();
    ASSERT_EQ(Send(0x0C11, c.answer, static_cast<std::uint32_t>(c.answer.size())), 1);
    ASSERT_EQ(Send(0x0C12, c.request, 1), 1);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].size(), c.answer.size());
    EXPECT_TRUE(Same(m_answers[0], c.answer));
  }
}

}  // namespace
