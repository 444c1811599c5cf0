#include "pages/CViewTuvSmall.h"
#include "pages/CViewPQNSmall.h"
#include "charts/tables/CDrawRSmallViewQuote.h"
#include "childframe/RequestTag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "marketdata/TradingSessions.h"
#include "tests/support/TestFolder.h"

namespace {

using pages::CViewTuvSmall;

const foundation::StockCode kShare(0x1101, "600000");

// A day-bar answer for the page: N records of the dates, oldest first, prices of the date.
std::vector<std::byte> Answer(std::uint32_t key, const std::vector<std::int32_t>& dates,
                              std::optional<std::int32_t> count = std::nullopt, std::uint16_t type = 0x0402) {
  std::vector<std::byte> answer(20);
  std::memcpy(answer.data(), &type, 2);
  std::memcpy(answer.data() + 4, &key, 4);
  const auto code = kShare.ToBytes();
  std::memcpy(answer.data() + 8, code.data(), 8);
  const std::int32_t n = count.value_or(static_cast<std::int32_t>(dates.size()));
  std::memcpy(answer.data() + 16, &n, 4);
  for (std::int32_t date : dates) {
    std::int32_t record[8] = {date, 10000, 12000, 9000, date % 100 * 1000, 5000, 700, 0};
    const auto* bytes = reinterpret_cast<const std::byte*>(record);
    answer.insert(answer.end(), bytes, bytes + sizeof record);
  }
  return answer;
}

std::vector<std::int32_t> Dates(int first, int count) {
  std::vector<std::int32_t> dates;
  for (int i = 0; i < count; ++i) dates.push_back(20240101 + first + i);
  return dates;
}

std::vector<std::byte> ReadCache() {
  std::ifstream in(foundation::GetAppDirectory() + "LMEDATA/1-600000.dat", std::ios::binary);
  const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(chars.size());
  if (!chars.empty()) std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

std::vector<std::int32_t> CachedDates(const std::vector<std::byte>& cache) {
  std::vector<std::int32_t> dates;
  for (std::size_t at = 0; at + 28 <= cache.size(); at += 28) {
    std::int32_t date = 0;
    std::memcpy(&date, cache.data() + at, 4);
    dates.push_back(date);
  }
  return dates;
}

class SmallPageCache : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(foundation::GetAppDirectory() + "LMEDATA"); }
  CViewTuvSmall page;
};

TEST_F(SmallPageCache, AnswersMergeNewestFirstAndEachDateOnce) {
  // Ten records into an empty cache: 280 bytes, newest first, prices in currency units.
  EXPECT_EQ(page.TakeAnswer(Answer(page.RequestKey(), Dates(0, 10))), 10);
  std::vector<std::byte> cache = ReadCache();
  ASSERT_EQ(cache.size(), 280u);
  EXPECT_EQ(CachedDates(cache).front(), 20240110);
  EXPECT_EQ(CachedDates(cache).back(), 20240101);
  float open = 0, volume = 0, amount = 0;
  std::memcpy(&open, cache.data() + 4, 4);
  std::memcpy(&volume, cache.data() + 20, 4);
  std::memcpy(&amount, cache.data() + 24, 4);
  double unit = marketdata::GetPriceUnitOfCode(&kShare);
  if (!(unit > 0)) unit = 1000;
  EXPECT_FLOAT_EQ(open, static_cast<float>(10000 / unit));
  EXPECT_FLOAT_EQ(volume, 700.0f);
  EXPECT_FLOAT_EQ(amount, 500.0f);

  // The same dates again: replaced, the length kept (the oldest one too).
  EXPECT_EQ(page.TakeAnswer(Answer(page.RequestKey(), Dates(0, 10))), 10);
  EXPECT_EQ(ReadCache().size(), 280u);
  // Overlapping and newer dates: each date once, newest first.
  EXPECT_EQ(page.TakeAnswer(Answer(page.RequestKey(), Dates(5, 10))), 15);
  const std::vector<std::int32_t> dates = CachedDates(ReadCache());
  ASSERT_EQ(dates.size(), 15u);
  for (std::size_t i = 0; i + 1 < dates.size(); ++i) EXPECT_GT(dates[i], dates[i + 1]) << i;
  // An older stretch goes behind the cached records.
  const std::vector<std::byte> olderAnswer = Answer(0, {20231201, 20231202});
  const std::vector<std::byte> older =
      pages::MergeDayCache(ReadCache(), std::span<const std::byte>(olderAnswer).subspan(20), 1000);
  EXPECT_EQ(CachedDates(older).back(), 20231201);
  EXPECT_EQ(CachedDates(older).size(), 17u);
}

TEST_F(SmallPageCache, ABrokenCacheIsRewrittenFromTheAnswer) {
  std::filesystem::create_directories(foundation::GetAppDirectory() + "LMEDATA");
  std::ofstream(foundation::GetAppDirectory() + "LMEDATA/1-600000.dat", std::ios::binary) << std::string(30, 'x');
  EXPECT_EQ(page.TakeAnswer(Answer(page.RequestKey(), Dates(0, 3))), 3);
  EXPECT_EQ(ReadCache().size(), 84u);
}

TEST_F(SmallPageCache, AnswersNotForThePageOrCutShortWriteNothing) {
  const struct {
    const char* name;
    std::vector<std::byte> answer;
  } rows[] = {
      {"another key", Answer(page.RequestKey() + 1, Dates(0, 4))},
      {"another type", Answer(page.RequestKey(), Dates(0, 4), std::nullopt, 0x0201)},
      {"a count of 2^31 - 1", Answer(page.RequestKey(), Dates(0, 4), 0x7FFFFFFF)},
      {"a negative count", Answer(page.RequestKey(), Dates(0, 4), static_cast<std::int32_t>(0x80000000u))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(page.TakeAnswer(row.answer), 0);
  }
  // Each of the three answer types cut short at every prefix.
  for (std::uint16_t type : {0x0400, 0x0402, 0x040D}) {
    const std::vector<std::byte> whole = Answer(page.RequestKey(), Dates(0, 4), std::nullopt, type);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      EXPECT_EQ(page.TakeAnswer(std::span<const std::byte>(whole).first(cut)), 0) << type << " " << cut;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(foundation::GetAppDirectory() + "LMEDATA/1-600000.dat"));
  // Of the three answer types each is taken.
  for (std::uint16_t type : {0x0400, 0x0402, 0x040D}) EXPECT_EQ(page.TakeAnswer(Answer(page.RequestKey(), Dates(0, 4), std::nullopt, type)), 4) << type;
}

TEST_F(SmallPageCache, RandomCachesMergeWithinTheirBytes) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::byte> cache(random() % 200);
    for (std::byte& b : cache) b = static_cast<std::byte>(random());
    std::vector<std::byte> records((random() % 5) * 32);
    for (std::byte& b : records) b = static_cast<std::byte>(random());
    const std::vector<std::byte> merged = pages::MergeDayCache(cache, records, 1000);
    EXPECT_EQ(merged.size() % 28, 0u);
    EXPECT_LE(merged.size(), (cache.size() % 28 == 0 ? cache.size() : 0) + records.size() / 32 * 28);
  }
}

TEST(SmallPage, RequestNameAndShownText) {
  const std::vector<std::byte> request = pages::BuildDayBarRequest(kShare, 5, 0x12345678);
  ASSERT_EQ(request.size(), 44u);
  std::uint16_t type = 0, units = 0, bars = 0, unit = 0;
  std::int32_t multiple = 0;
  std::uint32_t key = 0;
  std::memcpy(&type, request.data(), 2);
  std::memcpy(&key, request.data() + 4, 4);
  std::memcpy(&units, request.data() + 16, 2);
  std::memcpy(&multiple, request.data() + 24, 4);
  std::memcpy(&bars, request.data() + 28, 2);
  std::memcpy(&unit, request.data() + 30, 2);
  EXPECT_EQ(type, 0x0402);
  EXPECT_EQ(static_cast<std::int8_t>(request[2]), 5);
  EXPECT_EQ(key, 0x12345678u);
  EXPECT_EQ(units, 3);
  EXPECT_EQ(multiple, 1);
  EXPECT_EQ(bars, 10);
  EXPECT_EQ(unit, 16);
  EXPECT_EQ(std::memcmp(request.data() + 8, request.data() + 32, 8), 0);

  EXPECT_EQ(pages::DayCacheFileName(kShare), "1-600000.dat");
  EXPECT_EQ(pages::DayCacheFileName(foundation::StockCode(0x1201, "000001")), "0-000001.dat");
  // A code that is no plain code names no file.
  EXPECT_EQ(pages::DayCacheFileName(foundation::StockCode(0x1101, "../a")), "");

  CViewTuvSmall page;
  EXPECT_EQ(page.ShownText(), "");
  foundation::CStockRecord stock;
  stock.SetCode(kShare);
  EXPECT_EQ(page.SetPageStock(&stock, 0), 1);
  EXPECT_EQ(page.SetPageStock(nullptr, 0), 0);
  EXPECT_EQ(page.ShownText(), "600000");
  page.SetNameText("一个很长的名字一个很长的名字");
  EXPECT_LE(page.ShownText().size(), 25u);
}

TEST(SmallQuotePage, MakesItsCardOnceAndHandsItTheInstrumentAndTheRequest) {
  pages::CViewPQNSmall page;
  page.resize(360, 260);
  page.show();
  childframe::StockItemList items;
  EXPECT_TRUE(page.BuildRequest(1, 0, items).empty()) << "no card, no request";
  EXPECT_EQ(page.SetPageStock(nullptr, 0), 0);
  EXPECT_EQ(page.Table(), nullptr) << "no record, no card";
  page.OnInitialUpdate();
  charts::CDrawRSmallViewQuote* card = page.Table();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(page.GetMainObject(), card);
  EXPECT_EQ(card->GetObjectRect(), page.rect());
  EXPECT_TRUE(page.BuildRequest(1, 0, items).empty()) << "no instrument, no request";

  foundation::CStockRecord stock;
  stock.SetCode(kShare);
  EXPECT_EQ(page.SetPageStock(&stock, 0), 1);
  page.OnInitialUpdate();
  EXPECT_EQ(page.Table(), card) << "one card for the page's life";
  EXPECT_EQ(page.GetCodeRecord()->code, kShare);
  ASSERT_NE(card->GetStockRecord(), nullptr);
  EXPECT_EQ(card->GetStockRecord()->Code(), kShare);
  const childframe::RequestBuffer request = page.BuildRequest(childframe::AdvanceRequestTag(0), 0, items);
  ASSERT_EQ(request.size(), 28u);
  std::uint16_t type = 0;
  std::uint32_t key = 0;
  std::memcpy(&type, request.data(), 2);
  std::memcpy(&key, request.data() + 4, 4);
  EXPECT_EQ(type, 0x0201);
  EXPECT_EQ(key, card->RequestKey());
  // Outside the main window a code record looks nothing up and is not kept.
  settings::CodeRecord other;
  other.code = foundation::StockCode(0x1201, "000001");
  page.ChangeCode(other, true, true, 0, false);
  EXPECT_EQ(page.GetCodeRecord()->code, kShare);
  page.resize(200, 100);
  EXPECT_EQ(card->GetObjectRect(), page.rect()) << "the card covers the page";
}

TEST(SmallPage, WithoutAMainWindowAChangedCodeIsNotKept) {
  CViewTuvSmall page;
  settings::CodeRecord record;
  record.code = kShare;
  page.ChangeCode(record, true, true, 0, false);
  EXPECT_TRUE(page.GetCodeRecord()->code.IsNull());
  EXPECT_EQ(page.ShownText(), "");
}

}  // namespace
