#include "formula/builtins/BridgeBodies.h"

#include "formula/builtins/ScriptEngineHost.h"
#include "formula/compiler/BuiltinRegistry.h"

namespace formula {

void RegisterBridgeBodies() {
  RegisterBuiltinBody("DLLINPUT", &BuiltinDLLINPUT);
  RegisterBuiltinBody("SCRIPT", &BuiltinSCRIPT);
  InstallScriptCheckHost();
}

}  // namespace formula
