#pragma once
// The argument list of a built-in call: the argument nodes in order (not owned until
// DeleteNodes) and, for the script function, the formula's script text.

#include <cstdint>
#include <string>
#include <vector>

#include "formula/compiler/ExprNode.h"

namespace formula {

class FormulaArgList {
 public:
  FormulaArgList() = default;
  ~FormulaArgList() = default;
  FormulaArgList(const FormulaArgList&) = delete;
  FormulaArgList& operator=(const FormulaArgList&) = delete;

  std::int32_t GetCount() const { return static_cast<std::int32_t>(m_nodes.size()); }
  // Null outside 0 to count - 1.
  ExprNode* GetAt(std::int32_t index) const;
  // A null node is ignored.
  void Add(ExprNode* node);
  // A null node is ignored; an index past the end appends, a negative index inserts nothing.
  void InsertAt(std::int32_t index, ExprNode* node);
  // The script text, empty until set.
  std::string& GetText() { return m_text; }
  const std::string& GetText() const { return m_text; }
  void SetText(const std::string& text) { m_text = text; }
  // Forgets the nodes (without deleting them) and the text.
  void Clear();
  // Deletes every node's tree and empties the list.
  void DeleteNodes();

 private:
  std::vector<ExprNode*> m_nodes;
  std::string m_text;
};

}  // namespace formula
