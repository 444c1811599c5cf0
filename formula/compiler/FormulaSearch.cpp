// The parameter wizard, the text search over a formula's texts, and the password check.

#include <cstdio>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/FormulaText.h"

namespace formula {
namespace {

struct SearchField {
  std::uint32_t flag;
  const char* label;
};

constexpr SearchField kSearchFields[] = {
    {0x200, "公式全名"}, {0x400, "公式描述"}, {0x800, "公式注释"}, {0x1000, "参数精灵"}, {0x2000, "公式表达式"},
};

// A bound as the wizard shows it: "%f" without redundant zeros, and "0" for zero (trimming
// alone would leave nothing, showing bounds 0 to 100 as "(-100)").
std::string BoundText(double bound) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%f", bound);
  std::string text = TrimNumberText(buffer);
  return text.empty() ? std::string("0") : text;
}

}  // namespace

std::vector<std::string> CExpression::BuildWizardLines() const {
  std::vector<std::string> lines;
  const CFormulaNameMap* map = GetParameterMap();
  if (map == nullptr) return lines;
  lines.emplace_back(" 请设置计算参数：");
  std::int32_t index = 0;
  for (const CFormulaNameMap::Entry& entry : map->Ordered()) {
    ++index;
    const auto* parameter = dynamic_cast<const CNumericValue*>(entry.object);
    if (parameter == nullptr || parameter->HasStyle(kValueStyleNumeric) == 0) continue;
    lines.push_back(entry.key + ":Param#" + std::to_string(index) + "(" + BoundText(parameter->GetMinimum()) + "-" +
                    BoundText(parameter->GetMaximum()) + ")");
  }
  return lines;
}

bool CExpression::SearchText(const std::string& text, std::string& out, std::uint32_t flags) const {
  out.clear();
  const std::string* fields[] = {&m_name, &m_description, &m_notes, &m_wizardText, &m_text};
  // Both sides are compared upper-cased, so the letter case of the search text does not matter.
  const std::string wanted = ToUpperAscii(text);
  bool found = false;
  for (std::size_t i = 0; i < std::size(kSearchFields) && !found; ++i) {
    if ((flags & kSearchFields[i].flag) == 0) continue;
    found = ToUpperAscii(*fields[i]).find(wanted) != std::string::npos;
  }
  out = GetFullName() + kSearchFields[0].label + m_description + kSearchFields[1].label + m_notes +
        kSearchFields[2].label + m_wizardText + kSearchFields[3].label + m_text.substr(0, m_text.find('\0')) +
        kSearchFields[4].label;
  return found;
}

bool CExpression::MatchText(const std::string& text, bool& exact, std::uint32_t flags) const {
  if ((flags & 0xFF) != m_kind) return false;
  const std::string* fields[] = {&m_name, &m_description, &m_notes, &m_wizardText, &m_text};
  const std::string wanted = ToUpperAscii(text);
  for (std::size_t i = 0; i < std::size(kSearchFields); ++i) {
    if ((flags & kSearchFields[i].flag) == 0) continue;
    const std::string upper = ToUpperAscii(*fields[i]);
    if (!exact && upper == wanted) exact = true;
    if (upper.find(wanted) != std::string::npos) return true;
  }
  return false;
}

bool CExpression::CheckPassword(const std::string& text) const {
  // Compared without an early exit, so the time taken tells nothing about how much matched.
  unsigned char difference = text.size() == m_password.size() ? 0 : 1;
  const std::size_t length = std::max(text.size(), m_password.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(i < text.size() ? text[i] : 0);
    const auto b = static_cast<unsigned char>(i < m_password.size() ? m_password[i] : 0);
    difference = static_cast<unsigned char>(difference | (a ^ b));
  }
  return difference == 0;
}

}  // namespace formula
