#pragma once
// A built-in function of the formula language: its number, upper-case name, parameter count,
// category and body. The registry (BuiltinRegistry.h) holds one per name. Help texts are read on
// first use from "FunctionHelp.cfg" in the settings folder and kept.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/CValue.h"

namespace formula {

struct BuiltinDefinition {
  std::uint16_t id = 0;
  std::string name;
  std::int16_t paramCount = 0;
  BuiltinBody body = nullptr;
  std::int32_t kind = -1;  // -1: the category follows from the id
};

// Search flags of Match.
inline constexpr std::uint32_t kMatchName = 0x200;
inline constexpr std::uint32_t kMatchDescription = 0x400;
inline constexpr std::uint32_t kMatchHelp = 0x800;

// The number meaning "no number"; category 26 always gets it.
inline constexpr std::uint16_t kNoBuiltinId = 0xFFFF;

// The category of a built-in number (used when a definition gives the category -1).
std::int32_t CategoryFromId(std::uint16_t id);

// The compiler's reading of a name as a drawing-attribute keyword, used for the value of the
// built-ins without body. It writes the value and answers true when it knows the name. The
// compiler's drawing attributes (DrawingAttributes.cpp) install it as the program loads; until
// then no name is known.
using KeywordEvaluator = bool (*)(double* out, const std::string& name, SeriesBuffer* series);
void InstallKeywordEvaluator(KeywordEvaluator evaluator);

class CFunExpresion : public CValue {
 public:
  CFunExpresion();
  explicit CFunExpresion(const BuiltinDefinition& definition);
  ~CFunExpresion() override = default;

  const char* GetRuntimeClassName() const override { return "CFunExpresion"; }
  // A built-in keeps no target.
  void SetTarget(std::unique_ptr<FormulaObject> target) override;
  // The value of a call without arguments: the body's number (null formula and arguments), or,
  // without body, the keyword value of the name when series is given; else 0.
  double GetValue(SeriesBuffer* series) override;
  void Rebuild() override {}
  std::string GetName() const override { return m_name; }
  std::string GetHelpText() override;
  // Searches name, description or help text (Match).
  bool Find(const std::string& text, std::string* out, std::uint32_t flags) override;

  double GetNumber() const { return 0.0; }
  std::int32_t SetParamCount(std::int32_t count);
  // Replaces the name with the text as given (no upper-casing); a null text changes nothing.
  std::int32_t SetName(const std::string* text);
  void LoadHelp();
  void LoadDescription();
  std::string GetDescription();
  std::string GetCallTemplate() const;
  // The text to insert for a call and the caret position within it.
  std::int32_t BuildCallText(std::string& out) const;
  bool Match(const std::string& text, std::string& out, std::uint32_t flags);
  // Calls the body with status -1 and stores its number in out; returns the status, 0 without a
  // body.
  std::int32_t Call(CExpression* formula, FormulaArgList* args, SeriesBuffer* series, double* out) const;

  std::uint16_t GetId() const { return m_id; }
  std::int32_t GetKind() const { return m_kind; }
  std::int16_t GetParamCount() const { return m_paramCount; }
  BuiltinBody GetBody() const { return m_body; }
  void SetBody(BuiltinBody body) { m_body = body; }
  // Whether a call with argumentCount arguments fits: exactly the parameter count, or at least it
  // for a built-in with a variable number of arguments.
  bool AcceptsArgumentCount(std::int32_t argumentCount) const;

 private:
  std::uint16_t m_id = 0;
  std::int32_t m_kind = 0;
  std::string m_name;
  std::int16_t m_paramCount = 0;
  std::optional<std::string> m_help;
  std::optional<std::string> m_description;
  BuiltinBody m_body = nullptr;
  // Help texts load on first use, possibly from several threads.
  mutable std::mutex m_textMutex;
};

}  // namespace formula
