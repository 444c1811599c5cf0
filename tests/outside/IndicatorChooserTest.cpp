// The formula library's indicator choosers: what each request code lists (by kind, the financial
// ones alone), search by name, description and pinyin initials, the parameters shown, and how the
// choice goes back to each kind of caller (the request's second pointer, the report's run command
// with a condition, the page frame's formula notice), nothing when the user cancels.

#include "outside/Teskel/IndicatorChooser.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "outside/Teskel/FormulaSetFile.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/outside/PublishedBuiltins.h"

namespace {



teskel::FormulaSource ChooserSource(std::string name, std::uint8_t kind, std::string text, std::string description = {}) {
  teskel::FormulaSource source;
  source.name = std::move(name);
  source.kind = kind;
  source.text = std::move(text);
  source.description = std::move(description);
  return source;
}

// A window that keeps what the chooser hands its owner.
class ChooserOwner : public platform::Window {
 public:
  struct Received {
    platform::MessageId message = 0;
    platform::WParam wParam = 0;
    std::string name;
    int kind = -1;
  };
  std::vector<Received> received;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == platform::RegisterMessage("Compile Data")) {
      const auto* condition = reinterpret_cast<const formula::CFormulaCondition*>(lParam);
      received.push_back({message, wParam, condition->GetFormulaName(), condition->GetKind()});
      return 0;
    }
    if (message == platform::RegisterMessage("Compile Drag Data")) {
      const auto* expression = reinterpret_cast<const formula::CExpression*>(lParam);
      received.push_back({message, wParam, expression->GetName(), expression->GetKindByte()});
      return 1;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

class IndicatorChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    builtinstest::PublishBuiltinsOnce();
    std::vector<std::string> problems;
    const std::vector<teskel::FormulaSource> sources = {
        ChooserSource("MACD", formula::kFormulaKindTech, "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);\r\n"
                                                  "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);",
               "平滑异同平均线"),
        ChooserSource("KDJ", formula::kFormulaKindTech, "input:N(9,1,100,1),M1(3,2,40,1);\r\nK:SMA(CLOSE,M1,1);", "随机指标"),
        ChooserSource("净值", formula::kFormulaKindTech, "J:CLOSE;", "净值走势"),
        ChooserSource("每股收益", formula::kFormulaKindTech, "E:FINANCE(33);", "财务数据"),
        ChooserSource("金叉", formula::kFormulaKindExplorer, "CROSS(MA(CLOSE,5),MA(CLOSE,10));", "均线金叉"),
        ChooserSource("MA交易系统", formula::kFormulaKindSystem, "ENTERLONG:CROSS(MA(CLOSE,5),MA(CLOSE,20));", "均线交易"),
        ChooserSource("放量", formula::kFormulaKindColourK, "VOL>MA(VOL,5)*2;", "放量日"),
    };
    ASSERT_EQ(teskel::CompileFormulaSet(sources, map, &problems), static_cast<int>(sources.size()))
        << (problems.empty() ? std::string() : problems.front());
  }
  void TearDown() override { formula::FreeNameMapValues(&map, false); }

  std::vector<std::string> Listed(std::uint8_t kinds, bool finance = false, const std::string& text = {}) {
    teskel::CIndicatorChooserDlg dialog(nullptr, "请选择技术指标", &map, kinds, finance);
    dialog.Search(text);
    return dialog.ListedNames();
  }

  formula::CFormulaNameMap map;
};

TEST_F(IndicatorChooserTest, ListsTheKindsOfTheRequestGroupedAsTheManagerGroupsThem) {
  EXPECT_EQ(Listed(1), (std::vector<std::string>{"MACD", "KDJ", "净值", "每股收益"}));
  EXPECT_EQ(Listed(4), (std::vector<std::string>{"MA交易系统"}));
  EXPECT_EQ(Listed(8), (std::vector<std::string>{"放量"}));
  // 系统指示 (0x070E): screening conditions, trading systems and colour bars, in the manager's order.
  EXPECT_EQ(Listed(0x0E), (std::vector<std::string>{"金叉", "MA交易系统", "放量"}));
  EXPECT_EQ(Listed(1, true), (std::vector<std::string>{"每股收益"})) << "the financial indicators alone";
  teskel::CIndicatorChooserDlg dialog(nullptr, "交易系统指示", &map, 0x0E, false);
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 3);
  EXPECT_EQ(dialog.Tree()->topLevelItem(0)->text(0).toStdString(), "条件选股");
  EXPECT_EQ(dialog.Tree()->topLevelItem(1)->text(0).toStdString(), "交易系统");
  EXPECT_EQ(dialog.Tree()->topLevelItem(2)->text(0).toStdString(), "五彩K线");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "交易系统指示");
}

TEST_F(IndicatorChooserTest, SearchFindsNamesDescriptionsAndInitials) {
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"kd", {"KDJ"}},
      {"随机", {"KDJ"}},
      {"MAC", {"MACD"}},
      {"异同", {"MACD"}},
      {"", {"MACD", "KDJ", "净值", "每股收益"}},
      {"没有", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(1, false, c.text), c.found) << c.text;
  // Letters and digits count as themselves in the initials; a name's initials match from its start.
  EXPECT_EQ(teskel::NameInitials("MA交易系统").rfind("MA", 0), 0u);
  EXPECT_TRUE(teskel::FormulaMatches("MACD", "", "mac"));
  EXPECT_FALSE(teskel::FormulaMatches("MACD", "", "ACX"));
}

TEST_F(IndicatorChooserTest, ShowsEachFormulasParameters) {
  teskel::CIndicatorChooserDlg dialog(nullptr, "请选择技术指标", &map, 1, false);
  ASSERT_TRUE(dialog.Select("MACD"));
  EXPECT_EQ(dialog.Tree()->currentItem()->text(2).toStdString(), "SHORT=12,LONG=26,MID=9");
  ASSERT_TRUE(dialog.Select("净值"));
  EXPECT_EQ(dialog.Tree()->currentItem()->text(2).toStdString(), "");
  EXPECT_FALSE(dialog.Select("金叉")) << "not a kind of this chooser";
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
  EXPECT_FALSE(dialog.Choose()) << "a group row is no choice";
  EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), "请先选择一个公式");
  EXPECT_EQ(dialog.Chosen(), nullptr);
}

// Runs the chooser choosing the formula of the name (none: cancelled).
teskel::ChooserRunner Choosing(const std::string& name, std::string* caption = nullptr) {
  return [name, caption](teskel::CIndicatorChooserDlg& dialog) -> formula::CExpression* {
    if (caption != nullptr) *caption = dialog.windowTitle().toStdString();
    if (name.empty() || !dialog.Select(name) || !dialog.Choose()) return nullptr;
    return dialog.Chosen();
  };
}

TEST_F(IndicatorChooserTest, HandsTheChoiceBackAsEachCallerReadsIt) {
  ChooserOwner owner;
  // 0x0801: the formula in the second pointer; a cancelled choice leaves it null.
  FormulaEditorRequest request;
  request.code = teskel::kChooserFormula;
  request.data2 = &request;  // a wrong value, overwritten
  EXPECT_EQ(teskel::OpenIndicatorChooser(request, &map, Choosing("KDJ")), 1);
  ASSERT_NE(request.data2, nullptr);
  EXPECT_EQ(static_cast<formula::CExpression*>(request.data2)->GetName(), "KDJ");
  request.data2 = &request;
  EXPECT_EQ(teskel::OpenIndicatorChooser(request, &map, Choosing("")), 1);
  EXPECT_EQ(request.data2, nullptr);

  // 0x0721 and 0x0731: the report's commands 29870 and 29871 with a condition naming the formula.
  static char prompt[] = "请选择添加技术指标";
  for (const auto& [code, command] : {std::pair{teskel::kChooserReport, 29870}, std::pair{teskel::kChooserReportAdd, 29871}}) {
    owner.received.clear();
    FormulaEditorRequest report;
    report.code = code;
    report.data1 = prompt;
    report.window = static_cast<std::uint32_t>(owner.Handle());
    std::string caption;
    EXPECT_EQ(teskel::OpenIndicatorChooser(report, &map, Choosing("MACD", &caption)), 1);
    EXPECT_EQ(caption, "请选择添加技术指标");
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].wParam, static_cast<platform::WParam>(command));
    EXPECT_EQ(owner.received[0].name, "MACD");
    EXPECT_EQ(owner.received[0].kind, 1);
  }

  // The chart's choosers: the page frame hears the formula; a cancelled one hears nothing.
  for (std::int32_t code : {teskel::kChooserChart, teskel::kChooserSystem, teskel::kChooserColourK,
                            teskel::kChooserSystemSignals, teskel::kChooserChartAgain}) {
    owner.received.clear();
    FormulaEditorRequest chart;
    chart.code = code;
    chart.window = static_cast<std::uint32_t>(owner.Handle());
    const std::string wanted = code == teskel::kChooserSystem || code == teskel::kChooserSystemSignals ? "MA交易系统"
                               : code == teskel::kChooserColourK                                     ? "放量"
                                                                                                     : "KDJ";
    EXPECT_EQ(teskel::OpenIndicatorChooser(chart, &map, Choosing(wanted)), 1) << code;
    ASSERT_EQ(owner.received.size(), 1u) << code;
    EXPECT_EQ(owner.received[0].wParam, teskel::kFormulaChosenDrag);
    EXPECT_EQ(owner.received[0].name, wanted);
    owner.received.clear();
    EXPECT_EQ(teskel::OpenIndicatorChooser(chart, &map, Choosing("")), 1);
    EXPECT_TRUE(owner.received.empty());
  }

  // No formulas, or a code that is no chooser's: nothing opens.
  EXPECT_EQ(teskel::OpenIndicatorChooser(request, nullptr, Choosing("KDJ")), 0);
  request.code = 0x0900;
  EXPECT_EQ(teskel::OpenIndicatorChooser(request, &map, Choosing("KDJ")), 0);
}

}  // namespace
