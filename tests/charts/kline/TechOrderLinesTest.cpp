// The order-line file of an instrument: plain names only, a damaged file loads nothing and stays,
// void entries are left out and a file of void entries only is removed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charts/kline/TechOrderLines.h"

namespace charts {
namespace {

std::string Entries(std::initializer_list<bool> valid, std::size_t extra = 0) {
  std::string bytes;
  for (const bool v : valid) {
    std::string entry(kOrderLineEntryBytes, '\x01');
    entry[kOrderLineValidFlagAt] = v ? '\x01' : '\0';
    bytes += entry;
  }
  return bytes + std::string(extra, '\0');
}

TEST(TechOrderLines, FilesAreReadWholeFromTheirFolderOnly) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "tech-order-lines";
  std::filesystem::remove_all(root);
  const std::filesystem::path folder = root / "DrawLineExchange";
  std::filesystem::create_directories(folder);
  auto write = [](const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  struct Case {
    const char* name;
    std::string code;
    std::string bytes;        // written as <code>.exchange in the folder when not empty
    OrderLineFileState state;
    std::size_t entries;
    bool kept;
  };
  const Case cases[] = {
      {"two entries, one valid", "600000", Entries({false, true}), OrderLineFileState::Loaded, 1, true},
      {"one byte too many: damaged, set aside", "600001", Entries({true}, 1), OrderLineFileState::Damaged, 0, false},
      {"no valid entry: removed", "600002", Entries({false, false}), OrderLineFileState::NoneValid, 0, false},
      {"no file", "600003", "", OrderLineFileState::Missing, 0, false},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = folder / (c.code + ".exchange");
    if (!c.bytes.empty()) write(path, c.bytes);
    std::vector<std::vector<std::byte>> entries;
    EXPECT_EQ(ReadOrderLineFile(folder.string() + "/", c.code, entries), c.state) << c.name;
    EXPECT_EQ(entries.size(), c.entries) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), c.kept) << c.name;
    if (c.state == OrderLineFileState::Damaged) {
      // The damaged bytes stay whole beside, as the damaged copy.
      std::ifstream aside(path.string() + ".damaged", std::ios::binary);
      const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
      EXPECT_EQ(kept, c.bytes) << c.name;
    }
  }
  // A code that names another folder reads nothing there and leaves its file alone.
  write(root / "abc.exchange", Entries({false}));
  std::vector<std::vector<std::byte>> entries;
  EXPECT_EQ(ReadOrderLineFile(folder.string() + "/", "../abc", entries), OrderLineFileState::Missing);
  EXPECT_TRUE(std::filesystem::exists(root / "abc.exchange"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace charts
