// The statement, list, definition, logical, comparison and arithmetic levels of the parser, and
// the skipping of blanks and comments.
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaParser.h"
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {


ExprNode* NewNode(std::uint8_t op, ExprNode* left = nullptr, ExprNode* right = nullptr) {
  auto* node = new ExprNode;
  node->op = op;
  node->left = left;
  node->right = right;
  return node;
}

ExprNode* NewConstant(double value) {
  ExprNode* node = NewNode(kOpConstant);
  node->constant = value;
  return node;
}

}  // namespace

void CheckEvaluate(CExpression& formula, ExprNode* statement) {
  if (statement == nullptr) return;
  SeriesBuffer check(SeriesFlagStrict | 0x2);
  formula.Calculate(statement, &check);
}

void FormulaParser::Fail(std::int32_t code, const std::string& text) {
  RegisterCompileError(code, m_f.m_parsePos, static_cast<std::int32_t>(Text().size()), text);
}

bool FormulaParser::Enter() {
  if (m_depth >= kMaxParseNesting) {
    if (!HasCompileErrors()) Fail(ErrorNumber(CompileErrorCode::kUnknown), "表达式嵌套层次过多");
    return false;
  }
  ++m_depth;
  return true;
}

std::size_t FormulaParser::NameEnd(std::size_t pos) const {
  const std::string& text = Text();
  for (;;) {
    pos = ScanWordEnd(text, pos);
    // An underscore joins the parts of a name (BK_VOL, MA_5).
    if (pos < text.size() && text[pos] == '_') {
      ++pos;
      continue;
    }
    return pos;
  }
}

void FormulaParser::SkipComments() {
  const std::string& text = Text();
  for (;;) {
    std::size_t pos = Pos();
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\r' || text[pos] == '\n' || text[pos] == '\t')) {
      ++pos;
    }
    SetPos(pos);
    const std::string_view rest = std::string_view(text).substr(pos);
    std::size_t close = std::string::npos;
    std::size_t closeLength = 0;
    if (rest.starts_with("//")) {
      // A line comment ends at the line break, whether the lines end in CR LF, LF or CR.
      close = text.find_first_of("\r\n", pos + 2);
      closeLength = 0;
    } else if (rest.starts_with("/*") || rest.starts_with("{")) {
      const std::size_t from = pos + (rest[0] == '{' ? 1 : 2);
      const std::size_t star = text.find("*/", from);
      const std::size_t brace = text.find('}', from);
      close = std::min(star, brace);
      closeLength = close == star ? 2 : 1;
    } else {
      return;
    }
    if (close == std::string::npos) {
      RegisterCompileError(ErrorNumber(CompileErrorCode::kComment), static_cast<std::int32_t>(pos),
                           static_cast<std::int32_t>(text.size()), "");
      SetPos(text.size());
      return;
    }
    SetPos(close + closeLength);
  }
}

char FormulaParser::SkipBlanks() {
  const std::string& text = Text();
  for (;;) {
    SkipComments();
    const std::size_t before = Pos();
    std::size_t pos = before;
    for (;;) {
      if (pos < text.size() && (text[pos] == ' ' || text[pos] == '\r' || text[pos] == '\n' || text[pos] == '\t')) {
        ++pos;
      } else if (std::string_view(text).substr(pos).starts_with(kFullWidthSpace)) {
        pos += kFullWidthSpace.size();
      } else {
        break;
      }
    }
    SetPos(pos);
    // A comment after a full-width space is a comment too.
    if (pos == before || HasCompileErrors()) break;
  }
  return AtEnd() ? '\0' : text[Pos()];
}

// statement-list := list { ";" [list] }
ExprNode* FormulaParser::ParseStatementList() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseList();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (std::size_t length = Match(FormulaSymbol::kSemicolon)) {
    ExprNode* node = NewNode(166, tree);
    if (tree->op != 166) {
      m_f.NameDefaultLine(tree);
      CheckEvaluate(m_f, tree);
    }
    Advance(length);
    tree = node;
    if (HasCompileErrors()) {
      FreeParseTree(tree);
      return nullptr;
    }
    node->right = ParseList();
    if (node->right == nullptr) {
      if (HasCompileErrors()) {
        FreeParseTree(tree);
        return nullptr;
      }
      return tree;  // a trailing separator
    }
    m_f.NameDefaultLine(node->right);
    CheckEvaluate(m_f, node->right);
    if (HasCompileErrors()) {
      FreeParseTree(tree);
      return nullptr;
    }
    SkipBlanks();
  }
  return tree;
}

ExprNode* FormulaParser::Binary(std::uint8_t op, ExprNode* left, std::size_t symbolLength,
                                ExprNode* (FormulaParser::*next)(), std::int32_t code, const std::string& text) {
  ExprNode* node = NewNode(op, left);
  Advance(symbolLength);
  node->right = (this->*next)();
  if (node->right == nullptr) {
    // Each level that misses its operand records its own error, the innermost first.
    Fail(code, text);
    FreeParseTree(node);
    return nullptr;
  }
  return node;
}

// list := definition { "," definition }
ExprNode* FormulaParser::ParseList() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseDefinition();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (std::size_t length = Match(FormulaSymbol::kComma)) {
    tree = Binary(167, tree, length, &FormulaParser::ParseDefinition, ErrorNumber(CompileErrorCode::kCommaRight), ",");
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// definition := or-expression | name (":=" | ":") or-expression
ExprNode* FormulaParser::ParseDefinition() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* head = ParseOr();
  if (head == nullptr) return nullptr;
  SkipBlanks();
  if (!IsDefinitionHead(head)) return head;
  ExprNode* node = NewNode(head->op, head);
  node->right = ParseOr();
  if (node->right == nullptr) {
    if (head->op == kOpAssign) {
      Fail(ErrorNumber(CompileErrorCode::kAssignRight), ":=");
    } else {
      Fail(ErrorNumber(CompileErrorCode::kLineRight), ":");
    }
    FreeParseTree(node);
    return nullptr;
  }
  node->flags |= kNodeDefinitionPass;
  m_f.Calculate(node, nullptr);
  node->flags &= static_cast<std::uint8_t>(~kNodeDefinitionPass);
  if (HasCompileErrors()) {
    FreeParseTree(node);
    return nullptr;
  }
  return node;
}

// The operator word (or, and, 或, 并且) that starts at the position, or 0.
static bool IsOperatorWord(std::string_view word, std::string_view ascii, std::string_view chinese) {
  const std::string upper = NormaliseWord(word);
  return upper == ToUpperAscii(ascii) || upper == chinese;
}

bool FormulaParser::MatchOr() {
  const std::string& text = Text();
  const std::size_t pos = Pos();
  if (const std::size_t first = MatchBar(text, pos)) {
    if (const std::size_t second = MatchBar(text, pos + first)) {
      SetPos(pos + first + second);
      return true;
    }
    return false;
  }
  if (pos < text.size() && (IsAsciiLetter(static_cast<unsigned char>(text[pos])) || IsWordStartCharacter(text, pos))) {
    const std::size_t end = NameEnd(pos);
    if (IsOperatorWord(std::string_view(text).substr(pos, end - pos), "or", "或")) {
      SetPos(end);
      return true;
    }
  }
  return false;
}

bool FormulaParser::MatchAnd() {
  const std::string& text = Text();
  const std::size_t pos = Pos();
  if (std::string_view(text).substr(pos).starts_with("&&")) {
    SetPos(pos + 2);
    return true;
  }
  if (pos < text.size() && (IsAsciiLetter(static_cast<unsigned char>(text[pos])) || IsWordStartCharacter(text, pos))) {
    const std::size_t end = NameEnd(pos);
    if (IsOperatorWord(std::string_view(text).substr(pos, end - pos), "and", "并且")) {
      SetPos(end);
      return true;
    }
  }
  return false;
}

// or := and { or-operator and }
ExprNode* FormulaParser::ParseOr() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseAnd();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree) && MatchOr()) {
    tree = Binary(164, tree, 0, &FormulaParser::ParseAnd, ErrorNumber(CompileErrorCode::kOrRight), "||");
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// and := comparison { and-operator comparison }
ExprNode* FormulaParser::ParseAnd() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseComparison();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree) && MatchAnd()) {
    tree = Binary(165, tree, 0, &FormulaParser::ParseComparison, ErrorNumber(CompileErrorCode::kAndRight), "&&");
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// comparison := additive { ("<" | ">" | "=" | "<=" | ">=" | "<>" | "!=" | "==") additive }
ExprNode* FormulaParser::ParseComparison() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseAdditive();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  const std::string& text = Text();
  while (!IsDefinitionHead(tree)) {
    const std::size_t pos = Pos();
    std::uint8_t op = 0;
    std::size_t length = 0;
    const char* symbol = "";
    if (const std::size_t less = Match(FormulaSymbol::kLess)) {
      length = less;
      if (const std::size_t eq = MatchEqual(text, pos + less)) {
        op = 162, length += eq, symbol = "<=";
      } else if (const std::size_t gt = MatchGreater(text, pos + less)) {
        op = 163, length += gt, symbol = "<>";
      } else {
        op = 60, symbol = "<";
      }
    } else if (const std::size_t greater = Match(FormulaSymbol::kGreater)) {
      length = greater;
      if (const std::size_t eq = MatchEqual(text, pos + greater)) {
        op = 161, length += eq, symbol = ">=";
      } else if (const std::size_t gt = MatchGreater(text, pos + greater)) {
        op = 62, length += gt, symbol = ">>";
      } else {
        op = 62, symbol = ">";
      }
    } else if (const std::size_t equal = Match(FormulaSymbol::kEqual)) {
      length = equal;
      if (const std::size_t eq = MatchEqual(text, pos + equal)) {
        op = 61, length += eq, symbol = "==";
      } else if (MatchGreater(text, pos + equal) != 0) {
        // "=>" is no operator of the language; it is not read as "=" or ">=" on a guess.
        Advance(equal);
        Fail(ErrorNumber(CompileErrorCode::kCompareRight), "=>");
        FreeParseTree(tree);
        return nullptr;
      } else {
        op = 61, symbol = "=";
      }
    } else if (std::string_view(text).substr(pos).starts_with("!=")) {
      op = 163, length = 2, symbol = "!=";
    } else {
      break;
    }
    tree = Binary(op, tree, length, &FormulaParser::ParseAdditive, ErrorNumber(CompileErrorCode::kCompareRight), symbol);
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// additive := multiplicative { ("+" | "-") multiplicative }
ExprNode* FormulaParser::ParseAdditive() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseMultiplicative();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree)) {
    if (const std::size_t plus = Match(FormulaSymbol::kPlus)) {
      tree = Binary(43, tree, plus, &FormulaParser::ParseMultiplicative, ErrorNumber(CompileErrorCode::kPlusRight), "+");
    } else if (const std::size_t minus = Match(FormulaSymbol::kMinus)) {
      tree = Binary(45, tree, minus, &FormulaParser::ParseMultiplicative, ErrorNumber(CompileErrorCode::kMinusRight), "-");
    } else {
      break;
    }
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// multiplicative := power { ("*" | "/") power }
ExprNode* FormulaParser::ParseMultiplicative() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParsePower();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree)) {
    if (const std::size_t times = Match(FormulaSymbol::kTimes)) {
      tree = Binary(42, tree, times, &FormulaParser::ParsePower, ErrorNumber(CompileErrorCode::kTimesRight), "*");
    } else if (const std::size_t divide = Match(FormulaSymbol::kDivide)) {
      // "//" and "/*" open comments; they are never a division.
      const std::string_view rest = std::string_view(Text()).substr(Pos());
      if (rest.starts_with("//") || rest.starts_with("/*")) break;
      tree = Binary(47, tree, divide, &FormulaParser::ParsePower, ErrorNumber(CompileErrorCode::kDivideRight), "/");
    } else {
      break;
    }
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// power := index { "^" index }
ExprNode* FormulaParser::ParsePower() {
  if (HasCompileErrors()) return nullptr;
  ExprNode* tree = ParseIndex();
  if (tree == nullptr) return nullptr;
  SkipBlanks();
  while (!IsDefinitionHead(tree) && Match(FormulaSymbol::kCaret) != 0) {
    tree = Binary(94, tree, Match(FormulaSymbol::kCaret), &FormulaParser::ParseIndex, ErrorNumber(CompileErrorCode::kPowerRight), "^");
    if (tree == nullptr) return nullptr;
    SkipBlanks();
  }
  return tree;
}

// not := "!" not | primary
ExprNode* FormulaParser::ParseNot() {
  if (HasCompileErrors()) return nullptr;
  SkipBlanks();
  const std::string_view rest = std::string_view(Text()).substr(Pos());
  if (rest.starts_with("!") && !rest.starts_with("!=")) {
    if (!Enter()) return nullptr;
    ExprNode* node = NewNode(33);
    Advance(1);
    node->right = ParseNot();
    Leave();
    if (node->right == nullptr) {
      if (!HasCompileErrors()) Fail(ErrorNumber(CompileErrorCode::kNotRight), "!");
      FreeParseTree(node);
      return nullptr;
    }
    return node;
  }
  return ParsePrimary();
}

std::size_t FormulaParser::IsUnaryMinus() const {
  // The primary level is reached only where an operand is expected, so a minus there is a sign.
  return Match(FormulaSymbol::kMinus);
}

// primary := "-" power | "(" list ")" | "|" list "|" | atom
ExprNode* FormulaParser::ParsePrimary() {
  if (HasCompileErrors()) return nullptr;
  SkipBlanks();
  const std::string& text = Text();
  if (const std::size_t minus = IsUnaryMinus()) {
    // The sign applies to its operand only: -2+3 is 1, 3*-2 is -6.
    if (!Enter()) return nullptr;
    ExprNode* node = NewNode(42, NewConstant(-1.0));
    Advance(minus);
    node->right = ParsePower();
    Leave();
    if (node->right == nullptr) {
      if (!HasCompileErrors()) Fail(ErrorNumber(CompileErrorCode::kMinusRight), "-");
      FreeParseTree(node);
      return nullptr;
    }
    return node;
  }
  if (const std::size_t open = Match(FormulaSymbol::kOpenParen)) {
    if (!Enter()) return nullptr;
    Advance(open);
    ExprNode* contents = ParseList();
    Leave();
    if (contents == nullptr) {
      if (!HasCompileErrors()) Fail(ErrorNumber(CompileErrorCode::kCloseParen), "(");
      return nullptr;
    }
    SkipBlanks();
    if (const std::size_t close = Match(FormulaSymbol::kCloseParen)) {
      Advance(close);
      return contents;
    }
    Fail(ErrorNumber(CompileErrorCode::kCloseParen), "(");
    FreeParseTree(contents);
    return nullptr;
  }
  if (const std::size_t bar = Match(FormulaSymbol::kBar); bar != 0 && MatchBar(text, Pos() + bar) == 0) {
    if (!Enter()) return nullptr;
    Advance(bar);
    ExprNode* contents = ParseList();
    Leave();
    if (contents == nullptr) {
      if (!HasCompileErrors()) Fail(ErrorNumber(CompileErrorCode::kAbsRight), "|");
      return nullptr;
    }
    SkipBlanks();
    if (const std::size_t close = Match(FormulaSymbol::kBar)) {
      Advance(close);
      return NewNode(124, contents);
    }
    Fail(ErrorNumber(CompileErrorCode::kAbsRight), "|");
    FreeParseTree(contents);
    return nullptr;
  }
  return ParseAtom();
}

}  // namespace formula
