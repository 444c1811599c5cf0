// The colour dialog of an indicator's lines: which lines it offers and which it selects first, the
// extra entries for settings none of the lists holds, changes applied at once and kept after
// 取消, and the dialog that closes at once without an indicator.

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CTechAnalysisObj.h"
#include "dialogs/settings/LineColorComboBox.h"
#include "dialogs/tools/ExpressStylePage.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesSupport.h"
#include "platform/Messages.h"
#include "views/CZQView.h"

namespace {

using namespace dialogs;
namespace es = express_style;

// A view that counts its whole repaints.
class CountingView : public views::CZQView {
 public:
  void InvalidateObject(views::CViewObject* object) override {
    if (object == nullptr) ++repaints;
  }
  int repaints = 0;
};

class LineColours : public testing::Test {
 protected:
  // An indicator of the formula's output lines, each with values.
  void MakeIndicator(const std::string& name, const std::string& text) {
    expression_ = std::make_unique<formula::CExpression>();
    expression_->SetName(name);
    expression_->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source_);
    ASSERT_EQ(expression_->CompileFormula(text), 0) << text;
    formula::ExchangeDefaultDataSource(previous);
    indicator_ = std::make_unique<charts::CTechAnalysisObj>();
    ASSERT_TRUE(indicator_->SetFormulaFromExpression(expression_.get()));
    indicator_->SetValueLength(10);
  }
  formula::FormulaLine* Line(const std::string& name) const {
    for (int i = 0; i < indicator_->LineCount(); ++i) {
      if (indicator_->GetLine(i)->GetName() == name) return indicator_->GetLine(i);
    }
    return nullptr;
  }
  void Open(CExpressStylePage& page) {
    page.SetIndicator(indicator_.get());
    page.SetView(&view_);
    ASSERT_TRUE(page.Create(kExpressStyleTemplate));
  }
  static QComboBox* Box(const CExpressStylePage& page, int id) { return qobject_cast<QComboBox*>(page.GetDlgItem(id)); }
  static std::vector<std::string> Names(const CExpressStylePage& page) {
    std::vector<std::string> names;
    const QComboBox* lines = Box(page, es::kLines);
    for (int i = 0; i < lines->count(); ++i) names.push_back(lines->itemText(i).toStdString());
    return names;
  }
  static const LineComboItem* Selected(const CExpressStylePage& page, int id) {
    return static_cast<const CLineColorComboBox*>(Box(page, id))->SelectedRecord();
  }
  // The user picks an entry of a list, as a click does.
  static void Pick(const CExpressStylePage& page, int id, int index) {
    QComboBox* box = Box(page, id);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  static int IndexOfValue(const CExpressStylePage& page, int id, std::int32_t value) {
    const auto* box = static_cast<const CLineColorComboBox*>(Box(page, id));
    for (int i = 0; i < box->count(); ++i) {
      if (box->ItemRecord(i)->value == value) return i;
    }
    return -1;
  }

  formula::ScopedHostAllocator allocator_;
  formula::CZQDataSource source_;
  std::unique_ptr<formula::CExpression> expression_;
  std::unique_ptr<charts::CTechAnalysisObj> indicator_;
  CountingView view_;
};

TEST_F(LineColours, OffersTheDrawnLinesSortedAndSelectsTheFirstOne) {
  MakeIndicator("MACD", "DIF:1;DEA:2;DEFAULTDRAWLINE2:3;MADEFAULTDRAWLINE:4;MACD:5,COLORSTICK;");
  Line("DIF")->Colour().colour = 0x0000FF;
  Line("DIF")->Colour().penWidth = 1;
  Line("DIF")->Colour().penStyle = 0;
  CExpressStylePage page;
  Open(page);
  EXPECT_EQ(page.windowTitle(), QStringLiteral("设置 \" MACD \" 颜色..."));
  EXPECT_EQ(Names(page), (std::vector<std::string>{"DEA", "DIF", "MACD", "MADEFAULTDRAWLINE"}));
  // DIF came first in the formula: it is chosen though DEA sorts before it.
  EXPECT_EQ(page.SelectedLine(), Line("DIF"));
  EXPECT_EQ(Box(page, es::kLines)->currentText(), QStringLiteral("DIF"));
  ASSERT_NE(Selected(page, es::kColour), nullptr);
  EXPECT_EQ(Selected(page, es::kColour)->text, "红色");
  EXPECT_EQ(Box(page, es::kWidth)->count(), 7);
  EXPECT_EQ(Box(page, es::kColour)->count(), 16);
  EXPECT_EQ(Box(page, es::kStyle)->count(), 5);
}

TEST(LineColoursOffered, LinesWithoutValuesCurvesOrWithHelperNamesAreLeftOut) {
  formula::ScopedHostAllocator allocator;
  const struct {
    const char* name;
    bool values;
    std::uint32_t flags;
    bool offered;
  } cases[] = {
      {"DIF", true, formula::kLineFlagCurve, true},
      {"DIF", false, formula::kLineFlagCurve, false},
      {"DIF", true, 0, false},
      {"DIF", true, formula::kLineFlagDrawing, false},
      {"DEFAULTDRAWLINE", true, formula::kLineFlagCurve, false},
      {"DEFAULTDRAWLINE2", true, formula::kLineFlagCurve, false},
      {"MADEFAULTDRAWLINE", true, formula::kLineFlagCurve, true},
      {"defaultdrawline", true, formula::kLineFlagCurve, true},
  };
  for (const auto& c : cases) {
    formula::FormulaLine line;
    line.SetName(c.name);
    line.AssignFlags(c.flags);
    if (c.values) line.Resize(4, 0);
    EXPECT_EQ(CExpressStylePage::IsOfferedLine(line), c.offered) << c.name << " " << c.values << " " << c.flags;
  }
}

TEST_F(LineColours, SettingsNoListHoldsGetAnEntryOfTheirOwn) {
  MakeIndicator("MACD", "DIF:1;DEA:2;");
  formula::FormulaLine* dif = Line("DIF");
  dif->Colour().colour = 0x123456;
  dif->Colour().penWidth = 9;
  dif->Colour().penStyle = 6;
  formula::FormulaLine* dea = Line("DEA");
  dea->Colour().colour = 0x00FFFF;
  dea->Colour().penWidth = 2;
  dea->Colour().penStyle = 2;
  CExpressStylePage page;
  Open(page);
  ASSERT_EQ(page.SelectedLine(), dif);
  const struct {
    int id;
    std::int32_t value;
    const char* text;
    int count;
  } extras[] = {{es::kColour, 0x123456, kCurrentColourText, 17}, {es::kWidth, 9, "", 8}, {es::kStyle, 6, "", 6}};
  for (const auto& extra : extras) {
    ASSERT_NE(Selected(page, extra.id), nullptr) << extra.id;
    EXPECT_EQ(Selected(page, extra.id)->value, extra.value) << extra.id;
    EXPECT_EQ(Selected(page, extra.id)->text, extra.text) << extra.id;
    EXPECT_EQ(Box(page, extra.id)->count(), extra.count) << extra.id;
  }
  // Another line shows its own settings, all of them in the lists.
  Pick(page, es::kLines, Box(page, es::kLines)->findText(QStringLiteral("DEA")));
  EXPECT_EQ(page.SelectedLine(), dea);
  EXPECT_EQ(Selected(page, es::kColour)->text, "黄色");
  EXPECT_EQ(Selected(page, es::kWidth)->value, 2);
  EXPECT_EQ(Selected(page, es::kStyle)->value, 2);
  EXPECT_EQ(view_.repaints, 0);  // showing a line changes nothing
}

TEST_F(LineColours, EveryChangeIsAppliedAtOnceAndCancelKeepsIt) {
  MakeIndicator("MACD", "DIF:1;DEA:2;");
  formula::FormulaLine* dif = Line("DIF");
  dif->Colour().colour = 0xFFFFFF;
  dif->Colour().penWidth = 1;
  dif->Colour().penStyle = 0;
  formula::FormulaLine* dea = Line("DEA");
  const formula::LineColour deaBefore = dea->Colour();
  CExpressStylePage page;
  Open(page);
  Pick(page, es::kColour, IndexOfValue(page, es::kColour, 0x0000FF));
  EXPECT_EQ(dif->Colour().colour, 0x0000FFu);
  EXPECT_EQ(view_.repaints, 1);
  Pick(page, es::kWidth, IndexOfValue(page, es::kWidth, 3));
  EXPECT_EQ(dif->Colour().penWidth, 3);
  Pick(page, es::kStyle, IndexOfValue(page, es::kStyle, 2));
  EXPECT_EQ(dif->Colour().penStyle, 2);
  EXPECT_EQ(dif->Colour().colour, 0x0000FFu);
  EXPECT_EQ(view_.repaints, 3);
  EXPECT_EQ(page.PenWidth(), 3);
  page.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_EQ(dif->Colour().colour, 0x0000FFu);
  EXPECT_EQ(dif->Colour().penWidth, 3);
  EXPECT_EQ(dif->Colour().penStyle, 2);
  EXPECT_EQ(dea->Colour().colour, deaBefore.colour);  // only the chosen line changes
  EXPECT_EQ(dea->Colour().penWidth, deaBefore.penWidth);
}

TEST_F(LineColours, AnIndicatorWithoutDrawnLinesOffersNothingAndChangesNothing) {
  MakeIndicator("HELPERS", "DEFAULTDRAWLINE:1;DEFAULTDRAWLINE1:2;");
  CExpressStylePage page;
  Open(page);
  EXPECT_EQ(Box(page, es::kLines)->count(), 0);
  EXPECT_EQ(page.SelectedLine(), nullptr);
  Pick(page, es::kColour, 3);
  EXPECT_EQ(view_.repaints, 0);
  for (int i = 0; i < indicator_->LineCount(); ++i) EXPECT_NE(indicator_->GetLine(i)->Colour().colour, 0x00FF00u);
}

TEST(LineColoursWithoutIndicator, TheDialogClosesAtOnce) {
  CExpressStylePage page;
  EXPECT_EQ(page.DoModal(), controls::kIdCancel);
  EXPECT_FALSE(page.isVisible());
}

}  // namespace
