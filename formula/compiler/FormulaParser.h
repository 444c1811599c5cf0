#pragma once
// The recursive-descent parser of the formula language. It works on the work text and parse
// position of one CExpression and builds its tree of ExprNodes. One precedence table, loosest
// first (each level with two operands groups to the left):
//
//   1 ";"  2 ","  3 ":=" ":"  4 or  5 and  6 comparisons  7 "+" "-"  8 "*" "/"  9 "^"
//   10 index postfix "[ ]"  11 IF ... THEN ... ELSE  12 "!"  13 primaries (parentheses,
//   absolute-value bars, unary minus, numbers, names, calls, references, string literals)
//
// Every level returns null at once while an error is pending; a level that fails frees what it
// built. Symbols are recognised in their ASCII and full-width forms. Nesting is bounded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FullWidth.h"

namespace formula {

class ConditionalRecord;
class FormulaArgList;

// The deepest nesting of parentheses, calls, unary operators and conditionals.
inline constexpr std::int32_t kMaxParseNesting = 200;

class FormulaParser {
 public:
  explicit FormulaParser(CExpression& formula) : m_f(formula) {}

  // Text preparation (the work text without its input section and script blocks, each blanked
  // so that positions stay those of the formula text). False after an error.
  bool ExtractScripts(const std::string& text, std::string& work, std::vector<std::string>& scripts);
  bool ParseInputSection(std::string& work);

  // Parses the work text from position 0 into the formula's root; the result of
  // CExpression::Parse.
  std::int32_t Run();

  // Level 1 to 6 and the blanks (grammar levels of the statement language).
  ExprNode* ParseStatementList();
  ExprNode* ParseList();
  ExprNode* ParseDefinition();
  ExprNode* ParseOr();
  ExprNode* ParseAnd();
  bool MatchOr();
  bool MatchAnd();
  ExprNode* ParseComparison();
  ExprNode* ParseNot();
  // Skips comments and blanks; the byte at the new position (0 at the end).
  char SkipBlanks();
  void SkipComments();
  bool AtEnd() const { return Pos() >= Text().size(); }

  // Levels 7 to 9 and the primaries.
  ExprNode* ParseAdditive();
  ExprNode* ParseMultiplicative();
  ExprNode* ParsePower();
  std::size_t IsUnaryMinus() const;
  ExprNode* ParsePrimary();

  // Atoms.
  ExprNode* ParseAtom();
  ExprNode* ParseMathFunction(const std::string& upperName);

  // Levels 10 and 11.
  ExprNode* ParseIndex();
  ExprNode* ParseConditional(bool nested);
  ExprNode* MatchIfKeyword(const std::string& word, bool& isKeyword);
  std::int32_t ParseBranch(ConditionalRecord& record, std::size_t branch, const char* errorText);
  void SkipSemicolon();

  // Keyword tests at the parse position, ignoring letter case and requiring the word to end
  // there; each answers the bytes matched or 0 and does not move the position.
  std::size_t MatchKeyword(std::string_view word) const;
  std::size_t MatchIfThen() const;
  std::size_t MatchElseIf() const;

 private:
  const std::string& Text() const { return m_f.m_workText; }
  std::size_t Pos() const { return static_cast<std::size_t>(m_f.m_parsePos); }
  void SetPos(std::size_t pos) { m_f.m_parsePos = static_cast<std::int32_t>(pos); }
  void Advance(std::size_t bytes) { SetPos(Pos() + bytes); }
  std::size_t Match(FormulaSymbol symbol) const { return MatchSymbol(symbol, Text(), Pos()); }

  // Records an error at the parse position spanning to the end of the work text.
  void Fail(std::int32_t code, const std::string& text);
  // Enters one more level of nesting; false (with an error) past the limit.
  bool Enter();
  void Leave() { --m_depth; }
  // The end of the name that starts at pos.
  std::size_t NameEnd(std::size_t pos) const;

  ExprNode* ParseNumber(std::size_t start);
  ExprNode* ParseName(std::size_t start);
  ExprNode* ParseQuotedReference(std::size_t start);
  ExprNode* ParseStringLiteral(std::size_t start);
  // The parenthesised arguments of a call, or null (nothing read) when no "(" follows.
  ExprNode* ParseCallArguments(bool& failed);
  ExprNode* MakeCall(const std::string& name, class CFunExpresion* entry, std::size_t start,
                     class DataSourceHolder* source, const std::string& periodText);
  ExprNode* MakeReference(const std::string& name, CExpression* target, const std::string& lineName,
                          std::size_t start, ExprNode* sourceNode);
  // A binary-operator level step: the node op over left and the operand read by next.
  ExprNode* Binary(std::uint8_t op, ExprNode* left, std::size_t symbolLength, ExprNode* (FormulaParser::*next)(),
                   std::int32_t code, const std::string& text);

  CExpression& m_f;
  std::int32_t m_depth = 0;
};

// Runs the parser with the formula marked as being parsed on this thread.
std::int32_t ParseWithGuard(CExpression& formula, FormulaParser& parser);
// Evaluates a statement once as the compile-time check does (errors reported).
void CheckEvaluate(CExpression& formula, ExprNode* statement);

}  // namespace formula
