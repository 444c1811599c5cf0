#include "pages/LabelSettingDialogs.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(TechLabelDialog, EditsTheListOfTheCategoryAndWritesAtOnce) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg",
                         platform::Utf8ToGbk("[底部指标列表标签]\n深圳个股指标-1200=RSI;MACD;KDJ;\n"));
  pages::InstallIndicatorChooser([](QWidget*) { return std::string("macd"); });
  pages::CDlgTechLabelSetting dialog(0x1203, nullptr);
  ASSERT_TRUE(dialog.Create(pages::kTechLabelSettingTemplate, nullptr));
  // The instrument's category is shown first.
  EXPECT_EQ(dialog.CategoryIndex(), 1);
  ASSERT_EQ(dialog.Names(), (std::vector<std::string>{"RSI", "MACD", "KDJ"}));
  auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(pages::kLabelList));
  ASSERT_NE(list, nullptr);
  list->setCurrentRow(0);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelMoveUp, 0);  // nothing above the first
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelMoveDown, 0);
  EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"MACD", "RSI", "KDJ"}));
  EXPECT_EQ(dialog.SelectedRow(), 1);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelAdd, 0);  // already there, case aside
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelDelete, 0);
  const std::string cfg = foundation::GetAdvanceFileCfgPath();
  EXPECT_EQ(platform::ReadProfileString(cfg, pages::kIndicatorListSection, "深圳个股指标-1200", ""), "MACD;KDJ;");
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelDeleteAll, 0);
  EXPECT_EQ(platform::ReadProfileString(cfg, pages::kIndicatorListSection, "深圳个股指标-1200", "x"), "");
  pages::InstallIndicatorChooser({});
}

TEST(TopLabelDialog, KindPicksTheStripAndEditsGoThroughTheAddDialog) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg",
                         platform::Utf8ToGbk("[技术-顶部标签按钮]\n1=a.bmp,512,30012\n2=b.bmp,0,40002,,,提示,财务\n"));
  pages::InstallLabelAddDialog([](QWidget*, pages::TopTabButton& button) {
    button.picture = "c.bmp";
    button.functionNumber = 27193;
    return true;
  });
  pages::CDlgLabelSetting dialog(105, nullptr);
  ASSERT_TRUE(dialog.Create(pages::kLabelSettingTemplate, nullptr));
  EXPECT_STREQ(dialog.Section(), pages::kTechButtonSection);
  ASSERT_EQ(dialog.Buttons().size(), 2u);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kLabelAdd, 0);
  const std::string cfg = foundation::GetAdvanceFileCfgPath();
  EXPECT_EQ(platform::ReadProfileString(cfg, pages::kTechButtonSection, "3", ""), "c.bmp,0,27193,,,,c.bmp");
  dialog.SelectSection(0);
  EXPECT_TRUE(dialog.Buttons().empty());
  pages::InstallLabelAddDialog({});
}

}  // namespace
