#include "formula/bridges/BridgeBodies.h"

#include "formula/bridges/ScriptEngineHost.h"
#include "formula/compiler/BuiltinRegistry.h"

namespace formula {

void RegisterBridgeBodies() {
  RegisterBuiltinBody("DLLINPUT", &BuiltinDLLINPUT);
  RegisterBuiltinBody("SCRIPT", &BuiltinSCRIPT);
  InstallScriptCheckHost();
}

}  // namespace formula
