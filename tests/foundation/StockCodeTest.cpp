#include "foundation/StockCode.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <unordered_set>

#include "foundation/CStockRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {
namespace {

using platform::ByteReader;
using platform::ByteWriter;

std::array<std::byte, 8> CodeBytes(std::initializer_list<int> values) {
  std::array<std::byte, 8> bytes{};
  std::size_t i = 0;
  for (int v : values) bytes[i++] = static_cast<std::byte>(v);
  return bytes;
}

TEST(StockCodeTest, NewCodeIsZeroAndNamesNoInstrument) {
  StockCode code;
  EXPECT_TRUE(code.IsNull());
  EXPECT_EQ(code.ToBytes(), CodeBytes({0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(code.GetCodeText(), "");
  EXPECT_FALSE(StockCode(0x1101, "600000").IsNull());
  EXPECT_FALSE(StockCode(0, "1").IsNull());
}

TEST(StockCodeTest, PacketBytesAreLittleEndianTypeThenBlankPaddedCode) {
  const struct {
    MarketType type;
    const char* text;
    std::array<std::byte, 8> bytes;
    const char* codeText;
  } cases[] = {
      {0x1101, "600000", CodeBytes({0x01, 0x11, '6', '0', '0', '0', '0', '0'}), "600000"},
      {0x4300, "2A01", CodeBytes({0x00, 0x43, '2', 'A', '0', '1', ' ', ' '}), "2A01  "},
      {0x8100, "", CodeBytes({0x00, 0x81, ' ', ' ', ' ', ' ', ' ', ' '}), "      "},
      {0x1200, "0000011", CodeBytes({0x00, 0x12, '0', '0', '0', '0', '0', '1'}), "000001"},  // cut to 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const StockCode code(c.type, c.text);
    EXPECT_EQ(code.ToBytes(), c.bytes);
    EXPECT_EQ(code.GetCodeText(), c.codeText);
    EXPECT_EQ(StockCode::FromBytes(c.bytes), code);
    EXPECT_STREQ(code.CodeToStaticText(), c.codeText);
  }
}

TEST(StockCodeTest, CodeTextStopsAtAZeroByte) {
  const StockCode code = StockCode::FromBytes(CodeBytes({0x01, 0x11, 'A', 'B', 0, 'C', 0, 0}));
  EXPECT_EQ(code.GetCodeText(), "AB");
  // The static text copies all six characters; C reads it up to the zero.
  EXPECT_STREQ(code.CodeToStaticText(), "AB");
}

TEST(StockCodeTest, EqualOnlyWhenAllEightBytesAreEqual) {
  const StockCode a(0x1101, "600000");
  const struct {
    StockCode other;
    bool equal;
  } cases[] = {
      {StockCode(0x1101, "600000"), true},
      {StockCode(0x1201, "600000"), false},  // same characters, another market
      {StockCode(0x0111, "600000"), false},  // bytes of the type swapped
      {StockCode(0x1101, "600001"), false},
      {StockCode(0x1101, "60000"), false},   // blank in the last place
      {StockCode(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other.GetCodeText());
    EXPECT_EQ(a == c.other, c.equal);
    EXPECT_EQ(IsSameStockCode(&a, &c.other), c.equal);
    EXPECT_EQ(a.ToBytes() == c.other.ToBytes(), c.equal);
    EXPECT_EQ((a <=> c.other) == 0, c.equal);
  }
  EXPECT_FALSE(IsSameStockCode(&a, nullptr));
  EXPECT_FALSE(IsSameStockCode(nullptr, &a));
  EXPECT_FALSE(IsSameStockCode(nullptr, nullptr));
}

TEST(StockCodeTest, OrderingAndHashServeMaps) {
  const StockCode codes[] = {
      StockCode(0x1101, "600000"), StockCode(0x1201, "000001"), StockCode(0x1101, "600001"),
      StockCode(0x0211, "600000"), StockCode(0x8100, "USDJPY"), StockCode()};
  std::map<StockCode, int> ordered;
  std::unordered_set<StockCode> hashed;
  for (int i = 0; i < 6; ++i) {
    ordered[codes[i]] = i;
    hashed.insert(codes[i]);
  }
  EXPECT_EQ(ordered.size(), 6u);
  EXPECT_EQ(hashed.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ordered.at(codes[i]), i);
  EXPECT_TRUE(hashed.contains(StockCode(0x1201, "000001")));
  // The order is that of the packet bytes: low byte of the type first.
  EXPECT_LT(StockCode(0x1201, "ZZZZZZ"), StockCode(0x1102, "000000"));
  EXPECT_LT(StockCode(0x1101, "600000"), StockCode(0x1101, "600001"));
}

TEST(StockCodeTest, SubTypeTests) {
  EXPECT_TRUE(IsSubType(StockCode(0x1101, "600000"), 1));
  EXPECT_FALSE(IsSubType(StockCode(0x1101, "600000"), 0));
  EXPECT_TRUE(IsSubType(StockCode(0x810F, "X"), 15));

  const StockCode nine(0x1109, "100001");
  const StockCode futuresNine(0x4109, "100001");
  EXPECT_TRUE(IsStockCodeSubType9(&nine));
  EXPECT_FALSE(IsStockCodeSubType9(&futuresNine));
  EXPECT_FALSE(IsStockCodeSubType9(nullptr));
}

TEST(StockCodeTest, CopyAndCompareWithRecord) {
  CStockRecord record;
  record.SetCode(StockCode(0x1201, "000001"));

  StockCode copy(0x8100, "WRONG");
  CopyStockCode(copy, &record);
  EXPECT_EQ(copy, record.Code());
  CopyStockCode(copy, nullptr);
  EXPECT_TRUE(copy.IsNull());

  EXPECT_EQ(CompareWithRecordCode(StockCode(0x1201, "000001"), &record), 0);
  EXPECT_LT(CompareWithRecordCode(StockCode(0x1201, "000000"), &record), 0);
  EXPECT_GT(CompareWithRecordCode(StockCode(0x1202, "000001"), &record), 0);
  EXPECT_EQ(CompareWithRecordCode(StockCode(0x1202, "999999"), nullptr), 0);
}


TEST(StockCodeBytesTest, ReadAndWriteThroughTheByteReaderAndWriter) {
  const std::string bytes("\x00\x81USDJPY\x01", 9);
  ByteReader reader(bytes);
  StockCode code(0x1101, "WRONG");
  ASSERT_TRUE(ReadStockCode(reader, code));
  EXPECT_EQ(code, StockCode(0x8100, "USDJPY"));
  EXPECT_EQ(reader.Position(), 8u);

  // One byte left: the read fails and changes nothing.
  StockCode untouched(0x1101, "600000");
  EXPECT_FALSE(ReadStockCode(reader, untouched));
  EXPECT_EQ(untouched, StockCode(0x1101, "600000"));

  ByteWriter writer;
  ASSERT_TRUE(WriteStockCode(writer, code));
  EXPECT_EQ(writer.ToString(), bytes.substr(0, 8));
}

}  // namespace
}  // namespace foundation
