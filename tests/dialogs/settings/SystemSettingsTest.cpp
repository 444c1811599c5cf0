// The system settings sheet: its pages and start page, the parameter pages' checks and hot keys,
// the colour page's schemes, and Cancel putting everything back.

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include "controls/dialogs/TemplateWnd.h"
#include "dialogs/settings/ColorSettingPage.h"
#include "dialogs/settings/SmallInputs.h"
#include "dialogs/settings/SystemSetPage.h"
#include "dialogs/settings/SystemSettingsSheet.h"
#include "frame/AppProfile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using dialogs::CDlgColorSetting;
using dialogs::CSystemSetPage;
using dialogs::CSystemSetProSheet;
using settingstest::Click;
using settingstest::Type;
using settingstest::WhenWindowShows;

constexpr int kBackground = 4;

class SystemSettings : public testing::Test {
 protected:
  void SetUp() override {
    m_config.LoadDefaults();
    dialogs::InstallSystemSettingsSheet();
  }
  void TearDown() override {
    dialogs::RemoveSystemSettingsSheet();
  }

  // Runs the sheet opened at `index`; `step` runs once it shows and closes it.
  int Run(int index, std::function<void(CSystemSetProSheet&)> step) {
    WhenWindowShows<CSystemSetProSheet>(std::move(step));
    return dialogs::ShowSystemSettings(nullptr, index);
  }

  static controls::CTemplateWnd& Page(CSystemSetProSheet& sheet, int key) {
    sheet.SetActivePage(key);
    return *sheet.FindPage(key);
  }

  std::string Option(int key) { return m_config.GetOptionItem(static_cast<std::uint32_t>(key))->value; }
  std::string ColourFile() { return testsupport::ReadFile(settings::GetTemplateFilePath(settings::TemplateKind::kColor)); }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

TEST_F(SystemSettings, OpensOnTheAskedPageAndLeavesOutPagesNotThere) {
  const struct {
    int page;
    const char* shown;
  } cases[] = {{7, "指标组合设置"}, {2, "基本参数设置"}, {3, "高级参数设置"}, {1, "字体设置"},
               {0, "风格设置"},     {5, "外部程序"},     {6, "设置常用指标"}, {8, "键盘设置"}};
  for (const auto& c : cases) {
    std::string shown;
    std::string helpKey;
    int pages = 0;
    bool applyShown = true;
    Run(c.page, [&](CSystemSetProSheet& sheet) {
      shown = sheet.GetActivePage()->Caption();
      helpKey = sheet.HelpKey();
      pages = sheet.GetPageCount();
      applyShown = sheet.GetDlgItem(controls::kIdApplyNow)->isVisible();
      EXPECT_EQ(sheet.windowTitle(), QStringLiteral("系统设置"));
      Click(sheet, controls::kIdCancel);
    });
    EXPECT_EQ(shown, c.shown) << c.page;
    EXPECT_EQ(helpKey, std::string("系统设置-") + c.shown);
    EXPECT_EQ(pages, 8);
    EXPECT_FALSE(applyShown);
  }
  // A page without a maker has no tab: the commentary page (10161) is not there.
  dialogs::RegisterSystemSettingsPage(10091, {});
  int pages = 0;
  std::string shown;
  Run(7, [&](CSystemSetProSheet& sheet) {
    pages = sheet.GetPageCount();
    shown = sheet.GetActivePage()->Caption();
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(pages, 7);
  EXPECT_EQ(shown, "风格设置");
  // A sheet's key look-up: a key no page has changes nothing.
  CSystemSetProSheet sheet("系统设置", nullptr);
  CSystemSetPage basic(294);
  CSystemSetPage advanced(10102);
  sheet.AddPage(&basic, 294, CSystemSetProSheet::kPageNotOwned);
  sheet.AddPage(&advanced, 10102, CSystemSetProSheet::kPageNotOwned);
  EXPECT_EQ(sheet.FindPage(10102), &advanced);
  EXPECT_EQ(sheet.FindPage(12345), nullptr);
  EXPECT_TRUE(sheet.SetActivePage(10102));
  EXPECT_FALSE(sheet.SetActivePage(12345));
}

TEST_F(SystemSettings, OkPutsBackNumbersOutOfRangeAndStoresTheRest) {
  const struct {
    int id;
    int page;
    const char* typed;
    const char* stored;
  } cases[] = {{26176, 294, "50", "800"},      {26176, 294, "100", "100"},  {26176, 294, "65536", "800"},
               {26175, 294, "abc", "10"},      {26175, 294, "0", "10"},     {26165, 294, "65535", "65535"},
               {26165, 294, "-3", "1"},        {26170, 10102, "70000", "10"}, {26170, 10102, "25", "25"},
               {26177, 10102, "0", "0"},       {26179, 10102, "30", "30"}};
  for (const auto& c : cases) {
    Run(2, [&](CSystemSetProSheet& sheet) {
      Type(Page(sheet, c.page), c.id, c.typed);
      Click(sheet, controls::kIdOk);
    });
    EXPECT_EQ(Option(c.id), c.stored) << c.id << " " << c.typed;
    std::string shown;
    Run(2, [&](CSystemSetProSheet& sheet) {
      shown = Page(sheet, c.page).GetDlgItemText(c.id);
      Click(sheet, controls::kIdCancel);
    });
    EXPECT_EQ(shown, c.stored) << c.id;
  }
  EXPECT_EQ(platform::ReadProfileString(frame::AppProfilePath(), "多日线天数", "多日线天数", ""), "25");
  EXPECT_EQ(platform::ReadProfileString(settings::GetProfileFilePath(), "K线右边边界宽度", "K线右边边界宽度", ""), "30");
  // Without a current colour scheme the values are kept in the profile for the next start.
  EXPECT_EQ(platform::ReadProfileString(settings::GetProfileFilePath(), settings::kOptionValuesSection, "多日线天数", ""),
            "25");
}

TEST_F(SystemSettings, HotKeysChecksAndListsGoThroughTheirControls) {
  Run(2, [&](CSystemSetProSheet& sheet) {
    controls::CTemplateWnd& page = Page(sheet, 294);
    auto* hotKey = qobject_cast<dialogs::CHotKeyCtrl*>(page.GetDlgItem(26228));
    ASSERT_NE(hotKey, nullptr);
    EXPECT_EQ(hotKey->text(), QStringLiteral("Ctrl+F11"));
    hotKey->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(hotKey, &press);
    EXPECT_EQ(hotKey->text(), QStringLiteral("Ctrl+Alt+F2"));
    qobject_cast<QCheckBox*>(page.GetDlgItem(26213))->setChecked(false);
    auto* layout = qobject_cast<QComboBox*>(page.GetDlgItem(26187));
    EXPECT_EQ(layout->currentText(), QStringLiteral("2*2"));
    layout->setCurrentIndex(layout->findText(QStringLiteral("3*3")));
    // The hidden list of the window style keeps its value though no entry spells it alike.
    EXPECT_EQ(qobject_cast<QComboBox*>(page.GetDlgItem(26194))->currentText(), QStringLiteral("1,单窗口风格"));
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(Option(26228), "393329");
  EXPECT_EQ(Option(26213), "0");
  EXPECT_EQ(Option(26187), "3*3");
  int key = 0;
  int modifiers = 0;
  Run(2, [&](CSystemSetProSheet& sheet) {
    auto* hotKey = qobject_cast<dialogs::CHotKeyCtrl*>(Page(sheet, 294).GetDlgItem(26228));
    key = hotKey->Key();
    modifiers = hotKey->Modifiers();
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(key, 0x71);
  EXPECT_EQ(modifiers, dialogs::hot_key::kControl | dialogs::hot_key::kAlt);
}

TEST_F(SystemSettings, CancelChangesNoOptionAndRestoreDefaultsReloadsBothPages) {
  Run(2, [&](CSystemSetProSheet& sheet) {
    Type(Page(sheet, 294), 26176, "1500");
    Type(Page(sheet, 10102), 26170, "33");
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(Option(26176), "800");
  EXPECT_EQ(Option(26170), "10");

  m_config.GetOptionItem(26176)->value = "1200";
  std::string basic;
  std::string advanced;
  Run(2, [&](CSystemSetProSheet& sheet) {
    Page(sheet, 294);
    Page(sheet, 10102);
    Type(Page(sheet, 10102), 26170, "33");
    auto& colours = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    colours.OnRestoreDefaults();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    basic = sheet.FindPage(294)->GetDlgItemText(26176);
    advanced = sheet.FindPage(10102)->GetDlgItemText(26170);
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(basic, "800");
  EXPECT_EQ(advanced, "10");
  EXPECT_EQ(Option(26176), "1200") << "Cancel put back the value the sheet found";
}

class ColourSchemes : public SystemSettings {
 protected:
  void SetUp() override {
    SystemSettings::SetUp();
    m_config.FindColorItem(kBackground)->colour = 0x000001;
    ASSERT_TRUE(settings::SaveColorScheme(m_config, "A"));
    m_config.FindColorItem(kBackground)->colour = 0x000002;
    ASSERT_TRUE(settings::SaveColorScheme(m_config, "B"));
    m_config.SaveTemplateNames("A", {}, {});
    settings::ApplyTemplate(m_config, "A", 9);
  }

  std::string Stored(const std::string& scheme) {
    return platform::ReadProfileString(settings::GetTemplateFilePath(settings::TemplateKind::kColor), scheme, "背景-4", "");
  }
  std::string Current() { return platform::ReadProfileString(settings::GetProfileFilePath(), "system", "ColorTempl.cfg", ""); }
};

TEST_F(ColourSchemes, ChoosingAnotherSchemeKeepsTheEditsInTheOneShownBefore) {
  std::vector<std::string> names;
  Run(0, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    QComboBox* combo = page.SchemeCombo();
    for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
    EXPECT_GT(page.List().GetCount(), 100);
    m_config.FindColorItem(kBackground)->colour = 0x0000FF;
    combo->setCurrentIndex(1);
    EXPECT_EQ(m_config.FindColorItem(kBackground)->colour, 2u) << "B is applied";
    EXPECT_EQ(Current(), "B");
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Stored("A"), "1;4;-1;0;255");
  EXPECT_EQ(Current(), "B");
}

// A name that differed from a scheme's only in letter case was taken as new and written over that
// scheme, whose section the file does not tell apart.
TEST_F(ColourSchemes, SaveAsAsksAgainForATakenNameInAnyLetterCase) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  Run(0, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    int asked = 0;
    QPointer<dialogs::CDlgPublicInput> last;
    std::function<void(dialogs::CDlgPublicInput&)> answer = [&](dialogs::CDlgPublicInput& input) {
      // The dialog answered before may still be on the screen for a moment.
      if (&input == last.data()) {
        WhenWindowShows<dialogs::CDlgPublicInput>(answer);
        return;
      }
      last = &input;
      ++asked;
      EXPECT_EQ(input.windowTitle(), QStringLiteral("方案另存为"));
      EXPECT_EQ(input.GetDlgItemText(dialogs::kPublicInputPrompt), "色彩方案名称：");
      const char* typed[] = {"B", "b", "x]y", "夜间"};
      Type(input, dialogs::kPublicInputEdit, typed[std::min(asked, 4) - 1]);
      if (asked < 4) WhenWindowShows<dialogs::CDlgPublicInput>(answer);
      Click(input, controls::kIdOk);
    };
    WhenWindowShows<dialogs::CDlgPublicInput>(answer);
    m_config.FindColorItem(kBackground)->colour = 0x000003;
    Click(page, dialogs::colour_page::kSaveAsButton);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(page.SchemeCombo()->currentText(), QStringLiteral("夜间"));
    EXPECT_EQ(page.CurrentName(), "A") << "the page's own current scheme stays";
    Click(sheet, controls::kIdOk);
  });
  ASSERT_EQ(boxes.Texts().size(), 3u);
  EXPECT_EQ(boxes.Texts()[0], "命名为：\"B\"的摸板已经存在，重新输入新的名字吗？");
  EXPECT_EQ(boxes.Texts()[1], "命名为：\"b\"的摸板已经存在，重新输入新的名字吗？");
  EXPECT_EQ(boxes.Requests()[0].title, "提示");
  EXPECT_EQ(Stored("夜间"), "1;4;-1;0;3");
  EXPECT_EQ(Stored("B"), "1;4;-1;0;2");
  EXPECT_EQ(Current(), "夜间");
}

TEST_F(ColourSchemes, DeletingTheCurrentSchemeChangesNothingApplied) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  Run(0, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    Click(page, dialogs::colour_page::kDeleteButton);
    EXPECT_EQ(page.SchemeCombo()->count(), 1);
    EXPECT_EQ(m_config.FindColorItem(kBackground)->colour, 1u);
    EXPECT_EQ(Current(), "A");
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"您确定删除命名为：\"A\"的摸板吗？"}));
  EXPECT_EQ(Stored("A"), "");
  EXPECT_EQ(Stored("B"), "1;4;-1;0;2") << "OK wrote the deleted scheme's colours over no other scheme";
  EXPECT_EQ(m_config.FindColorItem(kBackground)->colour, 1u);
}

// Cancel undoes only what was not written: the scheme deleted by its button stays deleted, the
// scheme saved on the change of scheme keeps the edit made before it, and that current scheme is
// what the settings show again.
TEST_F(ColourSchemes, CancelKeepsTheSchemesThePageWroteAndAppliesTheCurrentOneAgain) {
  const settings::DisplayFlags flags = m_config.Flags();
  m_config.FindColorItem(kBackground)->colour = 0x0000AA;  // an edit not in any scheme
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  Run(0, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    m_config.FindColorItem(kBackground)->colour = 0x00BBBB;
    page.SchemeCombo()->setCurrentIndex(1);
    page.List().SetCurSel(page.List().GetCount() - 1);
    m_config.Flags() = settings::DisplayFlags{};
    Click(page, dialogs::colour_page::kDeleteButton);
    Page(sheet, 30853);
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(Stored("B"), "");
  EXPECT_EQ(Stored("A"), "1;4;-1;0;48059");
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(m_config.FindColorItem(kBackground)->colour, 0x00BBBBu);
  EXPECT_EQ(m_config.Flags().low, flags.low);
}

// Cancel on a first start with no scheme at all reset every colour, option and flag to the
// built-in defaults.
TEST_F(SystemSettings, CancelWithoutAnySchemeKeepsTheSettings) {
  m_config.FindColorItem(kBackground)->colour = 0x123456;
  m_config.GetOptionItem(26170)->value = "20";
  m_config.ClearFlags(0x2, 0);
  Run(0, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 130));
    EXPECT_EQ(page.SchemeCombo()->count(), 0);
    EXPECT_EQ(page.CurrentName(), "");
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(m_config.FindColorItem(kBackground)->colour, 0x123456u);
  EXPECT_EQ(Option(26170), "20");
  EXPECT_FALSE(m_config.TestFlags(0x2, 0));
  EXPECT_EQ(ColourFile(), "");
}

TEST_F(SystemSettings, TheFontPageListsOnlyItemsWithAFont) {
  m_config.FindFontItem(2003)->SetItemFont(nullptr);
  int rows = 0;
  int withFont = 0;
  for (const settings::CFontItem* item : m_config.GetFontList().items) withFont += item->GetItemFont() != nullptr ? 1 : 0;
  std::string first;
  Run(1, [&](CSystemSetProSheet& sheet) {
    auto& page = dynamic_cast<CDlgColorSetting&>(Page(sheet, 30853));
    rows = page.List().GetCount();
    first = page.List().ItemRecord(0)->text;
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(rows, withFont);
  EXPECT_NE(first.find(" ( "), std::string::npos) << first;
}

}  // namespace
