#include <gtest/gtest.h>

#include "foundation/CommChannel.h"
#include "tests/foundation/CommTestSupport.h"

namespace {

using foundation::CCommChannel;

TEST(CommChannel, MissingLibraryIsReportedAndTheChannelStaysUnconnected) {
  commtest::MissingLibraryRecorder missing;
  CCommChannel channel;
  EXPECT_EQ(missing.reported, std::vector<std::string>{"Palomi.dll"});
  EXPECT_FALSE(channel.HasLibrary());
  EXPECT_EQ(channel.Init("x"), 0);
  EXPECT_EQ(channel.Connect(), 0);
  EXPECT_EQ(channel.IsConnected(), 0);
  EXPECT_EQ(channel.GetLinkStatus(0), -1);
  channel.SetHandle(5);
  EXPECT_EQ(channel.SendData("abc", 3), 0);
  EXPECT_EQ(channel.Disconnect(), 0);
  EXPECT_EQ(channel.Handle(), 5);  // no change without the library
}

TEST(CommChannel, SendsOnlyWithAHandle) {
  commtest::MissingLibraryRecorder missing;
  commtest::FakeComm fake;
  CCommChannel channel;
  ASSERT_TRUE(channel.HasLibrary());
  EXPECT_TRUE(missing.reported.empty());
  EXPECT_EQ(channel.SendData("abc", 3), 0);
  EXPECT_EQ(fake.SendCalls(), 0);  // refused without calling the library
  channel.Params().handleSlot = channel.HandleSlot();
  ASSERT_EQ(channel.Connect(), 1);
  EXPECT_TRUE(channel.HasHandle());
  EXPECT_EQ(channel.IsConnected(), 0);
  fake.SetConnected(channel.Handle(), 1);
  EXPECT_EQ(channel.IsConnected(), 1);
  EXPECT_EQ(channel.SendData("abc", 3), 1);
  EXPECT_EQ(fake.SendCalls(), 1);
  fake.SetLinkStatus(channel.Handle(), 2);
  EXPECT_EQ(channel.GetLinkStatus(0), 2);
  EXPECT_EQ(channel.Disconnect(), 1);
  EXPECT_FALSE(channel.HasHandle());
  EXPECT_EQ(channel.IsConnected(), 0);
}

// Fixed fault: a zero-length extra block left the record pointing at the freed earlier copy.
TEST(CommChannel, ExtraBlockGoesWithTheNextConnectAndAnEmptyOneClearsTheRecord) {
  commtest::MissingLibraryRecorder missing;
  commtest::FakeComm fake;
  CCommChannel channel;
  channel.Params().handleSlot = channel.HandleSlot();
  const char block[] = "extra";
  channel.SetExtraBlock(block, 5, 7);
  ASSERT_EQ(channel.Connect(), 1);
  EXPECT_EQ(fake.LastExtraLength(), 5);
  ASSERT_NE(fake.LastExtraBlock(), nullptr);
  EXPECT_NE(fake.LastExtraBlock(), static_cast<const void*>(block));  // a private copy
  EXPECT_EQ(std::string(static_cast<const char*>(fake.LastExtraBlock()), 5), "extra");

  channel.SetExtraBlock(nullptr, 0, 0);
  EXPECT_EQ(channel.Params().extraBlock, nullptr);
  ASSERT_EQ(channel.Connect(), 1);
  EXPECT_EQ(fake.LastExtraLength(), 0);
  EXPECT_EQ(fake.LastExtraBlock(), nullptr);
}

TEST(CommChannel, MatchesEventsByHandle) {
  commtest::MissingLibraryRecorder missing;
  commtest::FakeComm fake;
  CCommChannel channel;
  channel.SetHandle(9);
  CommEvent event;
  event.handle = 9;
  EXPECT_TRUE(channel.MatchesEvent(&event));
  event.handle = 8;
  EXPECT_FALSE(channel.MatchesEvent(&event));
  EXPECT_FALSE(channel.MatchesEvent(nullptr));
  channel.SetHandle(0);
}

}  // namespace
