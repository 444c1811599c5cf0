#include "charts/model/CZQBase.h"

#include <gtest/gtest.h>

#include <string>

#include "charts/model/AnswerHelpers.h"
#include "charts/model/CZQNullObject.h"
#include "childframe/RequestTag.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "tests/childframe/RoadTestSupport.h"

namespace {

using charts::AnswerBytes;
using roadtest::Bytes;

const foundation::StockCode kWanted(0x1101, "600000");
const foundation::StockCode kOther(0x1201, "000002");

TEST(CZQBase, IdsGrowAndAFixedIdIsTakenOnlyAboveTheCounter) {
  charts::CZQBase first;
  charts::CZQBase second;
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  EXPECT_EQ(charts::CZQBase::LastIdIssued(), second.GetId());

  charts::CZQBase fixed;
  const std::uint32_t kept = fixed.GetId();
  EXPECT_FALSE(fixed.RestoreId(second.GetId(), charts::kDragVertical));  // at or below: refused
  EXPECT_EQ(fixed.GetId(), kept);
  EXPECT_FALSE(fixed.IsVerticalDrag());
  EXPECT_TRUE(fixed.RestoreId(0x20000, charts::kDragVertical));
  EXPECT_EQ(fixed.GetId(), 0x20000u);
  EXPECT_TRUE(fixed.IsVerticalDrag());
  EXPECT_LT(charts::CZQBase::LastIdIssued(), 0x20000u);  // the counter stays
}

TEST(CZQBase, SavedFieldsComeBackAndAShortLoadChangesNothing) {
  charts::CZQBase saved(QRect(10, 20, 300, 400));
  saved.AddStyle(charts::kStyleFullRedraw);
  saved.SetExtent(7, -8);
  saved.SetVisibleByte(0);
  platform::Archive store;
  ASSERT_TRUE(saved.Serialize(store));
  ASSERT_EQ(store.Bytes().size(), charts::kSerializedBytes);
  const std::vector<std::byte> bytes(store.Bytes().begin(), store.Bytes().end());

  charts::CZQBase loaded;
  platform::Archive load(bytes);
  ASSERT_TRUE(loaded.Serialize(load));
  EXPECT_EQ(loaded.GetId(), saved.GetId());
  EXPECT_EQ(loaded.GetObjectRect(), QRect(10, 20, 300, 400));
  EXPECT_EQ(loaded.Extent(), QPoint(7, -8));
  EXPECT_EQ(loaded.GetStyle(), charts::kStyleFullRedraw);
  EXPECT_FALSE(loaded.IsVisible());

  charts::CZQBase untouched(QRect(1, 2, 3, 4));
  const std::uint32_t id = untouched.GetId();
  platform::Archive shortLoad(std::vector<std::byte>(bytes.begin(), bytes.end() - 1));
  EXPECT_FALSE(untouched.Serialize(shortLoad));
  EXPECT_EQ(untouched.GetId(), id);
  EXPECT_EQ(untouched.GetObjectRect(), QRect(1, 2, 3, 4));
  EXPECT_TRUE(untouched.IsVisible());
}

// An object with an instrument of its own.
class CStockObject : public charts::CZQBase {
 public:
  const foundation::CStockRecord* GetStockRecord() const override { return m_stock; }
  const foundation::CStockRecord* m_stock = nullptr;
};

// A per-stock answer (0x0A06) holding one record of the code.
std::string PerStockAnswer(const foundation::StockCode& code, std::uint32_t key) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0A06);
  w.WriteI8(0);
  w.WriteU8(0);
  w.WriteU32LE(key);
  w.WriteZeros(8);
  w.WriteU32LE(1);
  foundation::WriteStockCode(w, code);
  w.WriteZeros(8);
  w.WriteU32LE(0);
  return w.ToString();
}

TEST(CZQBase, TakesAnAnswerOnlyWhenItIsCompleteCurrentAndItsOwn) {
  CStockObject object;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  const std::int8_t staleTag = static_cast<std::int8_t>(tag - 1);
  const std::uint32_t own = object.RequestKey();
  charts::CZQBase stranger;
  struct Case {
    const char* name;
    std::string answer;
    std::int32_t state;
    bool expected;
  } cases[] = {
      {"own key, current tag", roadtest::Packet(0x0402, tag, own), 4, true},
      {"own key, stale tag", roadtest::Packet(0x0402, staleTag, own), 4, false},
      {"own key, incomplete", roadtest::Packet(0x0402, tag, own), 1, false},
      {"another object's key", roadtest::Packet(0x0402, tag, stranger.RequestKey()), 4, false},
      {"key 0", roadtest::Packet(0x0402, tag, 0), 4, false},
      // Answers 0x0A00 to 0x0AFF carry no tag: any tag is current.
      {"untagged type, own key, other tag", roadtest::Packet(0x0A01, staleTag, own), 4, true},
      {"head cut before the key", roadtest::Packet(0x0402, tag, own).substr(0, 7), 4, false},
      {"per-stock answer without an instrument", PerStockAnswer(kWanted, 0), 4, false},
  };
  for (const Case& row : cases) {
    CommEvent event = roadtest::AnswerEvent(row.answer);
    event.state = row.state;
    EXPECT_EQ(object.AcceptsAnswer(&event), row.expected) << row.name;
  }
  EXPECT_FALSE(object.AcceptsAnswer(nullptr));
}

// An answer whose 32-bit record count stands at 16 and whose records start at 20: each record
// the code, 8 bytes, a 32-bit entry count and that many 8-byte entries.
std::string Records(std::uint32_t statedCount,
                    const std::vector<std::pair<foundation::StockCode, std::uint32_t>>& records) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0A06);
  w.WriteZeros(14);
  w.WriteU32LE(statedCount);
  for (const auto& [code, entries] : records) {
    foundation::WriteStockCode(w, code);
    w.WriteZeros(8);
    w.WriteU32LE(entries);
    w.WriteZeros(8 * static_cast<std::size_t>(entries));
  }
  return w.ToString();
}

TEST(AnswerHelpers, RecordWalksStopAtTheFirstRecordThatDoesNotFit) {
  const std::string two = Records(2, {{kOther, 3}, {kWanted, 1}});
  const std::int64_t second = 20 + 8 * 3;
  struct Case {
    const char* name;
    std::string answer;
    std::int64_t expected;
  } cases[] = {
      {"second record", two, second},
      {"first record", Records(1, {{kWanted, 0}}), 0},
      {"not there", Records(1, {{kOther, 2}}), -1},
      {"count stops before it", Records(1, {{kOther, 3}, {kWanted, 1}}), -1},
      {"count beyond the records", Records(9, {{kOther, 3}, {kWanted, 1}}), second},
      {"count beyond, code absent", Records(0xFFFFFFFF, {{kOther, 3}}), -1},
      {"its last byte cut", two.substr(0, two.size() - 1), -1},
      {"entry count beyond the bytes", Records(2, {{kOther, 0x40000000}, {kWanted, 1}}), -1},
      {"head only", two.substr(0, 20), -1},
      {"count cut", two.substr(0, 18), -1},
      {"empty", std::string(), -1},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(charts::FindInAnswer(Bytes(row.answer), kWanted), row.expected) << row.name;
  }
}

TEST(AnswerHelpers, CollectingUsesTheRecordsOwnSizesAndNeverReadsPastTheEnd) {
  // Records of 12 bytes: the code and a 4-byte value.
  const charts::RecordSizer twelve = [](AnswerBytes rest) -> std::size_t { return 12; };
  platform::ByteWriter w;
  w.WriteU16LE(0x0B09);
  w.WriteZeros(14);
  w.WriteU32LE(4);
  for (const foundation::StockCode& code : {kWanted, kOther, kWanted}) {
    foundation::WriteStockCode(w, code);
    w.WriteU32LE(5);
  }
  const std::string answer = w.ToString();  // states 4 records, holds 3

  std::vector<AnswerBytes> matches;
  EXPECT_EQ(charts::CollectInAnswer(Bytes(answer), kWanted, twelve, nullptr, &matches), 2);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].data(), Bytes(answer).data() + 20 + 24);

  AnswerBytes found;
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kOther, twelve, &found), 1);
  EXPECT_EQ(found.size(), 12u);
  // A sizer that claims more than is left ends the walk.
  const charts::RecordSizer huge = [](AnswerBytes rest) -> std::size_t { return rest.size() + 1; };
  found = Bytes(answer);
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kWanted, huge, &found), -1);
  EXPECT_EQ(found.size(), answer.size());  // left as it was
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kWanted, {}, nullptr), -1);
}

TEST(CZQNullObject, AcceptsEveryHookAndChangesNothing) {
  charts::CZQNullObject hook(nullptr, 5, 6);
  const QRect before = hook.GetObjectRect();
  hook.SetRect(QRect(1, 1, 50, 50));
  EXPECT_EQ(hook.GetObjectRect(), before);
  EXPECT_EQ(hook.OnNotify(3, nullptr), 1);
  const std::string answer = roadtest::Packet(0x0402);
  const CommEvent event = roadtest::AnswerEvent(answer);
  hook.OnCommData(&event, nullptr);
  EXPECT_STREQ(hook.GetClassName(), "CZQBase");
}

}  // namespace
