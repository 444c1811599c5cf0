// The K-line data editor's bars apart from its window: bars from the edit boxes' texts and back,
// replacing, inserting and deleting, bar files read within their bytes, and the dates a bar may
// carry.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "datamaint/DataDownloadRecords.h"
#include "datamaint/KLineDataEditRecords.h"

namespace datamaint {
namespace {

marketdata::DayRecord Bar(std::uint32_t date, std::int32_t close = 0) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.close = close;
  return bar;
}
std::vector<std::uint32_t> Dates(const std::vector<marketdata::DayRecord>& bars) {
  std::vector<std::uint32_t> dates;
  for (const auto& bar : bars) dates.push_back(bar.date);
  return dates;
}

TEST(KLineDataEditTest, BarsFromTheEditTextsAndBack) {
  BarTexts texts{"20240105", "10.00", "10.50", "9.80", "10.23", "12345.9", "123456"};
  const auto bar = BuildBarFromTexts(texts, 100);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->date, 20240105u);
  EXPECT_EQ(bar->open, 1000);
  EXPECT_EQ(bar->high, 1050);
  EXPECT_EQ(bar->low, 980);
  // A typed price keeps its last cent (10.23 × 100 is 1022.999… in binary).
  EXPECT_EQ(bar->close, 1023);
  EXPECT_EQ(bar->volume, 12345u);
  // The amount is kept in thousands: 123456 is 123 and shown again as 123000.
  EXPECT_EQ(bar->amount, 123);
  const BarTexts shown = FormatBarTexts(*bar, 100, 2);
  EXPECT_EQ(shown.date, "20240105");
  EXPECT_EQ(shown.close, "10.23");
  EXPECT_EQ(shown.volume, "12345");
  EXPECT_EQ(shown.amount, "123000");
  // Prices of three decimals, negative and absurd numbers stay within their fields.
  EXPECT_EQ(BuildBarFromTexts({"1", "3.141", "", "", "", "", ""}, 1000)->open, 3141);
  EXPECT_EQ(BuildBarFromTexts({"1", "1e30", "", "", "-1e30", "-5", "nan"}, 100)->open, 2147483647);
  EXPECT_EQ(BuildBarFromTexts({"1", "1e30", "", "", "-1e30", "-5", "nan"}, 100)->close, -2147483647 - 1);
  EXPECT_EQ(BuildBarFromTexts({"1", "", "", "", "", "-5", ""}, 100)->volume, 0u);
  EXPECT_FALSE(BuildBarFromTexts(texts, 0));
}

TEST(KLineDataEditTest, ReplaceInsertAndDelete) {
  const std::vector<marketdata::DayRecord> bars = {Bar(1), Bar(2), Bar(3)};
  struct Case {
    const char* name;
    int index;
    BarEdit edit;
    std::optional<std::vector<std::uint32_t>> dates;
  };
  const Case cases[] = {
      {"replace the middle", 1, BarEdit::kReplace, std::vector<std::uint32_t>{1, 9, 3}},
      {"insert at the front", 0, BarEdit::kInsertBefore, std::vector<std::uint32_t>{9, 1, 2, 3}},
      {"insert before the last", 2, BarEdit::kInsertBefore, std::vector<std::uint32_t>{1, 2, 9, 3}},
      {"delete the last", 2, BarEdit::kDelete, std::vector<std::uint32_t>{1, 2}},
      {"delete the first", 0, BarEdit::kDelete, std::vector<std::uint32_t>{2, 3}},
      {"an index past the bars", 3, BarEdit::kReplace, std::nullopt},
      {"no bar shown", -1, BarEdit::kDelete, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto edited = EditBars(bars, c.index, c.edit, Bar(9));
    ASSERT_EQ(edited.has_value(), c.dates.has_value()) << c.name;
    if (edited) EXPECT_EQ(Dates(*edited), *c.dates) << c.name;
  }
  EXPECT_FALSE(EditBars({}, 0, BarEdit::kInsertBefore, Bar(9)));
}

TEST(KLineDataEditTest, BarFilesLoadOnlyWhole) {
  std::vector<marketdata::DayRecord> bars;
  for (std::uint32_t d = 0; d < 10; ++d) bars.push_back(Bar(20240101 + d, static_cast<std::int32_t>(d)));
  const std::string bytes = WriteBarFileBytes(bars);
  ASSERT_EQ(bytes.size(), 400u);
  const auto read = ReadBarFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, bars);  // a saved file loads back to the same bars
  const std::string longer = bytes + "x";
  EXPECT_FALSE(ReadBarFile(std::as_bytes(std::span(longer.data(), longer.size()))));
  // Every prefix: whole records or nothing.
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::vector<std::byte> prefix(std::as_bytes(std::span(bytes.data(), n)).begin(),
                                        std::as_bytes(std::span(bytes.data(), n)).end());
    const auto part = ReadBarFile(prefix);
    EXPECT_EQ(part.has_value(), n % 40 == 0) << n;
    if (part) EXPECT_EQ(part->size(), n / 40);
  }
}

TEST(KLineDataEditTest, ValidBarDates) {
  struct Case {
    std::uint32_t date;
    bool valid;
  };
  const Case cases[] = {
      {20240229, true},   {20230229, false}, {20000229, true},   {19000229, false}, {13000101, true},
      {12991231, false},  {29991231, true},  {30000101, false},  {20241301, false}, {20240100, false},
      {20240431, false},  {0, false},        {1501020930, true}, {1501022400, false}, {1501022360, false},
      {1502290930, false}, {3402290930, true}, {801020930, false}, {4294967295u, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidBarDate(c.date), c.valid) << c.date;
  std::mt19937 random(147);
  for (int i = 0; i < 20000; ++i) IsValidBarDate(static_cast<std::uint32_t>(random()));
}

TEST(KLineDataEditTest, PeriodsOfFilesAndUploads) {
  EXPECT_EQ(FilesOfPeriod(6)->dataKind, 16);
  EXPECT_STREQ(FilesOfPeriod(1)->folder, "一分钟/");
  EXPECT_STREQ(FilesOfPeriod(2)->folder, "五分钟/");
  EXPECT_FALSE(FilesOfPeriod(3));  // 15 minutes are made from the five-minute bars
  EXPECT_FALSE(FilesOfPeriod(9));
  EXPECT_EQ(UploadKindOfPeriod(4)->dataKind, 48u);
  EXPECT_EQ(UploadKindOfPeriod(4)->multiplier, 6);
  EXPECT_EQ(UploadKindOfPeriod(8)->multiplier, 30);
  EXPECT_FALSE(UploadKindOfPeriod(9));
  // A corrected day bar as it goes to the server: 365 bytes, size word 298, kind 16.
  const marketdata::DayRecord bar = Bar(20240105, 1023);
  const std::string packet = BuildModificationRequest(1, 77, UploadKindOfPeriod(6)->dataKind, 0,
                                                      foundation::StockCode(0x1101, "600000"),
                                                      std::as_bytes(std::span(&bar, 1)));
  EXPECT_EQ(packet.size(), 365u);
  EXPECT_EQ(static_cast<unsigned char>(packet[16]) | static_cast<unsigned char>(packet[17]) << 8, 298);
  EXPECT_EQ(packet[22], 16);
}

}  // namespace
}  // namespace datamaint
