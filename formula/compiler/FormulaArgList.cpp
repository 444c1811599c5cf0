#include "formula/compiler/FormulaArgList.h"

namespace formula {

ExprNode* FormulaArgList::GetAt(std::int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_nodes[static_cast<std::size_t>(index)];
}

void FormulaArgList::Add(ExprNode* node) {
  if (node != nullptr) m_nodes.push_back(node);
}

void FormulaArgList::InsertAt(std::int32_t index, ExprNode* node) {
  if (node == nullptr || index < 0) return;
  const auto at = static_cast<std::size_t>(std::min(index, GetCount()));
  m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
}

void FormulaArgList::Clear() {
  m_nodes.clear();
  m_text.clear();
}

void FormulaArgList::DeleteNodes() {
  for (ExprNode* node : m_nodes) FreeParseTree(node);
  m_nodes.clear();
}

}  // namespace formula
