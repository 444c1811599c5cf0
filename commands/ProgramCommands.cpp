#include "commands/ProgramCommands.h"

#include <QtWidgets/QMenu>

#include <string>
#include <vector>

#include "charts/figures/CostDistribution.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "commands/CommandTargets.h"
#include "commands/MenuFilling.h"
#include "commands/SchemeApply.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "settings/SchemeFiles.h"
#include "frame/CommandUi.h"
#include "frame/MenuCommands.h"

namespace commands {
namespace {

// The left tree bar of the information and stock-pick trees, shown or hidden.
constexpr std::uint32_t kCommandLeftTreeBar = 29251;
// 资讯检索(&F) of the information index view's menu.
constexpr std::uint32_t kCommandInfoSearch = 28509;

std::vector<std::string> ColourSchemes() {
  std::vector<std::string> names;
  settings::GetTemplateNames(names, settings::TemplateKind::kColor);
  return names;
}

std::string CurrentColourScheme() {
  std::string colour;
  std::string font;
  std::string shortcut;
  settings::GetSysConfig()->ReadTemplateNames(colour, font, shortcut);
  // Without a page style the settings read no names back; the profile keeps a copy of the colour
  // scheme's name.
  if (colour.empty()) {
    colour = platform::ReadProfileString(settings::GetProfileFilePath(), "system",
                                         settings::GetTemplateFileName(settings::kApplyColors), "");
  }
  return colour;
}

// The scale changed: every page draws again in the schemes at the new scale.
void StepScale(int steps) {
  if (settings::GetSysConfig()->StepFontZoom(steps)) ApplyTemplateNames({}, true, true);
}

void ChooseColourScheme(std::uint32_t command) {
  const std::vector<std::string> names = ColourSchemes();
  const std::size_t index = command - kCommandColourSchemeFirst;
  if (index >= names.size()) return;
  settings::CSysConfig& config = *settings::GetSysConfig();
  std::string colour;
  std::string font;
  std::string shortcut;
  config.ReadTemplateNames(colour, font, shortcut);
  config.SaveTemplateNames(names[index], font, shortcut);
  if (ApplyTemplateNames(colour, true, false) || !colour.empty()) return;
  // No page style is loaded (a program folder without "windowstyle.ini"): the settings cannot read
  // the name just saved back, so the chosen scheme is applied by its name, as the choice asks.
  settings::ApplyTemplateItems(config, names[index], {}, settings::kApplyColors);
  charts::ApplyPainterColorScheme();
  RepaintInScheme();
}

// The cost distribution is drawn inside the daily price figure, or in the right-hand picture.
void ToggleCostInPrice() {
  settings::CSysConfig& config = *settings::GetSysConfig();
  if (config.TestFlags(settings::display_flag::kCostSwitch, 0)) {
    config.ClearFlags(settings::display_flag::kCostSwitch, 0);
  } else {
    config.SetFlags(settings::display_flag::kCostSwitch | settings::display_flag::kCostDisplay, 0);
  }
  for (const auto& [name, handle] : childframe::GetPageWindowMap().Entries()) {
    if (platform::Window* window = platform::Window::FromHandle(handle)) {
      for (QWidget* child : window->findChildren<QWidget*>()) child->update();
    }
  }
}

}  // namespace

// 资讯 → 资讯录入: the information entry dialog (installed with the publishing client).
constexpr std::uint32_t kCommandInfoEntry = 28694;

bool RouteProgramCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  switch (command) {
    case kCommandScaleUp: StepScale(1); return true;
    case kCommandScaleDown: StepScale(-1); return true;
    case kCommandScaleReset: StepScale(0); return true;
    case kCommandCostInPrice: ToggleCostInPrice(); return true;
    case kCommandIndicatorCalculator: RunCommandTarget(frame, command, "指标计算器"); return true;
    case kCommandNewsSubscriptions: RunCommandTarget(frame, command, "新闻订阅"); return true;
    case kCommandCostSettings: RunCommandTarget(frame, command, "成本分布设置"); return true;
    case kCommandUserFeedback: RunCommandTarget(frame, command, "用户反馈"); return true;
    // The left tree bar, shown or hidden (the 窗口 menu and the quote list strip's "左").
    case kCommandLeftTreeBar: RunCommandTarget(frame, command, "资讯树"); return true;
    // The layout commands of the window tab bar's layout menus.
    case 40501: case 40502: case 40504: case 40505: case 40506: RunCommandTarget(frame, command, "版面设计"); return true;
    // The information entry dialog of the service's operators.
    case kCommandInfoEntry: RunCommandTarget(frame, command, "资讯录入"); return true;
    case kCommandInfoSearch: RunCommandTarget(frame, command, "资讯检索"); return true;
    default: break;
  }
  if (command >= kCommandColourSchemeFirst && command <= kCommandColourSchemeLast) {
    ChooseColourScheme(command);
    return true;
  }
  return false;
}

bool UpdateProgramCommand(frame::CommandUi& ui) {
  const settings::CSysConfig& config = *settings::GetSysConfig();
  switch (ui.command) {
    case kCommandScaleUp: ui.enabled = !config.IsFontZoomAtLimit(true); return true;
    case kCommandScaleDown: ui.enabled = !config.IsFontZoomAtLimit(false); return true;
    case kCommandScaleReset: ui.enabled = config.GetFontZoom() != 1.0; return true;
    case kCommandCostInPrice: ui.checked = config.TestFlags(settings::display_flag::kCostSwitch, 0); return true;
    // The five-band mode has no groups to set.
    case kCommandCostSettings: ui.enabled = !config.TestFlags(charts::kCostFiveBandsOption, 0); return true;
    default: return false;
  }
}

bool FillColourSchemeMenu(QMenu& menu) {
  const std::vector<std::string> names = ColourSchemes();
  const std::string current = CurrentColourScheme();
  std::vector<BuiltMenuItem> items;
  for (std::size_t i = 0; i < names.size() && kCommandColourSchemeFirst + i <= kCommandColourSchemeLast; ++i) {
    BuiltMenuItem item;
    item.text = names[i];
    item.command = kCommandColourSchemeFirst + static_cast<std::uint32_t>(i);
    item.checked = names[i] == current;
    items.push_back(std::move(item));
  }
  return PutBuiltItems(menu, kCommandColourSchemeFirst, items, [](const BuiltMenuItem& item) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      frame->DispatchMessage(platform::kMsgCommand, item.command, 0);
    }
  });
}

}  // namespace commands
