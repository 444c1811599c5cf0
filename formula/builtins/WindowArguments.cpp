#include "formula/builtins/WindowArguments.h"

namespace formula {

WindowArguments::WindowArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                 std::int32_t* status) {
  if (!CheckArgumentCount(args, 1, status)) return;
  ExprNode* first = ArgumentNode(args, 0);
  ExprNode* second = ArgumentNode(args, 1);
  if (SourceWithBars(formula, args, target, status) == nullptr || formula == nullptr || first == nullptr ||
      second == nullptr || target == nullptr) {
    return;
  }
  m_first.emplace(formula, first, target);
  m_second.emplace(formula, second, target);
}

}  // namespace formula
