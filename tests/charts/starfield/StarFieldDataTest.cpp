// The star field's request for a code list, a sector and a category, and the reading of answers
// that state more than they hold.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "charts/starfield/StarFieldData.h"
#include "platform/ByteWriter.h"

namespace {

std::string Hex(std::span<const std::byte> bytes) {
  std::string out;
  char two[3];
  for (std::byte b : bytes) {
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>(b));
    out += two;
  }
  return out;
}

foundation::CStockRecord Stock(const char* code) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, code));
  return stock;
}

TEST(StarFieldRequest, CodeListSectorAndCategoryGiveTheirBytes) {
  const foundation::CStockRecord first = Stock("600000"), second = Stock("600004");
  const std::vector<const foundation::CStockRecord*> members{&first, &second};
  settings::CodeRecord list;
  list.flags = 0x300;
  settings::CodeRecord sector;
  sector.flags = 0x200;
  sector.SetName("MYSECTOR");
  settings::CodeRecord category;
  category.code = foundation::StockCode(0x1141, "");
  const std::string head = "0202" "05" "00" "04030201" "0111363030303030";
  const std::string masks = "08000000" "00000000";
  const struct {
    const char* name;
    const settings::CodeRecord* record;
    int xField, yField;
    std::size_t size;
    std::string bytes;  // the first bytes; the rest are zero
  } cases[] = {
      // 8n + 44 bytes; the head's count states the 8n + 24 bytes after it.
      {"list", &list, 11157, 10049, 60,
       head + "0500" "0000" + masks + "0008" "0200" "0111363030303030" "0111363030303034"},
      {"sector", &sector, 11157, 10049, 468,
       head + "3800" "0000" + masks + "0004" "2c00" "00000000" "4d59534543544f52"},
      // The whole class (bit 0x40) asks both exchanges of the sub-type.
      {"category", &category, 10057, 10051, 44,
       head + "0300" "0000" "18000004" "00000000" "0113" "0000" "4111202020202020"},
      {"finance only", &category, 11151, 11172, 0, ""},
  };
  for (const auto& c : cases) {
    const childframe::RequestBuffer request =
        charts::BuildStarFieldRequest(*c.record, members, c.xField, c.yField, 5, 0x01020304, &first);
    ASSERT_EQ(request.size(), c.size) << c.name;
    const std::string hex = Hex(request);
    EXPECT_EQ(hex.substr(0, c.bytes.size()), c.bytes) << c.name;
    EXPECT_EQ(hex.find_first_not_of('0', c.bytes.size()), std::string::npos) << c.name;
  }
}

// A 0x0202 answer head with masks and stated length, then the records.
std::vector<std::byte> FieldAnswer(std::uint32_t maskA, std::uint32_t length, const std::vector<std::byte>& records) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0202);
  writer.WriteZeros(14);
  writer.WriteU32LE(maskA);
  writer.WriteU32LE(0);
  writer.WriteU32LE(length);
  writer.WriteBytes(records);
  return writer.TakeBytes();
}

std::vector<std::byte> PriceRecord(const foundation::StockCode& code, std::int32_t price) {
  platform::ByteWriter writer;
  foundation::WriteStockCode(writer, code);
  writer.WriteI32LE(price);
  return writer.TakeBytes();
}

TEST(StarFieldAnswers, RecordsAreReadOnlyWithinTheBytesReceived) {
  std::vector<std::byte> two = PriceRecord(foundation::StockCode(0x1101, "600000"), 12340);
  const std::vector<std::byte> other = PriceRecord(foundation::StockCode(0x1101, "600004"), 5670);
  two.insert(two.end(), other.begin(), other.end());
  const struct {
    const char* name;
    std::vector<std::byte> answer;
    bool read;
    std::size_t count;
  } cases[] = {
      {"whole", FieldAnswer(0x8, 24, two), true, 2},
      {"length past the bytes", FieldAnswer(0x8, 36, two), false, 0},
      {"a record cut short", FieldAnswer(0x8, 20, std::vector<std::byte>(two.begin(), two.begin() + 20)), false, 0},
      {"huge length", FieldAnswer(0x8, 0xFFFFFFF0u, two), false, 0},
      {"head only", std::vector<std::byte>(two.begin(), two.begin() + 10), false, 0},
  };
  for (const auto& c : cases) {
    std::vector<charts::StarQuote> quotes(3);
    EXPECT_EQ(charts::ReadFieldRowsAnswer(c.answer, quotes), c.read) << c.name;
    EXPECT_EQ(quotes.size(), c.count) << c.name;
  }
  std::vector<charts::StarQuote> quotes;
  ASSERT_TRUE(charts::ReadFieldRowsAnswer(FieldAnswer(0x8, 24, two), quotes));
  EXPECT_EQ(quotes[1].code, foundation::StockCode(0x1101, "600004"));
  EXPECT_EQ(quotes[1].now.newPrice, 5670);
}

}  // namespace
