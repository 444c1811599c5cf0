#pragma once
// The two parameter dialogs of the Gann tools: "江恩正方参数设置" (CDlgGannSquareParam) and
// "江恩六角参数设置" (CDlgGannHexagon). Each shows the caller's record, checks the numbers typed on
// 确定 and writes them back; 取消 leaves the record alone. Without a record the controls keep their
// defaults and 确定 does nothing. InstallGannParamDialogs hands them to the page views.

#include <QtWidgets/QDateEdit>
#include <string_view>

#include "charts/panels/GannParams.h"
#include "controls/OrvEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace dialogs {

inline constexpr int kGannSquareTemplate = 10144;
inline constexpr int kGannHexagonTemplate = 10146;

namespace gann_square {
inline constexpr int kStartPrice = 10295;
inline constexpr int kStep = 10296;
inline constexpr int kGridCount = 10297;
inline constexpr int kArrangement = 10043;
inline constexpr int kAlgorithm = 10042;
inline constexpr int kShowNumbers = 10131;
}  // namespace gann_square

namespace gann_hexagon {
inline constexpr int kStartPrice = 10036;
inline constexpr int kCoefficient = 10042;
inline constexpr int kStartDate = 10132;
}  // namespace gann_hexagon

inline constexpr char kGannStepRefused[] = "步长输入不合法!";
inline constexpr char kGannGridRefused[] = "格数输入不合法!";
inline constexpr char kGannStartPriceRefused[] = "起始价格输入不合法!";
inline constexpr char kGannCoefficientRefused[] = "变换系数输入不合法!";

// Whether a typed number is acceptable: blanks at both ends are dropped, then every character must
// be a digit, "-" or "+", or (unless integerOnly) "."; an empty text passes and reads as 0.
bool IsNumberText(std::string_view text, bool integerOnly);
// What a text that passed reads as: its leading number ("1-2" reads 1), 0 when there is none.
double NumberTextValue(std::string_view text);

class CDlgGannSquareParam : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgGannSquareParam(QWidget* parent, charts::GannSquareParams* params);

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  charts::GannSquareParams* m_params;
  controls::COrvEdit m_priceEdit;
};

class CDlgGannHexagon : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgGannHexagon(QWidget* parent, charts::GannHexagonParams* params);

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  charts::GannHexagonParams* m_params;
  controls::COrvEdit m_priceEdit;
  QDateEdit m_datePicker;
};

// Runs the dialog of a kind (112 the square, 113 the hexagon) on the record: whether the user confirmed.
bool RunGannParamDialog(QWidget* parent, int kind, void* record);
// Hands RunGannParamDialog to the page views (and takes it back).
void InstallGannParamDialogs();
void RemoveGannParamDialogs();

}  // namespace dialogs
