// The information library: its reading of the information connection's item lists, within the
// bytes a list carries, and the program's decoding through the loaded library into day groups; the
// test quote server's lists as the information site.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/HostAllocator.h"
#include "foundation/OutDataLibrary.h"
#include "foundation/ProgramPaths.h"
#include "outside/Nesper/InfoListReader.h"
#include "platform/Gbk.h"
#include "tools/quoteserver/InfoConnectionLists.h"

namespace {

struct InfoListItem {
  std::uint32_t date;
  std::uint32_t time;
  const char* title;
};

// A list as the information connection sends it; `count` overrides the item count at 16.
std::vector<std::byte> MakeInfoList(const std::vector<InfoListItem>& items, int count = -1) {
  std::vector<std::byte> list(nesper::kListHeadBytes + items.size() * nesper::kListItemBytes);
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int n = 0; n < 4; ++n) list[at + n] = static_cast<std::byte>(value >> (8 * n));
  };
  list[0] = std::byte{0x03};
  list[1] = std::byte{0x01};
  const auto shown = static_cast<std::uint16_t>(count < 0 ? static_cast<int>(items.size()) : count);
  list[16] = static_cast<std::byte>(shown & 0xFF);
  list[17] = static_cast<std::byte>(shown >> 8);
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::size_t at = nesper::kListHeadBytes + n * nesper::kListItemBytes;
    put32(at + 3, items[n].date);
    put32(at + 7, items[n].time);
    const std::string title = platform::Utf8ToGbkField(items[n].title, 64);
    std::memcpy(list.data() + at + 11, title.data(), title.size());
  }
  return list;
}

void ReleaseInfoBlocks(foundation::InfoRecordTarget& target) {
  for (void* block : target.records) foundation::HostFree(block, foundation::kHostBlock256);
  target.records.clear();
}

TEST(InfoLibraryList, CountsOnlyTheItemsItsBytesCarry) {
  const std::vector<InfoListItem> two = {{20240102, 94500, "甲"}, {20240102, 103000, "乙"}};
  struct Row {
    const char* what;
    std::vector<std::byte> list;
    std::size_t items;
  };
  std::vector<std::byte> cut = MakeInfoList(two);
  cut.resize(cut.size() - 1);
  const Row rows[] = {
      {"whole", MakeInfoList(two), 2},
      {"count below the items", MakeInfoList(two, 1), 1},
      {"count beyond the bytes", MakeInfoList(two, 300), 2},
      {"last item cut short", cut, 1},
      {"count 0", MakeInfoList(two, 0), 0},
      {"negative count", MakeInfoList(two, 0xFFFF), 0},
      {"head only", MakeInfoList({}, 5), 0},
      {"shorter than the head", std::vector<std::byte>(19), 0},
      {"empty", {}, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(nesper::ListItemCount(row.list), row.items) << row.what;
}

TEST(InfoLibraryList, AppendsEachItemThroughTheAllocatorWithinTheBytes) {
  const std::vector<std::byte> list = MakeInfoList({{20240102, 94500, "早盘"}, {20240103, 141500, "午后"}});
  foundation::InfoRecordTarget target;
  EXPECT_EQ(nesper::AppendListItems(list, target), 0) << "no allocator, nothing appended";
  target.allocate = foundation::HostAllocate;
  ASSERT_EQ(nesper::AppendListItems(list, target), 2);
  ASSERT_EQ(target.records.size(), 2u);
  EXPECT_EQ(std::memcmp(target.records[1], list.data() + 20 + 256, 256), 0);
  ReleaseInfoBlocks(target);

  // Every prefix of the list: only whole items are taken.
  for (std::size_t size = 0; size <= list.size(); ++size) {
    const std::int32_t appended = nesper::AppendListItems(std::span(list).first(size), target);
    EXPECT_EQ(appended, size < 20 ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(2, (size - 20) / 256))) << size;
    ReleaseInfoBlocks(target);
  }

  // An allocator that gives no block ends the reading.
  target.allocate = [](std::intptr_t, std::int32_t) -> void* { return nullptr; };
  EXPECT_EQ(nesper::AppendListItems(list, target), 0);
  EXPECT_TRUE(target.records.empty());
}

class InfoLibraryDecoding : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder(foundation::GetPathByKind(foundation::path_kind::kExternDll));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(NESPER_MODULE, folder / "Nesper.so", std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(InfoLibraryDecoding, TheLibraryTurnsAListIntoDayGroupsOfItsItems) {
  foundation::CGetOutDataLibrary library("Nesper.dll");
  ASSERT_TRUE(library.IsLoaded());
  const std::vector<std::byte> list = MakeInfoList({{20240102, 94500, "资讯中心：早盘成交活跃"},
                                                {0, 100000, "no date: left out"},
                                                {20240102, 141500, "资讯中心：午后资金流入"},
                                                {20240103, 93000, "次日"}});
  std::vector<foundation::InfoRecordGroup> groups;
  ASSERT_TRUE(foundation::DecodeInfoAnswer(library, list, groups));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].date, 20240102u);
  ASSERT_EQ(groups[0].items.size(), 2u);
  EXPECT_EQ(foundation::InfoRecordStamp(groups[0].items[1]), 141500u);
  EXPECT_EQ(foundation::InfoRecordTitle(groups[0].items[0]), "资讯中心：早盘成交活跃");
  EXPECT_EQ(groups[1].date, 20240103u);

  // Another command changes nothing.
  foundation::CDataBuffer in;
  in.SetText("x");
  foundation::InfoRecordTarget target;
  target.allocate = foundation::HostAllocate;
  foundation::CDataBuffer place(false);
  place.Attach(&target, static_cast<std::int32_t>(sizeof target));
  foundation::CDataBuffer* placeAddress = &place;
  EXPECT_EQ(library.Call(&in, &placeAddress, 258), 0);
  EXPECT_TRUE(target.records.empty());
}

TEST_F(InfoLibraryDecoding, NothingDecodedLeavesTheGroupsAsTheyWere) {
  foundation::CGetOutDataLibrary library("Nesper.dll");
  foundation::CGetOutDataLibrary missing("NoSuchInfo.dll");
  const std::vector<std::byte> list = MakeInfoList({{20240102, 94500, "甲"}});
  std::vector<foundation::InfoRecordGroup> groups(1);
  groups[0].date = 7;
  struct Row {
    const char* what;
    foundation::CGetOutDataLibrary* library;
    std::vector<std::byte> list;
  };
  const Row rows[] = {
      {"no library", &missing, list},
      {"empty answer", &library, {}},
      {"no items", &library, MakeInfoList({})},
      {"only undated items", &library, MakeInfoList({{0, 94500, "甲"}})},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(foundation::DecodeInfoAnswer(*row.library, row.list, groups)) << row.what;
    ASSERT_EQ(groups.size(), 1u) << row.what;
    EXPECT_EQ(groups[0].date, 7u) << row.what;
  }
}

// The information site takes an instrument's intraday list request; the list it sends echoes the
// request's tag and instrument and reads back through the library's reader.
TEST(InfoSiteLists, TheIntradayRequestGetsTheListOfItsTagAndInstrument) {
  const auto request = [](const char* fields, std::uint16_t type = 0x0502, std::size_t size = 420) {
    std::vector<std::byte> bytes(size);
    if (size < 2) return bytes;
    bytes[0] = static_cast<std::byte>(type & 0xFF);
    bytes[1] = static_cast<std::byte>(type >> 8);
    if (size < 420) return bytes;
    bytes[2] = std::byte{0x2A};
    std::memcpy(bytes.data() + 8, "\x01\x11" "600000", 8);
    const std::string gbk = platform::Utf8ToGbkField(fields, 127);
    std::memcpy(bytes.data() + 36, gbk.data(), gbk.size());
    return bytes;
  };
  const char* intraday = "%s分时资讯路径;本地资讯; ;infopath.ini";
  const std::optional<std::string> list = quoteserver::IntradayInfoListFor(request(intraday), 20240102);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(static_cast<unsigned char>((*list)[0]), 0x03);
  EXPECT_EQ(static_cast<unsigned char>((*list)[1]), 0x01);
  EXPECT_EQ((*list)[2], 0x2A);
  EXPECT_EQ(list->substr(10, 6), "600000");
  const auto bytes = std::as_bytes(std::span(list->data(), list->size()));
  ASSERT_EQ(nesper::ListItemCount(bytes), 3u);
  foundation::InfoRecordTarget target;
  target.allocate = foundation::HostAllocate;
  ASSERT_EQ(nesper::AppendListItems(bytes, target), 3);
  foundation::InfoRecord item;
  std::memcpy(item.data(), target.records[1], item.size());
  EXPECT_EQ(foundation::InfoRecordDate(item), 20240102u);
  EXPECT_EQ(foundation::InfoRecordStamp(item), 103000u);
  EXPECT_EQ(foundation::InfoRecordTitle(item), "资讯中心：公司发布经营简报");
  ReleaseInfoBlocks(target);

  struct Row {
    const char* what;
    std::vector<std::byte> request;
  };
  const Row others[] = {
      {"after-close list", request("%s盘后资讯路径;本地资讯; ;infopath.ini")},
      {"another type", request(intraday, 0x0501)},
      {"short request", request(intraday, 0x0502, 419)},
      {"empty", {}},
  };
  for (const Row& row : others) EXPECT_FALSE(quoteserver::IntradayInfoListFor(row.request, 20240102)) << row.what;
}

}  // namespace
