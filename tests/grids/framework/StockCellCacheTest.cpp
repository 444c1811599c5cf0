// The cell cache of the report tables: keys by market and code, stores that overwrite, columns never
// stored, null cells, the bound on instruments, and a pushed value that survives re-sorts of a
// 5,000-row list.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "grids/framework/CStockCellCache.h"
#include "tests/grids/framework/TableFixture.h"

namespace tabletest {
namespace {

grids::CGridCell Cell(const std::string& text, std::uint32_t state = 0x22) {
  grids::CGridCell cell;
  cell.text = text;
  cell.previousText = "old";
  cell.state = state;
  cell.data = 7;
  return cell;
}

foundation::CStockRecord Stock(foundation::MarketType type, const char* code) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(type, code));
  return stock;
}

TEST(StockCellCacheTest, KeysStoresAndLookups) {
  grids::CStockCellCache cache;
  const foundation::CStockRecord shanghai = Stock(0x1101, "600000");
  const foundation::CStockRecord other = Stock(0x1201, "600000");
  const foundation::CStockRecord negative = Stock(0x8100, "USDJPY");
  // One code in two markets: two keys, two maps.
  EXPECT_EQ(grids::CStockCellCache::KeyOf(shanghai), "4353,600000");
  EXPECT_EQ(grids::CStockCellCache::KeyOf(other), "4609,600000");
  // The market type is signed.
  EXPECT_EQ(grids::CStockCellCache::KeyOf(negative), "-32512,USDJPY");
  grids::GridCellMap* a = cache.GetColumnMap(&shanghai);
  grids::GridCellMap* b = cache.GetColumnMap(&other);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(cache.GetColumnMap(&shanghai), a);
  EXPECT_EQ(cache.GetColumnMap(nullptr), nullptr);
  EXPECT_EQ(cache.Size(), 2u);

  const grids::CGridCell first = Cell("+10.50");
  grids::CStockCellCache::StoreCachedCell(a, 10049, &first);
  const grids::CGridCell second = Cell("-10.49");
  grids::CStockCellCache::StoreCachedCell(a, 10049, &second);
  // A null cell or map changes nothing.
  grids::CStockCellCache::StoreCachedCell(a, 10049, nullptr);
  grids::CStockCellCache::StoreCachedCell(nullptr, 10049, &first);
  const grids::CachedCell* found = grids::CStockCellCache::FindCachedCell(a, 10049);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text, "-10.49");
  EXPECT_EQ(found->previousText, "old");
  EXPECT_EQ(found->data, 7u);
  EXPECT_EQ(found->state, 0u);
  // The other market's instrument and a column never stored have nothing.
  EXPECT_EQ(grids::CStockCellCache::FindCachedCell(b, 10049), nullptr);
  EXPECT_EQ(grids::CStockCellCache::FindCachedCell(a, 10050), nullptr);
  EXPECT_EQ(grids::CStockCellCache::FindCachedCell(nullptr, 10049), nullptr);

  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Find(&shanghai), nullptr);
}

// Instruments with one key text share one map, others never do: a short code, the same code in
// another market and a code that only differs in its last letter each get their own.
TEST(StockCellCacheTest, EachKeyTextHasItsOwnMap) {
  grids::CStockCellCache cache;
  const std::vector<foundation::CStockRecord> stocks = {Stock(0x1101, "600000"), Stock(0x1101, "600001"),
                                                        Stock(0x1101, "6000"),   Stock(0x1201, "600000"),
                                                        Stock(0x8100, "600000"), Stock(0x1101, "600000")};
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    for (std::size_t j = 0; j < stocks.size(); ++j) {
      const bool sameText =
          grids::CStockCellCache::KeyOf(stocks[i]) == grids::CStockCellCache::KeyOf(stocks[j]);
      EXPECT_EQ(cache.GetColumnMap(&stocks[i]) == cache.GetColumnMap(&stocks[j]), sameText) << i << " " << j;
    }
  }
  EXPECT_EQ(cache.Size(), 5u);
}

// A row stored column after column, then again in another column order: every column keeps its
// own latest copy.
TEST(StockCellCacheTest, ColumnsStoredInAnyOrderKeepTheirOwnCopies) {
  grids::GridCellMap map;
  const std::vector<int> first = {10058, 10049, 10050, 10051};
  const std::vector<int> second = {10051, 10058, 10052, 10049};
  for (const auto& [ids, prefix] : {std::pair{first, "a"}, std::pair{second, "b"}}) {
    for (const int id : ids) {
      const grids::CGridCell cell = Cell(prefix + std::to_string(id));
      grids::CStockCellCache::StoreCachedCell(&map, id, &cell);
    }
  }
  EXPECT_EQ(map.size(), 5u);
  for (const int id : {10058, 10049, 10051, 10052}) EXPECT_EQ(map.at(id).text, "b" + std::to_string(id));
  EXPECT_EQ(map.at(10050).text, "a10050");
  EXPECT_EQ(map.Find(10053), nullptr);
  EXPECT_THROW(static_cast<void>(map.at(10053)), std::out_of_range);
}

// Cached texts of every length kept in place or on the heap, written over each other in every
// order, copied, moved and taken from their own bytes: each keeps exactly the bytes it was given.
TEST(StockCellCacheTest, CachedTextsKeepTheirBytesAtEveryLength) {
  std::vector<std::string> texts;
  for (const std::size_t length : {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 40}) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7 + length) % 26);
    texts.push_back(text);
  }
  texts.push_back(std::string("\0x\0", 3));
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      grids::CachedText text;
      text.Assign(first);
      EXPECT_EQ(text, first);
      text.Assign(second);
      EXPECT_EQ(text.View(), second) << first.size() << " then " << second.size();
      grids::CachedText copy(text);
      grids::CachedText other;
      other.Assign(first);
      other = copy;
      EXPECT_EQ(copy, second);
      EXPECT_EQ(other, second);
      grids::CachedText moved(std::move(copy));
      EXPECT_EQ(moved, second);
      other = std::move(moved);
      EXPECT_EQ(other, second);
      // Its own bytes, whole and in part.
      other.Assign(other.View());
      EXPECT_EQ(other, second);
      if (second.size() > 2) {
        other.Assign(other.View().substr(1));
        EXPECT_EQ(other, second.substr(1));
      }
    }
  }
}

// A whole row stored at once, in the order of the last row or another, matches the cells stored
// one by one; a null cell stores nothing.
TEST(StockCellCacheTest, ARowStoredAtOnceMatchesItsCellsStoredOneByOne) {
  const std::vector<std::vector<int>> orders = {{10058, 10049, 10050}, {10058, 10049, 10050}, {10050, 10051, 10058}};
  grids::GridCellMap row;
  grids::GridCellMap single;
  int turn = 0;
  for (const std::vector<int>& ids : orders) {
    std::vector<grids::CGridCell> cells;
    for (const int id : ids) cells.push_back(Cell("t" + std::to_string(turn) + "-" + std::to_string(id)));
    std::vector<const grids::CGridCell*> pointers;
    for (const grids::CGridCell& cell : cells) pointers.push_back(&cell);
    if (turn == 1) pointers[1] = nullptr;
    row.StoreRow(ids, pointers);
    for (std::size_t i = 0; i < ids.size(); ++i) grids::CStockCellCache::StoreCachedCell(&single, ids[i], pointers[i]);
    ++turn;
  }
  ASSERT_EQ(row.size(), single.size());
  for (const int id : {10058, 10049, 10050, 10051}) {
    EXPECT_EQ(row.at(id).text, single.at(id).text) << id;
    EXPECT_EQ(row.at(id).previousText, single.at(id).previousText) << id;
    EXPECT_EQ(row.at(id).data, single.at(id).data) << id;
  }
  EXPECT_EQ(row.at(10049).text, "t0-10049");
  EXPECT_EQ(row.at(10058).text, "t2-10058");
}

TEST(StockCellCacheTest, TheLeastRecentlyUsedInstrumentGoesFirstPastTheLimit) {
  grids::CStockCellCache cache;
  std::vector<foundation::CStockRecord> stocks;
  for (int i = 0; i < 5; ++i) stocks.push_back(Stock(0x1101, ("60000" + std::to_string(i)).c_str()));
  const grids::CGridCell cell = Cell("x");
  for (int i = 0; i < 3; ++i) grids::CStockCellCache::StoreCachedCell(cache.GetColumnMap(&stocks[i]), 1, &cell);
  cache.SetLimit(3);
  // 0 is used again, so 1 is the oldest when 3 comes.
  cache.GetColumnMap(&stocks[0]);
  cache.GetColumnMap(&stocks[3]);
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_NE(cache.Find(&stocks[0]), nullptr);
  EXPECT_EQ(cache.Find(&stocks[1]), nullptr);
  EXPECT_NE(cache.Find(&stocks[2]), nullptr);
  // A lower limit drops the oldest at once; a limit of 0 still keeps the newest.
  cache.SetLimit(1);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(cache.Find(&stocks[3]), nullptr);
  cache.SetLimit(0);
  EXPECT_EQ(cache.Limit(), 1u);
  cache.GetColumnMap(&stocks[4]);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(cache.Find(&stocks[4]), nullptr);
}

// A long run of uses and limit changes keeps exactly the instruments that a plain list of uses,
// most recent first and cut at the limit, keeps: a few instruments under small limits, and many
// under limits that let the key table grow and drop keys all over it.
TEST(StockCellCacheTest, ManyUsesKeepTheMostRecentlyUsedInstruments) {
  struct Case {
    int instruments;
    std::size_t largestLimit;
    int steps;
  };
  for (const Case& c : {Case{20, 12, 3000}, Case{400, 300, 6000}}) {
    grids::CStockCellCache cache;
    std::vector<foundation::CStockRecord> stocks;
    for (int i = 0; i < c.instruments; ++i) stocks.push_back(Stock(0x1101, ("6" + std::to_string(10000 + i)).c_str()));
    std::vector<int> uses;  // most recent first
    std::size_t limit = 6;
    cache.SetLimit(limit);
    unsigned seed = 12345;
    for (int step = 0; step < c.steps; ++step) {
      seed = seed * 1103515245u + 12345u;
      const int pick = static_cast<int>((seed >> 16) % static_cast<unsigned>(c.instruments));
      if (step % 500 == 499) {
        limit = 1 + (seed >> 8) % c.largestLimit;
        cache.SetLimit(limit);
      } else {
        grids::GridCellMap* map = cache.GetColumnMap(&stocks[static_cast<std::size_t>(pick)]);
        // Each map keeps what was stored in it while its instrument stays.
        if (map->size() == 0) {
          const grids::CGridCell cell = Cell(stocks[static_cast<std::size_t>(pick)].GetCodeText());
          grids::CStockCellCache::StoreCachedCell(map, 1, &cell);
        }
        ASSERT_EQ(map->at(1).text, stocks[static_cast<std::size_t>(pick)].GetCodeText()) << step;
        std::erase(uses, pick);
        uses.insert(uses.begin(), pick);
      }
      if (uses.size() > limit) uses.resize(limit);
      ASSERT_EQ(cache.Size(), uses.size()) << step;
      for (int i = 0; i < c.instruments; ++i) {
        const bool kept = std::find(uses.begin(), uses.end(), i) != uses.end();
        ASSERT_EQ(cache.Find(&stocks[static_cast<std::size_t>(i)]) != nullptr, kept) << step << " " << i;
      }
    }
  }
}

class StockCellCacheTableTest : public TableFixture {};

// The row that shows the instrument, -1 when none does.
int RowOf(TestTable& table, const foundation::CStockRecord* stock) {
  for (int row = table.GetFixedRowCount(); row < table.GetRowCount(); ++row) {
    if (table.GetRowStock(row) == stock) return row;
  }
  return -1;
}

TEST_F(StockCellCacheTableTest, APushedPriceStaysWithItsInstrumentThroughTwoResorts) {
  auto stocks = MakeStocks(5000);
  TestTable& table = MakeTable({10058, 10047, 10049});
  // A paged list, as the quote lists are: the page on the screen is rebuilt as the list moves.
  table.SetVirtualMode(true);
  BuildColumns(table);
  table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
  grids::CTableInitParam rows;
  rows.mask = grids::init_mask::kRows;
  table.InitTable(&rows);
  const foundation::CStockRecord* pushed = stocks[0];
  ASSERT_EQ(pushed->GetCodeText(), "600000");
  const int col = table.GetColumnOfField(10049);
  ASSERT_GE(col, 0);
  // A push gives 600000 its new price; then a data list stores the rows of every other instrument
  // (a cache bounded below the list's size would drop the push here).
  int row = RowOf(table, pushed);
  ASSERT_GE(row, 0);
  table.SetCellText(row, col, "+10.50");
  table.CacheRowCells(pushed, row);
  table.SetCellText(row, col, "");
  for (const foundation::CStockRecord* stock : stocks) {
    if (stock != pushed) table.CacheRowCells(stock, row);
  }
  EXPECT_EQ(table.CellCache().Size(), 5000u);

  // Two re-sorts move the instrument to another place of the list; the page that shows it is
  // rebuilt from the cache, with the instrument on another row each time.
  const int offsets[] = {3, 7};
  for (int sort = 0; sort < 2; ++sort) {
    std::reverse(stocks.begin(), stocks.end());
    if (sort == 1) std::rotate(stocks.begin(), stocks.begin() + 1234, stocks.end());
    table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
    const auto at = std::find(stocks.begin(), stocks.end(), pushed) - stocks.begin();
    grids::PageEntry page;
    page.first = static_cast<std::int16_t>(at - offsets[sort]);
    page.last = static_cast<std::int16_t>(page.first + table.GetRowsPerSlice() - 1);
    table.OnPageChanged(&page);
    const int moved = RowOf(table, pushed);
    ASSERT_GE(moved, table.GetFixedRowCount()) << sort;
    EXPECT_NE(moved, row) << sort;
    EXPECT_EQ(table.GetItemText(moved, col), "+10.50") << sort;
    // Its neighbours show what was stored for them: nothing.
    EXPECT_EQ(table.GetItemText(moved + 1, col), "") << sort;
    row = moved;
  }
  EXPECT_LE(table.CellCache().Size(), 2u * 5000u);
}

}  // namespace
}  // namespace tabletest
