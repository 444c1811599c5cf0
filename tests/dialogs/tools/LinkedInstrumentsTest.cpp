// The windows that compare linked instruments: the arbitrage formula written from the dialog's
// choices, the A/H pairs with their requests, answers and differences, and the linked A/B/H list
// with its pair file, column file, cells, request and sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dialogs/tools/DlgUniteAnalysis.h"
#include "dialogs/tools/Stock2HKDlg.h"
#include "dialogs/tools/TLFXDlg.h"
#include "foundation/CStockRecord.h"
#include "marketdata/RealTimeRows.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace {

using namespace dialogs;
using foundation::CStockRecord;
using foundation::StockCode;

CStockRecord LinkedStock(foundation::MarketType type, const std::string& code, const std::string& name) {
  CStockRecord stock;
  stock.SetCode(StockCode(type, code));
  stock.SetName(name);
  return stock;
}

std::span<const std::byte> AnswerSpan(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// --- The arbitrage formula ---

class ArbitrageFormula : public testing::Test {
 protected:
  CStockRecord first = LinkedStock(0x1101, "600000", "甲 公司");
  CStockRecord second = LinkedStock(0x1201, "000001", "乙.B");
  ArbitrageChoice Choice() {
    ArbitrageChoice choice;
    choice.first = &first;
    choice.second = &second;
    return choice;
  }
};

TEST_F(ArbitrageFormula, TwoInstrumentLinesAndTheResultLineFollowTheChoices) {
  const struct {
    int dataItem;
    int method;
    const char* op;
    const char* first;
    const char* second;
    const char* text;
  } cases[] = {
      {1, 0, "-", "d1", "d2",
       "甲公司:\"600000$close\",1073807360;\r\n乙B:\"000001$close\",1073807360;\r\n计算结果:甲公司-乙B;\r\n"},
      {1, 0, "-", "d1*100", "d2",
       "甲公司:\"600000$close\",1073807360;\r\n乙B:\"000001$close\",1073807360;\r\n计算结果:甲公司*100-乙B;\r\n"},
      // Overlay: no style on the instruments, the style on the result; every "d1" is replaced.
      {0, 1, "/", "d1+d1", "(d2)", "甲公司:\"600000$open\";\r\n乙B:\"000001$open\";\r\n计算结果:甲公司+甲公司/(乙B),1073807360;\r\n"},
      {2, 0, "+", "d1", "d2",
       "甲公司:\"600000$HIGH\",1073807360;\r\n乙B:\"000001$HIGH\",1073807360;\r\n计算结果:甲公司+乙B;\r\n"},
      {3, 0, "*", "d1", "d2", "甲公司:\"600000$low\",1073807360;\r\n乙B:\"000001$low\",1073807360;\r\n计算结果:甲公司*乙B;\r\n"},
      {9, 0, "-", "d1", "d2",
       "甲公司:\"600000$close\",1073807360;\r\n乙B:\"000001$close\",1073807360;\r\n计算结果:甲公司-乙B;\r\n"},
  };
  for (const auto& c : cases) {
    ArbitrageChoice choice = Choice();
    choice.dataItem = c.dataItem;
    choice.method = c.method;
    choice.op = c.op;
    choice.firstExpression = c.first;
    choice.secondExpression = c.second;
    std::string text = "stale";
    std::string message;
    EXPECT_EQ(WriteArbitrageFormula(choice, text, &message), 1) << c.first;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(message, "");
  }
}

TEST_F(ArbitrageFormula, ExpressionsWithoutTheirVariableAndMissingPartsAreRefusedWithTheirCodes) {
  const struct {
    const char* first;
    const char* second;
    const char* op;
    int code;
    const char* message;
  } cases[] = {
      {"d1", "x2", "-", -5, "请使用默认的变量名\" d2 \"！"},
      {"D1", "d2", "-", -4, "请使用默认的变量名\" d1 \"！"},
      {"d1", "d2", "", -3, ""},
  };
  for (const auto& c : cases) {
    ArbitrageChoice choice = Choice();
    choice.firstExpression = c.first;
    choice.secondExpression = c.second;
    choice.op = c.op;
    std::string text = "stale";
    std::string message;
    EXPECT_EQ(WriteArbitrageFormula(choice, text, &message), c.code) << c.first << " " << c.second;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(text, "");
  }
  CStockRecord blank = LinkedStock(0x1101, "600001", " . ");
  ArbitrageChoice choice = Choice();
  choice.second = &blank;
  std::string text;
  EXPECT_EQ(WriteArbitrageFormula(choice, text, nullptr), -2);
  choice.second = nullptr;
  EXPECT_EQ(WriteArbitrageFormula(choice, text, nullptr), -2);
}

TEST_F(ArbitrageFormula, AServersNameCannotAddTextToTheFormula) {
  // A name with a quote, separators and a line break would otherwise end the line and add its own.
  CStockRecord hostile = LinkedStock(0x1101, "600002", "X\":1;Y:=");
  ArbitrageChoice choice = Choice();
  choice.second = &hostile;
  std::string text;
  ASSERT_EQ(WriteArbitrageFormula(choice, text, nullptr), 1);
  EXPECT_EQ(text, "甲公司:\"600000$close\",1073807360;\r\nX1Y:\"600002$close\",1073807360;\r\n计算结果:甲公司-X1Y;\r\n");
  EXPECT_EQ(ArbitrageVariableName("a_b.c d\t\"e"), "a_bcde");
}

// --- The A/H comparison ---

class HAComparison : public testing::Test {
 protected:
  std::map<std::string, CStockRecord> known{{"600000", LinkedStock(0x1101, "600000", "浦发")},
                                            {"600001", LinkedStock(0x1101, "600001", "邯钢")},
                                            {"00001", LinkedStock(0x2101, "00001", "长实")},
                                            {"00011", LinkedStock(0x2101, "00011", "港岛")}};
  CodeTextLookup Lookup() {
    return [this](std::string_view text) -> const CStockRecord* {
      const auto found = known.find(std::string(text));
      return found != known.end() ? &found->second : nullptr;
    };
  }
};

TEST_F(HAComparison, EachLineOfTwoKnownCodesIsOnePair) {
  const struct {
    const char* text;
    std::vector<std::string> pairs;  // "A/H"
  } cases[] = {
      {"600000,00001", {"600000/00001"}},
      {"600000", {}},
      {"600000,00001,注,x\r\n600001,00011\r\n", {"600000/00001", "600001/00011"}},
      {"600000,99999\r\n,00001\r\n600001 , 00011 \n", {"600001/00011"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pairs;
    for (const HAPair& pair : ReadHAComparePairs(c.text, Lookup())) {
      pairs.push_back(pair.a.GetCodeText() + "/" + pair.h.GetCodeText().substr(0, 5));
    }
    EXPECT_EQ(pairs, c.pairs) << c.text;
  }
}

TEST_F(HAComparison, TheDifferencesWaitForBothPrices) {
  HAPair pair;
  EXPECT_EQ(HADifferenceText(pair), "");
  pair.aPrice = 10.0F;
  EXPECT_EQ(HADifferenceText(pair), "");
  EXPECT_EQ(HADifferencePercentText(pair), "");
  pair.hPrice = 12.5F;
  EXPECT_EQ(HADifferenceText(pair), "2.50");
  EXPECT_EQ(HADifferencePercentText(pair), "25.00");
  pair.hPrice = 9.0F;
  EXPECT_EQ(HADifferenceText(pair), "-1.00");
  EXPECT_EQ(HADifferencePercentText(pair), "-10.00");
}

TEST_F(HAComparison, OneRequestPerSideCarriesTheCountAndTheCodes) {
  const std::vector<HAPair> pairs = ReadHAComparePairs("600000,00001\r\n600001,00011\r\n", Lookup());
  ASSERT_EQ(pairs.size(), 2u);
  for (const bool hShares : {false, true}) {
    const std::vector<std::byte> request = BuildHARequest(7, 0x1234, pairs, hShares);
    ASSERT_EQ(request.size(), 28u + 8u * 2u);
    platform::ByteReader reader(request);
    std::uint16_t type = 0, count = 0;
    std::uint8_t tag = 0;
    std::uint32_t key = 0;
    ASSERT_TRUE(reader.ReadU16LE(type) && reader.ReadU8(tag) && reader.Seek(4) && reader.ReadU32LE(key) &&
                reader.Seek(16) && reader.ReadU16LE(count) && reader.Seek(20));
    EXPECT_EQ(type, 0x0201);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(key, 0x1234u);
    EXPECT_EQ(count, 2);
    StockCode code;
    ASSERT_TRUE(foundation::ReadStockCode(reader, code));
    EXPECT_EQ(code, (hShares ? pairs[0].h : pairs[0].a).Code());
  }
}

// A pushed answer with one record per code, the price word at 8.
std::string PushAnswer(const std::vector<std::pair<StockCode, std::int32_t>>& records, std::int32_t count) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0A02);
  writer.WriteZeros(14);
  writer.WriteI32LE(count);
  for (const auto& [code, price] : records) {
    foundation::WriteStockCode(writer, code);
    writer.WriteI32LE(price);
    writer.WriteZeros(20);
  }
  return writer.ToString();
}

TEST_F(HAComparison, PushedPricesReachTheirSideOfEveryPairAndCutAnswersReadOnlyWholeRecords) {
  HAPriceBook book(ReadHAComparePairs("600000,00001\r\n600001,00001\r\n", Lookup()));
  const std::string answer = PushAnswer({{StockCode(0x1101, "600000"), 10000}, {StockCode(0x2101, "00001"), 12500},
                                         {StockCode(0x1101, "999999"), 1}},
                                        3);
  const std::vector<HAPriceUpdate> updates = ReadHAPrices(AnswerSpan(answer));
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[1].price, 12500);
  const std::vector<std::size_t> changed = book.Apply(updates);
  EXPECT_EQ(changed, (std::vector<std::size_t>{0, 1}));
  EXPECT_FALSE(book.Pairs()[0].aText.empty());
  EXPECT_FALSE(book.Pairs()[1].hText.empty()) << "the H share of both pairs";
  EXPECT_TRUE(book.Pairs()[1].aText.empty());
  EXPECT_NE(book.Pairs()[0].hPrice, 0.0F);

  // Every prefix reads only the records it holds whole; a count beyond the bytes reads what is there.
  for (std::size_t length = 0; length <= answer.size(); ++length) {
    const std::string cut = answer.substr(0, length);
    const std::size_t whole = length < 20 ? 0 : (length - 20) / 32;
    EXPECT_EQ(ReadHAPrices(AnswerSpan(cut)).size(), std::min<std::size_t>(whole, 3)) << length;
  }
  EXPECT_EQ(ReadHAPrices(AnswerSpan(PushAnswer({{StockCode(0x1101, "600000"), 1}}, 0x7FFFFFFF))).size(), 1u);
  EXPECT_EQ(ReadHAPrices(AnswerSpan(PushAnswer({{StockCode(0x1101, "600000"), 1}}, -1))).size(), 0u);
}

// A real-time answer: one row per code (its code, the common block, the type block of its class),
// the price word at 44 of each row.
std::string RealTimeAnswer(const std::vector<std::pair<StockCode, std::int32_t>>& rows, std::int32_t count) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0201);
  writer.WriteZeros(14);
  writer.WriteI32LE(count);
  for (const auto& [code, price] : rows) {
    const std::size_t length = marketdata::GetRealTimeTypeSize(code, marketdata::kRealTimeCommonBytes);
    foundation::WriteStockCode(writer, code);
    writer.WriteZeros(44 - 8);
    writer.WriteI32LE(price);
    writer.WriteZeros(length - 48);
  }
  return writer.ToString();
}

TEST_F(HAComparison, RealTimeRowsAreSteppedByTheirOwnLengthAndCutAnswersReadOnlyWholeRows) {
  // A stock row (144 bytes) and a Hong Kong row (140 bytes): each row's price is read at its own place.
  const std::vector<std::pair<StockCode, std::int32_t>> rows{{StockCode(0x1101, "600000"), 10000},
                                                             {StockCode(0x2101, "00001"), 12500}};
  const std::string answer = RealTimeAnswer(rows, 2);
  ASSERT_EQ(answer.size(), 20u + 144u + 140u);
  const std::vector<HAPriceUpdate> updates = ReadHAPrices(AnswerSpan(answer));
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].code, rows[0].first);
  EXPECT_EQ(updates[0].price, 10000);
  EXPECT_EQ(updates[1].code, rows[1].first);
  EXPECT_EQ(updates[1].price, 12500);

  // Every prefix reads only the rows it holds whole.
  for (std::size_t length = 0; length <= answer.size(); ++length) {
    const std::size_t whole = length >= 20 + 144 + 140 ? 2 : length >= 20 + 144 ? 1 : 0;
    EXPECT_EQ(ReadHAPrices(AnswerSpan(answer.substr(0, length))).size(), whole) << length;
  }
  // Counts beyond the rows read the rows there; a count of 2^31 (negative) or 0 reads none; a
  // count below the rows reads that many.
  const struct {
    std::int32_t count;
    std::size_t read;
  } counts[] = {{0x7FFFFFFF, 2}, {static_cast<std::int32_t>(0x80000000u), 0}, {0, 0}, {1, 1}};
  for (const auto& c : counts) {
    EXPECT_EQ(ReadHAPrices(AnswerSpan(RealTimeAnswer(rows, c.count))).size(), c.read) << c.count;
  }
  // A row of a class without a type block ends the walk.
  const std::string unknown = RealTimeAnswer(rows, 3) + std::string(8, '\xFF') + std::string(200, '\0');
  EXPECT_EQ(ReadHAPrices(AnswerSpan(unknown)).size(), 2u);
}

// --- The linked analysis ---

TEST(UniteAnalysis, PairsAreReadSectionBySectionUntilOneWithoutAMember) {
  std::map<std::string, std::map<std::string, std::string>> file{
      {"0", {{"A-Type", " 4353"}, {"A-Code", " 600000X"}, {"H-Type", "8449"}, {"H-Code", "00011"}}},
      {"1", {{"H-Type", "8449"}, {"H-Code", "00023"}}},
      // A member needs both its type and its code.
      {"2", {{"B-Type", "4354"}, {"A-Code", "600001"}}},
      {"3", {{"A-Type", "4353"}, {"A-Code", "600002"}}},
  };
  const auto read = [&file](const std::string& section, const char* key) {
    const auto found = file[section].find(key);
    return found != file[section].end() ? found->second : std::string();
  };
  std::vector<StockCode> asked;
  std::vector<CStockRecord> records(8);
  const auto lookup = [&](const StockCode& code) -> const CStockRecord* {
    asked.push_back(code);
    records[asked.size() - 1].SetCode(code);
    return &records[asked.size() - 1];
  };
  const std::vector<UniteStockPair> pairs = ReadUnitePairs(read, lookup);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(asked[0], StockCode(0x1101, "600000"));
  EXPECT_NE(pairs[0].A, nullptr);
  EXPECT_EQ(pairs[0].B, nullptr);
  EXPECT_EQ(pairs[1].A, nullptr);
  EXPECT_NE(pairs[1].H, nullptr);
  EXPECT_EQ(asked.size(), 3u) << "section 3 comes after the empty section 2 and is not read";
}

TEST(UniteAnalysis, TheRequestForTwoPairsIs76BytesWithSixCodes) {
  const CStockRecord a = LinkedStock(0x1101, "600000", "甲");
  const CStockRecord h = LinkedStock(0x2101, "00011", "港");
  const std::vector<UniteStockPair> pairs{{&a, nullptr, &h}, {nullptr, nullptr, &h}};
  const std::vector<std::byte> request = BuildUniteRequest(5, pairs);
  ASSERT_EQ(request.size(), 76u);
  platform::ByteReader reader(request);
  std::uint16_t type = 0, count = 0;
  std::uint8_t tag = 0;
  ASSERT_TRUE(reader.ReadU16LE(type) && reader.ReadU8(tag) && reader.Seek(16) && reader.ReadU16LE(count));
  EXPECT_EQ(type, 0x0201);
  EXPECT_EQ(tag, 5);
  EXPECT_EQ(count, 6);
  StockCode codes[6];
  ASSERT_TRUE(reader.Seek(20));
  for (StockCode& code : codes) ASSERT_TRUE(foundation::ReadStockCode(reader, code));
  EXPECT_EQ(codes[0], a.Code());
  EXPECT_TRUE(codes[1].IsNull());
  EXPECT_EQ(codes[2], h.Code());
  EXPECT_TRUE(codes[3].IsNull());
  EXPECT_EQ(codes[5], h.Code());
}

TEST(UniteAnalysis, CellsShowCodesNamesTotalsAndRatiosWithMissingValuesAsZero) {
  const CStockRecord a = LinkedStock(0x1101, "600000", "甲公司");
  const CStockRecord h = LinkedStock(0x2101, "00011", "港岛");
  std::map<int, double> fields;
  const UniteFinance finance = [&fields](const CStockRecord&, int field, double& value) {
    const auto found = fields.find(field);
    value = found != fields.end() ? found->second : 0;
    return true;
  };
  const UniteStockPair pair{&a, nullptr, &h};
  const auto cell = [&](std::uint16_t id) {
    std::string text = "unchanged";
    UniteCellText(pair, id, finance, text);
    return text;
  };
  fields = {{11151, 1000}, {11157, 600}, {11155, 0}, {11156, 250}};
  EXPECT_EQ(cell(11223), "600000");
  EXPECT_EQ(cell(11224), "甲公司");
  EXPECT_EQ(cell(11238), "unchanged") << "no B share";
  EXPECT_EQ(cell(11252), "港岛");
  EXPECT_EQ(cell(11267), "1000.000000");
  EXPECT_EQ(cell(11228), "60.00%");
  EXPECT_EQ(cell(11242), "0.00%");
  EXPECT_EQ(cell(11256), "25.00%");
  EXPECT_EQ(cell(11230), "unchanged");
  fields[11151] = -2147483648.0;
  EXPECT_EQ(cell(11267), "0.000000");
  EXPECT_EQ(cell(11228), "0.00%");
  // A total of exactly zero would divide by zero: it counts as missing.
  fields[11151] = 0;
  EXPECT_EQ(cell(11228), "0.00%");
  // Without an A share the finance cells stay as they are.
  const UniteStockPair hOnly{nullptr, nullptr, &h};
  std::string text = "unchanged";
  EXPECT_FALSE(UniteCellText(hOnly, 11267, finance, text));
  EXPECT_FALSE(UniteCellText(hOnly, 11224, finance, text));
  EXPECT_EQ(text, "unchanged");
}

// Numbers sorted as text put "9.00%" above "10.00%": cells that are numbers sort by their values,
// descending first, and other texts byte-wise.
TEST(UniteAnalysis, TheSortComparesNumbersByValueAndTextsByteWiseDescendingFirst) {
  const struct {
    std::vector<std::string> cells, descending, ascending;
  } cases[] = {
      {{"9.00%", "10.00%", "-1.50%"}, {"10.00%", "9.00%", "-1.50%"}, {"-1.50%", "9.00%", "10.00%"}},
      {{"2.5", "12", "0.75"}, {"12", "2.5", "0.75"}, {"0.75", "2.5", "12"}},
      {{"600000", "900901"}, {"900901", "600000"}, {"600000", "900901"}},
      {{"b", "a", "c"}, {"c", "b", "a"}, {"a", "b", "c"}},
      // A text that is not a number as a whole ("1.2x", "%", "") compares as text.
      {{"1.2x", "10", "%"}, {"10", "1.2x", "%"}, {"%", "1.2x", "10"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> cells = c.cells;
    std::stable_sort(cells.begin(), cells.end(), [](const auto& l, const auto& r) { return UniteCellBefore(l, r, true); });
    EXPECT_EQ(cells, c.descending);
    std::stable_sort(cells.begin(), cells.end(), [](const auto& l, const auto& r) { return UniteCellBefore(l, r, false); });
    EXPECT_EQ(cells, c.ascending);
  }
}

// A code the tables do not hold gave the default instrument in its place: it stays absent, and
// its code is named for the message.
TEST(UniteAnalysis, AnUnknownCodeLeavesItsMemberAbsentAndIsNamed) {
  std::map<std::string, std::map<std::string, std::string>> file{
      {"0", {{"A-Type", "4353"}, {"A-Code", "600000"}, {"H-Type", "8449"}, {"H-Code", "09999"}}},
      {"1", {{"A-Type", "4353"}, {"A-Code", "699999"}}},
  };
  const auto read = [&file](const std::string& section, const char* key) {
    const auto found = file[section].find(key);
    return found != file[section].end() ? found->second : std::string();
  };
  CStockRecord known;
  known.SetCode(StockCode(0x1101, "600000"));
  const auto lookup = [&](const StockCode& code) -> const CStockRecord* { return code == known.Code() ? &known : nullptr; };
  std::vector<std::string> unknown;
  const std::vector<UniteStockPair> pairs = ReadUnitePairs(read, lookup, &unknown);
  ASSERT_EQ(pairs.size(), 1u) << "a pair with no known member is left out";
  EXPECT_EQ(pairs[0].A, &known);
  EXPECT_EQ(pairs[0].H, nullptr);
  EXPECT_EQ(unknown, (std::vector<std::string>{"09999", "699999"}));
  EXPECT_EQ(UniteUnknownCodesText(unknown), "代码09999、699999不存在!");
}

TEST(UniteAnalysis, TheColumnFileIsReadBackWholeOrNotAtAll) {
  const std::vector<UniteColumn> columns = DefaultUniteColumns();
  ASSERT_EQ(columns.size(), 12u);
  const std::vector<std::byte> bytes = WriteUniteColumns(columns);
  std::vector<UniteColumn> read;
  ASSERT_TRUE(ReadUniteColumns(bytes, read));
  EXPECT_EQ(read, columns);
  // Every prefix is refused and leaves the columns as they were.
  const std::vector<UniteColumn> before{{1, "x"}};
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    std::vector<UniteColumn> kept = before;
    EXPECT_FALSE(ReadUniteColumns(std::span(bytes).first(length), kept)) << length;
    EXPECT_EQ(kept, before);
  }
  // A count of 2^31 (and of 2^31 - 1) and a caption longer than the file.
  for (const std::uint32_t count : {0x80000000u, 0x7FFFFFFFu, 13u}) {
    std::vector<std::byte> changed = bytes;
    for (int k = 0; k < 4; ++k) changed[static_cast<std::size_t>(k)] = static_cast<std::byte>((count >> (8 * k)) & 0xFF);
    std::vector<UniteColumn> kept = before;
    EXPECT_FALSE(ReadUniteColumns(changed, kept)) << count;
    EXPECT_EQ(kept, before);
  }
  platform::Archive archive;
  archive.WriteLong(1);
  archive.WriteWord(11224);
  archive.WriteByte(0xFF);
  archive.WriteWord(0x4000);
  archive.WriteBytes(std::vector<std::byte>(8, std::byte{'a'}));
  std::vector<UniteColumn> kept = before;
  EXPECT_FALSE(ReadUniteColumns(archive.Bytes(), kept));
  EXPECT_EQ(kept, before);
}

TEST(UniteAnalysis, RandomColumnFilesNeverReadPastTheirBytes) {
  std::mt19937 random(102);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::byte> bytes(random() % 64);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random() & 0xFF);
    if (bytes.size() >= 4 && round % 2 == 0) bytes[0] = std::byte{2}, bytes[1] = bytes[2] = bytes[3] = std::byte{0};
    std::vector<UniteColumn> columns;
    if (ReadUniteColumns(bytes, columns)) EXPECT_LE(columns.size(), bytes.size());
  }
}

}  // namespace
