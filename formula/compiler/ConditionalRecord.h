#pragma once
// The record of one conditional statement (IF ... THEN ... ELSE IF ... ELSE ...). The parser
// fills it with the branches in source order: each with its condition (none for ELSE), its
// statements, the variables they define and, in order, the items that run: variables and nested
// conditional statements. Running it over the bars evaluates each condition once as a series;
// a branch takes the bars that no earlier branch took and where its condition is present and
// not 0 (ELSE: every bar left), and each variable it defines takes its branch's values at those
// bars. All definitions of one name share the merged series, so a later statement that names the
// variable reads, bar by bar, the value of the branch that ran there.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/ExprNode.h"

namespace formula {

class CExpression;
class CValue;
struct SeriesBuffer;

class ConditionalRecord : public NodeAttachment {
 public:
  struct Item {
    CValue* variable = nullptr;             // a definition of the branch
    ConditionalRecord* nested = nullptr;    // or a nested conditional statement
  };
  struct Branch {
    ExprNode* condition = nullptr;  // owned; null for ELSE
    std::vector<ExprNode*> statements;  // owned
    std::vector<CValue*> variables;     // owned by the formula's collection map
    std::vector<Item> items;
  };

  explicit ConditionalRecord(CExpression* owner) : m_owner(owner) {}
  ~ConditionalRecord() override;
  ConditionalRecord(const ConditionalRecord&) = delete;
  ConditionalRecord& operator=(const ConditionalRecord&) = delete;

  // A new branch with its condition (which the record then owns).
  Branch& AddBranch(ExprNode* condition);
  std::vector<Branch>& GetBranches() { return m_branches; }
  const std::vector<Branch>& GetBranches() const { return m_branches; }
  CExpression* GetOwner() const { return m_owner; }

  // Runs the statement over barCount bars in the calculation context of series; answers the
  // number of variables calculated.
  std::int32_t Run(CExpression* formula, std::int32_t barCount, SeriesBuffer* series);

 private:
  using Merged = std::map<std::string, std::vector<double>>;
  std::int32_t RunMasked(CExpression* formula, std::int32_t barCount, SeriesBuffer* series,
                         const std::vector<char>& mask, Merged& merged);
  void CollectNames(std::map<CValue*, std::string>& names) const;

  CExpression* m_owner;
  std::vector<Branch> m_branches;
};

}  // namespace formula
