// The selection window's condition list as its owner page frame sees it: the tree asked for when
// it opens, a category's sectors when it is picked, the run over a group with the ticked
// indicators (host command 11), the rows listed when the frame says the run has ended, and the
// tree let go when it closes; refusals without indicators or sectors ask the frame for nothing.

#include "outside/Teskel/ConditionListWindow.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "childframe/HostCommandState.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "outside/Teskel/FormulaSetFile.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/outside/PublishedBuiltins.h"

namespace {

// Stands in for the page frame: keeps a tree of two groups and answers the host commands as the
// frame does.
class ListFrame : public platform::Window {
 public:
  std::vector<std::pair<platform::WParam, platform::LParam>> commands;
  platform::WindowHandle listWindow = 0;
  childframe::SectorTree tree;
  std::vector<std::string> runFormulas;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::RegisterMessage("Compile Data")) return platform::Window::OnMessage(message, wParam, lParam);
    commands.push_back({wParam, lParam});
    const platform::MessageId data = platform::RegisterMessage("Compile Data");
    switch (wParam) {
      case 22: listWindow = static_cast<platform::WindowHandle>(lParam); return 0;
      case 10:
        if (lParam == 0) {
          tree.clear();
          for (const char* name : {"所有板块", "行业板块"}) {
            auto group = std::make_unique<childframe::SectorGroup>();
            group->name = name;
            tree.push_back(std::move(group));
          }
          auto bank = std::make_unique<childframe::SectorItem>();
          bank->name = "银行";
          tree[0]->items.push_back(std::move(bank));
          platform::SendMessage(listWindow, data, 0, reinterpret_cast<platform::LParam>(&tree));
        } else {
          auto item = std::make_unique<childframe::SectorItem>();
          item->name = "证券";
          tree[static_cast<std::size_t>(lParam)]->items.push_back(std::move(item));
          platform::SendMessage(listWindow, data, 2, lParam);
        }
        return 0;
      case 11: {
        childframe::SectorGroup& group = *tree[static_cast<std::size_t>(lParam)];
        runFormulas = group.formulaNames;
        for (const char* code : {"600000", "600036"}) {
          foundation::CStockRecord stock;
          stock.SetCode(foundation::StockCode(0x1101, code));
          stock.SetName(std::string("银行") + code);
          group.stocks.push_back(stock);
          group.valueRows.push_back(std::vector<double>(group.formulaNames.size(), 1.5));
          group.scores.push_back(1000000.0);
        }
        platform::SendMessage(listWindow, data, 1, lParam);
        return 0;
      }
      default: return 0;
    }
  }
};

class ConditionListWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    builtinstest::PublishBuiltinsOnce();
    std::vector<teskel::FormulaSource> sources;
    for (const char* name : {"MACD", "KDJ", "RSI", "WR"}) {
      teskel::FormulaSource source;
      source.name = name;
      source.kind = formula::kFormulaKindTech;
      source.text = "X:CLOSE;";
      sources.push_back(source);
    }
    ASSERT_EQ(teskel::CompileFormulaSet(sources, map, nullptr), 4);
  }
  void TearDown() override { formula::FreeNameMapValues(&map, false); }

  std::vector<platform::WParam> Commands() const {
    std::vector<platform::WParam> sent;
    for (const auto& [command, argument] : frame.commands) sent.push_back(command);
    return sent;
  }

  formula::CFormulaNameMap map;
  ListFrame frame;
};

TEST_F(ConditionListWindowTest, RunsOverAGroupWithTheTickedIndicatorsAndListsTheRows) {
  {
    teskel::CConditionListDlg dialog(static_cast<std::uint32_t>(frame.Handle()), &map);
    EXPECT_EQ(Commands(), (std::vector<platform::WParam>{22, 10}));
    EXPECT_EQ(frame.listWindow, dialog.Handle());
    // A category's sectors are asked for when it is first picked.
    ASSERT_TRUE(dialog.SetGroup("行业板块"));
    EXPECT_EQ(frame.commands.back(), (std::pair<platform::WParam, platform::LParam>{10, 1}));
    ASSERT_TRUE(dialog.SetGroup("所有板块"));
    EXPECT_EQ(dialog.SetIndicators({"MACD", "RSI"}), 2);
    ASSERT_TRUE(dialog.Run());
    // The run over group 0, then, once it has ended, the frame's prompt let go.
    ASSERT_GE(frame.commands.size(), 2u);
    EXPECT_EQ(frame.commands[frame.commands.size() - 2], (std::pair<platform::WParam, platform::LParam>{11, 0}));
    EXPECT_EQ(frame.commands.back(), (std::pair<platform::WParam, platform::LParam>{14, 0}));
    EXPECT_EQ(frame.runFormulas, (std::vector<std::string>{"MACD", "RSI"}));
    EXPECT_FALSE(dialog.IsRunning()) << "the frame said the run has ended";
    ASSERT_EQ(dialog.Rows()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.Rows()->headerItem()->text(2).toStdString(), "MACD");
    EXPECT_EQ(dialog.Rows()->headerItem()->text(4).toStdString(), "流通股本");
    const QTreeWidgetItem* first = dialog.Rows()->topLevelItem(0);
    EXPECT_EQ(first->text(0).toStdString(), "600000");
    EXPECT_EQ(first->text(2).toStdString(), "1.50");
    EXPECT_EQ(first->text(4).toStdString(), "1000000");
    EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), "计算完成：共 2 只股票");

    // Nothing ticked, or a group without sectors: nothing is asked of the frame.
    const std::size_t asked = frame.commands.size();
    dialog.SetIndicators({});
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), "请先勾选指标。");
    frame.tree[1]->items.clear();
    dialog.SetIndicators({"KDJ"});
    ASSERT_TRUE(dialog.SetGroup("行业板块"));
    const std::size_t afterPick = frame.commands.size();
    frame.tree[1]->items.clear();
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(frame.commands.size(), afterPick);
    EXPECT_GE(afterPick, asked);
  }
  // The window lets the tree go when it closes.
  EXPECT_EQ(frame.commands.back().first, 12u);
}

}  // namespace
