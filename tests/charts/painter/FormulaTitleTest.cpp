// The title line reads compiled formulas: the parameters of a published formula label its lines,
// and an output line's values and colour become a title line.

#include <gtest/gtest.h>

#include "charts/painter/FormulaTitle.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "tests/settings/PublishedFormulas.h"

namespace {

class FormulaTitleTest : public ::testing::Test {
 protected:
  void Publish(const std::string& key, formula::CExpression* expression) { m_published.Publish(key, expression); }
  publishedtest::PublishedFormulas m_published;
};

TEST_F(FormulaTitleTest, ParametersOfAPublishedFormulaLabelItsLines) {
  formula::CExpression ma;
  for (const auto& [name, value] : {std::pair{"N", 5.5}, std::pair{"M", 10.0}}) {
    auto parameter = std::make_unique<formula::CNumericValue>();
    parameter->SetValue(value);
    ma.AddParameter(name, std::move(parameter));
  }
  Publish("1MA", &ma);
  const std::vector<charts::TitleParameter> parameters = charts::FormulaTitleParameters("ma", 1);
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(charts::CIndicatorPainter::LineLabel("MAN", parameters), "MA5.5:");
  EXPECT_EQ(charts::CIndicatorPainter::LineLabel("MAM", parameters), "MA10:");
  EXPECT_TRUE(charts::FormulaTitleParameters("MA", 8).empty());
  EXPECT_TRUE(charts::FormulaTitleParameters("KDJ", 1).empty());
}

TEST_F(FormulaTitleTest, OutputLinesBecomeTitleLines) {
  const formula::ScopedHostAllocator allocator;
  formula::FormulaLine line;
  line.SetName("MA5");
  line.Resize(3, 0);
  ASSERT_NE(line.GetValues(), nullptr);
  line.GetValues()[0] = 1.5;
  line.GetValues()[2] = 2.5;
  line.AssignFlags(0x200000);
  line.Colour().colour = 0x00FFFF;
  line.Colour().penWidth = 2;
  std::vector<double> values;
  const charts::TitleLine title = charts::MakeTitleLine(line, values);
  EXPECT_EQ(title.name, "MA5");
  ASSERT_EQ(title.values.size(), 3u);
  EXPECT_EQ(title.values[0], 1.5);
  EXPECT_EQ(title.values[1], 2147483647.0);
  EXPECT_EQ(title.values[2], 2.5);
  EXPECT_EQ(title.style, 0x200000u);
  EXPECT_EQ(title.colour, 0x00FFFFu);
  EXPECT_EQ(title.penWidth, 2);
}

}  // namespace
