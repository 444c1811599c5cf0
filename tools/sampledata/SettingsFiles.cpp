#include "tools/sampledata/SettingsFiles.h"

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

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
  if (replace || !platform::IsRegularFile(path)) {
    if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(StandardFormulaText()))) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  // The start pages: the quote board with the Shanghai market in its list; no page of the user's.
  const std::string filterMenu = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
  if (replace || !platform::IsRegularFile(filterMenu)) {
    if (!platform::WriteProfileString(filterMenu, "启动首页", "定制页面", "") ||
        !platform::WriteProfileString(filterMenu, "启动首页", "报价类别", "1100")) {
      if (error) *error = "cannot write " + filterMenu;
      return false;
    }
  }
  return true;
}

}  // namespace sampledata
