#include "formula/compiler/CFunExpresion.h"

#include <atomic>

#include "formula/compiler/FormulaText.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/FunctionHelp.h"

namespace formula {
namespace {

std::atomic<KeywordEvaluator> g_keywordEvaluator{nullptr};

struct IdRange {
  std::uint16_t first;
  std::uint16_t last;
  std::int32_t category;
};

// Tested in this order; the first range that holds the id wins.
constexpr IdRange kIdRanges[] = {
    {203, 221, 1}, {224, 232, 4},   {235, 253, 5},  {256, 264, 6},  {267, 275, 8},
    {278, 291, 7}, {294, 302, 9},   {305, 313, 11}, {316, 324, 12}, {327, 355, 13},
    {102, 200, 27}, {358, 391, 25}, {394, 422, 17},
};

}  // namespace

std::int32_t CategoryFromId(std::uint16_t id) {
  for (const IdRange& range : kIdRanges) {
    if (id >= range.first && id <= range.last) return range.category;
  }
  return 0;
}

void InstallKeywordEvaluator(KeywordEvaluator evaluator) { g_keywordEvaluator.store(evaluator); }

CFunExpresion::CFunExpresion() { SetStyle(kValueStyleBuiltin); }

CFunExpresion::CFunExpresion(const BuiltinDefinition& definition)
    : m_id(definition.id),
      m_kind(definition.kind != -1 ? definition.kind : CategoryFromId(definition.id)),
      m_name(ToUpperAscii(definition.name)),
      m_paramCount(definition.paramCount),
      m_body(definition.body) {
  SetStyle(kValueStyleBuiltin);
  if (m_kind == 26) m_id = kNoBuiltinId;
}

void CFunExpresion::SetTarget(std::unique_ptr<FormulaObject>) {}

double CFunExpresion::GetValue(SeriesBuffer* series) {
  if (m_body != nullptr) {
    FormulaValue result;
    std::int32_t status = kBodyStatusUnset;
    const FormulaValue* given = m_body(&result, nullptr, nullptr, series, &status);
    return (given != nullptr ? *given : result).GetValue();
  }
  if (series != nullptr && !m_name.empty()) {
    if (KeywordEvaluator evaluate = g_keywordEvaluator.load()) {
      double value = 0.0;
      if (evaluate(&value, m_name, series)) return value;
    }
  }
  return 0.0;
}

std::string CFunExpresion::GetHelpText() {
  std::lock_guard lock(m_textMutex);
  if (!m_help || m_help->empty()) m_help = ReadFunctionHelp(m_name, m_name + "0");
  return *m_help;
}

bool CFunExpresion::Find(const std::string& text, std::string* out, std::uint32_t flags) {
  std::string local;
  return Match(text, out != nullptr ? *out : local, flags);
}

std::int32_t CFunExpresion::SetParamCount(std::int32_t count) {
  m_paramCount = static_cast<std::int16_t>(count);
  return 0;
}

std::int32_t CFunExpresion::SetName(const std::string* text) {
  // The text is a name, never a format.
  if (text != nullptr) m_name = *text;
  return 0;
}

void CFunExpresion::LoadHelp() {
  std::lock_guard lock(m_textMutex);
  m_help = ReadFunctionHelp(m_name, m_name + "0");
}

void CFunExpresion::LoadDescription() {
  std::lock_guard lock(m_textMutex);
  m_description = ReadFunctionHelp(m_name, m_name);
}

std::string CFunExpresion::GetDescription() {
  std::lock_guard lock(m_textMutex);
  if (!m_description) m_description = ReadFunctionHelp(m_name, m_name);
  return *m_description;
}

std::string CFunExpresion::GetCallTemplate() const { return ReadFunctionHelp(m_name, m_name + "1"); }

std::int32_t CFunExpresion::BuildCallText(std::string& out) const {
  out = m_name;
  if (m_name.empty()) return 0;
  const auto nameLength = static_cast<std::int32_t>(m_name.size());
  const std::string callTemplate = GetCallTemplate();
  if (!callTemplate.empty()) {
    out = callTemplate;
    return nameLength + 1;
  }
  if (m_paramCount <= 0) return nameLength + 1;
  out += "( ";
  for (std::int32_t i = 1; i < m_paramCount; ++i) out += ", ";
  out += m_paramCount > 1 ? ")" : " )";
  return nameLength + 2;
}

bool CFunExpresion::Match(const std::string& text, std::string& out, std::uint32_t flags) {
  out.clear();
  bool found = false;
  const std::string wanted = ToUpperAscii(text);
  if ((flags & kMatchName) != 0 && ToUpperAscii(m_name).find(wanted) != std::string::npos) {
    out = m_name;
    const std::string description = GetDescription();
    if (!description.empty()) out += "-" + description;
    const std::string help = GetHelpText();
    if (!help.empty()) out += "-" + help;
    found = true;
  }
  if ((flags & kMatchDescription) != 0 && !found) {
    const std::string description = GetDescription();
    found = ToUpperAscii(description).find(wanted) != std::string::npos;
    out += description;
  }
  if ((flags & kMatchHelp) != 0 && !found) {
    const std::string help = GetHelpText();
    found = ToUpperAscii(help).find(wanted) != std::string::npos;
    out += help;
  }
  return found;
}

std::int32_t CFunExpresion::Call(CExpression* formula, FormulaArgList* args, SeriesBuffer* series,
                                 double* out) const {
  if (m_body == nullptr) return 0;
  FormulaValue result;
  std::int32_t status = kBodyStatusUnset;
  const FormulaValue* given = m_body(&result, formula, args, series, &status);
  if (out != nullptr) *out = (given != nullptr ? *given : result).GetValue();
  return status;
}

bool CFunExpresion::AcceptsArgumentCount(std::int32_t argumentCount) const {
  if (HasStyle(kValueStyleVariableArgs) != 0) return argumentCount >= m_paramCount;
  return argumentCount == m_paramCount;
}

}  // namespace formula
