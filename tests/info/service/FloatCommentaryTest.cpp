// The floating real-time commentary: how a pushed packet's items are read (steps of 77 or 76 +
// length), the row texts, the column test of the profile, the window that closes again when its
// first packet is refused, the longer version opened from the column's ".fav" list, and packets
// and lists that are cut short or damaged.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include <random>
#include <string>
#include <vector>

#include "foundation/InfoSites.h"
#include "frame/AppProfile.h"
#include "info/service/ZQFloatWnd.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

struct PacketItem {
  std::int32_t date;
  std::int32_t time;
  std::string headline;
  std::uint16_t more;
  std::string text;
};

std::vector<std::byte> Packet(std::uint16_t column, std::int16_t count, const std::vector<PacketItem>& items) {
  platform::ByteWriter writer;
  writer.WriteU16LE(float_wnd::kCommentaryType);
  writer.WriteZeros(14);
  writer.WriteU16LE(column);
  writer.WriteI16LE(count);
  for (const PacketItem& item : items) {
    writer.WriteI32LE(item.date);
    writer.WriteI32LE(item.time);
    writer.WriteGbkText(item.headline, 64, platform::ByteWriter::TextField::kTerminated);
    writer.WriteU16LE(item.more);
    const std::string gbk = platform::Utf8ToGbk(item.text);
    writer.WriteU16LE(static_cast<std::uint16_t>(gbk.size()));
    writer.WriteBytes(gbk);
    if (gbk.empty()) writer.WriteU8(0xEE);  // the byte an item without text takes
  }
  return writer.TakeBytes();
}

void SetUserData(const char* key, const char* value) {
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "UserData", key, value));
  platform::ClearProfileCache();
}

class FloatCommentaryTest : public testing::Test {
 protected:
  void SetUp() override { platform::ClearProfileCache(); }
  void TearDown() override {
    if (CZQFloatWnd* window = GetCommentaryWindow()) window->DestroyWindow();
    // A destroyed window deletes itself later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ClearProfileCache();
  }
};

TEST_F(FloatCommentaryTest, ItemsStepBy77WithoutTextAndBy76PlusLengthWithIt) {
  const std::vector<std::byte> packet =
      Packet(3, 3, {{20240329, 93000, "盘中快评", 1, ""}, {20240329, 93001, "", 0, "0123456789"},
                    {20240329, 93002, "", 0, "收盘"}});
  const std::optional<CommentaryPacket> read = ReadCommentaryPacket(packet);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->column, 3);
  ASSERT_EQ(read->items.size(), 3u);
  EXPECT_EQ(read->items[0].body, "盘中快评...\r\n(点击查看更多)\r\n");
  EXPECT_EQ(read->items[0].more, 1);
  EXPECT_EQ(read->items[1].time, 93001) << "the second item begins 77 bytes after the first";
  EXPECT_EQ(read->items[1].body, "0123456789\r\n");
  EXPECT_EQ(read->items[2].body, "收盘\r\n");
  EXPECT_EQ(read->items[1].firstLine, "2024年03月29日09:30:01\r\n");
}

TEST_F(FloatCommentaryTest, DamagedPacketsAreReadWithinBounds) {
  const std::vector<std::byte> whole = Packet(1, 2, {{20240329, 93000, "a", 1, ""}, {20240329, 93001, "", 0, "abc"}});
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const auto read = ReadCommentaryPacket(std::span<const std::byte>(whole).first(cut));
    if (read) EXPECT_LT(read->items.size(), 2u) << cut;
  }
  // A count larger than the items held reads what is there.
  std::vector<std::byte> more = whole;
  more[18] = std::byte{0x70};
  more[19] = std::byte{0x7F};
  ASSERT_TRUE(ReadCommentaryPacket(more).has_value());
  EXPECT_EQ(ReadCommentaryPacket(more)->items.size(), 2u);
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::byte> junk(static_cast<std::size_t>(random() % 400) + 20);
    for (std::byte& b : junk) b = static_cast<std::byte>(random());
    junk[0] = std::byte{0x08};
    junk[1] = std::byte{0x0A};
    ReadCommentaryPacket(junk);
  }
}

TEST_F(FloatCommentaryTest, TheProfileChoosesTheColumnsShown) {
  EXPECT_TRUE(CZQFloatWnd::IsColumnEnabled(3, false)) << "defaults: every column";
  SetUserData("实时解盘", " 3; 7 ;x");
  EXPECT_FALSE(CZQFloatWnd::IsColumnEnabled(3, false));
  EXPECT_FALSE(CZQFloatWnd::IsColumnEnabled(7, false));
  EXPECT_TRUE(CZQFloatWnd::IsColumnEnabled(4, false));
  SetUserData("RealtimeInfoOpen", "0");
  EXPECT_FALSE(CZQFloatWnd::IsColumnEnabled(4, false));
  EXPECT_TRUE(CZQFloatWnd::IsColumnEnabled(4, true)) << "the settings page's override";
}

TEST_F(FloatCommentaryTest, AWindowMadeForARefusedPacketClosesAgain) {
  SetUserData("实时解盘", "3");
  std::vector<std::byte> refused = Packet(3, 1, {{20240329, 93000, "", 0, "x"}});
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = refused.data();
  event.totalLength = static_cast<std::int32_t>(refused.size());
  event.receivedLength = event.totalLength;
  EXPECT_FALSE(ShowCommentary(&event));
  EXPECT_EQ(GetCommentaryWindow(), nullptr);
  std::vector<std::byte> taken = Packet(4, 1, {{20240329, 93000, "", 0, "x"}});
  event.answer = taken.data();
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(taken.size());
  EXPECT_TRUE(ShowCommentary(&event));
  ASSERT_NE(GetCommentaryWindow(), nullptr);
  EXPECT_EQ(GetCommentaryWindow()->List()->EntryCount(), 1);
  // A refused packet leaves a window that exists as it is.
  event.answer = refused.data();
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(refused.size());
  EXPECT_FALSE(ShowCommentary(&event));
  ASSERT_NE(GetCommentaryWindow(), nullptr);
  EXPECT_EQ(GetCommentaryWindow()->List()->EntryCount(), 1);
  EXPECT_EQ(GetCommentaryWindow()->Caption(), "实时解盘");
  // Another packet type is no commentary: taken without a row.
  std::vector<std::byte> other = taken;
  other[0] = std::byte{0x09};
  EXPECT_EQ(GetCommentaryWindow()->AddItems(other), 1);
  EXPECT_EQ(GetCommentaryWindow()->List()->EntryCount(), 1);
}

TEST_F(FloatCommentaryTest, OddListsOpenNothing) {
  CZQFloatWnd* window = nullptr;
  window = new CZQFloatWnd(nullptr, &window);
  FloatInfoEntry entry;
  entry.date = 20240329;
  entry.time = 93000;
  entry.more = 1;
  EXPECT_FALSE(window->OpenItem(entry)) << "no list";
  const std::string folder = foundation::GetInfoFavoritesPath("实时解盘");
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "none.fav", std::string(521, 'x')));
  EXPECT_FALSE(window->OpenItem(entry)) << "a list of odd length";
  window->DestroyWindow();
  delete window;
}

}  // namespace
}  // namespace info

namespace info {
namespace {

// In fade mode the value rises by 10 (the last step from 250 by 5) to 255, stays 21 ticks, then
// falls by 10 a tick while the cursor is outside and is full again while it is inside; at 0 the
// timer ends. Without fade mode the window keeps its 5-second timer and full value.
TEST_F(FloatCommentaryTest, FadeModeRisesHoldsAndFallsWithTheCursorOutside) {
  CZQFloatWnd* window = nullptr;
  window = new CZQFloatWnd(nullptr, &window);
  EXPECT_EQ(window->FadeMode(), 0);
  EXPECT_TRUE(window->TimerRunning());
  window->SetFadeMode(1);
  std::vector<int> values;
  for (int tick = 0; tick < 27; ++tick) {
    window->FadeTick(false);
    values.push_back(window->FadeValue());
  }
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[24], 250);
  EXPECT_EQ(values[25], 255);
  EXPECT_EQ(values[26], 255);
  for (int tick = 0; tick < 20; ++tick) window->FadeTick(false);
  EXPECT_EQ(window->FadeValue(), 255) << "held for 21 ticks";
  window->FadeTick(false);
  EXPECT_EQ(window->FadeValue(), 245);
  window->FadeTick(true);
  EXPECT_EQ(window->FadeValue(), 255) << "the cursor inside shows it whole";
  for (int tick = 0; tick < 30 && window->TimerRunning(); ++tick) window->FadeTick(false);
  EXPECT_EQ(window->FadeValue(), 0);
  EXPECT_FALSE(window->TimerRunning());
  window->DestroyWindow();
  delete window;
}

// Over a row that opens a longer version the cursor is the program's hand (picture 28541);
// elsewhere the arrow.
TEST_F(FloatCommentaryTest, ARowWithALongerVersionShowsTheHand) {
  CZQFloatWnd* window = nullptr;
  window = new CZQFloatWnd(nullptr, &window);
  ASSERT_EQ(window->AddItems(Packet(5, 2, {{20240329, 93000, "快评", 1, ""}, {20240329, 93001, "", 0, "正文"}})), 1);
  CFloatInfoListBox* list = window->List();
  const auto moveTo = [list](QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, list->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    return list->viewport()->cursor().shape();
  };
  EXPECT_EQ(moveTo(list->RowRect(0).center()), Qt::BitmapCursor);
  EXPECT_EQ(moveTo(list->RowRect(1).center()), Qt::ArrowCursor);
  window->DestroyWindow();
  delete window;
}

}  // namespace
}  // namespace info
