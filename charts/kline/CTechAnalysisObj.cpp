#include "charts/kline/CTechAnalysisObj.h"

#include <QtCore/QString>
#include <algorithm>
#include <cstdio>

#include "charts/figures/CDragObjManager.h"
#include "charts/kline/CDrawTechKLine.h"
#include "formula/calc/OutputLines.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CalculationLock.h"
#include "formula/compiler/FormulaText.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// The line-attribute bits that take part in the drawing-command pass.
constexpr std::uint16_t kAttrDataArea = 1;
constexpr std::uint16_t kAttrCommand8 = 8;
constexpr std::uint16_t kAttrCommand16 = 16;
// Painter state: the absolute (not percent) axis.
constexpr std::uint32_t kPainterAbsoluteAxis = 0x2000000;
// Hit-test flags.
constexpr std::uint32_t kHitExtraNoLines = 0x40000;
constexpr std::uint32_t kHitWantsLine = 0x4000;
// The value the command drawer is made with.
constexpr int kCommandDrawerValue = 65544;

CommandDrawerMaker& DrawerMaker() {
  static CommandDrawerMaker maker;
  return maker;
}

FormulaCommandHook& CommandHook() {
  static FormulaCommandHook hook;
  return hook;
}

bool IsValidNumber(double v) { return v != formula::InvalidValue && v == v; }

}  // namespace

void InstallCommandDrawerMaker(CommandDrawerMaker maker) { DrawerMaker() = std::move(maker); }
void InstallFormulaCommandHook(FormulaCommandHook hook) { CommandHook() = std::move(hook); }

const platform::CRuntimeClass CTechAnalysisObj::kRuntimeClass =
    platform::MakeRuntimeClass<CTechAnalysisObj>("CTechAnalysisObj", &platform::CObject::kRuntimeClass);

CTechAnalysisObj::CTechAnalysisObj() {
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    if (const settings::CColorItem* item = config->GetIndicatorLineColor(0)) {
      m_formula.colour.id = item->id;
      m_formula.colour.colour = item->GetColor();
      m_formula.colour.penStyle = item->penStyle;
      m_formula.colour.penWidth = item->penWidth;
      m_formula.colour.name = item->name;
    }
  }
}

CTechAnalysisObj::~CTechAnalysisObj() {
  FreeAll();
  FreeLines();
}

void CTechAnalysisObj::SetParameters(const std::string& name) {
  const formula::CExpression* expression = GetExpression();
  const formula::CFormulaNameMap* map = expression != nullptr ? expression->GetParameterMap() : nullptr;
  if (map == nullptr) return;
  std::size_t i = 0;
  for (const formula::CFormulaNameMap::Entry& entry : map->Ordered()) {
    if (i >= m_parameters.size()) break;
    if (auto* value = dynamic_cast<formula::CValue*>(entry.object)) {
      m_parameters[i++] = static_cast<std::int32_t>(value->GetValue(nullptr));
    }
  }
  m_parameterName = name;
}

int CTechAnalysisObj::EditParameters() { return OnCommand(kCommandEditParameters, nullptr); }

int CTechAnalysisObj::GetMaxParameter() const {
  return m_parameters.empty() ? 0 : *std::max_element(m_parameters.begin(), m_parameters.end());
}

formula::CExpression* CTechAnalysisObj::GetExpression() const {
  if (m_expression != nullptr) return m_expression;
  return formula::FindPublishedFormula(m_formula.name, m_formula.Kind());
}

bool CTechAnalysisObj::SetFormulaFromExpression(formula::CExpression* expression) {
  if (expression == nullptr || expression->GetName().empty()) return false;
  const std::uint8_t kind = expression->GetKindByte() != 0 ? expression->GetKindByte() : formula::kFormulaKindTech;
  formula::CExpression* before = m_expression;
  m_expression = expression;
  if (!SetFormula(expression->GetName(), kind)) {
    m_expression = before;
    return false;
  }
  return true;
}

bool CTechAnalysisObj::SetFormula(const std::string& name, int kind) {
  m_fullRecalc = false;
  if (name.empty()) return false;
  if (kind != 1 && kind != 2 && kind != 4 && kind != 8) return false;
  if (!m_formula.name.empty()) {
    if (QString::fromStdString(m_formula.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) != 0) {
      return false;
    }
    if ((m_formula.paneFlags & kind) == 0 && m_formula.Kind() != 0) return false;
  }
  formula::CExpression* expression =
      m_expression != nullptr
          ? m_expression
          : formula::FindPublishedFormula(name, static_cast<std::uint8_t>(kind));
  if (expression == nullptr) return false;
  m_formula.paneFlags = static_cast<std::uint16_t>((m_formula.paneFlags & ~kPaneAttachAgain) | kind);
  m_formula.name = name;
  m_lineAttributeFlags = 0;
  m_commandDrawer.reset();
  if (kind == 1) {
    m_formula.title = expression->GetName();
    m_formula.paneFlags |= kPaneTitled;
    if (expression->TestStyle(kFormulaOwnDrawer) != 0) {
      m_formula.paneFlags |= kPaneOwnDrawer;
    } else {
      m_formula.paneFlags &= static_cast<std::uint16_t>(~kPaneOwnDrawer);
    }
  }
  if (m_figure != nullptr) m_figure->DropReferenceLines();
  m_lineProperties.clear();
  m_outputStyles.clear();
  const std::vector<formula::FormulaOutput> outputs = formula::OutputsOf(expression);
  if (outputs.empty()) {
    m_formula.paneFlags |= kPaneAttachAgain;
  } else if (std::none_of(outputs.begin(), outputs.end(), formula::IsDrawnOutput)) {
    TrimLines(0);
    return false;
  } else {
    TrimLines(static_cast<int>(outputs.size()));
    int c = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const formula::FormulaOutput& output = outputs[i];
      if (i == 0) {
        const std::string parameters = formula::BuildParameterText(expression);
        m_formula.parameterText = parameters.empty() ? std::string() : "(" + parameters + ")";
      }
      if (i >= m_lines.size()) m_lines.push_back(std::make_unique<formula::FormulaLine>());
      formula::FormulaLine& line = *m_lines[i];
      if (!formula::IsDrawnOutput(output)) {
        line.ClearFlags(kLineDrawn);
        continue;
      }
      line.AssignFlags(kLineDrawn);
      line.SetName(output.name);
      if (m_outputStyles.size() <= i) m_outputStyles.resize(i + 1);
      m_outputStyles[i] = ReadOutputLineStyle(output.value, line);
      line.Colour() = formula::LineColour();
      bool coloured = false;
      const std::vector<formula::OutputParameter> parameters = formula::ParametersOf(output.value);
      if (output.name != "REFLINE") {
        for (const formula::OutputParameter& parameter : parameters) {
          const double v = parameter.value;
          const bool valid = IsValidNumber(v);
          const std::uint32_t t = parameter.type;
          if (t == formula::kLineAttributeThick) {
            if (valid) line.Colour().penWidth = static_cast<std::int32_t>(v);
            if (valid && v != 0) line.SetFlags(kLineWide);
          } else if (t >= formula::kLineAttributeProperty) {
            if (valid) m_lineProperties[{static_cast<int>(i), t}] = v;
          } else if (t == formula::kLineAttributeWord) {
            if (valid) {
              line.SetOptions(static_cast<std::uint16_t>(v));
              m_lineAttributeFlags |= static_cast<std::uint16_t>(v);
            }
          } else if (t == formula::kLineAttributeWidth) {
            if (valid) line.Colour().penWidth = static_cast<std::int32_t>(v);
          } else if (t == formula::kLineAttributeStyle) {
            if (valid) line.Colour().penStyle = v > 5 || v < 0 ? 0 : static_cast<std::int32_t>(v);
          } else if (t == formula::kLineAttributeColour) {
            if (valid) {
              line.Colour().colour = v == -1 ? formula::NextLineColour(c) : static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
              coloured = true;
            }
          } else if (t == formula::kLineAttributeFlags) {
            if (valid) {
              std::uint32_t flags = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
              if ((flags & kLineNotDrawnRequest) != 0) {
                flags &= ~kLineDrawn;
                line.ClearFlags(kLineDrawn);
              }
              line.SetFlags(flags);
            }
          } else {
            break;
          }
        }
      } else {
        line.ClearFlags(kLineDrawn);
        if (expression->TestStyle(kFormulaOverMain) == 0 && m_figure != nullptr) {
          const double own = output.value->GetValue(nullptr);
          if (IsValidNumber(own)) m_figure->AddReferenceLine(own);
          for (const formula::OutputParameter& parameter : parameters) {
            if (IsValidNumber(parameter.value)) m_figure->AddReferenceLine(parameter.value);
          }
        }
      }
      if (line.TestFlags(kLineDrawn) != 0 && !coloured) line.Colour().colour = formula::NextLineColour(c);
    }
  }
  m_formula.name = name;
  m_fullRecalc = expression->TestStyle(kFormulaFullRecalc) != 0;
  SyncMainFigureAxis(nullptr);
  return true;
}

void CTechAnalysisObj::SetValueLength(int n) {
  if (IsPriceChart()) {
    // The price chart draws the bars themselves: its values are the bars.
    TrimLines(0);
    m_valueLength = std::max(n, 0);
    return;
  }
  if (!m_arrays.empty()) {
    const int length = std::max(n, 0);
    if (length != m_valueLength) {
      for (std::vector<std::int32_t>& array : m_arrays) {
        if (length == 0) {
          array.clear();
        } else {
          array.resize(static_cast<std::size_t>(length), static_cast<std::int32_t>(kRangeMinUnset));
        }
      }
    }
    m_valueLength = length;
    return;
  }
  const std::vector<formula::FormulaOutput> outputs = formula::OutputsOf(GetExpression());
  if (std::none_of(outputs.begin(), outputs.end(), formula::IsDrawnOutput)) {
    TrimLines(0);
    m_valueLength = 0;
    return;
  }
  TrimLines(static_cast<int>(outputs.size()));
  while (m_lines.size() < outputs.size()) m_lines.push_back(std::make_unique<formula::FormulaLine>());
  const int length = std::max(n, 0);
  for (auto& line : m_lines) line->Resize(length, m_valueLength);
  m_valueLength = length;
}

double CTechAnalysisObj::LineProperty(int i, std::uint32_t type) const {
  const auto found = m_lineProperties.find({i, type});
  return found != m_lineProperties.end() ? found->second : formula::InvalidValue;
}

const OutputLineStyle* CTechAnalysisObj::OutputStyleOf(const formula::FormulaLine& line) const {
  for (std::size_t i = 0; i < m_lines.size() && i < m_outputStyles.size(); ++i) {
    if (m_lines[i].get() == &line) return &m_outputStyles[i];
  }
  return nullptr;
}

formula::FormulaLine* CTechAnalysisObj::GetLine(int i) const {
  return i >= 0 && i < LineCount() ? m_lines[static_cast<std::size_t>(i)].get() : nullptr;
}

void CTechAnalysisObj::TrimLines(int n) {
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) < m_lines.size()) m_lines.resize(static_cast<std::size_t>(n));
}

void CTechAnalysisObj::FreeLines() { m_lines.clear(); }

void CTechAnalysisObj::FreeAll() {
  m_max = kRangeMaxUnset;
  m_min = kRangeMinUnset;
  m_valueLength = 0;
  m_drawnLines = 0;
  for (std::vector<std::int32_t>& array : m_arrays) array.clear();
  for (auto& line : m_lines) line->FreeValues();
  m_commandDrawer.reset();
}

bool CTechAnalysisObj::GetRangeIfSet(double& max, double& min) const {
  if (m_max == kRangeMaxUnset || m_min == kRangeMinUnset) return false;
  max = m_max;
  min = m_min;
  return true;
}

void CTechAnalysisObj::Calculate(std::span<const marketdata::DayRecord> bars, int first, int end, int& mode,
                                 CDrawTechKLine* figure, formula::CZQDataSource* data) {
  const bool commandPass = mode == 1;
  if (commandPass && (m_lineAttributeFlags & (kAttrDataArea | kAttrCommand8 | kAttrCommand16)) == 0) return;
  if (m_fullRecalc && bars.empty() && first == 0 && end == 0) {
    m_drawnLines = 0;
  } else if (!RangeHolds(first, end)) {
    return;
  }
  // The published formula is shared with the report tables' calculator on its worker.
  const formula::CalculationLock calculating;
  if ((m_formula.paneFlags & kPaneAttachAgain) != 0) SetFormula(m_formula.name, m_formula.Kind());
  const std::vector<formula::FormulaOutput> outputs = formula::OutputsOf(GetExpression());
  if (outputs.empty()) return;
  if (std::none_of(outputs.begin(), outputs.end(), formula::IsDrawnOutput)) TrimLines(0);
  bool dataArea = false;
  for (std::size_t i = 0; i < outputs.size() && i < m_lines.size(); ++i) {
    formula::FormulaLine* line = m_lines[i].get();
    const std::uint16_t attributes = line->TestOptions(0xFFFF);
    if ((attributes & kAttrDataArea) != 0) dataArea = true;
    if (commandPass && (attributes & (kAttrCommand8 | kAttrCommand16)) != 0) {
      DrawingCommandRecord record;
      record.code = (attributes & kAttrCommand8) != 0 ? 8 : 16;
      record.barCount = static_cast<std::int32_t>(bars.size());
      record.object = this;
      record.line = line;
      record.outputIndex = static_cast<std::int32_t>(i);
      record.formula = &m_formula;
      record.bars = bars;
      if ((m_formula.paneFlags & kPaneOwnDrawer) != 0 && m_commandDrawer == nullptr && DrawerMaker()) {
        m_commandDrawer = DrawerMaker()(figure, kCommandDrawerValue);
      }
      // Without a drawer of its own the formula's commands go to the figure's sink, so that they
      // are drawn rather than lost.
      if ((m_formula.paneFlags & kPaneOwnDrawer) != 0 && m_commandDrawer != nullptr) {
        m_commandDrawer->Take(record);
      } else if (figure != nullptr) {
        figure->TakeDrawingCommand(record);
      }
      continue;
    }
    if (commandPass) continue;
    if (line->IsEmpty() && !m_fullRecalc) continue;
    line->SetDataSource(data);
    outputs[i].value->CalculateLine(line, first, end, nullptr, nullptr);
  }
  mode = dataArea ? -1 : 0;
}

bool CTechAnalysisObj::BeginRange(int first, int end, int reset) {
  m_drawnLines = 0;
  if (m_valueLength <= 0) {
    m_max = kRangeMaxUnset;
    m_min = kRangeMinUnset;
    return false;
  }
  if (!RangeHolds(first, end)) return false;
  if (reset != 0) {
    m_max = kRangeMaxUnset;
    m_min = kRangeMinUnset;
  }
  return true;
}

void CTechAnalysisObj::CalcRange(CDrawTechKLine* figure, int first, int end, int reset) {
  if (!BeginRange(first, end, reset)) return;
  if (m_lines.empty()) {
    for (const std::vector<std::int32_t>& array : m_arrays) {
      for (int i = first; i < end && i < static_cast<int>(array.size()); ++i) {
        const double v = array[static_cast<std::size_t>(i)];
        if (v == kRangeMinUnset) continue;
        m_max = std::max(m_max, v);
        m_min = std::min(m_min, v);
      }
    }
  } else {
    if (figure != nullptr && !figure->ReferenceLines().empty()) {
      m_max = kRangeMaxUnset;
      m_min = kRangeMinUnset;
      for (double v : figure->ReferenceLines()) {
        m_max = std::max(m_max, v);
        m_min = std::min(m_min, v);
      }
    }
    for (const auto& line : m_lines) {
      if (line->IsEmpty() || line->TestFlags(kLineDrawn) == 0 || line->TestFlags(kLineExcluded) != 0) continue;
      ++m_drawnLines;
      double most = kRangeMaxUnset;
      double least = kRangeMinUnset;
      const formula::FormulaValue* values = line->GetValues();
      for (int i = first; i < end && i < line->GetCount(); ++i) {
        const double v = values[i].GetValue();
        if (!IsValidNumber(v)) continue;
        most = std::max(most, v);
        least = std::min(least, v);
      }
      // A flat line at 0 gets a range around it, so that it is drawn in the middle.
      if (most == least && end == 1 && most == 0) {
        most = 1.0;
        least = -1.0;
      }
      line->MaxValue().SetValue(most);
      line->MinValue().SetValue(least);
      if (most != kRangeMaxUnset) m_max = std::max(m_max, most);
      if (least != kRangeMinUnset) m_min = std::min(m_min, least);
    }
  }
  if (figure != nullptr) OnRangeCalculated(figure, figure->GetStartIndex(), figure->GetEndIndex());
}

int CTechAnalysisObj::Draw(CChartDC& dc, CDrawTechKLine* figure, int a, int b, int c, int flag, void* other) {
  if (figure == nullptr) return 0;
  if (flag != 0) {
    m_formula.paneFlags |= kPaneDrawAsked;
  } else {
    m_formula.paneFlags &= static_cast<std::uint16_t>(~kPaneDrawAsked);
  }
  return figure->DrawIndicator(dc, *this, a, b, c);
}

void CTechAnalysisObj::DrawLines(CChartDC& dc, const QRect& area, CDrawTechKLine* figure, const QRect& clip,
                                 int count) {
  if (DrawsNoLines() || figure == nullptr) return;
  const int first = figure->GetStartIndex();
  if ((m_formula.paneFlags & kPaneOwnDrawer) != 0) {
    if (m_commandDrawer != nullptr) m_commandDrawer->Show(first >= 0 && first + count <= m_valueLength);
    return;
  }
  int number = 0;
  for (const auto& line : m_lines) {
    if (line->IsEmpty() || line->TestFlags(kLineDrawn) == 0) continue;
    figure->DrawFormulaLine(dc, *line, first, count, m_max, m_min, number++);
  }
}

int CTechAnalysisObj::HitTest(CDrawTechKLine* figure, int x, int y, int first, int count, std::uint32_t flags,
                              double value, const formula::FormulaLine** out) {
  if (figure == nullptr || first < 0 || count <= 0 || first + count > m_valueLength || m_max == m_min) return -1;
  const std::uint32_t extra = DrawsNoLines() ? kHitExtraNoLines : 0;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const formula::FormulaLine& line = *m_lines[i];
    if (line.IsEmpty() || line.TestFlags(kLineDrawn) == 0) continue;
    const int hit = figure->HitTestLine(x, y, line, first, count, m_max, m_min, flags | line.GetFlags() | extra);
    if (hit == -1) continue;
    if ((flags & kHitWantsLine) != 0 && out != nullptr) *out = &line;
    return static_cast<int>(i);
  }
  return -1;
}

bool CTechAnalysisObj::IsExcludedInPeriod(CDrawTechKLine* figure) {
  m_formula.paneFlags &= static_cast<std::uint16_t>(~kPaneExcluded);
  const formula::CExpression* expression = GetExpression();
  if (figure == nullptr || expression == nullptr) return false;
  if (expression->TestStyle(formula::kFormulaStyleNoRight) != 0) {
    m_formula.paneFlags |= kPaneNoRight;
  } else {
    m_formula.paneFlags &= static_cast<std::uint16_t>(~kPaneNoRight);
  }
  const auto word = static_cast<std::int16_t>(expression->GetExcludedPeriods());
  const int period = figure->PeriodType();
  if (word > 0 && period >= 1 && period <= 9 && (word & (1 << period)) != 0) {
    m_formula.paneFlags |= kPaneExcluded;
    return true;
  }
  return false;
}

bool CTechAnalysisObj::SyncMainFigureAxis(CDrawTechKLine* mainFigure) {
  const formula::CExpression* expression = GetExpression();
  if (expression == nullptr || expression->TestStyle(kFormulaOverMain) == 0) return false;
  if (mainFigure == nullptr && m_figure != nullptr) mainFigure = m_figure->MainFigureOfGroup();
  if (mainFigure == nullptr || mainFigure->MainChart() == nullptr || mainFigure->MainChart() == this) return false;
  mainFigure->MainChart()->SetShown(expression->TestStyle(kFormulaHidesMain) == 0);
  return true;
}

int CTechAnalysisObj::GetLabelFlags() const { return !IsPriceChart() && m_scaleValue != 0.0f ? 2048 : 0; }

void CTechAnalysisObj::SetCommandDrawerRect(const QRect& rect) {
  if (m_commandDrawer != nullptr) m_commandDrawer->SetRect(rect);
}

void CTechAnalysisObj::ShowCommandDrawer(bool hide) {
  if (m_commandDrawer != nullptr) m_commandDrawer->Show(!hide);
}

double CTechAnalysisObj::GroupEnd(CDrawTechKLine* figure, bool upper) const {
  const double unset = upper ? kRangeMaxUnset : kRangeMinUnset;
  const double own = upper ? m_max : m_min;
  const auto better = [upper](double a, double b) { return upper ? std::max(a, b) : std::min(a, b); };
  const std::vector<CDrawTechKLine*> group = figure != nullptr ? figure->GroupFigures() : std::vector<CDrawTechKLine*>();
  if (group.size() <= 1) return own == unset ? 0.0 : own;
  double result = unset;
  // The range comes back in the figure's own unit: another instrument laid over it may have another.
  const double unit = IsPriceChart() && figure->PriceUnit() != 0 ? figure->PriceUnit() : 1.0;
  const formula::CExpression* expression = GetExpression();
  for (CDrawTechKLine* member : group) {
    const CTechAnalysisObj* object = member->MainChart();
    if (object == nullptr) continue;
    const double end = upper ? object->m_max : object->m_min;
    const formula::CExpression* theirs = object->GetExpression();
    if (object->IsPriceChart()) {
      // Price charts compare in shown prices, the others in their own values.
      if (end == (upper ? kRangeMaxUnset : kRangeMinUnset)) continue;
      result = better(result, end / (member->PriceUnit() != 0 ? member->PriceUnit() : 1.0));
    } else if (object == this && expression != nullptr && expression->TestStyle(kFormulaOverMain) == 0) {
      return own;
    } else if (theirs != nullptr && theirs->TestStyle(kFormulaOverMain) != 0) {
      result = better(result, end);
    }
  }
  if (result == unset) return 0.0;
  return result * unit;
}

double CTechAnalysisObj::GetGroupMin(CDrawTechKLine* figure) const { return GroupEnd(figure, false); }

double CTechAnalysisObj::GetGroupMax(CDrawTechKLine* figure) const { return GroupEnd(figure, true); }

double CTechAnalysisObj::PercentEnd(CDrawTechKLine* figure, double x, bool upper) const {
  const bool percentAxis = figure != nullptr && figure->Painter() != nullptr &&
                           (figure->Painter()->State() & kPainterAbsoluteAxis) == 0 &&
                           (!upper || figure->IsInFirstPaneGroup());
  if (!percentAxis) return upper ? GetGroupMax(figure) : GetGroupMin(figure);
  double base = figure->BaseValue();
  if (base == kRangeMinUnset) return upper ? GetGroupMax(figure) : GetGroupMin(figure);
  if (!IsPriceChart()) base /= figure->InstrumentPriceUnit();
  return base * (x / 100.0 + 1.0);
}

double CTechAnalysisObj::GetPercentBottom(CDrawTechKLine* figure, double x) const { return PercentEnd(figure, x, false); }

double CTechAnalysisObj::GetPercentTop(CDrawTechKLine* figure, double x) const { return PercentEnd(figure, x, true); }

int CTechAnalysisObj::OnCommand(int id, void* data) {
  // Copying the bars needs nothing of the formula library.
  if (id == kCommandCopyData) return CopyToClipboard();
  const FormulaCommandHook& hook = CommandHook();
  return hook ? hook(id, m_formula) : 0;
}

std::string CTechAnalysisObj::GetHeaderText(const std::string& separator) const {
  std::string text;
  for (const auto& line : m_lines) {
    text += line->GetName().empty() ? m_formula.name : m_formula.name + "." + line->GetName();
    text += separator;
  }
  return text;
}

std::string CTechAnalysisObj::GetRowText(int index, const std::string& separator) const {
  if (index < 0 || index >= m_valueLength) return {};
  std::string text;
  for (const auto& line : m_lines) {
    const formula::FormulaValue* values = line->GetValues();
    if (values != nullptr && index < line->GetCount() && IsValidNumber(values[index].GetValue())) {
      char cell[64];
      std::snprintf(cell, sizeof cell, "%-.3f", values[index].GetValue());
      text += cell;
    }
    text += separator;
  }
  return text;
}

}  // namespace charts
