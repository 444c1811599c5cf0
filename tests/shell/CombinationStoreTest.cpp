#include "shell/CombinationStore.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <random>

#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "shell/AppProfile.h"
#include "tests/support/TestFolder.h"

namespace {

using shell::CombinationEntry;

std::string StoredText(const std::string& name) {
  return platform::ReadProfileString(shell::AppProfilePath(), shell::kCombinationSection, name, "-");
}

TEST(CombinationStore, TextsParseIntoEntriesWithTheirFurtherNames) {
  struct Row {
    const char* text;
    std::vector<CombinationEntry> entries;
  };
  const Row rows[] = {
      {"VOL;MACD", {{"VOL", {}}, {"MACD", {}}}},
      {"MA,EXPMA;KDJ", {{"MA", {"EXPMA"}}, {"KDJ", {}}}},
      {"VOL;", {{"VOL", {}}}},
      {"", {}},
      {";;;;", {}},
      {"A,,B", {{"A", {"", "B"}}}},
      {";,;", {{"", {""}}}},
  };
  for (const Row& row : rows) EXPECT_EQ(shell::ParseCombinationText(row.text), row.entries) << row.text;
}

TEST(CombinationStore, SavesAndLoadsBackUnchanged) {
  std::vector<CombinationEntry> loaded;
  ASSERT_TRUE(shell::WriteCombinationText("缺省", std::make_unique<std::string>("VOL;MACD").get()));
  EXPECT_EQ(shell::LoadCombination("缺省", loaded), 2);
  EXPECT_EQ(shell::SaveCombination("缺省", loaded), 1);
  EXPECT_EQ(StoredText("缺省"), "VOL;MACD");
  // Loading appends to what the array holds.
  EXPECT_EQ(shell::LoadCombination("缺省", loaded), 4);

  // An empty name is not written; as the last entry it leaves ";" and loads as nothing more.
  const std::vector<CombinationEntry> trailing{{"VOL", {}}, {"", {"X"}}};
  EXPECT_EQ(shell::SaveCombination("空尾", trailing), 1);
  EXPECT_EQ(StoredText("空尾"), "VOL;");
  std::vector<CombinationEntry> back;
  EXPECT_EQ(shell::LoadCombination("空尾", back), 1);

  EXPECT_EQ(shell::SaveCombination("", trailing), 0);
  EXPECT_EQ(shell::SaveCombination("a=b", trailing), 0) << "a name that cannot be a key is refused";
  EXPECT_EQ(shell::LoadCombination("没有", back), 1);
}

TEST(CombinationStore, ListsNamesInFileOrderAndForgetsDeletedOnes) {
  std::vector<std::string> names;
  EXPECT_EQ(shell::ListCombinationNames(names), 0) << "no profile";
  platform::WriteProfileString(shell::AppProfilePath(), "system", "x", "1");
  EXPECT_EQ(shell::ListCombinationNames(names), 0) << "no section";
  const std::string empty;
  const std::string text = "VOL";
  shell::WriteCombinationText("趋势", &text);
  shell::WriteCombinationText("空", &empty);
  shell::WriteCombinationText("缺省", &text);
  EXPECT_EQ(shell::ListCombinationNames(names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"趋势", "空", "缺省"}));
  EXPECT_TRUE(shell::WriteCombinationText("空", nullptr));
  names.clear();
  EXPECT_EQ(shell::ListCombinationNames(names), 2);

  QComboBox combo;
  combo.addItem(QStringLiteral("旧"));
  shell::FillCombinationCombo(combo);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("趋势"));
  QListWidget list;
  shell::FillCombinationList(&list);
  EXPECT_EQ(list.count(), 2);
  std::vector<std::string> tree;
  shell::InstallCombinationTree([&tree](const std::vector<std::string>& shown) { tree = shown; });
  shell::FillCombinationList(nullptr);
  shell::InstallCombinationTree({});
  EXPECT_EQ(tree, (std::vector<std::string>{"趋势", "缺省"}));
}

TEST(CombinationStore, DamagedProfilesAreReadWithinBounds) {
  // Long values, runs of separators and random bytes: every name lists and loads.
  // Profiles are GBK on disk.
  std::string profile = platform::Utf8ToGbk("[我的收藏夹]") + "\nlong=" + std::string(4000, 'A') + "\nsemis=" + std::string(3000, ';') +
                        "\ncommas=" + std::string(3000, ',') + "\nmixed=" + std::string(1000, 'x') + std::string(2000, ',') + "\n";
  std::mt19937 random(77);
  for (int i = 0; i < 4000; ++i) profile.push_back(static_cast<char>(random() & 0xFF));
  testsupport::WriteFile("Setting/FennoStar.ini", profile);
  platform::ClearProfileCache();
  std::vector<std::string> names;
  const int count = shell::ListCombinationNames(names);
  ASSERT_GE(count, 4);
  for (const std::string& name : names) {
    std::vector<CombinationEntry> entries;
    shell::LoadCombination(name, entries);
  }
  std::vector<CombinationEntry> entries;
  EXPECT_EQ(shell::LoadCombination("semis", entries), 0);
  EXPECT_EQ(shell::LoadCombination("commas", entries), 1);
  EXPECT_EQ(entries.front().further.size(), 3000u);
  entries.clear();
  EXPECT_EQ(shell::LoadCombination("long", entries), 1);
  EXPECT_EQ(entries.front().name.size(), 4000u);
}

}  // namespace
