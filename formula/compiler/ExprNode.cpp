#include "formula/compiler/ExprNode.h"

#include <vector>

namespace formula {

ExprNode::~ExprNode() {
  if ((flags & kNodeOwnsAttachment) != 0) delete attachment;
}

void FreeParseTree(ExprNode* node) {
  // Iterative, so that a very deep tree (a long chain of operators) cannot exhaust the stack.
  std::vector<ExprNode*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    ExprNode* current = pending.back();
    pending.pop_back();
    if (current->left != nullptr) pending.push_back(current->left);
    if (current->right != nullptr) pending.push_back(current->right);
    delete current;
  }
}

bool IsStringLiteral(const ExprNode* node) {
  return node != nullptr && node->op == kOpString && (node->flags & kNodeHasText) != 0 &&
         (node->flags & kNodeStringLiteral) != 0;
}

std::string GetLiteralText(const ExprNode* node) { return IsStringLiteral(node) ? node->text : std::string(); }

}  // namespace formula
