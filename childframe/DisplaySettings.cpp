// Applying changed display settings to every open window.

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTip.h"
#include "settings/CSysConfig.h"

namespace childframe {
namespace {

constexpr int kTipBodyFont = 2022;
constexpr int kTipTitleFont = 2021;
constexpr int kTipTitleBackground = 121;
constexpr int kTipTitleText = 122;
constexpr int kTipBodyBackground = 123;
constexpr int kTipBodyText = 124;

}  // namespace

void RedrawEveryWindow() {
  settings::CSysConfig& config = *settings::GetSysConfig();
  controls::SetDialogTipStyle(&config.Font(kTipBodyFont).GetFont(), &config.Font(kTipTitleFont).GetFont(),
                              &config.Color(kTipBodyBackground).colour, &config.Color(kTipBodyText).colour,
                              &config.Color(kTipTitleBackground).colour, &config.Color(kTipTitleText).colour);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    top->update();
    for (QWidget* child : top->findChildren<QWidget*>()) {
      if (child->isVisible()) child->update();
    }
  }
}

void CZQChildFrame::ApplyDisplaySettings() { RedrawEveryWindow(); }

}  // namespace childframe
