#include "tools/sampledata/SettingsFiles.h"

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace sampledata {
namespace {

constexpr const char* kStandardFormulas =
#include "StandardFormulas.inc"
    ;

}  // namespace

std::string_view StandardFormulaText() { return kStandardFormulas; }

std::string StandardFormulaPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces) + kStandardFormulaFileName;
}

bool WriteSettingsFiles(bool replace, std::string* error) {
  const std::string path = StandardFormulaPath();
  if (!replace && platform::IsRegularFile(path)) return true;
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(StandardFormulaText()))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sampledata
