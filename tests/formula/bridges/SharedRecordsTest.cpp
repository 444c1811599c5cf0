// The small records that pages, tables and dialogs pass between them.

#include <gtest/gtest.h>

#include <string>

#include "formula/bridges/SharedRecords.h"

namespace {

TEST(SharedRecordsTest, MenuItemsCopyTheirNumbersNotTheirText) {
  int subList = 0;
  const formula::MenuItemRecord source(31, 4, &subList, 2);
  EXPECT_TRUE(source.text.empty()) << "the constructor leaves the text empty";
  formula::MenuItemRecord copy;
  copy.text = "自选股";
  copy.CopyNumbers(&source);
  EXPECT_EQ(copy.id, 31);
  EXPECT_EQ(copy.count, 4);
  EXPECT_EQ(copy.type, 2);
  EXPECT_EQ(copy.children, &subList);
  EXPECT_EQ(copy.text, "自选股");
  copy.CopyNumbers(nullptr);
  EXPECT_EQ(copy.id, 31);
}

TEST(SharedRecordsTest, TheKeyboardEntryOpensBelowItsWindow) {
  int window = 0;
  const formula::KeyboardEntryPlacement placement = formula::PlaceKeyboardEntry(10, 410, 300, &window);
  EXPECT_EQ(placement.left, 10);
  EXPECT_EQ(placement.right, 410);
  EXPECT_EQ(placement.top, 300);
  EXPECT_EQ(placement.bottom, 300);
  EXPECT_EQ(placement.owner, &window);
  EXPECT_EQ(placement.options, 0x0004 | 0x0008);
  const std::string typed = "6";
  const formula::HostRequestBlock request = formula::MakeKeyboardEntryRequest(&typed, &placement);
  EXPECT_TRUE(request.HasKind(0x600));
  EXPECT_EQ(request.first, &typed);
  EXPECT_EQ(request.second, &placement);
  EXPECT_EQ(formula::KeyboardEntryPlacement().owner, nullptr);
}

TEST(SharedRecordsTest, TheReportStoreDeletesWhatItHolds) {
  int deleted = 0;
  class Counted : public formula::BlockReportStore::Item {
   public:
    explicit Counted(int* counter) : m_counter(counter) {}
    ~Counted() override { ++*m_counter; }

   private:
    int* m_counter;
  };
  {
    formula::BlockReportStore store;
    store.Items().push_back(std::make_unique<Counted>(&deleted));
    store.Statistics().push_back(std::make_unique<Counted>(&deleted));
    store.Names()["银行"] = 0;
    store.RawBlocks().emplace_back(16);
    store.Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(store.Items().empty() && store.Names().empty() && store.RawBlocks().empty() &&
                store.Statistics().empty());
    store.Items().push_back(std::make_unique<Counted>(&deleted));
  }
  EXPECT_EQ(deleted, 3) << "the destructor clears too";
  formula::StringArrayPair pair;
  pair.names = {"a"};
  pair.values = {"1"};
  pair.Clear();
  EXPECT_TRUE(pair.names.empty() && pair.values.empty());
}

}  // namespace
