// The keyboard command table: hot-key texts, the default rows, key dispatch and the scheme file.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "settings/CKeyCommandTarget.h"
#include "settings/ShortcutTables.h"
#include "tests/support/TestFolder.h"

namespace settings {
namespace {

class ShortcutTest : public testing::Test {
 protected:
  void SetUp() override { ResetShortcutTables(); }
  void TearDown() override { ResetShortcutTables(); }
};

// A list control that keeps its rows and cells.
class ShortcutRows : public ShortcutListControl {
 public:
  struct Row {
    std::string cells[3];
    CShortcutEntry* entry;
  };
  int RowCount() const override { return static_cast<int>(rows.size()); }
  int AppendRow(std::string_view text, int image, CShortcutEntry* entry) override {
    rows.push_back({{std::string(text), "", ""}, entry});
    images.push_back(image);
    return RowCount() - 1;
  }
  void SetCellText(int row, int column, std::string_view text) override {
    rows[static_cast<std::size_t>(row)].cells[column] = std::string(text);
  }
  CShortcutEntry* EntryAt(int row) const override { return rows[static_cast<std::size_t>(row)].entry; }
  std::vector<Row> rows;
  std::vector<int> images;
};

TEST_F(ShortcutTest, HotKeyTexts) {
  const struct {
    std::uint16_t flags;
    std::uint16_t key;
    const char* text;
  } cases[] = {
      {kHotKeyCtrl | kHotKeyShift, 0x74, "Ctrl+Shift+F5"},
      {0, 0x70, "F1"},
      {0, 0x7B, "F12"},
      {0, 0x7C, ""},  // F13 has no name
      {0, 0x65, "5"},
      {0, 0x6B, ";"},
      {kHotKeyCtrl, 0x60, "Ctrl+"},  // keypad 0 has no name
      {kHotKeyAlt, 'A', "Alt+A"},
      {kHotKeyShift | kHotKeyAlt, '9', "Shift+Alt+9"},
      {0, 0x20, ""},
      {0, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ((ShortcutHotKey{c.flags, c.key}.ToText()), c.text) << c.text;
}

TEST_F(ShortcutTest, HotKeysFromText) {
  const struct {
    const char* text;
    std::uint16_t flags;
    std::uint16_t key;
  } cases[] = {
      {"ctrl+shift+f5", 12, 0x74},
      {"Ctrl+", 8, 0},
      {"Q", 0, 0x51},
      {"F10", 0, 0x79},
      {"f1", 0, 0x70},
      {"F13", 0, 'F'},
      {"Shift+Alt+1", 0x14, '1'},
      {"", 0, 0},
      // Fault pinned: the single word "Ctrl" gave Ctrl with the key of its first letter, C.
      {"Ctrl", 8, 0},
      {"alt", 0x10, 0},
      // A lower-case letter is its letter's key, not the key of the same code (F2 for "q").
      {"q", 0, 0x51},
      {"Ctrl+q", 8, 0x51},
  };
  for (const auto& c : cases) {
    ShortcutHotKey key{0xFFFF, 0xFFFF};
    key.FromText(c.text);
    EXPECT_EQ(key.flags, c.flags) << c.text;
    EXPECT_EQ(key.keyCode, c.key) << c.text;
  }
  ShortcutHotKey round{kHotKeyCtrl | kHotKeyShift | kHotKeyAlt, 0x7B};
  ShortcutHotKey read;
  read.FromText(round.ToText());
  EXPECT_EQ(read, round);
}

TEST_F(ShortcutTest, DefaultRowsAndChords) {
  ShortcutRows rows;
  FillShortcutList(&rows);
  FillShortcutList(nullptr);
  const std::vector<std::string> pages = {"成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换",
                                          "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};
  ASSERT_EQ(rows.rows.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(rows.rows[i].cells[0], pages[i]);
    EXPECT_EQ(rows.rows[i].cells[1], "");
    EXPECT_EQ(rows.rows[i].cells[2], "");
    EXPECT_EQ(rows.rows[i].entry->kind, static_cast<int>(i));
    EXPECT_EQ(rows.images[i], 0);
  }
  ShortcutRows again;
  FillShortcutList(&again);
  EXPECT_EQ(ShortcutEntryList().size(), pages.size()) << "defaults only for an empty table";

  EXPECT_EQ(MakeKeyChord(0x74, Qt::ShiftModifier | Qt::ControlModifier), 0x0074000Cu);
  EXPECT_EQ(MakeKeyChord('A', Qt::AltModifier), 0x00410010u);
  EXPECT_EQ(MakeKeyChord('A', Qt::NoModifier), 0x00410000u);
}

class RecordingTarget : public CKeyCommandTarget {
 public:
  std::int32_t OnPeriodUpKey(Context context, std::uint32_t repeat, std::uint32_t flags) override {
    calls.push_back("up " + std::to_string(context) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    return 1024;
  }
  std::int32_t OnShanghaiLeadKey(Context context) override {
    calls.push_back("lead " + std::to_string(context));
    return 7;
  }
  std::vector<std::string> calls;
};

TEST_F(ShortcutTest, KeysReachTheHandlerOfTheirKind) {
  RecordingTarget target;
  EXPECT_EQ(target.OnKeyCommand('K', 1, 0, 5), KeyCommandNotHandled);
  SetChordCommand(0, 'K', 7);
  SetChordCommand(0, 'L', 2);
  SetChordCommand(0, 'M', 16);
  SetChordCommand(0, 'N', 0);
  EXPECT_EQ(target.OnKeyCommand('K', 3, 0x1F0001, 5), 1024);
  EXPECT_EQ(target.OnKeyCommand('L', 1, 0, 6), 7);
  EXPECT_EQ(target.OnKeyCommand('M', 1, 0, 6), KeyCommandNotHandled);
  EXPECT_EQ(target.OnKeyCommand('N', 1, 0, 6), 0) << "a handler the view does not override";
  EXPECT_EQ(target.calls, (std::vector<std::string>{"up 5 3 2031617", "lead 6"}));
}

// Fault pinned: a hot key or typed code cleared in the settings list stayed bound until the next
// reset.
TEST_F(ShortcutTest, ApplyingTheListMakesItsRowsTheBindings) {
  ShortcutRows rows;
  FillShortcutList(&rows);
  rows.rows[7].entry->hotKey = {0, 0x21};
  rows.rows[7].entry->typedCode = "88";
  rows.rows[2].entry->typedCode = "01";
  ApplyShortcutList(&rows);
  EXPECT_EQ(FindChordCommand(0x00210000u), 7);
  EXPECT_EQ(FindTypedCodeCommand("88"), 7);
  EXPECT_EQ(FindTypedCodeCommand("01"), 2);

  rows.rows[7].entry->hotKey = {};
  rows.rows[7].entry->typedCode = "89";
  ApplyShortcutList(&rows);
  EXPECT_FALSE(FindChordCommand(0x00210000u).has_value());
  EXPECT_FALSE(FindTypedCodeCommand("88").has_value());
  EXPECT_EQ(FindTypedCodeCommand("89"), 7);
  EXPECT_EQ(TypedCodeCommandCount(), 2u);
  ApplyShortcutList(nullptr);
  EXPECT_EQ(TypedCodeCommandCount(), 2u);
}

// A word typed into the keyboard entry finds its kind whatever the case of its ASCII letters.
TEST_F(ShortcutTest, ATypedWordFindsItsKindWhateverTheCaseOfItsLetters) {
  ShortcutRows rows;
  FillShortcutList(&rows);
  rows.rows[4].entry->typedCode = "QH";
  rows.rows[8].entry->typedCode = "资料";
  ApplyShortcutList(&rows);
  const struct {
    const char* word;
    std::optional<std::int32_t> kind;
  } cases[] = {{"QH", 4}, {"qh", 4}, {"Qh", 4}, {"资料", 8}, {"Q", std::nullopt}, {"QHX", std::nullopt}, {"", std::nullopt}};
  for (const auto& row : cases) EXPECT_EQ(FindTypedWord(row.word), row.kind) << row.word;
}

TEST_F(ShortcutTest, SchemeFileRoundTrips) {
  ShortcutRows rows;
  FillShortcutList(&rows);
  rows.rows[0].entry->hotKey = {kHotKeyCtrl, 'D'};
  rows.rows[0].entry->typedCode = "明细";
  rows.rows[8].entry->hotKey = {0, 0x77};
  ApplyShortcutList(&rows);
  const std::string path = ShortcutSchemePath("我的方案");
  ASSERT_EQ(LoadSaveShortcutScheme(path, 0), 1);
  const std::string saved = testsupport::ReadFile(path);
  platform::ByteWriter head;
  for (std::uint32_t word : {0u, 1u, 0u, 0u, 9u, 0u}) head.WriteU32LE(word);
  EXPECT_EQ(saved.substr(0, 24), head.ToString()) << "header, 9 entries, kind 0";

  ResetShortcutTables();
  ASSERT_EQ(LoadSaveShortcutScheme(path, 1), 1);
  ASSERT_EQ(ShortcutEntryList().size(), 9u);
  EXPECT_EQ(ShortcutEntryList()[0]->typedCode, "明细");
  EXPECT_EQ(ShortcutEntryList()[0]->hotKey, (ShortcutHotKey{kHotKeyCtrl, 'D'}));
  EXPECT_EQ(FindChordCommand(0x00440008u), 0);
  EXPECT_EQ(FindChordCommand(0x00770000u), 8);
  EXPECT_EQ(FindTypedCodeCommand("明细"), 0);
  ASSERT_EQ(LoadSaveShortcutScheme(path, 0), 1);
  EXPECT_EQ(testsupport::ReadFile(path), saved);

  ASSERT_EQ(LoadSaveShortcutScheme(path, 2), 1) << "loaded into the tables as they are";
  EXPECT_EQ(ShortcutEntryList().size(), 18u);
  ASSERT_EQ(LoadSaveShortcutScheme(path, 1), 1);
  EXPECT_EQ(ShortcutEntryList().size(), 9u);
}

TEST_F(ShortcutTest, ARepeatedKeyInTheFileKeepsItsFirstKind) {
  platform::Archive archive;
  for (std::uint32_t word : {0u, 1u, 7u, 7u, 0u}) archive.WriteDword(word);
  archive.WriteDword(2);
  archive.WriteString("60");
  archive.WriteLong(3);
  archive.WriteString("60");
  archive.WriteLong(4);
  archive.WriteDword(2);
  archive.WriteDword(0x00410008u);
  archive.WriteLong(5);
  archive.WriteDword(0x00410008u);
  archive.WriteLong(6);
  const std::string path = testsupport::ProgramFolder() + "Keyboard/重复";
  ASSERT_TRUE(archive.SaveToFile(path));
  EXPECT_EQ(LoadSaveShortcutScheme(path, 1), 1);
  EXPECT_EQ(FindTypedCodeCommand("60"), 3);
  EXPECT_EQ(FindChordCommand(0x00410008u), 5);
  EXPECT_EQ(TypedCodeCommandCount(), 1u);
}

// Fault pinned: a damaged scheme file was deleted while it was loaded.
TEST_F(ShortcutTest, DamagedSchemesAreKeptAndLoadWhatTheyHold) {
  ShortcutRows rows;
  FillShortcutList(&rows);
  rows.rows[1].entry->hotKey = {0, 'P'};
  ApplyShortcutList(&rows);
  const std::string path = ShortcutSchemePath("坏");
  ASSERT_EQ(LoadSaveShortcutScheme(path, 0), 1);
  const std::string whole = testsupport::ReadFile(path);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    testsupport::WriteFile("Keyboard/坏", whole.substr(0, size));
    EXPECT_EQ(LoadSaveShortcutScheme(path, 1), 0) << size;
    EXPECT_EQ(testsupport::ReadFile(path), whole.substr(0, size)) << size;
  }
  // Cut inside the chord pairs: the entries and typed codes read before stay.
  testsupport::WriteFile("Keyboard/坏", whole.substr(0, whole.size() - 2));
  EXPECT_EQ(LoadSaveShortcutScheme(path, 1), 0);
  EXPECT_EQ(ShortcutEntryList().size(), 9u);
  EXPECT_FALSE(FindChordCommand(0x00500000u).has_value());

  // A count far beyond the bytes present ends at the first missing entry.
  platform::ByteWriter huge;
  for (std::uint32_t word : {0u, 1u, 0u, 0u, 0xFFFFFFFFu, 1u}) huge.WriteU32LE(word);
  testsupport::WriteFile("Keyboard/大", huge.ToString());
  EXPECT_EQ(LoadSaveShortcutScheme(ShortcutSchemePath("大"), 1), 0);
  EXPECT_TRUE(ShortcutEntryList().empty());
  EXPECT_EQ(LoadSaveShortcutScheme(ShortcutSchemePath("没有"), 1), 0);
}

// Fault pinned: saving reported success when the scheme file could not be written.
TEST_F(ShortcutTest, SavingThatFailsSaysSo) {
  testsupport::WriteFile("Keyboard/文件", "x");
  EXPECT_EQ(LoadSaveShortcutScheme(testsupport::ProgramFolder() + "Keyboard/文件/方案", 0), 0);
  std::filesystem::create_directories(testsupport::ProgramFolder() + "Keyboard/目录");
  EXPECT_EQ(LoadSaveShortcutScheme(ShortcutSchemePath("目录"), 0), 0);
  EXPECT_TRUE(std::filesystem::is_directory(testsupport::ProgramFolder() + "Keyboard/目录"));
}

TEST_F(ShortcutTest, SchemeNamesStayInsideTheKeyboardFolder) {
  EXPECT_EQ(ShortcutSchemePath("默认"), testsupport::ProgramFolder() + "Keyboard/默认");
  for (const char* name : {"../x", "a/b", "a\\b", "..", ".", ""}) EXPECT_EQ(ShortcutSchemePath(name), "") << name;
}

}  // namespace
}  // namespace settings
