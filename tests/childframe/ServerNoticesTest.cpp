// The page frame's handling of the server's notices, of the keyboard entry it is asked to open and
// of received files, and the binding of the local data store that the frame opens at start-up.

#include <gtest/gtest.h>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/LocalStoreBinding.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "childframe/ServerNotices.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/NegativeIndexOptions.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "frame/OpenPromptThread.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

using roadtest::Packet;
using roadtest::Received;

class ServerNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.AddView(&view);
    frame::InstallPromptShower([this](int, const std::string& text, int) { shown.push_back(text); });
  }
  void TearDown() override {
    frame::InstallPromptShower({});
    childframe::InstallPopupMessageShower({});
    childframe::InstallKeyboardEntryOpener({});
    marketdata::ClearNegativeIndexOptions();
  }
  void Dispatch(const std::string& bytes, std::int32_t handle = 0) {
    const CommEvent event = roadtest::AnswerEvent(bytes, handle);
    frame.DispatchAnswer(&event);
  }
  // A server text message: selector at 4 and 8, the length at 16, the GBK text from 20.
  static std::string ServerText(std::int32_t selector, std::int16_t page, std::int32_t length, const std::string& text) {
    platform::ByteWriter w;
    w.WriteU16LE(0x0104);
    w.WriteZeros(2);
    w.WriteI32LE(selector);
    w.WriteI16LE(page);
    w.WriteZeros(6);
    w.WriteI32LE(length);
    w.WriteBytes(platform::Utf8ToGbk(text));
    return w.ToString();
  }

  std::vector<Received> log;
  childframe::CZQChildFrame frame;
  roadtest::RecordingWindow view{"view", log};
  std::vector<std::string> shown;
};

TEST_F(ServerNoticesTest, ServerTextsGoToThePopupPageOrThePrompt) {
  std::vector<std::string> popped;
  const std::string notice = "系统将于今晚维护";
  const int gbkLength = static_cast<int>(platform::Utf8ToGbk(notice).size());
  struct Case {
    const char* name;
    std::string answer;
    bool popupInstalled;
    std::vector<std::string> popped, shown;
  } cases[] = {
      {"marked for the pop-up page", ServerText(14, 0x0F01, gbkLength, notice), true, {notice}, {}},
      {"another page", ServerText(14, 0x0F02, gbkLength, notice), true, {}, {notice}},
      {"another selector", ServerText(15, 0x0F01, gbkLength, notice), true, {}, {notice}},
      {"no pop-up page yet", ServerText(14, 0x0F01, gbkLength, notice), false, {}, {notice}},
      {"longer than its bytes: what is there", ServerText(0, 0, 1000, "维护"), false, {}, {"维护"}},
      {"empty", ServerText(0, 0, 0, notice), false, {}, {}},
      {"negative length", ServerText(0, 0, -5, notice), false, {}, {}},
  };
  for (const Case& row : cases) {
    popped.clear();
    shown.clear();
    log.clear();
    childframe::InstallPopupMessageShower(row.popupInstalled ? childframe::PopupMessageShower(
                                                                   [&](const std::string& t) { popped.push_back(t); })
                                                             : childframe::PopupMessageShower());
    Dispatch(row.answer);
    testpump::PumpFor(20);
    EXPECT_EQ(popped, row.popped) << row.name;
    EXPECT_EQ(shown, row.shown) << row.name;
    EXPECT_EQ(log.size(), 1u) << row.name << ": forwarded all the same";
  }
}

TEST_F(ServerNoticesTest, APromptRecordWaitsInTheFrameSignedWithItsConnection) {
  platform::ByteWriter w;
  w.WriteU16LE(0x010E);
  for (int i = 2; i < 52; ++i) w.WriteU8(static_cast<std::uint8_t>(i));
  const std::string record = w.ToString();
  Dispatch(record.substr(0, 40), 4242);  // too short to be a prompt record
  Dispatch(record, 4242);
  EXPECT_EQ(frame.LastServerPrompt(), childframe::ServerPromptRecord{});  // handed on later
  ASSERT_TRUE(testpump::PumpUntil([&] { return frame.LastServerPrompt() != childframe::ServerPromptRecord{}; }));
  const childframe::ServerPromptRecord& kept = frame.LastServerPrompt();
  EXPECT_EQ(std::memcmp(kept.data(), record.data(), 44), 0);
  EXPECT_EQ(kept[44], std::byte{0x92});  // 4242 = 0x1092
  EXPECT_EQ(kept[45], std::byte{0x10});
  EXPECT_EQ(std::memcmp(kept.data() + 48, record.data() + 48, 4), 0);
}

TEST_F(ServerNoticesTest, TheKeyboardEntryOpensForDigitsAndLettersOnly) {
  std::vector<char> seeds;
  const platform::MessageId exchange = frame::WindowDataExchangeMessage();
  const auto ask = [&](std::int32_t code, std::intptr_t message, std::intptr_t key) {
    childframe::WindowDataExchange record;
    record.code = code;
    record.kindOrAddress = message;
    record.keyOrLength = key;
    return frame.DispatchMessage(exchange, 0, reinterpret_cast<platform::LParam>(&record));
  };
  EXPECT_EQ(ask(0x10001, childframe::kKeyMessageChar, '6'), 0);  // no keyboard entry yet
  childframe::InstallKeyboardEntryOpener([&](platform::Window* owner, char seed) -> platform::WindowHandle {
    EXPECT_EQ(owner, &frame);
    seeds.push_back(seed);
    return 77;
  });
  struct Case {
    std::intptr_t message, key;
    platform::LResult result;
  } cases[] = {
      {childframe::kKeyMessageChar, '6', 77}, {childframe::kKeyMessageChar, 'z', 77},
      {childframe::kKeyMessageDown, 'A', 77}, {childframe::kKeyMessageDown, '0', 77},
      {childframe::kKeyMessageDown, 'a', 0},  {childframe::kKeyMessageChar, '+', 0},
      {childframe::kKeyMessageChar, ' ', 0},  {0x0200, '7', 0},
  };
  for (const Case& row : cases) EXPECT_EQ(ask(0x10001, row.message, row.key), row.result) << row.key;
  EXPECT_EQ(seeds, (std::vector<char>{'6', 'z', 'A', '0'}));
  EXPECT_EQ(ask(0x20001, childframe::kKeyMessageChar, '6'), 1);  // not of the frame's group
  EXPECT_EQ(frame.DispatchMessage(exchange, 0, 0), 0);
  childframe::KeyMessage held{childframe::kKeyMessageChar, '6', childframe::kKeyModifierCtrl};
  EXPECT_EQ(childframe::HandleKeyboardWizardKey(&frame, held), 0);
}

TEST_F(ServerNoticesTest, AReceivedInfoFileIsReadAgainAtItsNextUse) {
  const std::string settings = testsupport::ProgramFolder() + "Setting/";
  platform::WriteProfileString(settings + "NegativeIndex.ini", "SHOWVALUE", "5100", "");
  platform::WriteProfileString(settings + "5100.ini", "INFO", "DJI", "1=旧");
  marketdata::LoadNegativeIndexOptions();
  ASSERT_EQ(marketdata::LoadNegativeIndexInfo(0x5101, true), 1);
  platform::ByteWriter w;
  w.WriteU16LE(0x0505);
  w.WriteZeros(222);
  w.WriteGbkText("Setting\\5100.ini", 192, platform::ByteWriter::TextField::kTerminated);
  w.WriteI32LE(0);
  Dispatch(w.ToString());
  EXPECT_FALSE(marketdata::IsNegativeIndexInfoLoaded(0x5101));
  EXPECT_EQ(childframe::NoteReceivedFile(roadtest::Bytes(Packet(0x0505))), 0);  // no name
}

TEST(LocalStoreBinding, OpensTheStoresHandleForTheRequestRoadAndClosesIt) {
  sampledata::SampleOptions options;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
  marketdata::DestroyAllTables();
  marketdata::LoadStockFiles("");
  ASSERT_GT(marketdata::OpenAllMarketStores(), 0);

  std::vector<Received> log;
  roadtest::RecordingWindow owner("owner", log);
  childframe::CLocalStoreBinding binding;
  EXPECT_FALSE(binding.AnswerIndexOverview());
  ASSERT_EQ(binding.Open(owner.Handle()), 1);
  EXPECT_EQ(binding.Open(owner.Handle()), 1);  // open already
  EXPECT_EQ(childframe::GetLocalProviderHandle(), binding.Handle());
  EXPECT_TRUE(static_cast<bool>(childframe::GetLocalAnswerStore()));

  ASSERT_TRUE(binding.AnswerIndexOverview());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(foundation::PacketTypeOf(roadtest::Bytes(log.back().bytes)), 0x0A02);
  EXPECT_EQ(log.back().bytes.size(), 84u);

  // A request of the road is answered through the binding's handle.
  log.clear();
  childframe::SendRequestPacket(roadtest::Bytes(Packet(0x0606, 5, 9)), childframe::send_flag::kLocalOnly, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(foundation::PacketTypeOf(roadtest::Bytes(log.back().bytes)), 0x0606);

  binding.Close();
  EXPECT_FALSE(binding.IsOpen());
  EXPECT_EQ(childframe::GetLocalProviderHandle(), 0);
  EXPECT_FALSE(static_cast<bool>(childframe::GetLocalAnswerStore()));
  EXPECT_FALSE(binding.AnswerIndexOverview());
  marketdata::ReleaseMarketStores();
  marketdata::DestroyAllTables();
  marketdata::ResetLocalDataPaths();
}

TEST(FrameGlobals, PageNamesFindOnlyLiveFramesAndTheCommonRecordStartsAtVersionOne) {
  childframe::CPageWindowMap map;
  platform::Window first, second;
  map.Register("自选股", first.Handle());
  map.Register("分时", second.Handle());
  map.Register("自选股", second.Handle());  // a name maps to one frame
  EXPECT_EQ(map.Find("自选股"), second.Handle());
  EXPECT_EQ(map.Find("无"), 0u);
  map.RemoveWindow(second.Handle());
  EXPECT_EQ(map.Count(), 0u);
  map.Register("分时", first.Handle());
  first.DestroyWindow();
  EXPECT_EQ(map.Find("分时"), 0u);
  map.Register("分时", 0);
  EXPECT_EQ(map.Count(), 0u);

  EXPECT_EQ(childframe::GetFrameCommParams().version, 1);
  EXPECT_TRUE(childframe::GetFrameCommParams().siteName.empty());
  EXPECT_FALSE(childframe::GetFormulaLibrary().IsLoaded());
}

}  // namespace
