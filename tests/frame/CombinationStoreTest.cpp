#include "frame/CombinationStore.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <random>

#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/support/TestFolder.h"

namespace {

using frame::CombinationEntry;

std::string StoredText(const std::string& name) {
  return platform::ReadProfileString(frame::AppProfilePath(), frame::kCombinationSection, name, "-");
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
  for (const Row& row : rows) EXPECT_EQ(frame::ParseCombinationText(row.text), row.entries) << row.text;
}

TEST(CombinationStore, SavesAndLoadsBackUnchanged) {
  std::vector<CombinationEntry> loaded;
  ASSERT_TRUE(frame::WriteCombinationText("缺省", std::make_unique<std::string>("VOL;MACD").get()));
  EXPECT_EQ(frame::LoadCombination("缺省", loaded), 2);
  EXPECT_EQ(frame::SaveCombination("缺省", loaded), 1);
  EXPECT_EQ(StoredText("缺省"), "VOL;MACD");
  // Loading appends to what the array holds.
  EXPECT_EQ(frame::LoadCombination("缺省", loaded), 4);

  // An empty name is not written; as the last entry it leaves ";" and loads as nothing more.
  const std::vector<CombinationEntry> trailing{{"VOL", {}}, {"", {"X"}}};
  EXPECT_EQ(frame::SaveCombination("空尾", trailing), 1);
  EXPECT_EQ(StoredText("空尾"), "VOL;");
  std::vector<CombinationEntry> back;
  EXPECT_EQ(frame::LoadCombination("空尾", back), 1);

  EXPECT_EQ(frame::SaveCombination("", trailing), 0);
  EXPECT_EQ(frame::SaveCombination("a=b", trailing), 0) << "a name that cannot be a key is refused";
  EXPECT_EQ(frame::LoadCombination("没有", back), 1);
}

TEST(CombinationStore, ListsNamesInFileOrderAndForgetsDeletedOnes) {
  std::vector<std::string> names;
  EXPECT_EQ(frame::ListCombinationNames(names), 0) << "no profile";
  platform::WriteProfileString(frame::AppProfilePath(), "system", "x", "1");
  EXPECT_EQ(frame::ListCombinationNames(names), 0) << "no section";
  const std::string empty;
  const std::string text = "VOL";
  frame::WriteCombinationText("趋势", &text);
  frame::WriteCombinationText("空", &empty);
  frame::WriteCombinationText("缺省", &text);
  EXPECT_EQ(frame::ListCombinationNames(names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"趋势", "空", "缺省"}));
  EXPECT_TRUE(frame::WriteCombinationText("空", nullptr));
  names.clear();
  EXPECT_EQ(frame::ListCombinationNames(names), 2);

  QComboBox combo;
  combo.addItem(QStringLiteral("旧"));
  frame::FillCombinationCombo(combo);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("趋势"));
  QListWidget list;
  frame::FillCombinationList(&list);
  EXPECT_EQ(list.count(), 2);
  std::vector<std::string> tree;
  frame::InstallCombinationTree([&tree](const std::vector<std::string>& shown) { tree = shown; });
  frame::FillCombinationList(nullptr);
  frame::InstallCombinationTree({});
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
  const int count = frame::ListCombinationNames(names);
  ASSERT_GE(count, 4);
  for (const std::string& name : names) {
    std::vector<CombinationEntry> entries;
    frame::LoadCombination(name, entries);
  }
  std::vector<CombinationEntry> entries;
  EXPECT_EQ(frame::LoadCombination("semis", entries), 0);
  EXPECT_EQ(frame::LoadCombination("commas", entries), 1);
  EXPECT_EQ(entries.front().further.size(), 3000u);
  entries.clear();
  EXPECT_EQ(frame::LoadCombination("long", entries), 1);
  EXPECT_EQ(entries.front().name.size(), 4000u);
}

}  // namespace
