#pragma once
// The formula library's indicator choosers: one window over the published formula map that lists
// the formulas of the kinds a request asks for, grouped by kind as the management window groups
// them, each with its description and parameters, found by name, description or the pinyin
// initials of the name. Its request codes say what it lists and where the choice goes:
//   0x0701, 0x0704, 0x0708, 0x070E, 0x0711 (the chart's choosers; the low four bits are the kinds:
//     1 technical, 2 screening, 4 trading systems, 8 colour bars; option bit 0x10000000 lists the
//     financial indicators): the chosen formula goes to the owner page frame as "Compile Drag
//     Data" 0x1002, and its page shows it;
//   0x0721, 0x0731 (the report tables' choosers): the owner page frame gets "Compile Data" 29870
//     (choose) or 29871 (add) with a condition naming the chosen formula (valid during the
//     message), which starts the report's run;
//   0x0801 (the settings dialogs' choosers): the chosen formula is written into the request's
//     second data pointer (null when none was chosen).
// The window runs modally; the request is answered when it closes.

#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/OutsideRecords.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace formula {
class CExpression;
class CFormulaNameMap;
}  // namespace formula

namespace teskel {

// The request codes of the choosers.
inline constexpr std::int32_t kChooserChart = 0x0701;
inline constexpr std::int32_t kChooserSystem = 0x0704;
inline constexpr std::int32_t kChooserColourK = 0x0708;
inline constexpr std::int32_t kChooserSystemSignals = 0x070E;
inline constexpr std::int32_t kChooserChartAgain = 0x0711;
inline constexpr std::int32_t kChooserReport = 0x0721;
inline constexpr std::int32_t kChooserReportAdd = 0x0731;
inline constexpr std::int32_t kChooserFormula = 0x0801;
inline constexpr std::int32_t kChooserFinanceOption = 0x10000000;
// What the choosers hand their owners.
inline constexpr std::uint32_t kFormulaChosenDrag = 0x1002;
inline constexpr std::int32_t kReportChooseCommand = 29870;
inline constexpr std::int32_t kReportAddCommand = 29871;

// Whether the code is one of the choosers'.
bool IsChooserRequest(std::int32_t code);

// The pinyin initials of a name: one upper-case letter for each Chinese character the initials
// table lists, letters and digits as they are (letters in upper case); other characters leave
// nothing.
std::string NameInitials(const std::string& name);
// Whether a formula of that name and description is found by the text: the name or the description
// holds it (letters compared without case), or the name's initials begin with it. An empty text
// finds every formula.
bool FormulaMatches(const std::string& name, const std::string& description, const std::string& text);
// "N=9,M1=3,M2=3": the formula's parameters with their default values.
std::string ParameterText(const formula::CExpression& expression);
// Whether the formula is a financial indicator: a technical formula whose text reads the finance
// data (FINANCE, DYNAINFO or CAPITAL).
bool IsFinanceFormula(const formula::CExpression& expression);

class CIndicatorChooserDlg : public QDialog {
 public:
  // kinds: the formula kinds listed (a mask of 1, 2, 4 and 8); finance: only the financial
  // indicators.
  CIndicatorChooserDlg(QWidget* parent, const std::string& caption, formula::CFormulaNameMap* formulas,
                       std::uint8_t kinds, bool finance);

  // Shows the formulas the text finds (see FormulaMatches).
  void Search(const std::string& text);
  // Selects the listed formula of the name (any kind listed); false when it is not listed.
  bool Select(const std::string& name);
  // The formula selected, null when a group or nothing is selected.
  formula::CExpression* Selected() const;
  // The formula the window closed with (OK or a double click); null when cancelled.
  formula::CExpression* Chosen() const { return m_chosen; }
  // Takes the selected formula and closes; false (with a word in the status line) without one.
  bool Choose();
  // The formulas listed, in list order (tests).
  std::vector<std::string> ListedNames() const;

  QLineEdit* SearchEdit() const { return m_search; }
  QTreeWidget* Tree() const { return m_tree; }
  QLabel* StatusLabel() const { return m_status; }

 private:
  void Fill();

  formula::CFormulaNameMap* m_formulas = nullptr;
  std::uint8_t m_kinds = 1;
  bool m_finance = false;
  formula::CExpression* m_chosen = nullptr;
  QLineEdit* m_search = nullptr;
  QTreeWidget* m_tree = nullptr;
  QLabel* m_status = nullptr;
};

// Runs the chooser window and answers with the formula chosen (null: none); tests replace it.
using ChooserRunner = std::function<formula::CExpression*(CIndicatorChooserDlg& dialog)>;
ChooserRunner DefaultChooserRunner();

// Answers a chooser request (see the top of this file): 1 once the window has been shown, 0
// without formulas or for a code that is no chooser's.
std::intptr_t OpenIndicatorChooser(FormulaEditorRequest& request, formula::CFormulaNameMap* formulas,
                                   const ChooserRunner& run = DefaultChooserRunner());

}  // namespace teskel
