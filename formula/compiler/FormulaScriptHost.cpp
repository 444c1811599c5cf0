#include "formula/compiler/FormulaScriptHost.h"

#include "platform/SharedHook.h"

namespace formula {
namespace {

platform::SharedHook<std::unique_ptr<FormulaScriptHost>()> g_scriptHostFactory;

}  // namespace

bool FormulaScriptHost::AddCode(const std::string&) {
  m_error = kScriptRefusedText;
  return false;
}

void InstallScriptHostFactory(ScriptHostFactory factory) { g_scriptHostFactory.Install(std::move(factory)); }

std::unique_ptr<FormulaScriptHost> CreateScriptHost() {
  if (const auto factory = g_scriptHostFactory.Get()) {
    if (std::unique_ptr<FormulaScriptHost> made = (*factory)()) return made;
  }
  return std::make_unique<FormulaScriptHost>();
}

}  // namespace formula
