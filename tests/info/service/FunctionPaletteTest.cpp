// The floating function palette: its three trees of mode 1 (the main menus' commands, the sector
// lists, the commands of the formula library's windows), a double-clicked item's command sent to the page frame, the sector lists
// built anew on 241 and 242, and command 29884 showing and hiding the one palette with its menu
// item checked while it shows.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <cstdint>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTargets.h"
#include "controls/OutBarCtrl.h"
#include "controls/dialogs/DialogTip.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "info/service/DlgFunctionPalette.h"
#include "info/service/NewsTreeCtrl.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/childframe/CommandRecordingFrame.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

using namespace news_tree;
using childframetest::CommandRecordingFrame;

// "label(command)" of each item, children in brackets.
std::string PaletteShape(const QTreeWidgetItem* item) {
  std::string text = item->text(0).toStdString();
  if (const std::uint32_t command = CNewsTreeCtrl::ItemCommand(item); command != 0) {
    text += "(" + std::to_string(command) + ")";
  }
  if (item->childCount() > 0) {
    text += "[";
    for (int i = 0; i < item->childCount(); ++i) text += (i == 0 ? "" : ",") + PaletteShape(item->child(i));
    text += "]";
  }
  return text;
}
std::string PaletteShape(const QTreeWidget& tree) {
  std::string text;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) text += (i == 0 ? "" : " ") + PaletteShape(tree.topLevelItem(i));
  return text;
}

void WriteSectorFile(const std::string& path, const std::string& text) {
  testsupport::WriteFile(path, platform::Utf8ToGbk(text));
  platform::ClearProfileCache();
}

QAction* AddCommand(QMenu* menu, const char* text, std::uint32_t command) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setData(command);
  return action;
}

class FunctionPaletteTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteSectorFile("Block/UsrDefblock.def", "[自定义板块]\r\n我的1=\r\n我的2=\r\n");
    WriteSectorFile("Block/block.def", "[行业]\r\n银行=\r\n保险=\r\n[概念]\r\n芯片=\r\n");
    InstallFunctionPalette();
  }
  void TearDown() override {
    commands::InstallCommandTarget(kCommandToggleFunctionPalette, {});
    commands::InstallFunctionPaletteShown({});
    InstallPaletteBlockMenu({});
    platform::ClearProfileCache();
  }

  // Menus as the main window has them: one not listed, one with a separator, a hidden place of a
  // built list, accelerators and mnemonics, a sub-menu with commands and an empty one; commands of
  // the formula library's windows in a menu not listed, in a sub-menu and hidden.
  static void FillMenus(QMenuBar& bar) {
    QMenu* system = bar.addMenu(QStringLiteral("系统(&S)"));
    AddCommand(system, "连接主站(&C)...", 30034);
    AddCommand(system, "选择指标...\tCtrl+I", 29862);
    AddCommand(system, "五彩K线指示", 29901)->setVisible(false);
    AddCommand(system->addMenu(QStringLiteral("公式")), "公式管理(&G)...\tCtrl+F", 30006);
    QMenu* functions = bar.addMenu(QStringLiteral("功能(&F)"));
    AddCommand(functions, "选股系统...", 29864);
    functions->addSeparator();
    AddCommand(functions, "备忘录(&M)...", 29804);
    AddCommand(functions, "", 29158)->setVisible(false);
    AddCommand(functions, "多股票组合\tCtrl+M", 29856);
    AddCommand(functions->addMenu(QStringLiteral("多日分时")), "当日分时\tAlt+1", 29858);
    functions->addMenu(QStringLiteral("配色方案"));
    QMenu* windows = bar.addMenu(QStringLiteral("窗口(&W)"));
    AddCommand(windows, "收藏", 29884);
  }
};

TEST_F(FunctionPaletteTest, TheTreesListTheMenuCommandsTheSectorsAndTheFormulaWindows) {
  QMenuBar menus;
  FillMenus(menus);
  CDlgFunctionPalette palette(nullptr, &menus);
  const controls::CWobCoolOutBarCtrl* bar = palette.Bar();
  ASSERT_EQ(bar->GetFolderCount(), 3);
  const struct {
    const char* folder;
    int control;
  } folders[] = {{"功能", kPaletteFunctionsId}, {"板块", kPaletteSectorsId}, {"公式", kPaletteFormulasId}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar->FolderName(i), folders[i].folder);
    CNewsTreeCtrl* tree = palette.Tree(folders[i].control);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(bar->GetFolderChild(i), tree);
    EXPECT_EQ(tree->TreeMode(), kModePalette);
    EXPECT_EQ(controls::ControlId(tree), folders[i].control);
  }
  EXPECT_EQ(palette.Tree(kControlId), nullptr);
  // Branches carry 1 (they run nothing); separators, hidden places and empty sub-menus are left out.
  EXPECT_EQ(PaletteShape(*palette.Tree(kPaletteFunctionsId)),
            "功能(1)[选股系统...(29864),备忘录...(29804),多股票组合(29856),多日分时(1)[当日分时(29858)]]");
  // The user's sectors from 26237 (the favourites first), the categories' sectors from 26265.
  EXPECT_EQ(PaletteShape(*palette.Tree(kPaletteSectorsId)),
            "用户板块(241)[自选板块(26237),我的1(26238),我的2(26239)] "
            "系统板块(242)[行业[银行(26265),保险(26266)],概念[芯片(26267)]]");
  // The formula windows' commands in their fixed order, labelled as their menu items; a hidden one
  // and those no menu offers are left out.
  EXPECT_EQ(PaletteShape(*palette.Tree(kPaletteFormulasId)), "公式管理...(30006) 选择指标...(29862) 选股系统...(29864)");
}

TEST_F(FunctionPaletteTest, AnItemSendsItsCommandAndTheSectorListsAreBuiltAnew) {
  CommandRecordingFrame frame;
  frame.NoteActivated();
  QMenuBar menus;
  FillMenus(menus);
  CDlgFunctionPalette palette(nullptr, &menus);
  CNewsTreeCtrl& functions = *palette.Tree(kPaletteFunctionsId);
  CNewsTreeCtrl& sectors = *palette.Tree(kPaletteSectorsId);
  EXPECT_TRUE(functions.RunItemCommand(functions.FindNodeByText("多股票组合")));
  EXPECT_FALSE(functions.RunItemCommand(functions.topLevelItem(0)));
  EXPECT_TRUE(sectors.RunItemCommand(sectors.FindNodeByText("保险")));
  // A category runs nothing; a formula window's item runs its command.
  EXPECT_FALSE(sectors.RunItemCommand(sectors.FindNodeByText("概念")));
  CNewsTreeCtrl& formulas = *palette.Tree(kPaletteFormulasId);
  EXPECT_TRUE(formulas.RunItemCommand(formulas.FindNodeByText("公式管理...")));
  EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{29856, 26266, 30006}));

  // The sector files change: 241 and 242 send their command and list the sectors anew.
  WriteSectorFile("Block/UsrDefblock.def", "[自定义板块]\r\n新的=\r\n");
  WriteSectorFile("Block/block.def", "[地区]\r\n上海=\r\n");
  frame.commands.clear();
  EXPECT_TRUE(sectors.RunItemCommand(sectors.topLevelItem(0)));
  EXPECT_EQ(PaletteShape(sectors), "用户板块(241)[自选板块(26237),新的(26238)] "
                                   "系统板块(242)[行业[银行(26265),保险(26266)],概念[芯片(26267)]]");
  EXPECT_TRUE(sectors.RunItemCommand(sectors.topLevelItem(1)));
  EXPECT_EQ(PaletteShape(sectors), "用户板块(241)[自选板块(26237),新的(26238)] 系统板块(242)[地区[上海(26265)]]");
  EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{241, 242}));
  // An item of another tree, or another command, changes nothing.
  CDlgFunctionPalette::BuildBlockMenu(functions, kPaletteBlockCommand1, sectors.topLevelItem(1));
  CDlgFunctionPalette::BuildBlockMenu(sectors, 29856, sectors.topLevelItem(1));
  EXPECT_EQ(PaletteShape(sectors), "用户板块(241)[自选板块(26237),新的(26238)] 系统板块(242)[地区[上海(26265)]]");
  // No sector files: the lists are empty.
  std::remove((testsupport::ProgramFolder() + "Block/block.def").c_str());
  platform::ClearProfileCache();
  EXPECT_TRUE(sectors.RunItemCommand(sectors.topLevelItem(1)));
  EXPECT_EQ(sectors.topLevelItem(1)->childCount(), 0);
}

TEST_F(FunctionPaletteTest, TheCommandShowsAndHidesTheOnePaletteCheckedWhileShown) {
  CommandRecordingFrame frame;
  const auto checked = [&frame] {
    frame::CommandUi ui;
    ui.command = kCommandToggleFunctionPalette;
    EXPECT_TRUE(commands::UpdateViewCommand(frame, ui));
    return ui.checked.value_or(false);
  };
  // Without a main window there is no palette.
  EXPECT_EQ(GetFunctionPalette(true), nullptr);
  EXPECT_FALSE(ToggleFunctionPalette());
  EXPECT_FALSE(checked());
  {
    CMainFrame main;
    EXPECT_EQ(GetFunctionPalette(false), nullptr);
    ASSERT_TRUE(commands::RunCommandTarget(frame, kCommandToggleFunctionPalette, "收藏"));
    CDlgFunctionPalette* palette = GetFunctionPalette(false);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->windowTitle().toStdString(), "收藏");
    EXPECT_TRUE(checked());
    // The main window's menus: 功能, 报价, 分析 and 工具, not 系统, 窗口 or 帮助.
    const CNewsTreeCtrl& functions = *palette->Tree(kPaletteFunctionsId);
    std::string roots;
    for (int i = 0; i < functions.topLevelItemCount(); ++i) roots += functions.topLevelItem(i)->text(0).toStdString() + " ";
    EXPECT_EQ(roots, "功能 报价 分析 工具 ");
    EXPECT_EQ(CNewsTreeCtrl::ItemCommand(functions.FindNodeByText("股市计算器...")), 29815u);
    ASSERT_TRUE(commands::RunCommandTarget(frame, kCommandToggleFunctionPalette, "收藏"));
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(checked());
    // Closing hides it; the same palette comes again.
    ASSERT_TRUE(commands::RunCommandTarget(frame, kCommandToggleFunctionPalette, "收藏"));
    EXPECT_TRUE(palette->close());
    EXPECT_FALSE(checked());
    ASSERT_TRUE(commands::RunCommandTarget(frame, kCommandToggleFunctionPalette, "收藏"));
    EXPECT_EQ(GetFunctionPalette(true), palette);
    EXPECT_TRUE(checked());
  }
  // It goes with the main window.
  EXPECT_EQ(GetFunctionPalette(false), nullptr);
  EXPECT_FALSE(checked());
}

}  // namespace
}  // namespace info
