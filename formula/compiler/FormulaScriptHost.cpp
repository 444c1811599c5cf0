#include "formula/compiler/FormulaScriptHost.h"

#include <atomic>

namespace formula {
namespace {

std::atomic<ScriptHostFactory> g_scriptHostFactory{nullptr};

}  // namespace

bool FormulaScriptHost::AddCode(const std::string&) {
  m_error = kScriptRefusedText;
  return false;
}

void SetScriptHostFactory(ScriptHostFactory factory) { g_scriptHostFactory.store(factory); }

std::unique_ptr<FormulaScriptHost> CreateScriptHost() {
  if (ScriptHostFactory factory = g_scriptHostFactory.load()) {
    if (std::unique_ptr<FormulaScriptHost> made = factory()) return made;
  }
  return std::make_unique<FormulaScriptHost>();
}

}  // namespace formula
