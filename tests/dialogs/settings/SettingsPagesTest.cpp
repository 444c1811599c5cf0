// The pages of the settings sheet for common indicators, indicator combinations, keyboard schemes
// and outside programs, with the drag list they order items in and the outside-program records.

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <filesystem>
#include <random>

#include "dialogs/settings/CommonTechPage.h"
#include "dialogs/settings/DragListBox.h"
#include "dialogs/settings/ExternalProgramPage.h"
#include "dialogs/settings/IndicatorCalcDlg.h"
#include "dialogs/settings/KeyboardPage.h"
#include "dialogs/settings/SmallInputs.h"
#include "dialogs/settings/SystemSettingsSheet.h"
#include "dialogs/settings/TechUnionPage.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/CombinationStore.h"
#include "frame/ExternalPrograms.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/FormulaHostTable.h"
#include "settings/ShortcutTables.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "frame/MenuCommands.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using dialogs::CSystemSetProSheet;
using frame::ExternalProgramEntry;
using settingstest::Click;
using settingstest::Type;
using settingstest::WhenWindowShows;

// ---- the outside-program records ----

TEST(ExternalProgramRecords, NormaliseFillsEmptyTextsAndDerivesTheStartPosition) {
  const struct {
    const char* title;
    const char* command;
    const char* start;
    const char* wantTitle;
    const char* wantCommand;
    const char* wantStart;
  } cases[] = {
      {"", "", "", "[无标题]", "无", ""},
      {"交易", "/opt/jy/trade", "", "交易", "/opt/jy/trade", "/opt/jy/"},
      {"交易", "/trade", "", "交易", "/trade", "/"},
      {"交易", "trade", "", "交易", "trade", "无"},
      {"交易", "bin/trade", "", "交易", "bin/trade", "无"},
      {"交易", "/opt/jy/trade", "/home/u", "交易", "/opt/jy/trade", "/home/u"},
  };
  for (const auto& c : cases) {
    ExternalProgramEntry entry;
    entry.title = c.title;
    entry.commandLine = c.command;
    entry.startPosition = c.start;
    entry.Normalize();
    EXPECT_EQ(entry.title, c.wantTitle) << c.command;
    EXPECT_EQ(entry.commandLine, c.wantCommand) << c.command;
    EXPECT_EQ(entry.startPosition, c.wantStart) << c.command;
    EXPECT_EQ(entry.parameters, "无");
    EXPECT_EQ(entry.identifier, "无");
  }
  // A new entry saved without edits has no real command line: it is not valid.
  ExternalProgramEntry blank;
  blank.Normalize();
  EXPECT_FALSE(blank.IsValid());
}

TEST(ExternalProgramRecords, TitlesAndTextsDecideWhatIsValidAndWhatIsALibrary) {
  const struct {
    const char* title;
    bool dll;
  } titles[] = {{"abc.dll", true}, {"ABC.DLL", false}, {".dll", false}, {"x.dll", true}, {"abc.dllx", false}};
  for (const auto& c : titles) {
    ExternalProgramEntry entry;
    entry.title = c.title;
    EXPECT_EQ(entry.IsDllTitle(), c.dll) << c.title;
  }
  const struct {
    const char* title;
    const char* command;
    const char* parameters;
    bool valid;
  } cases[] = {{"交易", "/bin/true", "无", true},       {"无", "/bin/true", "无", false},
               {"交易", "无", "无", false},            {"a=b", "/bin/true", "无", false},
               {"交易", "/bin/true", "-a;-b", false},  {"交易", "/bin/true", "-a\n-b", false},
               {"[交易", "/bin/true", "无", false}};
  for (const auto& c : cases) {
    ExternalProgramEntry entry;
    entry.title = c.title;
    entry.commandLine = c.command;
    entry.parameters = c.parameters;
    entry.Normalize();
    EXPECT_EQ(entry.IsValid(), c.valid) << c.title << " " << c.parameters;
  }
}

TEST(ExternalProgramRecords, ValuesOfFewFieldsAndLongTitlesAreReadSafely) {
  ExternalProgramEntry entry;
  EXPECT_FALSE(frame::ParseExternalProgram("", entry));
  EXPECT_FALSE(frame::ParseExternalProgram("only-a-title", entry));
  ASSERT_TRUE(frame::ParseExternalProgram("t;/bin/true", entry));
  EXPECT_EQ(entry.flags, frame::program_flag::kNew);
  ASSERT_TRUE(frame::ParseExternalProgram("t;/bin/true;-x;id;/bin/;abc", entry));
  EXPECT_EQ(entry.flags, frame::program_flag::kNew) << "flags that are no number stay";
  ASSERT_TRUE(frame::ParseExternalProgram("t;/bin/true;-x;id;/bin/;50;extra", entry));
  EXPECT_EQ(entry.flags, 50);
  EXPECT_EQ(entry.startPosition, "/bin/");

  const std::string profile = frame::AppProfilePath();
  const std::string longTitle(4000, 'T');
  platform::WriteProfileString(profile, "外部程序", "none", "");
  platform::WriteProfileString(profile, "外部程序", "one", "one");
  platform::WriteProfileString(profile, "外部程序", "long", longTitle + ";/bin/true");
  EXPECT_EQ(frame::ReadExternalProgram("none", nullptr), "");
  EXPECT_EQ(frame::ReadExternalProgram("one", nullptr), "");
  EXPECT_EQ(frame::ReadExternalProgram("missing", nullptr), "");
  EXPECT_EQ(frame::ReadExternalProgram("long", nullptr), longTitle);
  EXPECT_EQ(frame::ReadExternalProgramByCommand(28901, nullptr), "");
  EXPECT_EQ(frame::ReadExternalProgramByCommand(28913, nullptr), "");
}

TEST(ExternalProgramRecords, SavedEntriesAreListedInTheMenuAndStartWithAnArgumentList) {
  std::vector<ExternalProgramEntry> entries(4);
  entries[0].title = "交易一";
  entries[0].commandLine = "/bin/echo";
  entries[0].parameters = "-n \"a b\" c";
  entries[1].title = "不在菜单";
  entries[1].commandLine = "/bin/true";
  entries[1].flags = frame::program_flag::kNew | frame::program_flag::kNotInMenus;
  entries[2].title = "";  // not valid: not saved
  entries[3].title = "交易一";  // the later entry of a title replaces the earlier one
  entries[3].commandLine = "/bin/cat";
  ASSERT_TRUE(frame::SaveExternalPrograms(entries));
  const std::string profile = frame::AppProfilePath();
  EXPECT_EQ(platform::ReadProfileKeyNames(profile, "外部程序"), (std::vector<std::string>{"交易一", "不在菜单"}));
  EXPECT_EQ(platform::ReadProfileString(profile, "外部委托设置", "交易一", ""), "交易一;xiadan;/bin/cat;无;无;/bin/;48");

  QMenu menu;
  std::vector<std::uint32_t> run;
  EXPECT_EQ(frame::AddExternalProgramMenuItems(&menu, [&run](std::uint32_t c) { run.push_back(c); }), 1);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("交易一"));
  menu.actions()[0]->trigger();
  EXPECT_EQ(run, std::vector<std::uint32_t>{28902});
  EXPECT_EQ(frame::AddExternalProgramMenuItems(nullptr), 0);

  ExternalProgramEntry second;
  EXPECT_EQ(frame::ReadExternalProgramByCommand(28903, &second), "不在菜单");
  EXPECT_EQ(frame::ReadExternalProgramByCommand(28904, nullptr), "");

  ExternalProgramEntry entry;
  entry.title = "交易";
  entry.commandLine = "/opt/jy/trade";
  entry.parameters = "--user \"张 三\" ;rm";
  entry.Normalize();
  frame::ProgramStart start;
  ASSERT_TRUE(frame::ProgramStartOf(entry, start));
  EXPECT_EQ(start.program, "/opt/jy/trade");
  EXPECT_EQ(start.arguments, (std::vector<std::string>{"--user", "张 三", ";rm"}));
  EXPECT_EQ(start.folder, "/opt/jy/");
  entry.title = "接口.dll";
  EXPECT_FALSE(frame::ProgramStartOf(entry, start)) << "an interface library is no program";
  EXPECT_TRUE(frame::SplitProgramArguments("无").empty());
}

TEST(ExternalProgramRecords, TheQuoteClientIsRecordedForThisUserOnly) {
  EXPECT_EQ(frame::RegisterQuoteClient("行情分析系统", 1234), 1);
  using platform::RegistryRoot;
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kCurrentUser, frame::kQuoteClientKey, "Handle"), "1234");
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kCurrentUser, frame::kQuoteClientKey, "Title"), "行情分析系统");
  EXPECT_TRUE(platform::RegistryReadString(RegistryRoot::kCurrentUser, frame::kQuoteClientKey, "Name").has_value());
  const auto perms = std::filesystem::status(platform::RegistryFilePath()).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
  EXPECT_EQ(frame::RegisterQuoteClient("", 1234), 0);
}

// ---- the drag list ----

TEST(DragList, ADropMovesTheItemBeforeTheOneItLandsOn) {
  const struct {
    int source;
    int destination;
    const char* order;
    int selected;
  } cases[] = {{0, 2, "BAC", 1}, {0, 0, "ABC", -1}, {0, 1, "ABC", -1}, {2, 0, "CAB", 0},
               {0, 3, "BCA", 2}, {-1, 1, "ABC", -1}, {1, -1, "ABC", -1}};
  for (const auto& c : cases) {
    dialogs::CDragListBoxEx list;
    for (int i = 0; i < 3; ++i) list.AddString(std::string(1, static_cast<char>('A' + i)), 100 + i);
    list.SetCurSel(-1);
    list.Dropped(c.source, c.destination);
    std::string order;
    for (int i = 0; i < list.count(); ++i) order += list.GetText(i);
    EXPECT_EQ(order, c.order) << c.source << "->" << c.destination;
    EXPECT_EQ(list.GetCurSel(), c.selected) << c.source << "->" << c.destination;
    const int moved = order.find('A');
    EXPECT_EQ(list.GetItemData(moved), 100) << "the item keeps its data";
  }
}

// ---- pages over a fake formula library ----

struct FakeFormula {
  std::string name;
  std::string description;
  std::uint8_t kind = 1;
  std::uint32_t style = 0;
};
using FakeMap = std::vector<FakeFormula*>;

settings::FormulaLibraryHooks FakeHooks() {
  settings::FormulaLibraryHooks hooks;
  hooks.createNameMap = []() -> void* { return new FakeMap; };
  hooks.destroyNameMap = [](void* map) { delete static_cast<FakeMap*>(map); };
  hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) -> void* {
    for (FakeFormula* f : *static_cast<FakeMap*>(map)) {
      if (f->kind == kind && QString::fromStdString(f->name).toUpper().toStdString() == name) return f;
    }
    return nullptr;
  };
  hooks.expressionOf = [](void* node) { return node; };
  hooks.expressionOrSelf = [](void* node) { return node; };
  hooks.kindOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->kind; };
  hooks.nameOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->name; };
  hooks.fullNameOf = [](const void* e) {
    const auto* f = static_cast<const FakeFormula*>(e);
    return std::to_string(f->kind) + f->name;
  };
  hooks.setStyle = [](void* e, std::uint32_t bits) { static_cast<FakeFormula*>(e)->style |= bits; };
  hooks.clearStyle = [](void* e, std::uint32_t bits) { static_cast<FakeFormula*>(e)->style &= ~bits; };
  hooks.styleOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->style; };
  hooks.descriptionOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->description; };
  hooks.nodesOf = [](void* map) {
    std::vector<void*> nodes(static_cast<FakeMap*>(map)->begin(), static_cast<FakeMap*>(map)->end());
    return nodes;
  };
  return hooks;
}

class SettingsPages : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallFormulaLibraryHooks(FakeHooks());
    m_config.LoadDefaults();
    settings::BuildFormulaHostTable(m_config, {nullptr});
    for (FakeFormula& f : m_formulas) static_cast<FakeMap*>(m_config.FormulaMap(0))->push_back(&f);
    dialogs::InstallSystemSettingsSheet();
  }
  void TearDown() override {
    dialogs::RemoveSystemSettingsSheet();
    settings::GetCommonFormulaMap()->RemoveAllEntries();
    settings::ResetShortcutTables();
  }

  int Run(int key, std::function<void(CSystemSetProSheet&)> step) {
    WhenWindowShows<CSystemSetProSheet>(std::move(step));
    return dialogs::ShowSystemSettings(nullptr, Index(key));
  }
  static int Index(int key) {
    const int pages[] = {130, 30853, 294, 10102, 10161, 10020, 30849, 10091, 30851};
    for (int i = 0; i < 9; ++i) {
      if (pages[i] == key) return i;
    }
    return 0;
  }
  template <class T>
  static T& PageOf(CSystemSetProSheet& sheet, int key) {
    sheet.SetActivePage(key);
    return *dynamic_cast<T*>(sheet.FindPage(key));
  }
  FakeFormula* Formula(const std::string& name) {
    for (FakeFormula& f : m_formulas) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }
  void MakeCommon(std::initializer_list<const char*> names) {
    for (const char* name : names) FormulaNotify(Formula(name), 0, 0, '+');
  }
  static std::vector<std::string> Texts(const dialogs::CDragListBoxEx& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(list.GetText(i));
    return texts;
  }

  std::vector<FakeFormula> m_formulas = {{"VOL", "成交量"}, {"MACD", "平滑异同平均线"}, {"KDJ", ""},
                                         {"MA", "均线"},     {"MAVOL", ""},                {"RSI", ""},
                                         {"CLOSE", "", 2}};
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

TEST_F(SettingsPages, CommonIndicatorsAreMarkedChosenOnceAndMovedBetweenTheLists) {
  MakeCommon({"MACD"});
  std::vector<std::string> available;
  std::vector<std::string> chosen;
  std::vector<std::string> afterAdds;
  std::vector<std::string> afterRemove;
  int selectedAfterRemove = -2;
  std::string unmarked;
  bool addEnabledOnMarked = true;
  Run(30849, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CCommonTechSetDlg>(sheet, 30849);
    available = Texts(page.Available());
    chosen = Texts(page.Chosen());
    // MACD is common already: its available row is marked and adding it again adds no row.
    const int macd = static_cast<int>(std::find(available.begin(), available.end(), "MACD-平滑异同平均线*") - available.begin());
    page.Available().SetCurSel(macd);
    addEnabledOnMarked = page.GetDlgItem(dialogs::common_page::kAdd)->isEnabled();
    page.TransferIndicator(&page.Available(), "");
    for (const char* name : {"KDJ", "MA-均线", "RSI"}) {
      for (int i = 0; i < page.Available().count(); ++i) {
        if (page.Available().GetText(i) == name) page.Available().SetCurSel(i);
      }
      page.TransferIndicator(&page.Available(), "");
    }
    afterAdds = Texts(page.Chosen());
    // Removing the second of four selects the one that was third; MA's available row loses its mark,
    // not MAVOL's (whose text also contains "MA").
    page.Chosen().SetCurSel(1);
    page.TransferIndicator(&page.Chosen(), "");
    afterRemove = Texts(page.Chosen());
    selectedAfterRemove = page.Chosen().GetCurSel();
    for (int i = 0; i < page.Available().count(); ++i) {
      if (page.Available().GetText(i).starts_with("MA")) unmarked += page.Available().GetText(i) + "|";
    }
    page.TransferIndicator(&page.Chosen(), "not empty: nothing happens");
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(available, (std::vector<std::string>{"KDJ", "MA-均线", "MACD-平滑异同平均线*", "MAVOL", "RSI", "VOL-成交量"}));
  EXPECT_EQ(chosen, std::vector<std::string>{"MACD-平滑异同平均线"});
  EXPECT_FALSE(addEnabledOnMarked);
  EXPECT_EQ(afterAdds, (std::vector<std::string>{"MACD-平滑异同平均线", "KDJ", "MA-均线", "RSI"}));
  EXPECT_EQ(afterRemove, (std::vector<std::string>{"MACD-平滑异同平均线", "MA-均线", "RSI"}));
  EXPECT_EQ(selectedAfterRemove, 1);
  EXPECT_EQ(unmarked, "MA-均线*|MACD-平滑异同平均线*|MAVOL|");
  // Cancel changed nothing.
  EXPECT_EQ(settings::GetCommonFormulaName(0), "MACD");
  EXPECT_EQ(settings::GetCommonFormulaName(1), "");
}

TEST_F(SettingsPages, OkMakesTheChosenRowsTheCommonIndicatorsInOrder) {
  MakeCommon({"MACD", "VOL"});
  Run(30849, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CCommonTechSetDlg>(sheet, 30849);
    page.OnRemoveAll();
    EXPECT_EQ(page.Chosen().count(), 0);
    EXPECT_EQ(Texts(page.Available())[2], "MACD-平滑异同平均线");
    for (const char* name : {"RSI", "KDJ"}) {
      for (int i = 0; i < page.Available().count(); ++i) {
        if (page.Available().GetText(i) == name) page.Available().SetCurSel(i);
      }
      page.TransferIndicator(&page.Available(), "");
    }
    page.Chosen().SetCurSel(1);
    page.SwapRows(false);  // the last row does not move down
    page.SwapRows(true);
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(settings::GetCommonFormulaName(0), "KDJ");
  EXPECT_EQ(settings::GetCommonFormulaName(1), "RSI");
  EXPECT_EQ(settings::GetCommonFormulaName(2), "");
  EXPECT_EQ(Formula("MACD")->style & settings::kCommonFormulaStyle, 0u);
  EXPECT_EQ(Formula("VOL")->style & settings::kCommonFormulaStyle, 0u);
  EXPECT_NE(Formula("KDJ")->style & settings::kCommonFormulaStyle, 0u);

  // OK with none chosen clears every former member.
  Run(30849, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CCommonTechSetDlg>(sheet, 30849);
    page.OnRemoveAll();
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(settings::GetCommonFormulaName(0), "");
  for (const FakeFormula& f : m_formulas) EXPECT_EQ(f.style & settings::kCommonFormulaStyle, 0u) << f.name;
}

TEST_F(SettingsPages, AFreshProfileShowsTheFixedDefaultCombination) {
  std::vector<std::string> rows;
  std::vector<bool> enabled;
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  Run(10091, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CTechUnionDlg>(sheet, 10091);
    EXPECT_EQ(page.Combo()->currentText(), QStringLiteral("缺省"));
    for (int i = 0; i < page.List()->count(); ++i) rows.push_back(page.List()->item(i)->text().toStdString());
    page.List()->setCurrentRow(0);
    namespace up = dialogs::union_page;
    for (int id : {up::kSave, up::kDelete, up::kAdd, up::kRemove, up::kUp, up::kDown}) {
      enabled.push_back(page.GetDlgItem(id)->isEnabled());
    }
    page.OnDeleteCombination();
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"VOL-成交量", "MACD-平滑异同平均线"}));
  EXPECT_EQ(enabled, std::vector<bool>(6, false));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"“缺省”组合图不能删除!"});
  // The profile is not rewritten on Cancel: the default combination the page wrote stays.
  EXPECT_EQ(platform::ReadProfileValue(frame::AppProfilePath(), "我的收藏夹", "缺省"), "VOL;MACD");
}

TEST_F(SettingsPages, CombinationsAreSavedMovedAndDeletedAndBadStoredTextsAreSkipped) {
  const std::string profile = frame::AppProfilePath();
  platform::WriteProfileString(profile, "我的收藏夹", "缺省", "VOL;MACD");
  platform::WriteProfileString(profile, "我的收藏夹", "mine", "KDJ;NOSUCH;RSI;;MA");
  std::mt19937 random(7);
  std::string noise;
  for (int i = 0; i < 300; ++i) {
    const char c = static_cast<char>(random() % 256);
    if (c != '\n' && c != '\r' && c != '\0') noise += c;
  }
  platform::WriteProfileString(profile, "我的收藏夹", "noise", noise);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  std::vector<std::string> rows;
  Run(10091, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CTechUnionDlg>(sheet, 10091);
    page.Combo()->setCurrentIndex(page.Combo()->findText(QStringLiteral("noise")));
    EXPECT_EQ(page.List()->count(), 0);
    page.Combo()->setCurrentIndex(page.Combo()->findText(QStringLiteral("mine")));
    for (int i = 0; i < page.List()->count(); ++i) rows.push_back(page.List()->item(i)->text().toStdString());
    page.List()->setCurrentRow(0);
    page.MoveIndicator(-1);  // the first does not move up
    page.MoveIndicator(1);
    page.List()->setCurrentRow(0);
    page.OnRemoveIndicator();
    EXPECT_EQ(page.List()->currentRow(), 0);
    EXPECT_TRUE(page.SaveCombination());
    page.Combo()->setCurrentIndex(page.Combo()->findText(QStringLiteral("noise")));
    page.OnDeleteCombination();
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"KDJ", "RSI", "MA-均线"}));
  EXPECT_EQ(platform::ReadProfileString(profile, "我的收藏夹", "mine", ""), "KDJ;MA");
  EXPECT_EQ(platform::ReadProfileValue(profile, "我的收藏夹", "noise"), std::nullopt);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"你确定要删除命名为：“noise”的指标组合图？"});
}

TEST_F(SettingsPages, TheTwelfthOutsideProgramIsRefusedAndOkKeepsTheValidOnes) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  int rows = 0;
  std::vector<std::string> titles;
  Run(10020, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CDlgAddExpPro>(sheet, 10020);
    for (int i = 0; i < 12; ++i) page.OnAdd();
    rows = page.RowCount();
    // The first entry browsed in: title and start position from the file, flags by the title.
    page.List()->setCurrentRow(0);
    platform::SetFilePickAnswerer([](const platform::FilePickRequest&) {
      return platform::FilePickReply{true, {"/opt/jy/trade"}};
    });
    page.OnBrowse();
    platform::SetFilePickAnswerer({});
    Type(page, dialogs::external_page::kParameters, "--fast");
    page.OnEditChange();
    page.List()->setCurrentRow(1);
    Type(page, dialogs::external_page::kTitle, "lib.dll");
    Type(page, dialogs::external_page::kCommandLine, "/opt/lib.dll");
    page.OnEditChange();
    EXPECT_EQ(page.EntryAt(1)->flags & frame::program_flag::kProgram, 0);
    EXPECT_EQ(page.EntryAt(0)->flags & frame::program_flag::kProgram, frame::program_flag::kProgram);
    page.List()->setCurrentRow(1);
    page.MoveEntry(-1);
    page.List()->setCurrentRow(2);
    page.OnDelete();  // invalid: no question
    for (int i = 0; i < page.RowCount(); ++i) titles.push_back(page.List()->item(i)->text().toStdString());
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(rows, 11);
  ASSERT_FALSE(boxes.Texts().empty());
  EXPECT_EQ(boxes.Texts().front(), "最多只可以定义11条！\t\n（建议您删除目前不常使用的快捷设置）");
  EXPECT_EQ(boxes.Texts().size(), 1u);
  ASSERT_EQ(titles.size(), 10u);
  EXPECT_EQ(titles[0], "lib.dll");
  EXPECT_EQ(titles[1], "trade");
  const std::string profile = frame::AppProfilePath();
  EXPECT_EQ(platform::ReadProfileKeyNames(profile, "外部程序"), (std::vector<std::string>{"lib.dll", "trade"}));
  EXPECT_EQ(platform::ReadProfileString(profile, "外部程序", "trade", ""), "trade;/opt/jy/trade;--fast;无;/opt/jy;48");
  EXPECT_EQ(platform::ReadProfileString(profile, "外部程序", "lib.dll", ""), "lib.dll;/opt/lib.dll;无;无;/opt/;0");

  // Deleting a real entry asks first; No keeps it, and Cancel of the sheet writes nothing.
  boxes.SetAnswer(platform::MessageBoxAnswer::No);
  Run(10020, [&](CSystemSetProSheet& sheet) {
    auto& page = PageOf<dialogs::CDlgAddExpPro>(sheet, 10020);
    page.List()->setCurrentRow(1);
    page.OnDelete();
    EXPECT_EQ(page.RowCount(), 2);
    boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
    page.OnDelete();
    EXPECT_EQ(page.RowCount(), 1);
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(boxes.Texts().back(), "您确定要删除条目“trade”吗？");
  EXPECT_EQ(platform::ReadProfileKeyNames(profile, "外部程序").size(), 2u);
}

// 指标计算器 lists the technical indicators by their text and gives the one chosen; on a page
// without a quote list the menu item says what it needs.
TEST_F(SettingsPages, TheIndicatorCalculatorOffersTheTechnicalIndicators) {
  std::vector<std::string> shown;
  WhenWindowShows<dialogs::CDlgIndicatorCalc>([&shown](dialogs::CDlgIndicatorCalc& dialog) {
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(dialogs::indicator_calc::kList));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
    list->setCurrentRow(2);
    Click(dialog, controls::kIdOk);
  });
  dialogs::CDlgIndicatorCalc dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), controls::kIdOk);
  EXPECT_EQ(shown, (std::vector<std::string>{"KDJ", "MA-均线", "MACD-平滑异同平均线", "MAVOL", "RSI", "VOL-成交量"}));
  EXPECT_EQ(dialog.Chosen(), "MACD");

  std::vector<std::string> boxes;
  platform::SetMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
  });
  dialogs::InstallIndicatorCalculator();
  childframe::CZQChildFrame frame;
  EXPECT_FALSE(commands::RunCommandTarget(frame, kCommandIndicatorCalculator, "指标计算器"));
  dialogs::RemoveIndicatorCalculator();
  platform::SetMessageBoxAnswerer({});
  EXPECT_EQ(boxes, std::vector<std::string>{dialogs::kIndicatorCalcNoTableText});
}

// ---- keys and keyboard schemes ----

TEST(KeyCapture, OnlyCtrlOrShiftRebuildTheShortcutText) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } cases[] = {
      {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
      {Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+7"},
      {Qt::Key_Ampersand, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+7"},
      {Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier, "Shift+Alt+F5"},
      {Qt::Key_A, Qt::NoModifier, ""},
      {Qt::Key_A, Qt::AltModifier, ""},
      {Qt::Key_Control, Qt::ControlModifier, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialogs::CKeySet::CaptureText(c.key, c.modifiers), c.text) << c.key;
  }
}

class KeyboardSchemes : public testing::Test {
 protected:
  void SetUp() override {
    m_config.LoadDefaults();
    settings::ResetShortcutTables();
    auto entry = std::make_unique<settings::CShortcutEntry>();
    entry->kind = 3;
    entry->pageName = "深证领先";
    entry->typedCode = "SZLX";
    entry->hotKey = {settings::kHotKeyCtrl, 'L'};
    settings::ShortcutEntryList().push_back(std::move(entry));
    settings::RegisterShortcutEntry(settings::ShortcutEntryList().back().get());
  }
  void TearDown() override { settings::ResetShortcutTables(); }
  static std::string Write(const std::string& name, const std::string& bytes) {
    return testsupport::WriteFile("Keyboard/" + name, bytes);
  }
  static int Run(std::function<void(CSystemSetProSheet&)> step) {
    WhenWindowShows<CSystemSetProSheet>(std::move(step));
    return dialogs::ShowSystemSettings(nullptr, 8);
  }
  static std::vector<std::string> Table() {
    std::vector<std::string> rows;
    for (const auto& entry : settings::ShortcutEntryList()) rows.push_back(entry->pageName + "|" + entry->hotKey.ToText());
    return rows;
  }
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

TEST_F(KeyboardSchemes, UnreadableSchemeFilesLeaveTheTableAsItWas) {
  const std::vector<std::string> before = Table();
  // A whole scheme of the table with one entry more.
  auto extra = std::make_unique<settings::CShortcutEntry>();
  extra->kind = 0;
  extra->pageName = "成交明细";
  extra->hotKey = {settings::kHotKeyShift, 'D'};
  settings::ShortcutEntryList().push_back(std::move(extra));
  settings::RegisterShortcutEntry(settings::ShortcutEntryList().back().get());
  const std::string whole = Write("whole", "");
  ASSERT_EQ(settings::LoadSaveShortcutScheme(whole, 0), 1);
  const std::string bytes = testsupport::ReadFile(whole);
  const std::vector<std::string> full = Table();
  settings::ShortcutEntryList().pop_back();

  EXPECT_FALSE(dialogs::LoadKeyboardScheme("missing"));
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(dialogs::LoadKeyboardScheme("../escape"));
  EXPECT_FALSE(dialogs::LoadKeyboardScheme(""));
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    Write("cut", bytes.substr(0, cut));
    if (!dialogs::LoadKeyboardScheme("cut")) EXPECT_EQ(Table(), before) << cut;
    settings::ResetShortcutTables();
    SetUp();
  }
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string noise(random() % 64, '\0');
    for (char& c : noise) c = static_cast<char>(random() % 256);
    Write("noise", noise);
    if (!dialogs::LoadKeyboardScheme("noise")) EXPECT_EQ(Table(), before) << round;
    settings::ResetShortcutTables();
    SetUp();
  }
  EXPECT_TRUE(dialogs::LoadKeyboardScheme("whole"));
  EXPECT_EQ(Table(), full);
}

TEST_F(KeyboardSchemes, ThePageListsTheSchemesSavesNewOnesAndDeletesTheChosenOne) {
  Write("甲", "");
  dialogs::InstallSystemSettingsSheet();
  std::vector<std::string> names;
  int rows = 0;
  std::string columns;
  Run([&](CSystemSetProSheet& sheet) {
    sheet.SetActivePage(30851);
    auto& page = *dynamic_cast<dialogs::CKeyboardSet*>(sheet.FindPage(30851));
    for (int i = 0; i < page.SchemeCombo()->count(); ++i) names.push_back(page.SchemeCombo()->itemText(i).toStdString());
    rows = page.List().GetItemCount();
    for (int c = 0; c < 3; ++c) columns += page.List().headerItem()->text(c).toStdString() + "|";
    // The three columns share the list's width 40/30/30 and all fit in it.
    const int first = page.List().columnWidth(0);
    const int widths = first + page.List().columnWidth(1) + page.List().columnWidth(2);
    EXPECT_LE(widths, page.List().width());
    EXPECT_GE(widths, page.List().width() - 2 * page.List().frameWidth() - 24);
    EXPECT_NEAR(first * 3, page.List().columnWidth(1) * 4, 4);
    // 新建 asks for a name and saves the table under it.
    WhenWindowShows<dialogs::CDlgPublicInput>([](dialogs::CDlgPublicInput& input) {
      Type(input, dialogs::kPublicInputEdit, "乙");
      Click(input, controls::kIdOk);
    });
    page.OnNewScheme();
    EXPECT_EQ(page.SchemeCombo()->currentText(), QStringLiteral("乙"));
    page.SchemeCombo()->setCurrentIndex(0);
    page.OnDeleteScheme();
    Click(sheet, controls::kIdOk);
  });
  dialogs::RemoveSystemSettingsSheet();
  EXPECT_EQ(names, std::vector<std::string>{"甲"});
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, "页面名称|快键|键盘精灵|");
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kKeyboard);
  EXPECT_FALSE(testsupport::FileExists(folder + "甲"));
  EXPECT_TRUE(testsupport::FileExists(folder + "乙"));
}

}  // namespace
