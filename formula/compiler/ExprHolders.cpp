#include "formula/compiler/ExprHolders.h"

#include <utility>
#include <vector>

#include "formula/compiler/CValue.h"
#include "formula/compiler/FormulaText.h"

namespace formula {

void FunctionCallHolder::SetScriptText(const std::string& name, const std::string& text) {
  if (ToUpperAscii(name) == "SCRIPT") m_args.SetText(text);
}

FormulaRefHolder::~FormulaRefHolder() = default;

void FormulaRefHolder::SetTarget(std::unique_ptr<CValue> target) { m_target = std::move(target); }

FunctionCallHolder* GetCallHolder(const ExprNode* node) {
  if (node == nullptr || node->op != 170) return nullptr;
  return dynamic_cast<FunctionCallHolder*>(node->attachment);
}

FormulaRefHolder* GetReferenceHolder(const ExprNode* node) {
  if (node == nullptr || node->op != 171) return nullptr;
  return dynamic_cast<FormulaRefHolder*>(node->attachment);
}

DataSourceHolder* GetSourceHolder(const ExprNode* node) {
  if (node == nullptr || node->op != 172) return nullptr;
  return dynamic_cast<DataSourceHolder*>(node->attachment);
}

void CopyNodeFields(ExprNode* target, const ExprNode* source) {
  if (target == nullptr || source == nullptr) return;
  target->op = source->op;
  target->flags = static_cast<std::uint8_t>(source->flags & ~kNodeOwnsAttachment);
  target->text = source->text;
  target->constant = source->constant;
  target->attachment = source->attachment;
}

ExprNode* CopyExprTree(const ExprNode* node) {
  if (node == nullptr) return nullptr;
  // Iterative, so that a long operator chain cannot exhaust the stack.
  auto* root = new ExprNode;
  std::vector<std::pair<const ExprNode*, ExprNode*>> pending{{node, root}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    CopyNodeFields(to, from);
    if (from->left != nullptr) {
      to->left = new ExprNode;
      pending.emplace_back(from->left, to->left);
    }
    if (from->right != nullptr) {
      to->right = new ExprNode;
      pending.emplace_back(from->right, to->right);
    }
  }
  return root;
}

bool TreeContainsOp(const ExprNode* node, std::span<const std::uint8_t> codes) {
  std::vector<const ExprNode*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    const ExprNode* current = pending.back();
    pending.pop_back();
    for (std::uint8_t code : codes) {
      if (current->op == code) return true;
    }
    if (current->left != nullptr) pending.push_back(current->left);
    if (current->right != nullptr) pending.push_back(current->right);
  }
  return false;
}

bool IsDefinitionHead(const ExprNode* node) {
  return node != nullptr && (node->op == kOpAssign || node->op == kOpLine) && node->left == nullptr &&
         node->right == nullptr && (node->flags & kNodeHasText) != 0;
}

}  // namespace formula
