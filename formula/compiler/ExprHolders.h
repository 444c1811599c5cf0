#pragma once
// The records that parse-tree nodes carry: the call of a built-in function (op 170), the
// reference to another formula (op 171) and the data source of a reference to another period or
// instrument (op 172). A node owns its record while the matching flag is set; copies of a tree
// share the record without owning it.

#include <memory>
#include <span>
#include <string>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"

namespace formula {

class CFunExpresion;
class CValue;

// Op 170: the built-in entry (owned by the registry) and the argument nodes, which belong to the
// node's own argument tree.
class FunctionCallHolder : public NodeAttachment {
 public:
  explicit FunctionCallHolder(CFunExpresion* entry = nullptr) : m_entry(entry) {}
  CFunExpresion* GetEntry() const { return m_entry; }
  FormulaArgList& GetArgs() { return m_args; }
  // The script function reads the formula's script blocks through its argument list.
  void SetScriptText(const std::string& name, const std::string& text);

 private:
  CFunExpresion* m_entry;
  FormulaArgList m_args;
};

// Op 171: the instance of the referenced formula (a CExpValue), the name of the line wanted
// (empty: the last one) and, while the instance is built, the argument items.
class FormulaRefHolder : public NodeAttachment {
 public:
  FormulaRefHolder() = default;
  ~FormulaRefHolder() override;
  CValue* GetTarget() const { return m_target.get(); }
  void SetTarget(std::unique_ptr<CValue> target);
  const std::string& GetLineName() const { return m_lineName; }
  void SetLineName(const std::string& name) { m_lineName = name; }
  FormulaArgList* GetArgs() const { return m_args; }
  void SetArgs(FormulaArgList* args) { m_args = args; }
  // The referenced formula while the instance is being built.
  class CExpression* GetSource() const { return m_source; }
  void SetSource(class CExpression* source) { m_source = source; }

 private:
  std::unique_ptr<CValue> m_target;
  std::string m_lineName;
  FormulaArgList* m_args = nullptr;
  class CExpression* m_source = nullptr;
};

// Op 172: the data source of the other period or instrument, owned.
class DataSourceHolder : public NodeAttachment {
 public:
  explicit DataSourceHolder(std::unique_ptr<CZQDataSource> source = nullptr)
      : m_source(std::move(source)), m_current(m_source.get()) {}
  CZQDataSource* GetSource() const { return m_source.get(); }
  // The address a formula keeps while the source is its current one.
  CZQDataSource* const* GetSourceSlot() const { return &m_current; }

 private:
  std::unique_ptr<CZQDataSource> m_source;
  CZQDataSource* m_current;
};

// The attached records of a node, when it has one of that kind.
FunctionCallHolder* GetCallHolder(const ExprNode* node);
FormulaRefHolder* GetReferenceHolder(const ExprNode* node);
DataSourceHolder* GetSourceHolder(const ExprNode* node);

// Copies op, flags, text or constant and the attachment (not owned by the copy); no children.
void CopyNodeFields(ExprNode* target, const ExprNode* source);
// A deep copy of the tree; attachments are shared and owned only by the source nodes.
ExprNode* CopyExprTree(const ExprNode* node);
// Whether any node of the tree has one of the codes.
bool TreeContainsOp(const ExprNode* node, std::span<const std::uint8_t> codes);
// A definition head built by the atom level (a name followed by ":=" or ":" without a value yet).
bool IsDefinitionHead(const ExprNode* node);

}  // namespace formula
