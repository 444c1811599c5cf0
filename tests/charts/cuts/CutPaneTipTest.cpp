#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charts/cuts/CCutBase.h"
#include "charts/model/ChartTipInfo.h"
#include "tests/charts/cuts/CutFixture.h"

namespace {

// The formula record the test's panes point to; the installed texts read it.
struct TipFormula {
  std::string name;
  std::string description;
};

// A pane with an indicator formula that takes the hover when told to.
class CFormulaPane : public cutfixture::CLinePane {
 public:
  CFormulaPane(const QRect& rect, const TipFormula* formula) : CLinePane(rect, Qt::green), m_formula(formula) {}
  const void* IndicatorFormula() const override { return m_formula; }
  int OnMouseMove(std::uint32_t, int, int, views::CZQView*) override { return takesHover ? 1 : 0; }
  bool takesHover = true;

 private:
  const TipFormula* m_formula;
};

// An upper pane with a formula over a lower one without.
class CFormulaCut : public charts::CCutBase {
 public:
  explicit CFormulaCut(const TipFormula* formula) : charts::CCutBase(QRect(0, 0, 400, 300)) {
    auto upper = std::make_unique<CFormulaPane>(QRect(0, 0, 400, 150), formula);
    this->upper = upper.get();
    AddPane(std::move(upper));
    AddPane(std::make_unique<CFormulaPane>(QRect(0, 150, 400, 150), nullptr));
  }
  CFormulaPane* upper = nullptr;
};

TEST(CutPaneTip, TheFormulaPaneUnderThePointFillsTheTip) {
  const TipFormula macd{"MACD", "平滑异同移动平均线"};
  charts::InstallFormulaTipText([](const void* formula, std::string& name, std::string& text) {
    const auto* record = static_cast<const TipFormula*>(formula);
    name = record->name;
    text = record->description;
    return true;
  });
  CFormulaCut cut(&macd);
  charts::ChartTipInfo tip;
  tip.timeText = "09:31";
  ASSERT_EQ(cut.FillPaneTip(&tip, nullptr, 100, 50, 0), 1);
  EXPECT_EQ(tip.title, "MACD 智能提示");
  EXPECT_EQ(tip.valueText, "平滑异同移动平均线");
  EXPECT_EQ(tip.timeText, "");

  struct Case {
    const char* name;
    bool nullTip;
    bool cutAsObject;
    bool hover;
    QPoint point;
  };
  const Case cases[] = {{"a pane without a formula", false, false, true, {100, 200}},
                        {"outside every pane", false, false, true, {100, 400}},
                        {"the pane does not take the hover", false, false, false, {100, 50}},
                        {"the cut itself is the object", false, true, true, {100, 50}},
                        {"no tip record", true, false, true, {100, 50}}};
  for (const Case& c : cases) {
    cut.upper->takesHover = c.hover;
    charts::ChartTipInfo other;
    EXPECT_EQ(cut.FillPaneTip(c.nullTip ? nullptr : &other, c.cutAsObject ? &cut : nullptr, c.point.x(), c.point.y(), 0), 0)
        << c.name;
    EXPECT_EQ(other.title, "") << c.name;
  }
  // Without the formula side's texts no pane fills a tip.
  cut.upper->takesHover = true;
  charts::InstallFormulaTipText({});
  charts::ChartTipInfo none;
  EXPECT_EQ(cut.FillPaneTip(&none, nullptr, 100, 50, 0), 0);
}

}  // namespace
