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

// One tip a line: the tip, then after a tab its heading and after another tab a closing line.
constexpr const char* kTips =
    "在任何页面直接键入代码或拼音简称，即可切换到该合约。\t您是否知道...\n"
    "板块设置中可新建、改名、清空和删除自定义板块，也可直接从键盘输入代码加入合约。\t板块\n"
    "板块组合计算可求两个板块的并集、交集和差集，结果可加入到板块。\t板块\n"
    "没有连接服务器时，行情和历史数据都由本地数据回答。\t本地数据\n"
    "指标公式用本系统的公式语言编写，保存后即可在图表中使用。\t公式\t在帮助中可查看每个函数的说明。\n";

}  // namespace

std::string_view StandardFormulaText() { return kStandardFormulas; }

std::string StandardFormulaPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces) + kStandardFormulaFileName;
}

std::string_view TipsText() { return kTips; }

bool WriteSettingsFiles(bool replace, std::string* error) {
  const struct {
    std::string path;
    std::string_view text;
  } files[] = {
      {StandardFormulaPath(), StandardFormulaText()},
      {foundation::GetPathByKind(foundation::path_kind::kSetting) + kTipsFileName, TipsText()},
  };
  for (const auto& file : files) {
    if (!replace && platform::IsRegularFile(file.path)) continue;
    if (!platform::WriteFileAtomically(file.path, platform::Utf8ToGbk(file.text))) {
      if (error) *error = "cannot write " + file.path;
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
