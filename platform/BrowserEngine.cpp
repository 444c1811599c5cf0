#include "platform/BrowserEngine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QStringList>

#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kHelperName = "QtWebEngineProcess";

// The helper process as the engine looks for it: only the variable's file when it is set, else
// the Qt library's executables folder, then the program's own folder.
std::string FindHelper(std::string* searched) {
  QStringList candidates;
  const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!fromEnvironment.isEmpty()) {
    candidates << fromEnvironment;
  } else {
    candidates << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u'/' + QLatin1String(kHelperName);
    if (QCoreApplication::instance() != nullptr) {
      candidates << QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kHelperName);
    }
  }
  *searched = candidates.join(QStringLiteral("、")).toStdString();
  for (const QString& candidate : candidates) {
    const QFileInfo file(candidate);
    if (file.isFile() && file.isExecutable()) return candidate.toStdString();
  }
  return {};
}

}  // namespace

std::string BrowserEngineProblemOf(const std::string& chromiumFlags, bool sandboxDisabled, bool root,
                                   const std::string& helper, const std::string& searched) {
  if (helper.empty()) {
    return "找不到浏览器组件的进程程序 QtWebEngineProcess（查找过：" + searched + "），超文本页面不可用。";
  }
  if (root && !sandboxDisabled) {
    // The engine takes its switches with one dash or two, a value after "=" or none.
    bool noSandbox = false;
    for (const QString& word : QString::fromStdString(chromiumFlags).split(u' ', Qt::SkipEmptyParts)) {
      if (!word.startsWith(u'-')) continue;
      QString name = word.section(u'=', 0, 0);
      while (name.startsWith(u'-')) name.remove(0, 1);
      if (name == QStringLiteral("no-sandbox")) noSandbox = true;
    }
    if (!noSandbox) {
      return "以 root 身份运行时浏览器组件须关闭其沙箱（环境变量 QTWEBENGINE_CHROMIUM_FLAGS 加 --no-sandbox），"
             "超文本页面不可用。";
    }
  }
  return {};
}

const std::string& BrowserEngineProblem() {
  static const std::string problem = [] {
    std::string searched;
    const std::string helper = FindHelper(&searched);
    return BrowserEngineProblemOf(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").toStdString(),
                                  qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0, helper,
                                  searched);
  }();
  return problem;
}

}  // namespace platform
