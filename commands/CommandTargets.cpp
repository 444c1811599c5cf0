#include "commands/CommandTargets.h"

#include <map>
#include <utility>

#include "commands/SystemSettings.h"
#include "platform/MessageBox.h"

namespace commands {
namespace {

struct CommandTargetSet {
  std::map<std::uint32_t, CommandTargetHook> targets;
  QuickPageCommandHook quickPage;
  SystemSettingsHook settings;
};

CommandTargetSet& TargetSet() {
  static CommandTargetSet set;
  return set;
}

}  // namespace

CommandTargetHook InstallCommandTarget(std::uint32_t command, CommandTargetHook hook) {
  auto& targets = TargetSet().targets;
  CommandTargetHook before;
  if (auto found = targets.find(command); found != targets.end()) {
    before = std::move(found->second);
    targets.erase(found);
  }
  if (hook) targets.emplace(command, std::move(hook));
  return before;
}

bool HasCommandTarget(std::uint32_t command) { return TargetSet().targets.contains(command); }

bool RunCommandTarget(childframe::CZQChildFrame& frame, std::uint32_t command, std::string_view name) {
  auto& targets = TargetSet().targets;
  if (auto found = targets.find(command); found != targets.end()) {
    CommandTargetHook hook = found->second;  // a target may install others while it runs
    return hook(frame, command);
  }
  SayNotAvailable(name);
  return false;
}

QuickPageCommandHook InstallQuickPageCommand(QuickPageCommandHook hook) {
  return std::exchange(TargetSet().quickPage, std::move(hook));
}

bool RunQuickPageCommand(childframe::CZQChildFrame& frame, std::string_view text, std::string_view name) {
  if (text.empty()) return false;
  const QuickPageCommandHook& hook = TargetSet().quickPage;
  if (!hook) {
    SayNotAvailable(name);
    return false;
  }
  return hook(frame, text);
}

SystemSettingsHook InstallSystemSettings(SystemSettingsHook hook) {
  return std::exchange(TargetSet().settings, std::move(hook));
}

int ShowSystemSettings(childframe::CZQChildFrame& frame, int page) {
  const SystemSettingsHook& hook = TargetSet().settings;
  if (!hook) {
    SayNotAvailable("系统设置");
    return 0;
  }
  return hook(frame, SystemSettingsStartPage(page));
}

std::string NotAvailableText(std::string_view name) {
  std::string text = "「";
  text += name;
  text += "」暂不可用";
  return text;
}

void SayNotAvailable(std::string_view name) {
  platform::MessageBox(nullptr, NotAvailableText(name), {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

}  // namespace commands
