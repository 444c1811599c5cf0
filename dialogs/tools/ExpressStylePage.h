#pragma once
// CExpressStylePage ("指标线条颜色修改"): the width, colour and pen style of the output lines of the
// indicator a chart pane shows. Every change is applied to the chosen line at once and the page
// repainted; 确定 and 取消 only close, so 取消 takes nothing back. The indicator and the view
// belong to the caller and outlive the modal dialog.

#include <QtWidgets/QComboBox>
#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/LineColorComboBox.h"

namespace charts {
class CTechAnalysisObj;
}  // namespace charts

namespace formula {
class FormulaLine;
}  // namespace formula

namespace views {
class CZQView;
}  // namespace views

namespace dialogs {

inline constexpr int kExpressStyleTemplate = 30924;
inline constexpr std::uint32_t kCommandIndicatorColours = 28707;

namespace express_style {
inline constexpr int kLines = 10042;
inline constexpr int kWidth = 1151;
inline constexpr int kColour = 1135;
inline constexpr int kStyle = 1136;
}  // namespace express_style

// Lines named so (or beginning so) are the formula's own drawing helpers, never offered.
inline constexpr char kDefaultDrawLinePrefix[] = "DEFAULTDRAWLINE";
// The text of a colour that is none of the sixteen named ones.
inline constexpr char kCurrentColourText[] = "当前";

class CExpressStylePage : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CExpressStylePage(QWidget* parent = nullptr);
  ~CExpressStylePage() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void SetIndicator(charts::CTechAnalysisObj* indicator) { m_indicator = indicator; }
  void SetView(views::CZQView* view) { m_view = view; }
  charts::CTechAnalysisObj* Indicator() const { return m_indicator; }

  // Whether the line is offered: it has values, is drawn as a curve and is none of the helpers.
  static bool IsOfferedLine(const formula::FormulaLine& line);
  // The line chosen in the line list, or null.
  formula::FormulaLine* SelectedLine() const;
  // The chosen line's settings in the three lists.
  void ShowSelectedLine();
  // The three lists' settings to the chosen line, and the view repainted.
  void ApplyChange();

  std::int32_t PenStyle() const { return m_penStyle; }
  std::int32_t PenWidth() const { return m_penWidth; }
  std::uint32_t Colour() const { return m_colour; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  QComboBox* LineList() const;
  // Selects the entry of the value, adding one (with the text) when there is none.
  static void SelectOrAdd(CLineColorComboBox& box, std::int32_t value, const std::string& text);

  std::int32_t m_penStyle = 0;
  std::int32_t m_penWidth = 1;
  std::uint32_t m_colour = 0x0000FF;
  charts::CTechAnalysisObj* m_indicator = nullptr;
  views::CZQView* m_view = nullptr;
  CLineColorComboBox m_widthBox;
  CLineColorComboBox m_colourBox;
  CLineColorComboBox m_styleBox;
};

// Installs the dialog for the quote pages' 28707 and removes it.
void InstallExpressStylePage();
void RemoveExpressStylePage();

}  // namespace dialogs
