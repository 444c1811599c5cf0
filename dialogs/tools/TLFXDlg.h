#pragma once
// CTLFXdlg ("套利分析", 功能 → 套利分析...): the user picks two instruments, a price field, an
// operator and the two data expressions; OK writes the text of the indicator formula "TLFX" from
// them, has the formula library compile it into that formula and shows it on the arbitrage page
// (30058) of the first instrument. Modal; the instruments point into the code tables.

#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kArbitrageTemplate = 10204;
inline constexpr std::uint32_t kCommandArbitrage = 30058;

namespace arbitrage {
inline constexpr int kFirstEdit = 10036;
inline constexpr int kSecondEdit = 10037;
inline constexpr int kChooseFirst = 10070;
inline constexpr int kChooseSecond = 10064;
inline constexpr int kOpen = 10307;
inline constexpr int kClose = 10324;
inline constexpr int kHigh = 10308;
inline constexpr int kLow = 10325;
inline constexpr int kMethodArbitrage = 10349;
inline constexpr int kMethodOverlay = 10350;
inline constexpr int kOperator = 10042;
inline constexpr int kFirstExpression = 10038;
inline constexpr int kSecondExpression = 10039;
}  // namespace arbitrage

inline constexpr char kArbitrageFormulaName[] = "TLFX";
inline constexpr char kArbitrageCombination[] = "套利分析";
inline constexpr char kNoCodeText[] = "必须选择代码！";
inline constexpr char kNoArbitrageFormulaText[] = "套利分析公式没有定义！";
inline constexpr char kUseFirstNameText[] = "请使用默认的变量名\" d1 \"！";
inline constexpr char kUseSecondNameText[] = "请使用默认的变量名\" d2 \"！";
inline constexpr char kArbitrageParseErrorText[] = "解析套利分析公式错误 [%i]";
inline constexpr char kNoArbitragePageText[] = "套利分析页面不存在！";
inline constexpr char kArbitragePageErrorText[] = "打开套利分析页面错误！";
// The style number of the two instrument lines in arbitrage and of the result line in overlay.
inline constexpr std::int32_t kArbitrageStyleNumber = 1073807360;

// What the dialog has chosen.
struct ArbitrageChoice {
  const foundation::CStockRecord* first = nullptr;
  const foundation::CStockRecord* second = nullptr;
  int dataItem = 1;  // 0 open, 1 close, 2 high, 3 low
  int method = 0;    // 0 arbitrage, 1 overlay
  std::string op = "-";
  std::string firstExpression = "d1";
  std::string secondExpression = "d2";
};

// A name as a variable of the formula: blanks and "." removed, and every character that the
// formula language would read as more than a name (quotes, separators, operators) left out too.
std::string ArbitrageVariableName(const std::string& name);
// Writes the formula text of the choice: 1, or -2 (an instrument without a name), -3 (no
// operator), -4 / -5 (the first / second expression without its variable; `message` then holds
// what the user is told).
int WriteArbitrageFormula(const ArbitrageChoice& choice, std::string& text, std::string* message);

class CTLFXdlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CTLFXdlg(QWidget* parent = nullptr);

  const foundation::CStockRecord* First() const { return m_first; }
  const foundation::CStockRecord* Second() const { return m_second; }
  // Puts the instrument into the current slot and shows it in the current edit.
  void SetCurrentInstrument(const foundation::CStockRecord* stock);
  // The formula text built from the dialog's choices and handed to the formula library: positive
  // when the library took it; else the code of WriteArbitrageFormula, or -6 without the library.
  int BuildFormula();
  ArbitrageChoice Choice() const;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void Choose(int editId, bool second);
  bool ShowOnPage();

  const foundation::CStockRecord* m_first = nullptr;
  const foundation::CStockRecord* m_second = nullptr;
  int m_currentEdit = 0;
  bool m_currentSecond = false;
};

// 30058: runs the dialog over the frame.
bool RunArbitrageDialog(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
