#pragma once
// The script host of formula script sections on the embedded JavaScript engine. Scripts get the
// engine's language and nothing else: no files, no processes, no network, no modules, and every
// run of script code is stopped by a watchdog when it takes longer than the time limit.
//
// A host in check mode only parses the code (for the compiler: formula text must not run code
// while it is compiled); a host in run mode runs the code's top level and then calls its
// functions (for SCRIPT). Script sections written for the old Windows script language are
// refused with a message that says so. A host belongs to the thread that made it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler/FormulaScriptHost.h"

class QJSEngine;
class QJSValue;

namespace formula {

// What a script function returned, converted to numbers.
struct ScriptResult {
  enum class Kind { kEmpty, kNumber, kArray };
  Kind kind = Kind::kEmpty;
  double number = 0.0;
  // One element per array element; an element that is itself an array has no number.
  std::vector<std::optional<double>> elements;
};

class ScriptEngineHost : public FormulaScriptHost {
 public:
  enum class Mode { kCheck, kRun };

  explicit ScriptEngineHost(Mode mode);
  ~ScriptEngineHost() override;

  // Keeps the language name ("JavaScript" when empty); only JavaScript code is accepted.
  void SetLanguage(const std::string& language) override;
  // Check mode: whether the code parses. Run mode: runs the code's top level and lists its
  // functions. On failure the error text tells why.
  bool AddCode(const std::string& code) override;
  // Reads the file (at most kMaxScriptBytes) and adds its text as code.
  bool AddCodeFromFile(const std::string& path);
  // Runs one statement (run mode); true when it ran without an error.
  bool ExecuteStatement(const std::string& statement);
  // Calls the listed function whose name equals procedure (letter case ignored when no name
  // matches exactly) with one argument: an array of the series (arrays of numbers) followed by
  // the number lastBar. True when the function was found and returned without an error.
  bool Run(const std::string& procedure, const std::vector<std::vector<double>>& series, double lastBar,
           ScriptResult* result);
  // Drops the code and the functions.
  void Reset();

  // "Error: " + description + ", " + the offending line + "; in line " + its number, of the last
  // failure, cut to 256 bytes; cleared by reading.
  std::string GetErrorText();

  std::int32_t GetProcedureCount() const { return static_cast<std::int32_t>(m_procedures.size()); }
  // "" outside 0 to count - 1.
  std::string GetProcedureName(std::int32_t index) const;
  // Appends every function name behind the names the array holds.
  void GetProcedureNames(std::vector<std::string>* names) const;
  // The listed name that matches name (exactly, else ignoring letter case), or "".
  std::string FindProcedure(const std::string& name) const;

  // The longest time one run of script code may take; applies to hosts made afterwards.
  static void SetTimeLimit(std::chrono::milliseconds limit);
  static std::chrono::milliseconds GetTimeLimit();

 private:
  bool EnsureEngine();
  bool CheckCode(const std::string& code);
  bool RunCode(const std::string& code);
  void ReloadProcedures();
  void SetFailure(const QJSValue& error, const std::string& code, bool timedOut);
  void SetFailureText(const std::string& description, const std::string& source, std::int32_t line);

  Mode m_mode;
  std::unique_ptr<QJSEngine> m_engine;
  std::unique_ptr<QJSValue> m_invoker;
  std::vector<std::string> m_builtinNames;
  std::vector<std::string> m_procedures;
  std::string m_code;
};

// Most bytes of script text a host takes.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
// The message of a script section in the old Windows script language.
inline constexpr const char* kOldScriptLanguageText = "公式脚本须用 JavaScript 书写, 不能运行 VBScript 脚本";

// True when the text looks like the old Windows script language (Function/Sub ... End Function,
// Dim) rather than JavaScript.
bool LooksLikeOldScriptLanguage(const std::string& code);

// Installs check-mode hosts as the compiler's script hosts.
void InstallScriptCheckHost();

}  // namespace formula
