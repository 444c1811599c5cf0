// The page frame's download message, the combined live-quote request of a multi-view page, the
// connection queries and the information-grade prompt.

#include <gtest/gtest.h>
#include <zlib.h>

#include "childframe/CZQChildFrame.h"
#include "childframe/DownloadMessage.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestSender.h"
#include "foundation/AnswerUnpack.h"
#include "foundation/CommManager.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "frame/RegisteredMessages.h"
#include "tests/foundation/CommTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

// A compressed block of `plain` that states `stated` uncompressed bytes (its true size for -1).
std::string DmBlock(const std::string& plain, std::int64_t stated = -1) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::string stream(length, '\0');
  compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
            static_cast<uLong>(plain.size()), 9);
  stream.resize(length);
  platform::ByteWriter w;
  w.WriteU16LE(0x0100);
  w.WriteZeros(2);
  w.WriteI32LE(static_cast<std::int32_t>(stream.size()));
  w.WriteI32LE(static_cast<std::int32_t>(stated >= 0 ? stated : static_cast<std::int64_t>(plain.size())));
  w.WriteBytes(stream);
  return w.ToString();
}

std::string DmText(const std::vector<std::byte>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A multi-view frame whose views show the stocks a table names.
class DmMultiFrame : public childframe::CZQChildFrame {
 public:
  bool IsMultiViewFrame() const override { return true; }
};

TEST(DownloadMessage, InflatedBlocksAreKeptOnlyWhenTheyMatchTheirStatedSize) {
  childframe::CZQChildFrame frame;
  const platform::MessageId message = frame::DownloadZqMessage();
  const std::string plain(5000, 'q');
  const std::string good = DmBlock(plain);
  const platform::LResult inflated = frame.DispatchMessage(message, childframe::kDownloadInflate,
                                                           reinterpret_cast<platform::LParam>(good.data()));
  ASSERT_NE(inflated, 0);
  ASSERT_NE(frame.LastInflatedBlock(), nullptr);
  EXPECT_EQ(DmText(*frame.LastInflatedBlock()), plain);
  EXPECT_EQ(reinterpret_cast<const std::byte*>(inflated), frame.LastInflatedBlock()->data());

  const struct {
    const char* name;
    std::string block;
  } refused[] = {
      {"a size that is too small", DmBlock(plain, 4999)},
      {"a size that is too large", DmBlock(plain, 5001)},
      {"a size no stream can give", DmBlock(plain, std::int64_t{1} << 30)},
      {"a zero size", DmBlock(plain, 0)},
      {"a negative size", DmBlock(plain, 0x80000000u)},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(frame.DispatchMessage(message, childframe::kDownloadInflate,
                                    reinterpret_cast<platform::LParam>(c.block.data())),
              0)
        << c.name;
    EXPECT_EQ(frame.LastInflatedBlock(), nullptr) << c.name;
  }
  EXPECT_EQ(frame.DispatchMessage(message, childframe::kDownloadInflate, 0), 0);
  // Messages that only reload or hand out nothing answer 0.
  EXPECT_EQ(frame.DispatchMessage(message, 77, 0), 0);
}

TEST(DownloadMessage, OnlyBoundedFormulaTextIsImported) {
  const std::string text = "MA5:MA(CLOSE,5);";
  const std::vector<std::byte> record = childframe::BuildDownloadedFormulaRecord(
      {reinterpret_cast<const std::byte*>(text.data()), text.size()});
  ASSERT_EQ(record.size(), childframe::kFormulaRecordHead + text.size());
  platform::ByteReader reader(record);
  reader.Seek(24);
  std::string name(7, '\0');
  for (char& c : name) {
    std::uint8_t b = 0;
    reader.ReadU8(b);
    c = static_cast<char>(b);
  }
  EXPECT_EQ(name, "fun.fun");
  reader.Seek(280);
  std::uint32_t length = 0;
  reader.ReadU32LE(length);
  EXPECT_EQ(length, text.size());
  EXPECT_EQ(DmText({record.begin() + 284, record.end()}), text);

  const struct {
    const char* name;
    std::string body;
  } refused[] = {
      {"empty", ""},
      {"too large", std::string(childframe::kMaxDownloadedFormulaBytes + 1, 'a')},
      {"a zero byte", std::string("MA5:\0x", 6)},
      {"a program library", std::string("\x7f" "ELF rest")},
  };
  for (const auto& c : refused) {
    EXPECT_TRUE(childframe::BuildDownloadedFormulaRecord({reinterpret_cast<const std::byte*>(c.body.data()),
                                                          c.body.size()})
                    .empty())
        << c.name;
  }
  childframe::CZQChildFrame frame;
  EXPECT_EQ(frame.StoreDownloadedFormula(childframe::kDownloadFormula, nullptr), 0);
  const std::string large(childframe::kMaxDownloadedFormulaBytes + 1, 'a');
  childframe::HttpResult result{nullptr, large.data(), static_cast<std::int32_t>(large.size()), 0};
  EXPECT_EQ(frame.StoreDownloadedFormula(childframe::kDownloadFormula, &result), 0);
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "ExternDll/fun.fun"));
}

TEST(DownloadMessage, TheMultiCodeRequestNamesEachStockOnce) {
  DmMultiFrame frame;
  platform::Window a;
  platform::Window b;
  platform::Window c;
  frame.AddView(&a);
  frame.AddView(&b);
  frame.AddView(&c);
  std::map<platform::Window*, foundation::StockCode> shows = {
      {&a, foundation::StockCode(0x1101, "600000")},
      {&b, foundation::StockCode(0x1101, "600000")},
      {&c, foundation::StockCode(0x1201, "000002")},
  };
  childframe::PageViewHooks hooks;
  hooks.currentStock = [&](platform::Window* view, foundation::StockCode& out) {
    auto it = shows.find(view);
    if (it == shows.end()) return false;
    out = it->second;
    return true;
  };
  childframe::InstallPageViewHooks(hooks);
  std::vector<childframe::RequestBuffer> packets;
  ASSERT_TRUE(frame.BuildMultiCodeRequest(packets));
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 20u + 2 * 8);
  platform::ByteReader r(packets[0]);
  std::uint16_t type = 0, count = 0, three = 0;
  std::uint8_t tag = 9, kind = 0;
  std::int32_t key = 0, mask = 0, one = 0;
  r.ReadU16LE(type);
  r.ReadU8(tag);
  r.ReadU8(kind);
  r.ReadI32LE(key);
  r.ReadI32LE(mask);
  r.ReadI32LE(one);
  r.ReadU16LE(count);
  r.ReadU16LE(three);
  EXPECT_EQ(type, 0x0A10);
  EXPECT_EQ(tag, 0);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(mask, 0x3F);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(foundation::StockCode::FromBytes(std::span<const std::byte, 8>(packets[0].data() + 20, 8)),
            shows[&a]);
  EXPECT_EQ(foundation::StockCode::FromBytes(std::span<const std::byte, 8>(packets[0].data() + 28, 8)),
            shows[&c]);

  shows.clear();
  packets.clear();
  EXPECT_FALSE(frame.BuildMultiCodeRequest(packets));
  EXPECT_TRUE(packets.empty());
  childframe::InstallPageViewHooks({});
}

TEST(DownloadMessage, TheViewsRequestsAreCollectedAndRefreshed) {
  DmMultiFrame split;
  childframe::CZQChildFrame single;
  platform::Window a;
  platform::Window b;
  platform::Window page;
  split.AddView(&a);
  split.AddView(&b);
  single.AddView(&page);
  std::vector<std::pair<platform::Window*, int>> asked;
  std::vector<platform::Window*> refreshed;
  childframe::PageViewHooks hooks;
  hooks.buildRequest = [&](platform::Window* view, std::int8_t, int mode, childframe::StockItemList&) {
    asked.emplace_back(view, mode);
    // The second view of the split page has nothing to ask.
    return view == &b ? childframe::RequestBuffer{} : childframe::RequestBuffer(20, std::byte{1});
  };
  hooks.refresh = [&](platform::Window* view) { refreshed.push_back(view); };
  childframe::InstallPageViewHooks(hooks);
  childframe::StockItemList items;
  childframe::RequestList packets;
  EXPECT_EQ(split.CollectRequests(3, &packets, items), 1);
  EXPECT_EQ(packets.size(), 1u);
  EXPECT_EQ(asked, (std::vector<std::pair<platform::Window*, int>>{{&a, -2}, {&b, -2}}));
  // Without the packet list the packets are dropped and still counted.
  asked.clear();
  EXPECT_EQ(split.CollectRequests(3, nullptr, items, 0), 1);
  EXPECT_EQ(asked, (std::vector<std::pair<platform::Window*, int>>{{&a, 0}, {&b, 0}}));
  asked.clear();
  EXPECT_EQ(single.CollectRequests(3, nullptr, items), 1);
  EXPECT_EQ(asked, (std::vector<std::pair<platform::Window*, int>>{{&page, 0}}));

  single.RequestAllData();
  EXPECT_EQ(refreshed, std::vector<platform::Window*>{&page});
  childframe::SetDispatchEnabled(false);
  single.RequestAllData();
  EXPECT_EQ(refreshed.size(), 1u);
  childframe::SetDispatchEnabled(true);
  childframe::InstallPageViewHooks({});
}

TEST(ConnectionQueries, NothingConnectedAnswersNoAndTheStatusBarMessageZero) {
  EXPECT_EQ(childframe::CZQChildFrame::IsServerConnected(), 0);
  for (std::uint16_t kind : {1, 2, 3, 4, 5, 6}) EXPECT_FALSE(childframe::CZQChildFrame::IsKindConnected(kind)) << kind;
  childframe::CZQChildFrame frame;
  EXPECT_EQ(frame.DispatchMessage(frame::StatusBarParentMessage(), 5, 9), 0);
}

TEST(ConnectionQueries, ChannelsAnswerForTheirKindAndSettingsGoToTheFirstKindSwitchedOn) {
  commtest::FakeComm fake;
  commtest::ResetCommState();
  foundation::CCommManager& manager = foundation::GetCommManager();
  platform::Window owner;
  manager.SetAutoStart(false);
  ASSERT_EQ(manager.AddConnection(1, owner.Handle(), 258, -1, nullptr, 0), 1);
  ASSERT_EQ(manager.AddConnection(2, owner.Handle(), 264, -1, nullptr, 0), 1);
  foundation::CCommChannel* quotes = manager.FindByKind(1);
  foundation::CCommChannel* futures = manager.FindByKind(2);
  quotes->Connect();
  futures->Connect();
  fake.SetConnected(quotes->Handle(), 1);
  fake.SetConnected(futures->Handle(), 1);
  // The connected count follows the kinds' status, which the connections' events set.
  foundation::SetKindStatus(1, 1);
  foundation::SetKindStatus(2, 1);
  EXPECT_EQ(childframe::CZQChildFrame::IsServerConnected(), 2);
  EXPECT_TRUE(childframe::CZQChildFrame::IsKindConnected(1));
  EXPECT_TRUE(childframe::CZQChildFrame::IsKindConnected(2));
  // Nobody serves the information kind but its own channel.
  EXPECT_FALSE(childframe::CZQChildFrame::IsKindConnected(3));
  fake.SetConnected(quotes->Handle(), 0);
  foundation::SetKindStatus(1, 0);
  EXPECT_EQ(childframe::CZQChildFrame::IsServerConnected(), 1);
  EXPECT_FALSE(childframe::CZQChildFrame::IsKindConnected(1));

  // Only the futures kind switched on: its channel's settings open, not those of kind 1 (the
  // number of kinds switched on).
  foundation::SitePublicBlock& block = foundation::GetSitePublicBlock();
  for (int i = 0; i < 6; ++i) block.SetKindChoice(i, 0);
  block.SetKindChoice(1, 1);
  childframe::CZQChildFrame frame;
  frame.DispatchMessage(platform::kMsgCommand, childframe::kCommandCommSettings, 0);
  EXPECT_EQ(fake.OptionCalls(), 1);
  EXPECT_EQ(fake.LastOptionMode(), 2);
  EXPECT_EQ(fake.LastOptionServerType(), futures->Params().serverType);
  foundation::SetKindStatus(2, 0);
  commtest::ResetCommState();
}

TEST(ConnectionQueries, TheGradePromptFollowsItsSwitchOnlyAtStartUp) {
  std::vector<std::pair<int, int>> runs;
  childframe::InstallGradeDialogHook([&](int mode, int value) { runs.emplace_back(mode, value); });
  const struct {
    const char* profile;  // null: no file
    bool check;
    bool shown;
  } cases[] = {
      {"[GradeAutoUpdatePrompt]\r\nAutoUpdatePrompt=1\r\n", true, false},
      {"[GradeAutoUpdatePrompt]\r\nAutoUpdatePrompt=1\r\n", false, true},
      {"[GradeAutoUpdatePrompt]\r\nAutoUpdatePrompt=0\r\n", true, true},
      {"[Other]\r\nAutoUpdatePrompt=1\r\n", true, true},
      {nullptr, true, true},
  };
  for (const auto& c : cases) {
    const std::string path = testsupport::ProgramFolder() + "Setting/FennoStar.ini";
    std::remove(path.c_str());
    if (c.profile != nullptr) testsupport::WriteFile("Setting/FennoStar.ini", c.profile);
    runs.clear();
    childframe::CZQChildFrame::ReadAutoUpdatePrompt(c.check);
    EXPECT_EQ(runs.size(), c.shown ? 1u : 0u) << (c.profile ? c.profile : "none") << c.check;
    if (c.shown && !runs.empty()) EXPECT_EQ(runs[0], std::make_pair(0, 0));
  }
  childframe::InstallGradeDialogHook({});
}

}  // namespace
