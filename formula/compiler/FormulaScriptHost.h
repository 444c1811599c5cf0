#pragma once
// The host of the script blocks of formula texts. A formula's script code is handed to a host
// before the formula is parsed; a host that refuses it fails the compile with its description.
// The default host refuses every script. The program installs, through InstallScriptHostFactory,
// the host on the embedded JavaScript engine (formula/bridges/ScriptEngineHost.cpp), which only
// parses script sections while a formula compiles and runs them, in its sandbox, for SCRIPT.

#include <functional>
#include <memory>
#include <string>

namespace formula {

class FormulaScriptHost {
 public:
  FormulaScriptHost() = default;
  virtual ~FormulaScriptHost() = default;
  FormulaScriptHost(const FormulaScriptHost&) = delete;
  FormulaScriptHost& operator=(const FormulaScriptHost&) = delete;

  // Chooses the script language ("VBScript" when empty) before the first code is added.
  virtual void SetLanguage(const std::string& language) { m_language = language.empty() ? "VBScript" : language; }
  // Whether the engine accepted the code.
  virtual bool AddCode(const std::string& code);
  // The engine's description of its last failure.
  virtual std::string GetErrorDescription() const { return m_error; }
  const std::string& GetLanguage() const { return m_language; }

 protected:
  std::string m_language;
  std::string m_error;
};

// The text of the refusal of the default host.
inline constexpr const char* kScriptRefusedText = "公式中的脚本不能运行: 没有可用的脚本引擎";

using ScriptHostFactory = std::function<std::unique_ptr<FormulaScriptHost>()>;
// Installs the factory of hosts made for formulas compiled without one (formula/bridges installs
// the script engine's at start-up); an empty factory restores the refusing default.
void InstallScriptHostFactory(ScriptHostFactory factory);
std::unique_ptr<FormulaScriptHost> CreateScriptHost();

}  // namespace formula
