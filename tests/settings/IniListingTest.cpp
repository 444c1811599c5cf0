// Listing the sections and keys of INI files as the function palette does.

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "settings/IniListing.h"
#include "tests/support/TestFolder.h"

namespace settingstest {
namespace {

TEST(IniListingTest, ListsSectionsKeysAndValuesAppendingToWhatTheArraysHold) {
  const std::string path =
      testsupport::WriteFile("Setting/palette.ini", platform::Utf8ToGbk("[甲]\na=1\nb= 二 \n[乙]\n[丙]\nc=" + std::string(2000, 'x') + "\n"));
  std::vector<std::string> sections = {"已有"};
  EXPECT_EQ(settings::ListIniSections(path, sections), 4);
  EXPECT_EQ(sections, (std::vector<std::string>{"已有", "甲", "乙", "丙"}));

  std::vector<std::string> keys;
  std::vector<std::string> values;
  EXPECT_EQ(settings::ListIniKeys(path, "甲", keys, &values), 2);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(values, (std::vector<std::string>{"1", "二"}));
  keys.clear();
  values.clear();
  EXPECT_EQ(settings::ListIniKeys(path, "丙", keys, &values), 1);
  EXPECT_EQ(values[0].size(), 1023u);
  keys.clear();
  EXPECT_EQ(settings::ListIniKeys(path, "乙", keys), 0);
}

TEST(IniListingTest, MissingOrEmptyFilesGiveNothing) {
  const std::string empty = testsupport::WriteFile("Setting/empty.ini", "");
  for (const std::string& path : {empty, testsupport::ProgramFolder() + "Setting/none.ini"}) {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
    EXPECT_EQ(settings::ListIniSections(path, sections), 0);
    EXPECT_EQ(settings::ListIniKeys(path, "甲", keys), 0);
  }
}

}  // namespace
}  // namespace settingstest
