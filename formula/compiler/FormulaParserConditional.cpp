// The index postfix and the conditional statement of the parser, and their keyword tests.
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ConditionalRecord.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaParser.h"
#include "formula/compiler/FormulaText.h"

namespace formula {
namespace {

constexpr std::int32_t kStatementError = static_cast<std::int32_t>(CompileErrorCode::kPowerRight);


bool IsNameCharacter(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
  return IsWordStartCharacter(text, pos);
}

// Whether the word stands at pos (letter case ignored) and ends there.
bool WordAt(std::string_view text, std::size_t pos, std::string_view word) {
  if (pos + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (ToLowerAscii(text[pos + i]) != word[i]) return false;
  }
  return !IsNameCharacter(text, pos + word.size());
}

// The first whole word "then" at or after pos, or npos.
std::size_t FindThen(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos) {
    if (ToLowerAscii(text[pos]) != 't') continue;
    if (pos > 0 && IsNameCharacter(text, pos - 1)) continue;
    if (WordAt(text, pos, "then")) return pos;
  }
  return std::string_view::npos;
}

// The first ";" at or after pos; only when the rest holds none, the first "；".
std::size_t FindStatementEnd(std::string_view text, std::size_t pos) {
  const std::size_t ascii = text.find(';', pos);
  if (ascii != std::string_view::npos) return ascii;
  return text.find("；", pos);
}

}  // namespace

std::size_t FormulaParser::MatchKeyword(std::string_view word) const {
  return WordAt(Text(), Pos(), word) ? word.size() : 0;
}

std::size_t FormulaParser::MatchIfThen() const {
  if (!WordAt(Text(), Pos(), "if")) return 0;
  const std::size_t then = FindThen(Text(), Pos() + 2);
  const std::size_t end = FindStatementEnd(Text(), Pos());
  return then != std::string::npos && then < end ? 2 : 0;
}

std::size_t FormulaParser::MatchElseIf() const {
  const std::string_view text = Text();
  if (!WordAt(text, Pos(), "else")) return 0;
  std::size_t at = Pos() + 4;
  while (at < text.size() && text[at] == ' ') ++at;
  return WordAt(text, at, "if") ? at + 2 - Pos() : 0;
}

ExprNode* FormulaParser::MatchIfKeyword(const std::string& word, bool& isKeyword) {
  isKeyword = false;
  if (HasCompileErrors()) return nullptr;
  if (word == "IF") {
    const std::size_t then = FindThen(Text(), Pos());
    const std::size_t end = FindStatementEnd(Text(), Pos());
    if (then == std::string::npos || then >= end) return nullptr;  // the built-in IF(...)
    auto* marker = new ExprNode;
    marker->op = kOpIf;
    marker->flags = kNodeHasText;
    marker->text = word;
    return marker;
  }
  isKeyword = word == "THEN" || word == "ELSE" || word == "BEGIN" || word == "END";
  return nullptr;
}

void FormulaParser::SkipSemicolon() {
  if (const std::size_t length = Match(FormulaSymbol::kSemicolon)) Advance(length);
  SkipBlanks();
}

// index := conditional { "[" list "]" }
ExprNode* FormulaParser::ParseIndex() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseConditional(false);
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree)) {
    const std::size_t open = Match(FormulaSymbol::kOpenBracket);
    if (open == 0) break;
    auto* node = new ExprNode;
    node->op = 173;
    node->left = tree;
    tree = node;
    Advance(open);
    if (!Enter()) {
      FreeParseTree(tree);
      return nullptr;
    }
    node->right = ParseList();
    Leave();
    if (node->right == nullptr) {
      Fail(kStatementError, "[");
      FreeParseTree(tree);
      return nullptr;
    }
    const std::size_t close = Match(FormulaSymbol::kCloseBracket);
    if (close == 0) {
      Fail(static_cast<std::int32_t>(CompileErrorCode::kCloseParen), "]");
      FreeParseTree(tree);
      return nullptr;
    }
    Advance(close);  // no blanks: "X[1] [2]" is not indexed twice
  }
  return tree;
}

// conditional := IF list [THEN] branch { ELSE IF list [THEN] branch } [ELSE branch] | not
ExprNode* FormulaParser::ParseConditional(bool nested) {
  if (HasCompileErrors()) return nullptr;
  ExprNode* marker = ParseNot();
  if (marker == nullptr) return nullptr;
  SkipBlanks();
  if (marker->op != kOpIf || (marker->flags & kNodeHasText) == 0 || marker->attachment != nullptr) return marker;
  if (!Enter()) {
    FreeParseTree(marker);
    return nullptr;
  }
  if (!nested) m_f.m_collectionMode = 1;
  m_f.m_conditionals.push_back(std::make_unique<ConditionalRecord>(&m_f));
  ConditionalRecord& record = *m_f.m_conditionals.back();
  auto* node = new ExprNode;
  node->op = kOpIf;
  node->attachment = &record;
  node->left = marker;
  auto fail = [&](const char* text) {
    if (text != nullptr) Fail(kStatementError, text);
    FreeParseTree(node);
    if (!nested) m_f.m_collectionMode = 0;
    m_f.m_collectionList = nullptr;
    Leave();
    return nullptr;
  };
  ExprNode* condition = ParseList();
  if (condition == nullptr) return fail("if expr1 then expr2 中 expr1 错误");
  record.AddBranch(condition);
  if (const std::size_t then = MatchKeyword("then")) {
    Advance(then);
    SkipBlanks();
  }
  if (ParseBranch(record, 0, "if expr1 then expr2 中 expr2 错误") < 0) return fail(nullptr);
  SkipSemicolon();
  while (const std::size_t elseIf = MatchElseIf()) {
    Advance(elseIf);
    ExprNode* next = ParseList();
    if (next == nullptr) return fail("else if expr1 then expr2 中 expr1 错误");
    record.AddBranch(next);
    if (const std::size_t then = MatchKeyword("then")) {
      Advance(then);
      SkipBlanks();
    }
    if (ParseBranch(record, record.GetBranches().size() - 1, "if expr1 then expr2 else if expr3 中 expr3 错误") < 0) {
      return fail(nullptr);
    }
  }
  SkipBlanks();
  if (const std::size_t otherwise = MatchKeyword("else")) {
    Advance(otherwise);
    record.AddBranch(nullptr);
    if (ParseBranch(record, record.GetBranches().size() - 1, "if expr1 then expr2 else expr3 中 expr3 错误") < 0) {
      return fail(nullptr);
    }
  }
  SkipBlanks();
  // The statement level finds its separator behind every conditional.
  if (Match(FormulaSymbol::kSemicolon) == 0) m_f.m_workText.insert(Pos(), 1, ';');
  if (!nested) m_f.m_collectionMode = 0;
  Leave();
  return node;
}

std::int32_t FormulaParser::ParseBranch(ConditionalRecord& record, std::size_t branch, const char* errorText) {
  SkipSemicolon();
  bool block = false;
  if (const std::size_t begin = MatchKeyword("begin")) {
    Advance(begin);
    block = true;
  }
  SkipBlanks();
  for (;;) {
    ExprNode* statement = nullptr;
    if (MatchIfThen() != 0) {
      statement = ParseConditional(true);
      if (statement == nullptr) {
        Fail(kStatementError, "if expr then 嵌套错误");
        return -1;
      }
      ConditionalRecord::Branch& part = record.GetBranches()[branch];
      if (auto* inner = dynamic_cast<ConditionalRecord*>(statement->attachment)) part.items.push_back({nullptr, inner});
      part.statements.push_back(statement);
    } else {
      std::vector<CValue*>& variables = record.GetBranches()[branch].variables;
      const std::size_t before = variables.size();
      m_f.m_collectionList = &variables;
      statement = ParseList();
      m_f.m_collectionList = nullptr;
      if (statement == nullptr) {
        Fail(kStatementError, errorText);
        return -1;
      }
      ConditionalRecord::Branch& part = record.GetBranches()[branch];
      for (std::size_t i = before; i < part.variables.size(); ++i) part.items.push_back({part.variables[i], nullptr});
      part.statements.push_back(statement);
    }
    SkipSemicolon();
    if (!block) return 1;
    if (MatchElseIf() != 0 || MatchKeyword("else") != 0) {
      Fail(kStatementError, "begin...end 中缺少 end 错误");
      return -1;
    }
    if (const std::size_t end = MatchKeyword("end")) {
      Advance(end);
      SkipBlanks();
      return 1;
    }
  }
}

}  // namespace formula
