// Preparing a formula text for the parser (input section, script blocks) and the compile
// entries of CExpression.
#include <algorithm>

#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ConditionalRecord.h"
#include "formula/compiler/FormulaParser.h"
#include "formula/compiler/FormulaScriptHost.h"
#include "formula/compiler/FormulaText.h"

namespace formula {
namespace {


std::string LowerCopy(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), ToLowerAscii);
  return lower;
}

// Replaces the bytes from begin to end by spaces, keeping line breaks, so that positions after
// them stay those of the formula text.
void Blank(std::string& text, std::size_t begin, std::size_t end) {
  end = std::min(end, text.size());
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] != '\r' && text[i] != '\n') text[i] = ' ';
  }
}

bool IsNameByte(std::string_view text, std::size_t pos) {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
  return IsWordStartCharacter(text, pos);
}

// The position after the comment or quoted text that starts at pos, or pos when none does.
std::size_t SkipCommentOrQuote(std::string_view text, std::size_t pos) {
  auto after = [&](std::size_t from, std::initializer_list<std::string_view> closers) {
    std::size_t best = text.size();
    for (std::string_view closer : closers) {
      const std::size_t found = text.find(closer, from);
      if (found != std::string_view::npos) best = std::min(best, found + closer.size());
    }
    return best;
  };
  if (text.substr(pos).starts_with("//")) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    return end == std::string_view::npos ? text.size() : end;
  }
  if (text.substr(pos).starts_with("/*")) return after(pos + 2, {"*/", "}"});
  if (text[pos] == '{') return after(pos + 1, {"*/", "}"});
  if (text[pos] == '\'' || text[pos] == '"') {
    const std::size_t end = text.find(text[pos], pos + 1);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  return pos;
}

// The input section starts with the word "input" (any letter case, outside comments and quoted
// texts) followed by a colon that does not begin ":=". Its position, or npos.
std::size_t FindInputKeyword(std::string_view text, std::size_t& colonEnd) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t skipped = SkipCommentOrQuote(text, pos);
    if (skipped != pos) {
      pos = skipped;
      continue;
    }
    if (!IsNameByte(text, pos)) {
      pos += std::max<std::size_t>(1, Utf8CharLength(text, pos));
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && IsNameByte(text, end)) end += std::max<std::size_t>(1, Utf8CharLength(text, end));
    if (LowerCopy(text.substr(pos, end - pos)) == "input") {
      std::size_t at = end;
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
      if (const std::size_t colon = MatchColon(text, at)) {
        if (MatchEqual(text, at + colon) == 0) {
          colonEnd = at + colon;
          return pos;
        }
      }
    }
    pos = end;
  }
  return std::string_view::npos;
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  for (;;) {
    if (begin < end && blank(text[begin])) {
      ++begin;
    } else if (text.substr(begin, end - begin).starts_with(kFullWidthSpace)) {
      begin += kFullWidthSpace.size();
    } else {
      break;
    }
  }
  for (;;) {
    if (end > begin && blank(text[end - 1])) {
      --end;
    } else if (text.substr(begin, end - begin).ends_with(kFullWidthSpace)) {
      end -= kFullWidthSpace.size();
    } else {
      break;
    }
  }
  return std::string(text.substr(begin, end - begin));
}

// The text with the full-width forms of "(", ")" and "," in ASCII.
std::string AsciiPunctuation(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (std::size_t n = MatchOpenParen(text, pos); n > 1) {
      out += '(';
      pos += n;
    } else if (std::size_t m = MatchCloseParen(text, pos); m > 1) {
      out += ')';
      pos += m;
    } else if (std::size_t k = MatchComma(text, pos); k > 1) {
      out += ',';
      pos += k;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

}  // namespace

bool FormulaParser::ExtractScripts(const std::string& text, std::string& work, std::vector<std::string>& scripts) {
  work.clear();
  scripts.clear();
  if (text.empty()) return false;
  work = text;
  if (!ParseInputSection(work)) return false;
  const std::string lower = LowerCopy(work);
  std::size_t from = 0;
  while (true) {
    const std::size_t open = lower.find("<script", from);
    if (open == std::string::npos) break;
    const std::size_t close = lower.find("</script>", open);
    if (close == std::string::npos) break;  // an unclosed block stays in the text
    std::size_t bodyStart = lower.find('>', open);
    bodyStart = bodyStart != std::string::npos && bodyStart < close ? bodyStart + 1 : open + 7;
    scripts.push_back(work.substr(bodyStart, close - bodyStart) + "\r\n");
    Blank(work, open, close + 9);
    from = close + 9;
  }
  return true;
}

bool FormulaParser::ParseInputSection(std::string& work) {
  std::size_t colonEnd = 0;
  const std::size_t start = FindInputKeyword(work, colonEnd);
  if (start == std::string::npos) return true;
  std::size_t semicolon = std::string::npos;
  std::size_t semicolonLength = 0;
  for (std::size_t pos = colonEnd; pos < work.size(); pos += std::max<std::size_t>(1, Utf8CharLength(work, pos))) {
    if ((semicolonLength = MatchSemicolon(work, pos)) != 0) {
      semicolon = pos;
      break;
    }
  }
  if (semicolon == std::string::npos) {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kUnknownCharacter), static_cast<std::int32_t>(start),
                         -1, "input");
    return false;
  }
  const std::string body = AsciiPunctuation(std::string_view(work).substr(colonEnd, semicolon - colonEnd));
  auto fail = [&] {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kUnknownCharacter), static_cast<std::int32_t>(start),
                         static_cast<std::int32_t>(semicolon), "input定义错误");
    return false;
  };
  std::vector<std::pair<std::string, std::vector<std::string>>> entries;
  std::size_t pos = 0;
  while (pos < body.size() && !Trimmed(std::string_view(body).substr(pos)).empty()) {
    const std::size_t open = body.find('(', pos);
    if (open == std::string::npos) return fail();
    std::string name = Trimmed(std::string_view(body).substr(pos, open - pos));
    if (name.empty()) return fail();
    const std::size_t close = body.find(')', open);
    if (close == std::string::npos) return fail();
    std::vector<std::string> values;
    SplitText(std::string_view(body).substr(open + 1, close - open - 1), ",", values);
    for (std::string& value : values) value = ConvertFullWidthDigits(Trimmed(value));
    entries.emplace_back(std::move(name), std::move(values));
    const std::size_t comma = body.find(',', close);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  for (auto& [name, values] : entries) {
    // An instance of a referenced formula keeps the arguments it was given for its parameters.
    const CFormulaNameMap* own = m_f.m_parameters.get();
    const auto* given = own != nullptr ? dynamic_cast<const CValue*>(own->Lookup(NormaliseWord(name))) : nullptr;
    if (given != nullptr && given->HasStyle(kValueStyleSubExpression) != 0) continue;
    m_f.AddParameter(name, MakeParameter(name, values));
  }
  Blank(work, start, semicolon + semicolonLength);
  return true;
}

std::int32_t FormulaParser::Run() {
  FreeParseTree(m_f.m_root);
  m_f.m_root = nullptr;
  SetPos(0);
  SkipBlanks();
  ExprNode* root = ParseStatementList();
  SkipBlanks();
  if (!AtEnd()) {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kUnknownCharacter), m_f.m_parsePos,
                         static_cast<std::int32_t>(Text().size()), Text().substr(Pos()));
  }
  if (!AtEnd() || HasCompileErrors()) {
    FreeParseTree(root);
    root = nullptr;
  }
  if (root == nullptr) {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kNoExpression), m_f.m_parsePos,
                         static_cast<std::int32_t>(Text().size()), Text().substr(std::min(Pos(), Text().size())));
    return m_f.m_parsePos;
  }
  m_f.m_root = root;
  if (root->op != 166) {
    if (m_f.m_variables == nullptr) m_f.NameDefaultLine(root);
    // A formula of one statement is checked (and its attributes attached) like every statement
    // that a ";" follows.
    CheckEvaluate(m_f, root);
  }
  if (HasCompileErrors()) {
    FreeParseTree(m_f.m_root);
    m_f.m_root = nullptr;
    return m_f.m_parsePos;
  }
  m_f.m_parsePos = -1;
  return -1;
}

std::int32_t CExpression::Parse() {
  // A second compile starts from nothing: no definitions, lines or conditionals of the first.
  ResetCompiled();
  m_defaultLineCount = 0;
  m_workText.clear();
  const std::string text = m_text.substr(0, m_text.find('\0'));
  if (Trimmed(text).empty()) {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kNoExpression), 0, 0, "");
    return 0;
  }
  FormulaParser parser(*this);
  std::string work;
  if (!parser.ExtractScripts(text, work, m_scripts)) return 0;
  if (!m_scripts.empty() && Compile(nullptr, nullptr, std::string(), 0) == -1) return 0;
  // Every text ends with a line break, so a line comment on the last line is closed.
  m_workText = std::move(work) + "\r\n";
  return ParseWithGuard(*this, parser);
}

std::int32_t CExpression::Recompile() {
  ClearCompileErrors();
  ClearDataRequests();
  Parse();
  return GetCompileErrorCount();
}

std::int32_t CExpression::CompileFormula(const std::string& text) {
  m_text = text;
  return Recompile();
}

std::int32_t CExpression::CompileText(const std::string& text) {
  ClearCompileErrors();
  ClearDataRequests();
  m_text = text;
  Parse();
  return GetCompileErrorCount();
}

std::string CExpression::JoinScripts() const {
  std::string joined;
  for (const std::string& script : m_scripts) joined += script + "\r\n";
  return joined;
}

std::int32_t CExpression::Compile(FormulaScriptHost* host, const std::string* text, const std::string& language,
                                  std::int32_t) {
  const std::string code = text != nullptr ? *text : JoinScripts();
  if (code.empty()) return 0;
  std::unique_ptr<FormulaScriptHost> temporary;
  if (host == nullptr) {
    temporary = CreateScriptHost();
    host = temporary.get();
  }
  if (host->GetLanguage().empty()) host->SetLanguage(language);
  if (host->AddCode(code)) return 0;
  RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kScriptRefused), 0, 0, host->GetErrorDescription());
  return -1;
}

}  // namespace formula
