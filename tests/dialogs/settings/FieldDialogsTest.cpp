// The display-field dialog (fields of a quote list, ranking menu items, star-field axes) and the
// column-format dialog, driven through their controls over a column-property table built as the
// program builds it, with the field-group file and the profile in the test's program folder.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <dlfcn.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "childframe/FrameGlobals.h"
#include "dialogs/settings/ColumnFormatDlg.h"
#include "dialogs/settings/DisplayFieldDlg.h"
#include "frame/AppProfile.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "formula/compiler/CExpression.h"
#include "foundation/OutsideLibraries.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "settings/FormulaHostTable.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "settings/StringTable.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using dialogs::CColumnFormatDlg;
using dialogs::CDisplayFieldDlg;
using settingstest::Click;
namespace df = dialogs::display_field;
namespace cf = dialogs::column_format;

std::string Rows(const dialogs::CDragListBoxEx& list) {
  std::string text;
  for (int row = 0; row < list.count(); ++row) text += (row == 0 ? "" : "|") + list.GetText(row);
  return text;
}

std::vector<int> Ids(const dialogs::CDragListBoxEx& list) {
  std::vector<int> ids;
  for (int row = 0; row < list.count(); ++row) ids.push_back(static_cast<int>(list.GetItemData(row) & 0xFFFF));
  return ids;
}

int RowOf(const dialogs::CDragListBoxEx& list, const std::string& text) {
  for (int row = 0; row < list.count(); ++row) {
    if (list.GetText(row) == text) return row;
  }
  return -1;
}

class FieldDialogs : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    m_config.LoadDefaults();
    grids::InitColumnPropertyTable();
    dialogs::RankingItemMap().clear();
  }
  void TearDown() override {
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
    dialogs::RankingItemMap().clear();
  }

  static std::string GroupFile() { return settings::GetTemplateFilePath(settings::TemplateKind::kColumnGroup); }
  static std::vector<std::vector<std::string>> Group(const std::string& name) {
    std::vector<std::vector<std::string>> entries;
    settings::LoadTemplateSection(name, entries, settings::TemplateKind::kColumnGroup);
    return entries;
  }
  static void WriteGroup(const std::string& name, const std::vector<int>& ids) {
    std::vector<std::int32_t> values(ids.begin(), ids.end());
    ASSERT_TRUE(settings::SaveColumnGroup(name, values, {}));
  }
  // Selects a field group in combo 10013 as the user does.
  static void ChooseGroup(CDisplayFieldDlg& dialog, const std::string& name) {
    QComboBox* combo = dialog.GroupCombo();
    ASSERT_NE(combo, nullptr);
    const int entry = combo->findText(QString::fromStdString(name));
    ASSERT_GE(entry, 0) << name;
    combo->setCurrentIndex(entry);
    dialog.OnFieldGroupChange();
  }
  static void Add(CDisplayFieldDlg& dialog, const std::string& caption) {
    int row = RowOf(dialog.Available(), caption);
    if (row < 0) row = RowOf(dialog.Available(), caption + "*");
    ASSERT_GE(row, 0) << caption;
    dialog.Available().SetCurSel(row);
    Click(dialog, df::kAdd);
  }

  settings::CSysConfig m_config;
};

// ---- Choosing fields ----

TEST_F(FieldDialogs, AddingMarksTheFieldAndSelectsTheNextAndAddingAgainAddsNothing) {
  CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
  EXPECT_TRUE(CDisplayFieldDlg::IsTemplate(dialogs::kDisplayFieldTemplate));
  EXPECT_EQ(dialog.AvailableCombo()->currentText().toStdString(), "股票行情字段");
  // The internal groups and the detail table's are not offered.
  EXPECT_EQ(dialog.AvailableCombo()->findText(QStringLiteral("明细表")), -1);
  EXPECT_EQ(dialog.AvailableCombo()->findText(QStringLiteral("内部使用")), -1);

  const int code = RowOf(dialog.Available(), "代码");
  ASSERT_GE(code, 0);
  dialog.Available().SetCurSel(code);
  Click(dialog, df::kAdd);
  EXPECT_EQ(dialog.Available().GetText(code), "代码*");
  EXPECT_EQ(dialog.Available().GetCurSel(), code + 1);
  EXPECT_EQ(Rows(dialog.Chosen()), "代码");

  // Adding the marked field again selects the chosen one and adds nothing; its mark stays single.
  dialog.Available().SetCurSel(code);
  Click(dialog, df::kAdd);
  EXPECT_EQ(Rows(dialog.Chosen()), "代码");
  EXPECT_EQ(dialog.Chosen().GetCurSel(), 0);
  EXPECT_EQ(dialog.Available().GetText(code), "代码*");

  // "买入" and "买入价" are different fields.
  Add(dialog, "买入价");
  EXPECT_NE(RowOf(dialog.Available(), "买入"), -1);
  EXPECT_NE(RowOf(dialog.Available(), "买入价*"), -1);
  EXPECT_EQ(Rows(dialog.Chosen()), "代码|买入价");
}

TEST_F(FieldDialogs, RemovingSelectsTheNeighbourAsThePartSaysAndRestoresTheUnmarkedField) {
  const struct {
    int remove;
    const char* wantRows;
    int wantSelection;
  } cases[] = {
      {0, "名称|涨幅%", 1},  // the first of three: the former third
      {2, "代码|名称", 1},   // the last: the new last
      {1, "代码|涨幅%", 0},
  };
  for (const auto& c : cases) {
    CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
    for (const char* caption : {"代码", "名称", "涨幅%"}) Add(dialog, caption);
    dialog.Chosen().SetCurSel(c.remove);
    const std::string removed = dialog.Chosen().GetText(c.remove);
    Click(dialog, df::kRemove);
    EXPECT_EQ(Rows(dialog.Chosen()), c.wantRows) << c.remove;
    EXPECT_EQ(dialog.Chosen().GetCurSel(), c.wantSelection) << c.remove;
    EXPECT_NE(RowOf(dialog.Available(), removed), -1) << removed;
    EXPECT_EQ(dialog.Available().GetText(dialog.Available().GetCurSel()), removed);
  }
  // The only field removed leaves no selection.
  CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
  Add(dialog, "现价");
  Click(dialog, df::kRemove);
  EXPECT_EQ(dialog.Chosen().count(), 0);
  EXPECT_EQ(dialog.Chosen().GetCurSel(), -1);
}

TEST_F(FieldDialogs, AddAllRemoveAllAndMovesKeepEachCaptionOnce) {
  CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
  Add(dialog, "现价");
  const int available = dialog.Available().count();
  Click(dialog, df::kAddAll);
  EXPECT_EQ(dialog.Chosen().count(), available);
  EXPECT_EQ(dialog.Chosen().GetText(0), "现价");
  for (int row = 0; row < dialog.Available().count(); ++row) EXPECT_EQ(dialog.Available().GetText(row).back(), '*');

  dialog.Chosen().SetCurSel(0);
  Click(dialog, df::kUp);  // nothing above the first
  EXPECT_EQ(dialog.Chosen().GetText(0), "现价");
  Click(dialog, df::kDown);
  EXPECT_EQ(dialog.Chosen().GetText(1), "现价");
  EXPECT_EQ(dialog.Chosen().GetCurSel(), 1);

  Click(dialog, df::kRemoveAll);
  EXPECT_EQ(dialog.Chosen().count(), 0);
  for (int row = 0; row < dialog.Available().count(); ++row) EXPECT_NE(dialog.Available().GetText(row).back(), '*');
}

TEST_F(FieldDialogs, PrepareFieldOrderPutsTheLeadingFieldsFirst) {
  const struct {
    std::vector<const char*> captions;
    const char* want;
  } cases[] = {
      {{"现价", "涨幅%"}, "代码|名称|现价|涨幅%"},
      {{"现价", "名称", "涨幅%", "代码"}, "代码|名称|现价|涨幅%"},
      {{"名称", "现价"}, "名称|现价"},
      {{"现价", "序", "代码"}, "序|代码|现价"},
      {{"现价", "雷"}, "雷|代码|名称|现价"},
  };
  for (const auto& c : cases) {
    CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
    for (const char* caption : c.captions) Add(dialog, caption);
    EXPECT_EQ(CDisplayFieldDlg::PrepareFieldOrder(&dialog.Chosen()), 1);
    EXPECT_EQ(Rows(dialog.Chosen()), c.want);
  }
  EXPECT_EQ(CDisplayFieldDlg::PrepareFieldOrder(nullptr), 0);
}

TEST_F(FieldDialogs, SaveAsWritesAGroupBeginningWithCodeAndNameAndRefusesNamesThatBreakTheFile) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
  for (const char* caption : {"现价", "涨幅%"}) Add(dialog, caption);
  dialog.m_askGroupName = [](QWidget*) { return std::string("我的分组"); };
  Click(dialog, df::kSaveAs);
  const auto saved = Group("我的分组");
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[0][0], "10058");
  EXPECT_EQ(saved[1][0], "10047");
  EXPECT_EQ(saved[2][0], "10049");
  EXPECT_EQ(saved[3][0], "10057");
  EXPECT_EQ(dialog.GroupCombo()->currentText().toStdString(), "我的分组");

  for (const char* bad : {"坏]分组", "坏\n分组", "]"}) {
    dialog.m_askGroupName = [bad](QWidget*) { return std::string(bad); };
    Click(dialog, df::kSaveAs);
    EXPECT_TRUE(Group(bad).empty()) << bad;
    EXPECT_EQ(dialog.GroupCombo()->findText(QString::fromStdString(bad)), -1) << bad;
  }
  // The file still reads whole.
  std::vector<std::string> names;
  settings::GetTemplateNames(names, settings::TemplateKind::kColumnGroup);
  EXPECT_EQ(names, std::vector<std::string>{"我的分组"});
}

TEST_F(FieldDialogs, CancelKeepsTheFileAsItWasAfterRemoveAllAndSaveWritesTheList) {
  WriteGroup("自选", {10058, 10047, 10049});
  WriteGroup("股票", {10058, 10047});
  {
    CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
    ChooseGroup(dialog, "自选");
    EXPECT_EQ(Rows(dialog.Chosen()), "代码|名称|现价");
    EXPECT_NE(RowOf(dialog.Available(), "现价*"), -1);
    Click(dialog, df::kRemoveAll);
    dialog.EndDialog(controls::kIdCancel);
  }
  EXPECT_EQ(Group("自选").size(), 3u);
  {
    CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
    ChooseGroup(dialog, "自选");
    Add(dialog, "涨幅%");
    Click(dialog, df::kSave);
    EXPECT_EQ(Group("自选").size(), 4u);
    // A user group emptied and saved loses its section; a system group cannot be saved empty.
    Click(dialog, df::kRemoveAll);
    Click(dialog, df::kSave);
    EXPECT_TRUE(Group("自选").empty());
    ChooseGroup(dialog, "股票");
    EXPECT_FALSE(dialog.GetDlgItem(df::kDeleteGroup)->isEnabled());
    Click(dialog, df::kRemoveAll);
    Click(dialog, df::kSave);
    EXPECT_EQ(Group("股票").size(), 2u);
  }
}

TEST_F(FieldDialogs, OkWithAnEmptySystemGroupStaysOpenAndDeleteAsksFirst) {
  WriteGroup("期货", {10058});
  WriteGroup("临时", {10058, 10049});
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
  dialog.show();
  ChooseGroup(dialog, "期货");
  Click(dialog, df::kRemoveAll);
  Click(dialog, controls::kIdOk);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, dialogs::kSystemFieldGroupEmpty);
  EXPECT_EQ(boxes.Requests()[0].title, "错误");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Group("期货").size(), 1u);

  ChooseGroup(dialog, "临时");
  Click(dialog, df::kDeleteGroup);
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[1].text, "您确定删除命名为:\"临时\"的字段分组吗？");
  EXPECT_EQ(Group("临时").size(), 2u);
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  Click(dialog, df::kDeleteGroup);
  EXPECT_TRUE(Group("临时").empty());
  EXPECT_EQ(dialog.GroupCombo()->findText(QStringLiteral("临时")), -1);
}

TEST_F(FieldDialogs, FieldGroupsWithUnknownIdsJunkAndTruncationReadSafely) {
  const std::string head = "[坏分组]\n0=10058\n1=99999\n2=abc\n3=-5\n4=10047;x;y\n5=\n6=4294977354\n7=10049";
  for (std::size_t cut = 0; cut <= head.size(); ++cut) {
    testsupport::WriteFile("Setting/TableColGroup.cfg", platform::Utf8ToGbk(head.substr(0, cut)));
    platform::ClearProfileCache();
    CDisplayFieldDlg dialog(nullptr, dialogs::kDisplayFieldTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kDisplayFieldTemplate));
    if (dialog.GroupCombo()->findText(QStringLiteral("坏分组")) < 0) continue;
    ChooseGroup(dialog, "坏分组");
    for (const int id : Ids(dialog.Chosen())) EXPECT_TRUE(grids::IsColumnDefined(static_cast<grids::FieldId>(id))) << id;
  }
}

// ---- Ranking menu items ----

TEST_F(FieldDialogs, RankingOkDropsCodeAndNumbersTheMenuCommands) {
  const std::string profile = frame::AppProfilePath();
  CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kRankingItemsTemplate));
  Add(dialog, "代码");
  Add(dialog, "现价");
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(platform::ReadProfileKeyNames(profile, grids::kRankingSection), std::vector<std::string>{"10049"});
  grids::RankingMenuItem item;
  ASSERT_TRUE(grids::RankingMenuItem::Read("10049", item, profile));
  EXPECT_EQ(item.firstText, "现价");
  EXPECT_EQ(item.firstCommand, 27221);
  EXPECT_EQ(item.secondCommand, 0);
  EXPECT_TRUE(dialogs::RankingItemMap().empty());
}

TEST_F(FieldDialogs, RankingTextsFollowTheirItemsAndUseTheirCommandIds) {
  const std::string profile = frame::AppProfilePath();
  CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kRankingItemsTemplate));
  Add(dialog, "涨幅%");
  settingstest::Type(dialog, df::kFirstText, "涨幅排名");
  Add(dialog, "总手");
  settingstest::Type(dialog, df::kFirstText, "成交量排名");
  settingstest::Type(dialog, df::kSecondText, "成交量倒排");
  Add(dialog, "振幅");
  // Moving an item keeps its texts with it.
  dialog.Chosen().SetCurSel(1);
  Click(dialog, df::kUp);
  EXPECT_EQ(Rows(dialog.Chosen()), "总手|涨幅%|振幅");
  EXPECT_EQ(dialog.GetDlgItemText(df::kFirstText), "成交量排名");
  dialog.Chosen().SetCurSel(1);
  EXPECT_EQ(dialog.GetDlgItemText(df::kFirstText), "涨幅排名");
  EXPECT_EQ(dialog.GetDlgItemText(df::kSecondText), "");
  Click(dialog, controls::kIdOk);

  grids::RankingMenuItem volume, change, amplitude;
  ASSERT_TRUE(grids::RankingMenuItem::Read("10051", volume, profile));
  ASSERT_TRUE(grids::RankingMenuItem::Read("10057", change, profile));
  ASSERT_TRUE(grids::RankingMenuItem::Read("10070", amplitude, profile));
  EXPECT_EQ(volume.firstCommand, 27221);
  EXPECT_EQ(volume.secondCommand, 27222);
  EXPECT_EQ(volume.secondText, "成交量倒排");
  // Only a first text: two ids, so the next item's is 2 higher.
  EXPECT_EQ(change.firstCommand, 27223);
  EXPECT_EQ(change.firstText, "涨幅排名");
  EXPECT_EQ(amplitude.firstCommand, 27225);
  EXPECT_EQ(amplitude.firstText, "振幅");

  // Opened again, the list shows the written items in their order.
  CDisplayFieldDlg again(nullptr, dialogs::kRankingItemsTemplate);
  ASSERT_TRUE(again.Create(dialogs::kRankingItemsTemplate));
  EXPECT_EQ(again.Chosen().count(), 3);
}

TEST_F(FieldDialogs, RankingOkCutsLongTextsAndStopsAtTheLastCommandId) {
  const std::string profile = frame::AppProfilePath();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kRankingItemsTemplate));
  Click(dialog, df::kAddAll);
  dialog.Chosen().SetCurSel(2);
  settingstest::Type(dialog, df::kFirstText, "一二三四五六七八九十一二三四五六七八九十");
  Click(dialog, controls::kIdOk);
  const std::vector<std::string> keys = platform::ReadProfileKeyNames(profile, grids::kRankingSection);
  EXPECT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    grids::RankingMenuItem item;
    ASSERT_TRUE(grids::RankingMenuItem::Read(key, item, profile)) << key;
    EXPECT_GE(item.firstCommand, 27221);
    EXPECT_LT(item.firstCommand, 27280);
    EXPECT_LE(platform::Utf8ToGbk(item.firstText).size(), 31u);
    EXPECT_NE(item.fieldId, dialogs::field_ids::kCode);
    EXPECT_NE(item.fieldId, dialogs::field_ids::kName);
  }
}

TEST_F(FieldDialogs, RankingRecordsOfEveryLengthAndRandomLettersAreSkippedOrRead) {
  const std::string profile = frame::AppProfilePath();
  std::mt19937 random(106);
  grids::RankingMenuItem good;
  good.fieldId = 10049;
  good.firstCommand = 27221;
  good.firstText = "现价";
  std::string letters;
  for (const std::byte b : good.Encode()) {
    letters += static_cast<char>('A' + (static_cast<int>(b) & 15));
    letters += static_cast<char>('A' + (static_cast<int>(b) >> 4));
  }
  for (std::size_t length = 0; length <= letters.size() + 4; ++length) {
    std::string value = letters.substr(0, std::min(length, letters.size()));
    while (value.size() < length) value += static_cast<char>('A' + random() % 26);
    std::string noise;
    for (std::size_t i = 0; i < length; ++i) noise += static_cast<char>('A' + random() % 26);
    platform::DeleteProfileSection(profile, grids::kRankingSection);
    platform::WriteProfileString(profile, grids::kRankingSection, "10049", value);
    platform::WriteProfileString(profile, grids::kRankingSection, "10057", noise);
    dialogs::RankingItemMap().clear();
    CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
    ASSERT_TRUE(dialog.Create(dialogs::kRankingItemsTemplate));
    for (const int id : Ids(dialog.Chosen())) EXPECT_TRUE(grids::IsColumnDefined(static_cast<grids::FieldId>(id)));
    EXPECT_LE(dialog.Chosen().count(), 2);
  }
}

// ---- Star-field axes ----

TEST_F(FieldDialogs, StarAxesKeepEachAxisAndOkWritesBothTables) {
  const std::string profile = frame::AppProfilePath();
  for (int i = 0; i < 3; ++i) platform::WriteProfileString(profile, "星空图Y", std::to_string(29211 + i), "10049");
  platform::WriteProfileString(profile, "星空图X", "29190", "10051");
  platform::WriteProfileString(profile, "星空图X", "29191", "junk");
  platform::WriteProfileString(profile, "星空图X", "29192", "65535");
  CDisplayFieldDlg dialog(nullptr, dialogs::kStarAxesTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kStarAxesTemplate));
  EXPECT_EQ(dialog.CurrentAxis(), 0);
  EXPECT_EQ(Rows(dialog.Chosen()), "总手");
  // The leading fields are not offered, nor groups outside the four.
  EXPECT_EQ(RowOf(dialog.Available(), "代码"), -1);
  EXPECT_EQ(RowOf(dialog.Available(), "名称"), -1);
  EXPECT_EQ(dialog.AvailableCombo()->findText(QStringLiteral("明细表")), -1);
  Add(dialog, "现价");
  EXPECT_EQ(Rows(dialog.Chosen()), "总手|现价");

  auto choose = [&](int id) {
    qobject_cast<QRadioButton*>(dialog.GetDlgItem(id))->setChecked(true);
    Click(dialog, id);
  };
  choose(df::kAxisY);
  EXPECT_EQ(Rows(dialog.Chosen()), "现价|现价|现价");
  Click(dialog, df::kRemoveAll);
  choose(df::kAxisX);
  EXPECT_EQ(Rows(dialog.Chosen()), "总手|现价");
  choose(df::kAxisY);
  EXPECT_EQ(dialog.Chosen().count(), 0);
  Click(dialog, controls::kIdOk);
  EXPECT_TRUE(platform::ReadProfileKeyNames(profile, "星空图Y").empty());
  EXPECT_EQ(platform::ReadProfileString(profile, "星空图X", "29190", ""), "10051");
  EXPECT_EQ(platform::ReadProfileString(profile, "星空图X", "29191", ""), "10049");
  EXPECT_FALSE(platform::ReadProfileValue(profile, "星空图X", "29192").has_value());
}

TEST_F(FieldDialogs, StarAxesStopAtTwentyFields) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDisplayFieldDlg dialog(nullptr, dialogs::kStarAxesTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kStarAxesTemplate));
  Click(dialog, df::kAddAll);
  EXPECT_EQ(dialog.Chosen().count(), dialogs::kStarSlots);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, dialogs::kStarLimitMessage);
}

// ---- Custom fields ----

// 新建字段 asks the formula library's chooser (request 0x0801 with its prompt) and reads the chosen
// formula from the request's second pointer; nothing chosen gives no caption.
TEST_F(FieldDialogs, TheChooserOfANewFieldIsTheFormulaLibrarys) {
  const std::string path = platform::ProgramFolder() + "Teskel.so";
  std::filesystem::copy_file(CHOOSER_STANDIN, path, std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(childframe::GetFormulaLibrary().Bind(), 1);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto* choose = reinterpret_cast<void (*)(void*)>(dlsym(module, "StandInChoose"));
  auto* asked = reinterpret_cast<const char* (*)()>(dlsym(module, "StandInAsked"));
  ASSERT_NE(choose, nullptr);
  const settings::FormulaLibraryHooks before = settings::GetFormulaLibraryHooks();
  settings::FormulaLibraryHooks hooks = before;
  hooks.nameOf = [](const void* formula) { return static_cast<const formula::CExpression*>(formula)->GetName(); };
  settings::InstallFormulaLibraryHooks(hooks);
  formula::CExpression wr;
  wr.SetName("WR");
  choose(&wr);
  CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
  EXPECT_EQ(dialog.m_chooseFormula(nullptr), "WR");
  EXPECT_EQ(std::string(asked()), "2049 请选择技术指标");
  choose(nullptr);
  EXPECT_EQ(dialog.m_chooseFormula(nullptr), "");
  settings::InstallFormulaLibraryHooks(before);
}

TEST_F(FieldDialogs, NewCustomFieldsTakeFreeIdsAndDeleteAsks) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  CDisplayFieldDlg dialog(nullptr, dialogs::kRankingItemsTemplate);
  ASSERT_TRUE(dialog.Create(dialogs::kRankingItemsTemplate));
  const int first = CDisplayFieldDlg::FindFreeCustomFieldId();
  ASSERT_GE(first, dialogs::field_ids::kFirstCustom);
  dialog.m_chooseFormula = [](QWidget*) { return std::string("MACD"); };
  dialog.OnNewCustomField();
  dialog.m_chooseFormula = [](QWidget*) { return std::string("KDJ"); };
  dialog.OnNewCustomField();
  // Each field keeps its own id.
  EXPECT_EQ(grids::GetColumnCaption(static_cast<grids::FieldId>(first)), "MACD");
  EXPECT_EQ(grids::GetColumnCaption(static_cast<grids::FieldId>(first + 1)), "KDJ");
  EXPECT_EQ(Rows(dialog.Available()).find("MACD") != std::string::npos, true);
  const std::string file = platform::GbkToUtf8(testsupport::ReadFile(grids::GetColumnFilePath()));
  EXPECT_NE(file.find(std::to_string(first) + "=MACD;"), std::string::npos) << file;

  dialog.Available().SetCurSel(RowOf(dialog.Available(), "MACD"));
  dialog.OnDeleteCustomField();
  ASSERT_FALSE(boxes.Requests().empty());
  EXPECT_EQ(boxes.Requests().back().text, " 您确定要删除该列吗？ ");
  EXPECT_FALSE(grids::IsColumnDefined(static_cast<grids::FieldId>(first)));
  EXPECT_EQ(RowOf(dialog.Available(), "MACD"), -1);
}

// ---- Column formats ----

class ColumnFormats : public FieldDialogs {
 protected:
  static QComboBox* Combo(CColumnFormatDlg& dialog, int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }
  static void Check(CColumnFormatDlg& dialog, int id) {
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click();
  }
};

TEST_F(ColumnFormats, TheFlagsMapToTypesAndStylesBothWays) {
  const struct {
    std::uint32_t flags;
    int type;
    int style;
  } cases[] = {
      {0x10000 | 0x100, 0, 0}, {0x20000 | 0x200, 1, 1}, {0x40000 | 0x400, 2, 2},       {0x80000 | 0x800, 3, 3},
      {0x100000 | 0x600, 4, 4}, {0x2000000 | 0x8000000 | 0xC00, 5, 5}, {0x4000000 | 0x8000000, 6, 5}, {0x8000000 | 0x300, 7, 0},
      {0x0, 7, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialogs::TypeIndexOfFlags(c.flags), c.type) << std::hex << c.flags;
    EXPECT_EQ(dialogs::StyleIndexOfFlags(c.flags), c.style) << std::hex << c.flags;
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dialogs::TypeIndexOfFlags(dialogs::FlagsOfTypeIndex(i)), i);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dialogs::StyleIndexOfFlags(dialogs::FlagsOfStyleIndex(i)), i);
}

TEST_F(ColumnFormats, TypeChoiceEnablesAbsoluteSortAndSavingWritesTheProperty) {
  CColumnFormatDlg dialog;
  dialog.m_groupName = "股票行情字段";
  dialog.m_selectCaption = "现价";
  ASSERT_TRUE(dialog.Create(dialogs::kColumnFormatTemplate));
  EXPECT_EQ(dialog.Fields().GetText(dialog.Fields().GetCurSel()), "现价");
  EXPECT_EQ(dialog.GetDlgItemText(cf::kCaption), "现价");
  QWidget* absolute = dialog.GetDlgItem(cf::kAbsoluteSort);
  // The colour box stands on its own line, over neither the check box nor the number style below.
  const QRect colour = dialog.GetDlgItem(cf::kColour)->geometry();
  EXPECT_FALSE(colour.intersects(dialog.GetDlgItem(cf::kSameColour)->geometry())) << colour.height();
  EXPECT_FALSE(colour.intersects(dialog.GetDlgItem(cf::kNumberStyle)->geometry())) << colour.height();
  Combo(dialog, cf::kType)->setCurrentIndex(0);
  EXPECT_FALSE(absolute->isEnabled());
  Combo(dialog, cf::kType)->setCurrentIndex(1);
  EXPECT_TRUE(absolute->isEnabled());
  Combo(dialog, cf::kType)->setCurrentIndex(3);
  EXPECT_FALSE(absolute->isEnabled());

  Combo(dialog, cf::kType)->setCurrentIndex(2);
  Combo(dialog, cf::kNumberStyle)->setCurrentIndex(4);
  Check(dialog, cf::kFieldCentre);
  Check(dialog, cf::kTextRight);
  Check(dialog, cf::kSameColour);
  settingstest::Type(dialog, cf::kCaption, "最新价");
  settingstest::Type(dialog, cf::kWidth, "12");
  dialog.SaveColumnFormat(-1);
  const grids::CColumnProperty* property = grids::FindColumnProperty(10049);
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->caption, "最新价");
  const auto flags = static_cast<std::uint32_t>(property->flags);
  EXPECT_EQ(flags & 0xE1F0000u, 0x40000u);
  EXPECT_EQ(flags & 0xF00u, 0x600u);
  EXPECT_NE(flags & 0x1000u, 0u);
  // Saving one field clears its best-width bit.
  EXPECT_EQ(flags & 0x400000u, 0u);
  EXPECT_EQ(property->headerFormat & 3, 1);
  EXPECT_EQ(property->cellFormat & 3, 2);
  EXPECT_EQ(property->width, 12);
  const std::string file = platform::GbkToUtf8(testsupport::ReadFile(grids::GetColumnFilePath()));
  EXPECT_NE(file.find("10049=最新价;"), std::string::npos) << file;
}

TEST_F(ColumnFormats, WidthsAreClampedToOneByteAndNonNumbersSaveNothingOdd) {
  const struct {
    const char* typed;
    int want;
  } cases[] = {{"8", 8}, {"127", 127}, {"128", 127}, {"300", 127}, {"999999", 127}, {"0", 0}};
  for (const auto& c : cases) {
    CColumnFormatDlg dialog;
    dialog.m_groupName = "股票行情字段";
    dialog.m_selectCaption = "开盘";
    ASSERT_TRUE(dialog.Create(dialogs::kColumnFormatTemplate));
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(cf::kWidth))->setText(QString::fromUtf8(c.typed));
    dialog.SaveColumnFormat(-1);
    EXPECT_EQ(grids::FindColumnProperty(10048)->width, c.want) << c.typed;
  }
}

TEST_F(ColumnFormats, SelectAllCentresEveryFieldAndLeftLeavesThem) {
  CColumnFormatDlg dialog;
  dialog.m_groupName = "股票行情字段";
  ASSERT_TRUE(dialog.Create(dialogs::kColumnFormatTemplate));
  std::vector<std::int32_t> before;
  for (int row = 0; row < dialog.Fields().count(); ++row) {
    before.push_back(grids::FindColumnProperty(static_cast<grids::FieldId>(dialog.Fields().GetItemData(row)))->headerFormat);
  }
  Check(dialog, cf::kSelectAll);
  EXPECT_TRUE(dialog.SelectAll());
  EXPECT_EQ(dialog.GetDlgItemText(controls::kIdOk), "保存");
  EXPECT_EQ(dialog.GetDlgItemText(controls::kIdCancel), "关闭");
  Check(dialog, cf::kFieldLeft);
  Click(dialog, controls::kIdOk);
  for (int row = 0; row < dialog.Fields().count(); ++row) {
    const grids::CColumnProperty* property = grids::FindColumnProperty(static_cast<grids::FieldId>(dialog.Fields().GetItemData(row)));
    EXPECT_EQ(property->headerFormat, before[static_cast<std::size_t>(row)]) << row;
    // Saved in select-all mode the hidden radios are unchecked: best width is set.
    EXPECT_NE(static_cast<std::uint32_t>(property->flags) & 0x400000u, 0u);
  }
  Check(dialog, cf::kFieldCentre);
  Click(dialog, controls::kIdOk);
  for (int row = 0; row < dialog.Fields().count(); ++row) {
    EXPECT_EQ(grids::FindColumnProperty(static_cast<grids::FieldId>(dialog.Fields().GetItemData(row)))->headerFormat & 3, 1) << row;
  }
}

TEST_F(ColumnFormats, MovingTheSelectionKeepsTheEditsAndTheCaptionRenamesTheRow) {
  CColumnFormatDlg dialog;
  dialog.m_groupName = "股票行情字段";
  dialog.m_selectCaption = "开盘";
  ASSERT_TRUE(dialog.Create(dialogs::kColumnFormatTemplate));
  const int row = dialog.Fields().GetCurSel();
  QLineEdit* caption = qobject_cast<QLineEdit*>(dialog.GetDlgItem(cf::kCaption));
  caption->setText(QStringLiteral("今开"));
  Q_EMIT caption->textEdited(caption->text());
  EXPECT_EQ(dialog.Fields().GetText(row), "今开");
  EXPECT_EQ(grids::FindColumnProperty(10048)->caption, "开盘");
  dialog.Fields().SetCurSel(row + 1);
  EXPECT_EQ(grids::FindColumnProperty(10048)->caption, "今开");
}

TEST_F(ColumnFormats, OpenedForATableListsItsColumnsAndTheGroupCannotBeChosen) {
  const std::vector<CDisplayFieldDlg::Column> columns = {{"代码", 10058}, {"名称", 10047}, {"涨幅%", 10057}};
  CColumnFormatDlg dialog;
  dialog.m_columns = &columns;
  dialog.m_groupName = "股票行情字段";
  dialog.m_selectCaption = "名称";
  ASSERT_TRUE(dialog.Create(dialogs::kColumnFormatTemplate));
  EXPECT_EQ(Rows(dialog.Fields()), "代码|名称|涨幅%");
  EXPECT_EQ(dialog.Fields().GetCurSel(), 1);
  EXPECT_FALSE(dialog.GetDlgItem(cf::kGroup)->isEnabled());
}

}  // namespace
