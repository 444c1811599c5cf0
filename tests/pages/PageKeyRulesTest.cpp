#include "pages/PageKeyRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PageKeyRulesTest, IndexPagesAndIndexSetsStepOverTheirGaps) {
  const struct Row {
    int kind;
    bool next;
    int to;
  } pages[] = {{17, true, 19}, {20, true, 24}, {26, true, 28}, {29, true, 33}, {34, true, 16}, {16, false, 34},
               {19, false, 17}, {24, false, 20}, {28, false, 26}, {33, false, 29}, {40, true, 0}, {96, false, 0}};
  for (const Row& row : pages) {
    EXPECT_EQ(pages::StepIndexPageKind(row.kind, row.next), row.to) << row.kind << (row.next ? " down" : " up");
  }
  const struct SetRow {
    int kind;
    int market;
    bool next;
    int to;
  } sets[] = {{23, 0x1100, true, 17}, {17, 0x1100, false, 23}, {18, 0x1101, true, 21}, {32, 0x1200, true, 26},
              {26, 0x1201, false, 32}, {19, 0x1100, true, 0}, {17, 0x1200, true, 0}, {17, 0x4100, true, 0}};
  for (const SetRow& row : sets) {
    EXPECT_EQ(pages::StepIndexInSet(row.kind, row.market, row.next), row.to) << row.kind << " " << row.market;
  }
}

TEST(PageKeyRulesTest, FunctionKeysGiveKindAndPeriodWord) {
  const struct Row {
    const char* name;
    int kind;
    std::int32_t flags;
    bool rights20, unit;
    int kindOfCode;
    bool handled;
    int toKind;
    std::int32_t toFlags;
  } rows[] = {
      {"intraday to day bars", 96, 0x30, true, false, 96, true, 105, 0x06},
      {"intraday unit to day bars", 96, 0x30, true, true, 96, true, 105, 0x20006},
      {"day bars to intraday", 105, 0x30006, true, false, 96, true, 96, 0x30030},
      {"day bars to intraday without right 20", 105, 0x30106, false, false, 96, true, 96, 0x30135},
      {"index page to index bars", 20, 0x30, true, false, 17, true, 36, 0x06},
      {"index bars to the index's own page", 36, 0x30006, true, false, 17, true, 17, 0x30006},
      {"multi-index page stays", 24, 0x30, true, false, 24, false, 24, 0x30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const pages::AnalysisSwitch change =
        pages::SwitchAnalysisKind(row.kind, row.flags, row.rights20, row.unit, row.kindOfCode);
    EXPECT_EQ(change.handled, row.handled);
    EXPECT_EQ(change.kind, row.toKind);
    EXPECT_EQ(change.flags, row.toFlags);
  }
  const struct PeriodRow {
    int kind;
    std::int32_t flags;
    bool next, unit;
    std::int32_t to;
    int named = 0;  // the period a period command names
  } periods[] = {{105, 0x30009, true, false, 0x30001}, {105, 0x30001, false, false, 0x30009},
                 {105, 0x30007, false, false, 0x30006}, {105, 0x30006, true, false, 0x30007},
                 {105, 0x30006, false, true, 0x3000A}, {105, 0x30005, true, false, 0x3000A},
                 {105, 0x3000A, true, false, 0x30006}, {105, 0x5000006, true, false, 0x70007},
                 {96, 0x130, false, false, 0x30101},    {105, 0x30006, true, false, 0x30001, 1},
                 {105, 0x30006, true, true, 0x3000A, 10}};
  for (const PeriodRow& row : periods) {
    EXPECT_EQ(pages::PeriodKeyFlags(row.kind, row.flags, row.next, row.unit, row.named), row.to)
        << std::hex << row.flags << (row.next ? " F8" : " F7");
  }
}

TEST(PageKeyRulesTest, EntriesOfDigitsStandForPagesAndKeys) {
  using pages::EntryKind;
  const struct Row {
    const char* text;
    EntryKind kind;
    int value;
  } rows[] = {{"0", EntryKind::kMainMenu, 0},       {"6", EntryKind::kQuickRecord, 6},
              {"54", EntryKind::kSectorList, 3},    {"59", EntryKind::kQuickRecord, 59},
              {"05", EntryKind::kFunctionKey, 5},   {"10", EntryKind::kFunctionKey, 10},
              {"8123", EntryKind::kQuickRecord, 8123}, {"600000", EntryKind::kInstrument, 600000},
              {"999", EntryKind::kInstrument, 0},   {"PF", EntryKind::kInstrument, 0},
              {"", EntryKind::kInstrument, 0}};
  for (const Row& row : rows) {
    const pages::EntryMeaning meaning = pages::ClassifyEntry(row.text);
    EXPECT_EQ(meaning.kind, row.kind) << row.text;
    if (row.kind != EntryKind::kInstrument) EXPECT_EQ(meaning.value, row.value) << row.text;
  }
  for (auto [number, place] : {std::pair{31, 1}, {65, 1}, {71, 2}, {76, 2}, {81, 3}, {8123, 3}, {9099, 3},
                               {59, 0}, {9100, 0}, {7900, 0}}) {
    EXPECT_EQ(pages::QuickRecordPlace(number), place) << number;
  }
}

TEST(PageKeyRulesTest, FuturesProductLettersAndTheInformationAddress) {
  const struct Row {
    int type;
    const char* code;
    bool found;
    const char* prefix;
  } rows[] = {{0x4600, "CF2405", true, "CF"}, {0x4610, "A1", true, "A"},    {0x4600, "A12345", true, "A1"},
              {0x4100, "CU2405", true, "C"},  {0x4100, "1234", false, ""},  {0x4401, "AU2406", false, ""},
              {0x4402, "IF2406", true, "IF"}, {0x4200, "12", false, ""},    {0x4700, "AB12", false, ""},
              {0x1101, "600000", false, ""},  {0x4620, "X", false, ""}};
  for (const Row& row : rows) {
    std::string prefix = "old";
    EXPECT_EQ(pages::GetFuturesProductPrefix(foundation::StockCode(static_cast<foundation::MarketType>(row.type), row.code),
                                             prefix),
              row.found)
        << row.code;
    EXPECT_EQ(prefix, row.prefix) << row.code;
  }
  // The code goes into the one "%s" encoded; other "%" sequences stay as they are.
  EXPECT_EQ(pages::FormatInformationAddress("http://f10.example/%s.html", "600000"), "http://f10.example/600000.html");
  EXPECT_EQ(pages::FormatInformationAddress("http://x/?c=%s&d=%d%s", "a b&c/"), "http://x/?c=a%20b%26c%2F&d=%d%s");
  EXPECT_EQ(pages::FormatInformationAddress("http://x/plain", "600000"), "http://x/plain");
}

}  // namespace
