#include "commands/SchemeApply.h"

#include <QtCore/QString>
#include <QtWidgets/QApplication>
#include <string>

#include "charts/figures/CostDistribution.h"
#include "childframe/CZQChildFrame.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "views/CZQBaseView.h"

namespace commands {
namespace {

bool SameSchemeName(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ApplyTemplateNames(std::string_view previousName, bool refreshWindows, bool font) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  std::string colour;
  std::string fontName;
  std::string shortcut;
  config.ReadTemplateNames(colour, fontName, shortcut);
  if (SameSchemeName(previousName, font ? fontName : colour)) return false;
  settings::ApplyTemplateItems(config, colour, fontName, 3);
  // The cost distribution's colours follow the scheme's colour items.
  charts::ApplyPainterColorScheme();
  if (refreshWindows) RepaintInScheme();
  return true;
}

void RepaintInScheme() {
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->ApplyDisplaySettings();
  // The chart views paint from their back buffers: they draw their scenes anew in the scheme.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (views::CZQBaseView* view : top->findChildren<views::CZQBaseView*>()) view->InvalidateObject(nullptr);
  }
}

}  // namespace commands
