#include "commands/CommandRouting.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandEnabling.h"
#include "commands/FunctionCommands.h"
#include "commands/HelpLinks.h"
#include "commands/ViewCommands.h"
#include "commands/MenuBuilders.h"
#include "platform/Window.h"
#include "shell/CMainFrame.h"
#include "shell/CommandUi.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

namespace commands {
namespace {

constexpr const char* kWindowItemProperty = "pageWindowItem";

platform::WindowHandle SubWindowFrame(const QMdiSubWindow* sub) {
  const auto* window = sub != nullptr ? dynamic_cast<const platform::Window*>(sub->widget()) : nullptr;
  return window != nullptr ? window->Handle() : 0;
}

// The window menu's list of open pages, rebuilt each time the menu shows.
bool FillWindowList(std::uint32_t placeholder, QMenu& menu) {
  if (placeholder != 29158) return false;
  for (QAction* action : menu.actions()) {
    if (action->property(kWindowItemProperty).toBool()) {
      menu.removeAction(action);
      action->deleteLater();
    }
  }
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) return false;
  std::vector<PageWindowEntry> windows;
  for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
    if (const platform::WindowHandle frame = SubWindowFrame(sub)) {
      windows.emplace_back(sub->windowTitle().toStdString(), frame);
    }
  }
  const std::vector<BuiltMenuItem> items = BuildWindowListMenu(windows, SubWindowFrame(main->MdiArea()->activeSubWindow()));
  for (const BuiltMenuItem& item : items) {
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    action->setProperty(kWindowItemProperty, true);
    action->setCheckable(true);
    action->setChecked(item.checked);
    const platform::WindowHandle handle = item.window;
    QObject::connect(action, &QAction::triggered, main, [main, handle] {
      for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
        if (SubWindowFrame(sub) == handle) main->MdiArea()->setActiveSubWindow(sub);
      }
    });
  }
  if (items.empty()) {
    QAction* none = menu.addAction(QStringLiteral("无"));
    none->setProperty(kWindowItemProperty, true);
    none->setEnabled(false);
  }
  return true;
}

}  // namespace

void InstallCommandRouting() {
  shell::InstallMenuFillHook(&FillWindowList);
  childframe::InstallFrameCommandHook([](childframe::CZQChildFrame& frame, std::uint32_t command) {
    return RouteViewCommand(frame, command) || RouteFunctionCommand(frame, command) ||
           RouteHelpCommand(frame, command);
  });
  shell::InstallCommandStateHook([](shell::CommandUi& ui) {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (ui.command == kCommandOnlineHelp) {
      const std::string text = OnlineHelpMenuText();
      if (!text.empty() && ui.inMenu) ui.text = text;
      return !text.empty();
    }
    return frame != nullptr && UpdateViewCommand(*frame, ui);
  });
}

void UninstallCommandRouting() {
  shell::InstallMenuFillHook({});
  childframe::InstallFrameCommandHook({});
  shell::InstallCommandStateHook({});
}

}  // namespace commands
