// The atoms of the parser: numbers, names, calls of built-in functions, references to other
// formulas (also on another period or instrument), string literals and the math functions.
#include <cstdio>
#include <cstdlib>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/DrawingAttributes.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaParser.h"
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/LineAttributes.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/PeriodWords.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {


void FailSpan(CompileErrorCode code, std::size_t start, std::size_t end, const std::string& text) {
  RegisterCompileError(ErrorNumber(code), static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), text);
}

std::string Format2(const char* format, const std::string& a, const std::string& b) {
  // The texts are names and numbers of the formula; they are arguments, never formats.
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str());
  return out;
}

std::string Format3(const char* format, const std::string& a, const std::string& b, const std::string& c) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str());
  std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str(), c.c_str());
  return out;
}

struct MathName {
  const char* name;
  std::uint8_t op;
};
constexpr MathName kMathNames[] = {
    {"SIN", 151}, {"COS", 152}, {"EXP", 153}, {"SQRT", 154}, {"LOGX", 155}, {"TG", 156},
    {"CTG", 157}, {"ASIN", 158}, {"ACOS", 159}, {"ATG", 160}, {"ATAN", 160},
};

// Formulas whose text is being parsed on this thread: a reference to one of them would compile
// it again in the middle of its own parse (or forever, for a formula that refers to itself).
thread_local std::vector<const CExpression*> t_parsing;

struct ParsingScope {
  explicit ParsingScope(const CExpression* formula) { t_parsing.push_back(formula); }
  ~ParsingScope() { t_parsing.pop_back(); }
};

bool IsBeingParsed(const CExpression* formula) {
  for (const CExpression* parsing : t_parsing) {
    if (parsing == formula) return true;
  }
  return false;
}

// The deepest chain of formula references compiled inside one another.
constexpr std::size_t kMaxReferenceDepth = 16;

std::int32_t KindOfKeyword(const std::string& part) {
  if (part == "TECH") return 1;
  if (part == "SYSTEM") return 4;
  if (part == "EXPLORER") return 2;
  if (part == "KCOLOR") return 8;
  return 0;
}

CExpression* ExpressionOf(FormulaObject* object) {
  if (auto* formula = dynamic_cast<CExpression*>(object)) return formula;
  if (auto* value = dynamic_cast<CValue*>(object)) return value->GetFormula();
  return nullptr;
}

}  // namespace

std::int32_t ParseWithGuard(CExpression& formula, FormulaParser& parser) {
  ParsingScope scope(&formula);
  return parser.Run();
}

// atom := number | name [":=" | ":" | arguments] | quoted-reference | string-literal
ExprNode* FormulaParser::ParseAtom() {
  if (HasCompileErrors()) return nullptr;
  const std::size_t start = Pos();
  SkipBlanks();
  const std::string& text = Text();
  const std::size_t pos = Pos();
  if (pos >= text.size()) return nullptr;
  const auto c = static_cast<unsigned char>(text[pos]);
  if (IsAsciiDigit(c) || c == '.' || IsNumberCharacter(text, pos) > 1) return ParseNumber(pos);
  if (IsAsciiLetter(c) || IsWordStartCharacter(text, pos)) {
    ExprNode* node = ParseName(start);
    return node;
  }
  if (MatchDoubleQuote(text, pos) != 0) return ParseQuotedReference(pos);
  if (MatchSingleQuote(text, pos) != 0) return ParseStringLiteral(pos);
  return nullptr;
}

ExprNode* FormulaParser::ParseNumber(std::size_t start) {
  const std::string& text = Text();
  std::size_t pos = start;
  while (pos < text.size()) {
    if (IsAsciiDigit(static_cast<unsigned char>(text[pos]))) {
      ++pos;
    } else if (const std::size_t n = IsNumberCharacter(text, pos)) {
      pos += n;
    } else {
      break;
    }
  }
  std::string number = ConvertFullWidthDigits(std::string_view(text).substr(start, pos - start));
  // Reading stops at a second point: 1.2.3 is 1.2.
  if (const std::size_t first = number.find('.'); first != std::string::npos) {
    const std::size_t second = number.find('.', first + 1);
    if (second != std::string::npos) number.resize(second);
  }
  SetPos(pos);
  SkipBlanks();
  if (Match(FormulaSymbol::kColon) != 0) {
    FailSpan(CompileErrorCode::kArgumentError, start, Pos(),
             Format2("\" %s \"为非法字符! (\" %s \"前面必须有字母)", number, number));
    return nullptr;
  }
  auto* node = new ExprNode;
  node->op = kOpConstant;
  node->constant = std::strtod(number.c_str(), nullptr);
  return node;
}

ExprNode* FormulaParser::ParseName(std::size_t start) {
  const std::string& text = Text();
  const std::size_t begin = Pos();
  const std::size_t end = NameEnd(begin);
  const std::string written = text.substr(begin, end - begin);
  const std::string upper = NormaliseWord(written);
  if (upper == "AND" || upper == "OR" || upper == "并且" || upper == "或") {
    SetPos(start);
    return nullptr;
  }
  SetPos(end);
  SkipBlanks();
  if (const std::size_t colon = Match(FormulaSymbol::kColon)) {
    Advance(colon);
    SkipBlanks();
    auto* node = new ExprNode;
    node->flags = kNodeHasText;
    node->text = written;
    if (const std::size_t equal = Match(FormulaSymbol::kEqual)) {
      Advance(equal);
      node->op = kOpAssign;
    } else {
      node->op = kOpLine;
    }
    SkipBlanks();
    return node;
  }
  SetPos(end);
  bool isKeyword = false;
  if (ExprNode* marker = MatchIfKeyword(upper, isKeyword)) {
    SkipBlanks();
    return marker;
  }
  if (isKeyword) {
    SetPos(begin);
    return nullptr;
  }
  if (ExprNode* math = ParseMathFunction(upper)) return math;
  if (HasCompileErrors()) return nullptr;
  std::int16_t kind = kNameNowhere;
  FormulaObject* found = ResolveFormulaName(&m_f, upper, &kind, -1);
  if (found == nullptr) {
    FailSpan(CompileErrorCode::kNameMissing, begin, end, upper);
    return nullptr;
  }
  if (kind == kNameBuiltin) {
    if (auto* entry = dynamic_cast<CFunExpresion*>(found)) return MakeCall(upper, entry, begin, nullptr, {});
  }
  auto* node = new ExprNode;
  node->op = kOpString;
  node->flags = kNodeHasText;
  node->text = upper;
  SkipBlanks();
  return node;
}

ExprNode* FormulaParser::ParseCallArguments(bool& failed) {
  failed = false;
  const std::size_t before = Pos();
  SkipBlanks();
  const std::size_t open = Match(FormulaSymbol::kOpenParen);
  if (open == 0) {
    SetPos(before);
    return nullptr;
  }
  const std::size_t at = Pos();
  Advance(open);
  SkipBlanks();
  if (const std::size_t close = Match(FormulaSymbol::kCloseParen)) {
    Advance(close);  // "()" holds no argument
    return nullptr;
  }
  SetPos(at);
  ExprNode* args = ParsePrimary();
  failed = args == nullptr;
  return args;
}

ExprNode* FormulaParser::MakeCall(const std::string& name, CFunExpresion* entry, std::size_t start,
                                  DataSourceHolder* source, const std::string& periodText) {
  std::unique_ptr<DataSourceHolder> ownedSource(source);
  bool failed = false;
  ExprNode* args = ParseCallArguments(failed);
  if (failed) return nullptr;
  auto holder = std::make_unique<FunctionCallHolder>(entry);
  holder->SetScriptText(name, m_f.JoinScripts());
  if (args != nullptr) {
    if (entry->HasStyle(kValueStyleVariableArgs) != 0 || entry->GetParamCount() >= 2) {
      CollectListItems(args, holder->GetArgs(), true);
    } else {
      holder->GetArgs().Add(args);
    }
  }
  if (!CheckArgumentCount(entry, &holder->GetArgs())) {
    FailSpan(CompileErrorCode::kArgumentError, start, Pos(),
             Format2("\" %s \"函数参数错误! %s", name, entry->GetHelpText()));
    FreeParseTree(args);
    return nullptr;
  }
  auto* call = new ExprNode;
  call->op = 170;
  call->flags = kNodeHasText | kNodeOwnsCallHolder;
  call->attachment = holder.release();
  call->text = name;
  SkipBlanks();
  if (!ownedSource) {
    call->left = args;
    return call;
  }
  auto* node = new ExprNode;
  node->op = 172;
  node->flags = kNodeHasText | kNodeOwnsSourceHolder;
  node->attachment = ownedSource.release();
  node->text = periodText;
  node->left = args;
  node->right = call;
  return node;
}

ExprNode* FormulaParser::MakeReference(const std::string& name, CExpression* target, const std::string& lineName,
                                       std::size_t start, ExprNode* sourceNode) {
  auto fail = [&](const std::string& text) {
    FreeParseTree(sourceNode);
    FailSpan(CompileErrorCode::kReferenceFailed, start, Pos(), text);
    return nullptr;
  };
  if (target == nullptr || IsBeingParsed(target) || t_parsing.size() >= kMaxReferenceDepth) {
    return fail(Format2("公式\" %s \"里有错误,具体到\" %s \"查看! ", name, name));
  }
  if (!target->IsCompiled()) {
    // Compiling the referenced formula starts its own error list; its errors are its own.
    const bool compiled = target->Recompile() == 0;
    ClearCompileErrors();
    if (!compiled) return fail(Format2("公式\" %s \"里有错误,具体到\" %s \"查看! ", name, name));
  }
  if (!lineName.empty() && FindLineByName(target, lineName) == nullptr) {
    return fail(Format3("公式\" %s \"里无\" %s \"变量! %s", name, lineName, target->GetNotes()));
  }
  bool failed = false;
  ExprNode* args = ParseCallArguments(failed);
  if (failed) {
    FreeParseTree(sourceNode);
    return nullptr;
  }
  auto holder = std::make_unique<FormulaRefHolder>();
  holder->SetSource(target);
  holder->SetLineName(lineName);
  FormulaArgList items;
  if (args != nullptr && target->GetParameterCount() > 0) {
    CollectListItems(args, items, true);
    holder->SetArgs(&items);
  }
  auto instance = std::make_unique<CExpression>();
  instance->SetName(name);
  instance->InitFromExpression(&m_f, holder.get());
  auto value = std::make_unique<CExpValue>();
  value->SetTarget(std::move(instance));
  holder->SetTarget(std::move(value));
  holder->SetArgs(nullptr);
  holder->SetSource(nullptr);
  const bool ready = holder->GetTarget()->GetReadyFormula() != nullptr;
  ClearCompileErrors();
  if (!ready) {
    FreeParseTree(args);
    return fail(" 公式引用失败! ");
  }
  auto* node = new ExprNode;
  node->op = 171;
  node->flags = kNodeHasText | kNodeOwnsReferenceHolder;
  node->attachment = holder.release();
  node->text = name;
  node->left = args;
  node->right = sourceNode;
  SkipBlanks();
  return node;
}

ExprNode* FormulaParser::ParseQuotedReference(std::size_t start) {
  const std::string& text = Text();
  Advance(MatchDoubleQuote(text, Pos()));
  struct Part {
    std::string text;
    char separator;
  };
  std::vector<Part> parts;
  std::string current;
  std::size_t partStart = Pos();
  for (;;) {
    const std::size_t pos = Pos();
    if (pos >= text.size()) {
      FailSpan(CompileErrorCode::kMissingQuote, partStart, pos, "");
      return nullptr;
    }
    char separator = 0;
    std::size_t length = 0;
    if ((length = MatchDoubleQuote(text, pos)) != 0) {
      separator = '\xFF';
    } else if ((length = MatchPoint(text, pos)) != 0) {
      separator = '.';
    } else if ((length = MatchDollar(text, pos)) != 0) {
      separator = '$';
    } else if ((length = MatchHash(text, pos)) != 0) {
      separator = '#';
    }
    if (separator != 0) {
      parts.push_back({NormaliseFormulaName(current), separator});
      current.clear();
      Advance(length);
      partStart = Pos();
      if (separator == '\xFF') break;
      continue;
    }
    const std::size_t n = std::max<std::size_t>(1, Utf8CharLength(text, pos));
    // A full-width space inside a reference is dropped.
    if (std::string_view(text).substr(pos, n) != kFullWidthSpace) current += text.substr(pos, n);
    Advance(n);
  }
  std::int32_t kind = 0;
  bool instrument = false;
  bool period = false;
  std::string name, lineName, instrumentText, periodText;
  for (const Part& part : parts) {
    switch (part.separator) {
      case '.':
        if (const std::int32_t k = KindOfKeyword(part.text)) {
          kind = k;
        } else if (part.text == "FUN") {
          instrument = true;
        } else if (name.empty()) {
          name = part.text;
        } else {
          lineName = part.text;
        }
        break;
      case '$':
        instrumentText = part.text;
        instrument = true;
        break;
      case '#':
        period = true;
        (name.empty() ? name : lineName) = part.text;
        break;
      default:
        if (period) {
          periodText = part.text;
        } else if (name.empty()) {
          name = part.text;
        } else if (lineName.empty()) {
          lineName = part.text;
        } else {
          instrumentText = part.text;
        }
        break;
    }
  }
  if (period && !IsPeriodWord(periodText)) {
    FailSpan(CompileErrorCode::kUnknownPeriod, start, Pos(), periodText);
    return nullptr;
  }
  std::int32_t kindChar = kind != 0 ? kind : kFormulaKindTech;
  if (instrument && !period) kindChar = kind != 0 ? kFormulaKindTech : -1;
  std::int16_t found = kNameNowhere;
  FormulaObject* object = ResolveFormulaName(&m_f, name, &found, kindChar);
  if (object == nullptr && kindChar != -1) object = ResolveFormulaName(&m_f, name, &found, -1);
  if (object == nullptr) {
    FailSpan(CompileErrorCode::kNameMissing, start, Pos(), name);
    return nullptr;
  }
  if (found == kNameFormula) {
    ExprNode* sourceNode = nullptr;
    if (period || !instrumentText.empty()) {
      const std::string& word = period ? periodText : instrumentText;
      PeriodRecord record;
      std::uint16_t mask = 0;
      std::int32_t unit = -1;
      const std::int32_t code = ParsePeriodWord(word, &record, &mask, &unit);
      if (code == 0) {
        FailSpan(CompileErrorCode::kUnknownPeriod, start, Pos(), word);
        return nullptr;
      }
      std::unique_ptr<CZQDataSource> source = CreateDataSource(kReferenceSourceOptions);
      StockCode stock;
      if (CZQDataSource* current = GetDefaultDataSource()) stock = current->GetStock();
      source->SetCurrentStock(stock, record);
      DataRequest request;
      request.kind = 2;
      request.periodCode = record.periodCode;
      request.periodCount = record.count;
      m_f.m_dataRequests.push_back(request);
      sourceNode = new ExprNode;
      sourceNode->op = 172;
      sourceNode->flags = kNodeHasText | kNodeOwnsSourceHolder;
      sourceNode->attachment = new DataSourceHolder(std::move(source));
      sourceNode->text = word;
    }
    return MakeReference(name, ExpressionOf(object), lineName, start, sourceNode);
  }
  if (found == kNameBuiltin) {
    auto* entry = dynamic_cast<CFunExpresion*>(object);
    if (entry == nullptr) return nullptr;
    if (instrumentText.empty()) return MakeCall(name, entry, start, nullptr, {});
    // code`market&PERIOD: the instrument, its market type in hexadecimal and a period word.
    std::vector<std::string> pieces;
    SplitText(instrumentText, "&", pieces);
    std::vector<std::string> codeParts;
    SplitText(pieces[0], "`", codeParts);
    StockCode stock;
    stock.code = codeParts[0].substr(0, 6);
    if (codeParts.size() > 1) stock.marketType = static_cast<std::uint16_t>(std::strtoul(codeParts[1].c_str(), nullptr, 16));
    PeriodRecord record;
    record.periodCode = 6;
    record.count = 1;
    record.mask = 16;
    std::string word;
    if (pieces.size() > 1) {
      word = pieces[1];
      std::uint16_t mask = 0;
      std::int32_t unit = -1;
      if (ParsePeriodWord(word, &record, &mask, &unit) == 0) {
        FailSpan(CompileErrorCode::kUnknownPeriod, start, Pos(), word);
        return nullptr;
      }
    }
    std::unique_ptr<CZQDataSource> source = CreateDataSource(kReferenceSourceOptions);
    source->SetCurrentStock(stock, record);
    DataRequest request;
    request.kind = 1;
    request.stockCode[0] = static_cast<std::uint8_t>(stock.marketType & 0xFF);
    request.stockCode[1] = static_cast<std::uint8_t>(stock.marketType >> 8);
    for (std::size_t i = 0; i < stock.code.size() && i < 6; ++i) {
      request.stockCode[2 + i] = static_cast<std::uint8_t>(stock.code[i]);
    }
    request.periodCode = record.periodCode;
    request.periodCount = record.count;
    m_f.m_dataRequests.push_back(request);
    return MakeCall(name, entry, start, new DataSourceHolder(std::move(source)), word);
  }
  auto* node = new ExprNode;
  node->op = kOpString;
  node->flags = kNodeHasText;
  node->text = NormaliseWord(name);
  SkipBlanks();
  return node;
}

ExprNode* FormulaParser::ParseStringLiteral(std::size_t start) {
  const std::string& text = Text();
  Advance(MatchSingleQuote(text, Pos()));
  const std::size_t begin = Pos();
  for (std::size_t pos = begin; pos < text.size(); pos += std::max<std::size_t>(1, Utf8CharLength(text, pos))) {
    if (const std::size_t close = MatchSingleQuote(text, pos)) {
      auto* node = new ExprNode;
      node->op = kOpString;
      node->flags = kNodeHasText | kNodeStringLiteral;
      node->text = text.substr(begin, pos - begin);
      SetPos(pos + close);
      SkipBlanks();
      return node;
    }
  }
  SetPos(start);
  return nullptr;
}

ExprNode* FormulaParser::ParseMathFunction(const std::string& upperName) {
  double value = 0.0;
  std::uint32_t kind = 0;
  if (ParseDrawingAttribute(&value, upperName, &kind)) {
    auto* node = new ExprNode;
    node->op = kOpString;
    node->flags = kNodeHasText | kNodeStringLiteral;
    node->text = upperName;
    SkipBlanks();
    return node;
  }
  for (const MathName& math : kMathNames) {
    if (upperName != math.name) continue;
    if (!Enter()) return nullptr;
    bool failed = false;
    ExprNode* argument = ParseCallArguments(failed);
    Leave();
    if (failed) return nullptr;
    auto* node = new ExprNode;
    node->op = math.op;
    node->left = argument;
    SkipBlanks();
    return node;
  }
  return nullptr;
}

}  // namespace formula
