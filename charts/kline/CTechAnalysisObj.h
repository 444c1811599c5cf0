#pragma once
// The main-chart object of a K-line figure: it binds the figure to an indicator formula (name,
// kind, parameters), keeps one output line per formula output with its drawing attributes and
// reference lines, calculates the lines through the formula engine, gives the value range of the
// visible bars for the figure's axis, draws, hit-tests and copies its data. The price chart
// (CTechAnalysisKLine) and the self-computed MIKE indicator (CTechAnalysisMIKE) derive from it.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/LineColour.h"
#include "charts/painter/FormulaOutput.h"
#include "marketdata/DayRecord.h"
#include "platform/RuntimeClass.h"

namespace formula {
class CExpression;
class CZQDataSource;
}  // namespace formula

namespace charts {

class CChartDC;
class CDrawTechKLine;

// Bits of the pane flag word (its low byte is the formula kind).
inline constexpr std::uint16_t kPaneDrawAsked = 0x0400;
inline constexpr std::uint16_t kPaneTitled = 0x0800;
inline constexpr std::uint16_t kPaneAttachAgain = 0x1000;
inline constexpr std::uint16_t kPaneExcluded = 0x2000;
inline constexpr std::uint16_t kPaneNoRight = 0x4000;
inline constexpr std::uint16_t kPaneOwnDrawer = 0x8000;
// Line flags read here.
inline constexpr std::uint32_t kLineDrawn = 0x200000;
inline constexpr std::uint32_t kLineNotDrawnRequest = 0x100000;
inline constexpr std::uint32_t kLineWide = 0x10000;
inline constexpr std::uint32_t kLineExcluded = 0x40000000;
// Formula styles read here.
inline constexpr std::uint32_t kFormulaOverMain = 8;
inline constexpr std::uint32_t kFormulaHidesMain = 128;
inline constexpr std::uint32_t kFormulaFullRecalc = 0x10000000;
inline constexpr std::uint32_t kFormulaOwnDrawer = 0x80000000;
// The range ends while unset.
inline constexpr double kRangeMaxUnset = -2147483648.0;
inline constexpr double kRangeMinUnset = 2147483647.0;
// Whether a range end holds a number the scale can use: a finite value that is no unset marker.
inline bool IsUsableRangeEnd(double value) {
  return std::isfinite(value) && value != kRangeMaxUnset && value != kRangeMinUnset;
}
// Commands of the chart's context menu.
inline constexpr int kCommandCopyData = 28719;
inline constexpr int kCommandEditParameters = 28721;

// The formula an object shows: name (the key of the look-up), title, parameter text "(…)", the
// pane flag word and the colour of its title.
struct ChartFormulaRecord {
  std::string name;
  std::string title;
  std::string parameterText;
  std::uint16_t paneFlags = 0;
  formula::LineColour colour;

  std::uint8_t Kind() const { return static_cast<std::uint8_t>(paneFlags & 0xFF); }
};

// One bar mark of the price chart: the bar and its price.
struct BarMark {
  std::int32_t index = -1;
  double value = 0.0;
};

// Formula kinds of main-chart objects: indicators, and the signal kinds (trading systems, screening).
inline constexpr std::uint32_t kFormulaKindIndicator = 1;
inline constexpr std::uint32_t kFormulaKindSignals = 4 | 8;

// The record a drawing command of a formula output is handed on with.
struct DrawingCommandRecord {
  std::int32_t code = 0;  // 8 or 16
  std::int32_t barCount = 0;
  const class CTechAnalysisObj* object = nullptr;
  const formula::FormulaLine* line = nullptr;
  std::int32_t outputIndex = 0;
  const ChartFormulaRecord* formula = nullptr;
  std::span<const marketdata::DayRecord> bars;
};

// Draws the drawing commands of one formula in a window of its own over the figure.
class CommandDrawer {
 public:
  virtual ~CommandDrawer() = default;
  virtual void Take(const DrawingCommandRecord& record) = 0;
  virtual void SetRect(const QRect& rect) = 0;
  virtual void Show(bool shown) = 0;
};
// Makes the command drawer of a figure. No window of the system draws a formula's commands on its
// own, so the program installs none: the commands go to the figure's own sink
// (tools/uninstalled-hooks.txt).
using CommandDrawerMaker = std::function<std::unique_ptr<CommandDrawer>(CDrawTechKLine* figure, int value)>;
void InstallCommandDrawerMaker(CommandDrawerMaker maker);

// The main host's formula commands on a formula record (parameters, usage notes, editing). The
// system describes no answer of the host to them, so the program installs none and the commands
// answer 0 (tools/uninstalled-hooks.txt).
using FormulaCommandHook = std::function<int(int command, const ChartFormulaRecord& record)>;
void InstallFormulaCommandHook(FormulaCommandHook hook);

class CTechAnalysisObj : public platform::CObject {
 public:
  CTechAnalysisObj();
  ~CTechAnalysisObj() override;
  CTechAnalysisObj(const CTechAnalysisObj&) = delete;
  CTechAnalysisObj& operator=(const CTechAnalysisObj&) = delete;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // A null name makes a formula object; a main-chart kind name (letter case ignored) a price
  // chart of that kind; any other name null when strict, else a formula object.
  static std::unique_ptr<CTechAnalysisObj> CreateByName(const char* name, bool strict);

  // --- Kind hooks ---
  virtual bool IsOwnKind() const { return IsKindOf(&kRuntimeClass); }
  virtual void SetParameters(const std::string& name);
  virtual int EditParameters();
  virtual int Draw(CChartDC& dc, CDrawTechKLine* figure, int a, int b, int c, int flag, void* other);
  virtual void CalcRange(CDrawTechKLine* figure, int first, int end, int reset);
  virtual void OnRangeCalculated(CDrawTechKLine* figure, int first, int end) {}
  virtual int GetMaxParameter() const;
  virtual void Calculate(std::span<const marketdata::DayRecord> bars, int first, int end, int& mode,
                         CDrawTechKLine* figure, formula::CZQDataSource* data);
  virtual void DrawLines(CChartDC& dc, const QRect& area, CDrawTechKLine* figure, const QRect& clip, int count);
  virtual int CopyToClipboard();
  virtual const BarMark* GetHighMark() const { return nullptr; }
  virtual const BarMark* GetLowMark() const { return nullptr; }
  virtual void SetBarColorItem(int item) {}
  virtual int GetBarColorItem() const { return -1; }
  virtual int GetKindId() const { return -1; }
  virtual void SetKindId(int id) {}
  virtual bool IsKindId(int id) const { return false; }
  // The line under the point (its index), -1 for none; `out` (with flag 0x4000) gets the line.
  virtual int HitTest(CDrawTechKLine* figure, int x, int y, int first, int count, std::uint32_t flags, double value,
                      const formula::FormulaLine** out);
  virtual int OnCommand(int id, void* data);
  virtual int CopyRangeToClipboard(CDrawTechKLine* figure);
  virtual bool HasOwnArrays() const { return false; }
  virtual bool IsPriceChart() const { return false; }

  // --- The formula ---
  // Attaches the published formula of the name and kind (1, 2, 4 or 8); false when refused.
  bool SetFormula(const std::string& name, int kind);
  // Attaches a compiled formula the caller keeps alive while the object shows it.
  bool SetFormulaFromExpression(formula::CExpression* expression);
  void SetName(const std::string& name) { m_formula.name = name; }
  // The compiled formula: the one given, else the published one of the name and kind.
  formula::CExpression* GetExpression() const;
  const ChartFormulaRecord& Formula() const { return m_formula; }
  ChartFormulaRecord& MutableFormula() { return m_formula; }
  std::uint32_t LineAttributeFlags() const { return m_lineAttributeFlags; }
  bool IsFullRecalc() const { return m_fullRecalc; }

  // --- Lines and values ---
  void SetValueLength(int n);
  int ValueLength() const { return m_valueLength; }
  int LineCount() const { return static_cast<int>(m_lines.size()); }
  formula::FormulaLine* GetLine(int i) const;
  void TrimLines(int n);
  void FreeLines();
  // Back to the constructed state: range unset, no values, no command drawer.
  void FreeAll();
  std::vector<std::int32_t>& Parameters() { return m_parameters; }
  // A numbered drawing property of line i (a type of 32 and above); InvalidValue when not given.
  double LineProperty(int i, std::uint32_t type) const;
  // The object's own value arrays (the MIKE variant), each of the value length.
  const std::vector<std::vector<std::int32_t>>& OwnArrays() const { return m_arrays; }

  // --- Output line styles ---
  // The line style word (STICK, COLORSTICK, VOLSTICK, ...) and placement attributes the formula
  // gives one of the object's lines; null for a line the object does not hold or that the formula
  // gave none.
  const OutputLineStyle* OutputStyleOf(const formula::FormulaLine& line) const;

  // --- The range ---
  void GetRange(double& max, double& min) const { max = m_max; min = m_min; }
  bool GetRangeIfSet(double& max, double& min) const;
  double GetMinValue() const { return m_min; }
  double GetMaxValue() const { return m_max; }
  void SetRange(double max, double min) { m_max = max; m_min = min; }
  int DrawnLineCount() const { return m_drawnLines; }
  double GetGroupMin(CDrawTechKLine* figure) const;
  double GetGroupMax(CDrawTechKLine* figure) const;
  double GetPercentBottom(CDrawTechKLine* figure, double x) const;
  double GetPercentTop(CDrawTechKLine* figure, double x) const;

  // --- Pane services ---
  bool IsExcludedInPeriod(CDrawTechKLine* figure);
  // For a formula drawn over the main chart: shows or hides the main figure's own chart.
  bool SyncMainFigureAxis(CDrawTechKLine* mainFigure);
  int GetLabelFlags() const;
  bool TestKindFlags(std::uint32_t bits) const { return (m_kindFlags & bits) != 0; }
  std::uint32_t KindFlags() const { return m_kindFlags; }
  // Whether the object (by its own kind flags) or its formula is of one of the formula kinds.
  bool HasFormulaKind(std::uint32_t bits) const { return TestKindFlags(bits) || (Formula().Kind() & bits) != 0; }
  void SetKindFlags(std::uint32_t flags) { m_kindFlags = flags; }
  void SetShown(bool shown) { m_shown = shown; }
  bool IsShown() const { return m_shown; }
  void SetScaleValue(float value) { m_scaleValue = value; }
  void SetFigure(CDrawTechKLine* figure) { m_figure = figure; }
  CDrawTechKLine* GetFigure() const { return m_figure; }
  int TypeNumber() const { return m_typeNumber; }
  bool HasCommandDrawer() const { return m_commandDrawer != nullptr && (m_formula.paneFlags & kPaneOwnDrawer) != 0; }
  void SetCommandDrawerRect(const QRect& rect);
  void ShowCommandDrawer(bool hide);

  // --- Texts for saving and copying ---
  // Each line's header cell ("formula" or "formula.line") followed by the separator.
  std::string GetHeaderText(const std::string& separator) const;
  // Each line's value at the bar ("%-.3f"; a missing value as an empty cell), each followed by the
  // separator; empty outside the values.
  std::string GetRowText(int index, const std::string& separator) const;
  // The texts the two copies put on the clipboard.
  std::string ClipboardText(std::span<const marketdata::DayRecord> bars) const;
  std::string RangeClipboardText(std::span<const marketdata::DayRecord> bars, int start, int size, int unit,
                                 int decimals) const;

 protected:
  // The start of a range pass: false (nothing more to do) without values or for a range outside
  // them; the range unset first when asked.
  bool BeginRange(int first, int end, int reset);
  // The group's upper or lower end, and the percent axis's.
  double GroupEnd(CDrawTechKLine* figure, bool upper) const;
  double PercentEnd(CDrawTechKLine* figure, double x, bool upper) const;
  // Whether the object's kind draws no formula lines.
  bool DrawsNoLines() const { return TestKindFlags(2 | 4 | 8); }
  bool RangeHolds(int first, int end) const { return 0 <= first && first < end && end <= m_valueLength; }
  // The lines' names for the headers, each followed by "\t".
  std::string LineHeaderCells() const;
  void AppendLineCells(std::string& out, int index, const char* format) const;

  std::uint32_t m_kindFlags = 0;
  int m_typeNumber = 3;
  std::string m_parameterName;
  std::string m_ownName;
  ChartFormulaRecord m_formula;
  std::vector<std::unique_ptr<formula::FormulaLine>> m_lines;
  // The style read for each line when the formula was attached, by line index.
  std::vector<OutputLineStyle> m_outputStyles;
  std::unique_ptr<CommandDrawer> m_commandDrawer;
  int m_valueLength = 0;
  double m_max = kRangeMaxUnset;
  double m_min = kRangeMinUnset;
  std::vector<std::int32_t> m_parameters;
  std::map<std::pair<int, std::uint32_t>, double> m_lineProperties;
  // Own value arrays (the MIKE variant), filled with 2147483647 where nothing was calculated.
  std::vector<std::vector<std::int32_t>> m_arrays;
  bool m_shown = true;
  float m_scaleValue = 0.0f;
  bool m_fullRecalc = false;
  CDrawTechKLine* m_figure = nullptr;
  int m_drawnLines = 0;
  std::uint16_t m_lineAttributeFlags = 0;
  formula::CExpression* m_expression = nullptr;
};

}  // namespace charts
