#include "foundation/CStockRecord.h"

#include <gtest/gtest.h>

#include "foundation/DefaultStock.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {
namespace {

using platform::ByteReader;
using platform::ByteWriter;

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

TEST(StockRecordRawTest, EveryAbbreviationFormOfTheSecondNameIsKept) {
  // Regression: the second name used to stop at its first zero byte, losing forms two to four.
  std::string bytes = RawRecordBytes();
  const std::string forms("ZHYH\0ZZYH\0ZHHH", 14);
  bytes.replace(28, 16, forms + std::string(2, '\0'));
  ByteReader reader(bytes);
  CStockRecord record;
  ASSERT_TRUE(record.ReadRaw(reader));
  EXPECT_EQ(record.GetSecondName(), forms);
  ByteWriter writer;
  ASSERT_TRUE(record.WriteRaw(writer));
  EXPECT_EQ(writer.ToString().substr(28, 16), forms + std::string(2, '\0'));
}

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
