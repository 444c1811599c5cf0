// The server condition window: the groups and conditions of "condition.ini", the condition request
// as it goes out, the answers it takes (whole, cut and random), and the change of a price of 0.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "dialogs/tools/DlgSrvCondition.h"
#include "foundation/CStockRecord.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/LiveTokens.h"
#include "settings/ValueFormat.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
namespace sc = srv_condition;

std::string NameField(const std::vector<std::byte>& request) {
  const auto* bytes = reinterpret_cast<const char*>(request.data());
  return std::string(bytes + sc::kNameOffset, sc::kNameBytes);
}

TEST(ConditionRequest, CarriesTheNameCutWholeTheTagAndTheLiveKey) {
  const std::string letters(40, 'A');
  const std::vector<std::byte> request = BuildConditionRequest(letters, 5, 0x01020304);
  ASSERT_EQ(request.size(), 64u);
  EXPECT_EQ(request[0], std::byte{0x08});
  EXPECT_EQ(request[1], std::byte{0x04});
  EXPECT_EQ(request[2], std::byte{5});
  EXPECT_EQ(request[4], std::byte{0x04});
  EXPECT_EQ(request[7], std::byte{0x01});
  EXPECT_EQ(request[16], std::byte{64});
  EXPECT_EQ(NameField(request), std::string(32, 'A')) << "cut at 32, no terminator";

  // A double-byte character that does not fit whole stays out.
  const struct {
    std::string name;
    std::string field;
  } cases[] = {
      {"均线多头", platform::Utf8ToGbk("均线多头")},
      {std::string(17, 'B') + "放量上涨放量上涨", std::string(17, 'B') + platform::Utf8ToGbk("放量上涨放量上")},
      {"A" + std::string("技术选股技术选股技术选股技术选股"), "A" + platform::Utf8ToGbk("技术选股技术选股技术选股技术选")},
  };
  for (const auto& c : cases) {
    std::string field = NameField(BuildConditionRequest(c.name, 0, 1));
    field.erase(field.find_last_not_of('\0') + 1);
    EXPECT_EQ(field, c.field) << c.name;
  }
}

// A condition answer of the codes, with the stated length L (4 + 8 x n unless given).
std::vector<std::byte> ConditionAnswer(const std::vector<foundation::StockCode>& codes, std::uint32_t key,
                                       std::int32_t length = std::numeric_limits<std::int32_t>::min()) {
  std::vector<std::byte> answer(sc::kCodesOffset);
  platform::ByteWriter writer{std::span<std::byte>(answer)};
  writer.WriteU16LE(sc::kConditionType);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(4);
  writer.WriteU32LE(key);
  writer.Seek(sc::kLengthOffset);
  const bool stated = length != std::numeric_limits<std::int32_t>::min();
  writer.WriteI32LE(stated ? length : static_cast<std::int32_t>(4 + 8 * codes.size()));
  for (const foundation::StockCode& code : codes) {
    const auto bytes = code.ToBytes();
    answer.insert(answer.end(), bytes.begin(), bytes.end());
  }
  return answer;
}

TEST(ConditionAnswers, GivesAsManyCodesAsItsBytesHold) {
  const std::vector<foundation::StockCode> codes{{0x1101, "600000"}, {0x1201, "000002"}};
  EXPECT_EQ(ConditionAnswerCodes(ConditionAnswer(codes, 1)), codes);
  EXPECT_EQ(ConditionAnswerCodes(ConditionAnswer(codes, 1, 0x7FFFFFFF)), codes) << "L beyond the bytes";
  EXPECT_TRUE(ConditionAnswerCodes(ConditionAnswer(codes, 1, 3)).empty());
  EXPECT_TRUE(ConditionAnswerCodes(ConditionAnswer(codes, 1, -8)).empty());
  const std::vector<std::byte> whole = ConditionAnswer(codes, 1);
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const auto cut = ConditionAnswerCodes(std::span<const std::byte>(whole).first(size));
    EXPECT_EQ(cut.size(), size < sc::kCodesOffset ? 0u : (size - sc::kCodesOffset) / 8) << size;
  }
}

TEST(ConditionQuotes, APriceOfNothingGivesTheZeroValueChange) {
  foundation::CStockRecord stock;
  stock.SetCode({0x1101, "600000"});
  stock.SetPreviousClose(10000);
  const QuoteTexts none = ConditionQuoteTexts(stock, 0, 0);
  EXPECT_EQ(none.change, none.price) << "the change of a missing price is the zero value's text";
  const QuoteTexts moved = ConditionQuoteTexts(stock, 11000, 10000);
  std::array<char, 64> text{};
  const std::size_t length = settings::FormatSignedValue(100000, 0, 10000, 2, text, 4);
  EXPECT_EQ(moved.change, std::string(text.data(), length));
  EXPECT_NE(moved.change, none.change);
  // A price far from the reference stays within 32 bits.
  const QuoteTexts far = ConditionQuoteTexts(stock, 0x7FFFFFFF, 0);
  EXPECT_FALSE(far.change.empty());
}

class ServerConditions : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile("Setting/condition.ini",
                           platform::Utf8ToGbk("[说明]\r\n版本=1\r\n[技术选股]\r\n均线多头=均线向上排列。\r\n待定=\r\n"
                                               "[基本面]\r\n低市盈率=市盈率低。\r\n"));
  }
  void TearDown() override {
    if (window != nullptr) window->DestroyWindow();
  }
  PimDlgSrvCondition* window = nullptr;
};

TEST_F(ServerConditions, ListsTheGroupsAndConditionsAndKeepsItsOwnersSlot) {
  window = new PimDlgSrvCondition(&window, nullptr);
  ASSERT_NE(window, nullptr);
  PimDlgSrvCondition& dialog = *window;
  ASSERT_EQ(dialog.Groups().GetItemCount(), 2);
  controls::TabItem tab;
  dialog.Groups().GetItem(0, tab);
  EXPECT_EQ(tab.text, "技术选股");
  dialog.Groups().GetItem(1, tab);
  EXPECT_EQ(tab.text, "基本面");
  ASSERT_EQ(dialog.Conditions().GetItemCount(), 2);
  EXPECT_EQ(dialog.Conditions().GetItemText(1, 0), "待定");
  // The first condition is chosen at once: its explanation shows.
  EXPECT_EQ(dialog.Explanation(), "均线向上排列。");
  // The key the server echoes is a live token of the window, not its address.
  EXPECT_EQ(platform::ResolveLiveToken<PimDlgSrvCondition>(dialog.Key()), &dialog);
  // A condition without explanation changes nothing.
  dialog.OnConditionChosen(1);
  EXPECT_EQ(dialog.Explanation(), "均线向上排列。");
  EXPECT_EQ(dialog.Results().GetItemCount(), 0);
  dialog.Groups().SetCurSel(1);
  dialog.OnGroupChanged();
  EXPECT_EQ(dialog.Conditions().GetItemCount(), 1);
  // The toggle shows the explanation in place of the results and back.
  dialog.OnToggle();
  EXPECT_EQ(dialog.ViewFlag(), 1);
  EXPECT_FALSE(dialog.Results().isVisibleTo(&dialog));
  dialog.OnToggle();
  EXPECT_TRUE(dialog.Results().isVisibleTo(&dialog));
  // Closed, it empties its owner's slot.
  window->DestroyWindow();
  EXPECT_EQ(window, nullptr);
}

TEST_F(ServerConditions, CutRandomAndForeignAnswersChangeNothingBeyondTheirBytes) {
  window = new PimDlgSrvCondition(&window, nullptr);
  ASSERT_NE(window, nullptr);
  PimDlgSrvCondition& dialog = *window;
  // Codes the code tables do not know are skipped; another window's key is not this one's.
  dialog.OnAnswer(ConditionAnswer({{0x1101, "999999"}}, dialog.Key()));
  EXPECT_EQ(dialog.Results().GetItemCount(), 0);
  const std::vector<std::byte> whole = ConditionAnswer({{0x1101, "600000"}, {0x1201, "000002"}}, dialog.Key(), 0x7FFFFFFF);
  for (std::size_t size = 0; size <= whole.size(); ++size) dialog.OnAnswer(std::span<const std::byte>(whole).first(size));
  std::mt19937 random(411);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::byte> bytes(random() % 300);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random());
    if (bytes.size() > 8) {
      const std::uint16_t types[] = {sc::kConditionType, sc::kRealTimeType, sc::kPushedRowsType};
      const std::uint16_t type = types[random() % 3];
      bytes[0] = static_cast<std::byte>(type & 0xFF);
      bytes[1] = static_cast<std::byte>(type >> 8);
      bytes[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
      const std::uint32_t key = dialog.Key();
      for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::byte>(key >> (8 * i));
    }
    EXPECT_EQ(dialog.OnAnswer(bytes), 0);
  }
}

}  // namespace
