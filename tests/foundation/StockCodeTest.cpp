#include "foundation/StockCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <unordered_set>

#include "foundation/CStockRecord.h"
#include "foundation/DefaultStock.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {

namespace {

std::array<std::byte, 8> Bytes(std::initializer_list<int> values) {
  std::array<std::byte, 8> bytes{};
  std::size_t i = 0;
  for (int v : values) bytes[i++] = static_cast<std::byte>(v);
  return bytes;
}

TEST(StockCodeTest, NewCodeIsZeroAndNamesNoInstrument) {
  StockCode code;
  EXPECT_TRUE(code.IsNull());
  EXPECT_EQ(code.ToBytes(), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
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
      {0x1101, "600000", Bytes({0x01, 0x11, '6', '0', '0', '0', '0', '0'}), "600000"},
      {0x4300, "2A01", Bytes({0x00, 0x43, '2', 'A', '0', '1', ' ', ' '}), "2A01  "},
      {0x8100, "", Bytes({0x00, 0x81, ' ', ' ', ' ', ' ', ' ', ' '}), "      "},
      {0x1200, "0000011", Bytes({0x00, 0x12, '0', '0', '0', '0', '0', '1'}), "000001"},  // cut to 6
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
  const StockCode code = StockCode::FromBytes(Bytes({0x01, 0x11, 'A', 'B', 0, 'C', 0, 0}));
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

TEST(StockRecordTest, NewRecordIsZero) {
  const CStockRecord record;
  EXPECT_TRUE(record.Code().IsNull());
  EXPECT_EQ(record.Name(), "");
  EXPECT_EQ(record.GetSecondName(), "");
  EXPECT_EQ(record.PreviousClose(), 0);
  EXPECT_EQ(record.BaseVolume(), 0);
}

TEST(StockRecordTest, NamesAreTrimmedOnReadAndCutToSixteenGbkBytes) {
  const struct {
    const char* stored;
    const char* kept;
    const char* name;
  } cases[] = {
      {"  浦发银行  ", "  浦发银行  ", "浦发银行"},
      {"\t浦发银行\r\n", "\t浦发银行\r\n", "浦发银行"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},        // 16 bytes whole
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},       // 17: cut
      {"中国石油天然气股份有限公司", "中国石油天然气股", "中国石油天然气股"},  // 8 characters
      {"A中国石油天然气股", "A中国石油天然气", "A中国石油天然气"},  // never half a character
      {"", "", ""},
      {"   ", "   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CStockRecord record;
    record.SetName(c.stored);
    record.SetSecondName(c.stored);
    EXPECT_EQ(record.Name(), c.kept);
    EXPECT_EQ(record.GetName(), c.name);
    EXPECT_EQ(record.GetSecondName(), c.kept);  // untrimmed
  }
}

TEST(StockRecordTest, CopyFromCopiesEveryFieldAndIgnoresNull) {
  CStockRecord source;
  source.SetCode(StockCode(0x1201, "000001"));
  source.SetName("平安银行");
  source.SetSecondName("PAYH");
  source.SetPreviousClose(1234);
  source.SetBaseVolume(-5);

  CStockRecord target;
  target.SetName("X");
  target.CopyFrom(&source);
  EXPECT_EQ(target.Code(), source.Code());
  EXPECT_EQ(target.GetName(), "平安银行");
  EXPECT_EQ(target.GetSecondName(), "PAYH");
  EXPECT_EQ(target.PreviousClose(), 1234);
  EXPECT_EQ(target.BaseVolume(), -5);
  EXPECT_EQ(target.GetCodeText(), "000001");

  target.CopyFrom(nullptr);
  EXPECT_EQ(target.GetName(), "平安银行");
}

TEST(DefaultStockTest, StartsAsShanghai600000AndFollowsTheHook) {
  CStockRecord* record = GetDefaultStock();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Code(), StockCode(0x1101, "600000"));
  EXPECT_EQ(record->GetName(), "");
  EXPECT_EQ(record->PreviousClose(), 0);

  CStockRecord shown;
  shown.SetCode(StockCode(0x1201, "000001"));
  shown.SetName("平安银行");
  int calls = 0;
  int reason = -1;
  ASSERT_TRUE(InstallDefaultStockHook([&](CStockRecord& r, int why) {
    ++calls;
    reason = why;
    r.CopyFrom(&shown);
  }));
  // Only the first hook is installed.
  EXPECT_FALSE(InstallDefaultStockHook([](CStockRecord& r, int) { r.SetName("other"); }));

  EXPECT_EQ(GetDefaultStock(), record);  // always the same record
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(record->Code(), StockCode(0x1201, "000001"));
  EXPECT_EQ(record->GetName(), "平安银行");

  RemoveDefaultStockHook();
  GetDefaultStock();
  EXPECT_EQ(calls, 1);
  // The record keeps the instrument shown last.
  EXPECT_EQ(record->Code(), StockCode(0x1201, "000001"));

  // Put the start state back for any test that runs later in this process.
  record->CopyFrom(&shown);
  record->SetCode(StockCode(0x1101, "600000"));
  record->SetName("");
}

}  // namespace

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// 上海 in GBK.
constexpr char kShanghaiGbk[] = "\xC9\xCF\xBA\xA3";

std::string RawRecordBytes() {
  std::string bytes("\xAA\xBB\xCC\xDD", 4);            // unused
  bytes += std::string("\x01\x11" "600000", 8);        // code
  bytes += std::string(kShanghaiGbk) + std::string(12, '\0');  // name
  bytes += std::string("SH") + std::string(14, '\0');  // second name
  bytes += std::string("\x10\x27\x00\x00", 4);         // previous close 10000
  bytes += std::string("\xFF\xFF\xFF\xFF", 4);         // base volume -1
  return bytes;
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

TEST(StockRecordRawTest, ReadsAndWritesTheFiftyTwoByteForm) {
  const std::string bytes = RawRecordBytes();
  ASSERT_EQ(bytes.size(), CStockRecord::kRawSize);
  ByteReader reader(bytes);
  CStockRecord record;
  ASSERT_TRUE(record.ReadRaw(reader));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(record.Code(), StockCode(0x1101, "600000"));
  EXPECT_EQ(record.GetName(), "上海");
  EXPECT_EQ(record.GetSecondName(), "SH");
  EXPECT_EQ(record.PreviousClose(), 10000);
  EXPECT_EQ(record.BaseVolume(), -1);

  ByteWriter writer;
  ASSERT_TRUE(record.WriteRaw(writer));
  std::string expected = bytes;
  expected.replace(0, 4, std::string(4, '\0'));
  EXPECT_EQ(writer.ToString(), expected);
}

TEST(StockRecordRawTest, EveryShortPrefixFailsAndLeavesTheRecordAlone) {
  const std::string bytes = RawRecordBytes();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    ByteReader reader(std::string_view(bytes).substr(0, n));
    CStockRecord record;
    record.SetName("原名");
    record.SetPreviousClose(7);
    EXPECT_FALSE(record.ReadRaw(reader));
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(record.GetName(), "原名");
    EXPECT_EQ(record.PreviousClose(), 7);
    EXPECT_TRUE(record.Code().IsNull());
  }
}

TEST(StockRecordRawTest, FullNameFieldsAndCutCharactersLoadSafely) {
  std::string bytes = RawRecordBytes();
  // A name of 16 bytes without terminator, then a second name whose last byte starts a character.
  const std::string name16 = std::string(kShanghaiGbk) + "ABCDEFGHIJKL";
  bytes.replace(12, 16, name16);
  bytes.replace(28, 16, std::string(15, 'x') + "\xC9");
  ByteReader reader(bytes);
  CStockRecord record;
  ASSERT_TRUE(record.ReadRaw(reader));
  EXPECT_EQ(record.GetName(), "上海ABCDEFGHIJKL");
  EXPECT_EQ(record.GetSecondName(), std::string(15, 'x'));
}

}  // namespace


namespace {

CStockRecord SampleRecord() {
  CStockRecord record;
  record.SetCode(StockCode(0x1101, "600000"));
  record.SetName(" 浦发银行 ");
  record.SetSecondName("PFYH");
  record.SetPreviousClose(1052);
  record.SetBaseVolume(-3);
  return record;
}

std::string ArchiveBytes(CStockRecord& record) {
  platform::Archive out;
  EXPECT_TRUE(record.Serialize(out));
  const auto bytes = out.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(StockRecordArchiveTest, StoresTheSixFieldsInOrder) {
  CStockRecord record = SampleRecord();
  const std::string expected = std::string("\x01\x11", 2) +            // market type
                               std::string("\x06" "600000") +          // code
                               std::string("\x08\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0") +  // trimmed name
                               std::string("\x04" "PFYH") +            // second name
                               std::string("\x1C\x04\x00\x00", 4) +    // previous close
                               std::string("\xFD\xFF\xFF\xFF", 4);     // base volume
  EXPECT_EQ(ArchiveBytes(record), expected);
}

TEST(StockRecordArchiveTest, RoundTripKeepsEveryField) {
  CStockRecord record = SampleRecord();
  platform::Archive in(ArchiveBytes(record));
  CStockRecord loaded;
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.Code(), record.Code());
  EXPECT_EQ(loaded.GetName(), "浦发银行");
  EXPECT_EQ(loaded.GetSecondName(), "PFYH");
  EXPECT_EQ(loaded.PreviousClose(), 1052);
  EXPECT_EQ(loaded.BaseVolume(), -3);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(StockRecordArchiveTest, LongTextsAreCutOnLoading) {
  platform::Archive out;
  out.WriteWord(0x1201);
  out.WriteString("000001XYZ");
  out.WriteString("一二三四五六七八九十");
  out.WriteString("ABCDEFGHIJKLMNOPQRST");
  out.WriteLong(1);
  out.WriteLong(2);
  const auto bytes = out.Bytes();
  platform::Archive in(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  CStockRecord loaded;
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.Code(), StockCode(0x1201, "000001"));
  EXPECT_EQ(loaded.GetName(), "一二三四五六七八");
  EXPECT_EQ(loaded.GetSecondName(), "ABCDEFGHIJKLMNOP");

  // A short code string is zero-padded.
  platform::Archive shortOut;
  shortOut.WriteWord(0x4300);
  shortOut.WriteString("2A");
  shortOut.WriteString("");
  shortOut.WriteString("");
  shortOut.WriteLong(0);
  shortOut.WriteLong(0);
  const auto shortBytes = shortOut.Bytes();
  platform::Archive shortIn(std::string_view(reinterpret_cast<const char*>(shortBytes.data()), shortBytes.size()));
  ASSERT_TRUE(loaded.Serialize(shortIn));
  EXPECT_EQ(loaded.Code().GetCodeText(), "2A");
  EXPECT_EQ(loaded.Code().ToBytes()[4], std::byte{0});
}

TEST(StockRecordArchiveTest, EveryTruncatedArchiveFailsAndChangesNothing) {
  CStockRecord record = SampleRecord();
  const std::string bytes = ArchiveBytes(record);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    platform::Archive in(std::string_view(bytes).substr(0, n));
    CStockRecord loaded;
    loaded.SetName("原名");
    loaded.SetPreviousClose(9);
    EXPECT_FALSE(loaded.Serialize(in));
    EXPECT_TRUE(loaded.Code().IsNull());
    EXPECT_EQ(loaded.GetName(), "原名");
    EXPECT_EQ(loaded.PreviousClose(), 9);
  }
}

}  // namespace

}  // namespace foundation
