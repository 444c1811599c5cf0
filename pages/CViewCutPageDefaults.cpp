// The daily defaults a new K-line page starts with: the pane areas the last saved daily page had.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "pages/CViewCutPage.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"

namespace pages {
namespace {

constexpr const char* kDailyDefaultsSection = "日线初始指标组合";

}  // namespace

int CViewCutPage::GetInitialIndicators(const std::string& name, std::vector<std::string>& out) {
  out.clear();
  if (name.empty()) return 0;
  const std::string text = platform::ReadProfileString(frame::AppProfilePath(), kDailyDefaultsSection, name, "");
  const QStringList areas = QString::fromStdString(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& area : areas) {
    const QString trimmed = area.trimmed();
    if (!trimmed.isEmpty()) out.push_back(trimmed.toStdString());
  }
  return static_cast<int>(out.size());
}

}  // namespace pages
