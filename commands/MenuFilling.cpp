#include "commands/MenuFilling.h"

#include <QtGui/QCursor>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include "commands/RuntimeMenus.h"
#include "commands/SectorMenus.h"
#include "commands/TabStripServices.h"
#include "pages/BlockMenu.h"
#include "pages/PageStoreCommands.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "frame/RegisteredMessages.h"

namespace commands {
namespace {

// The placeholder whose filler made an item.
constexpr const char* kBuiltItemProperty = "builtForPlaceholder";
// The "无" that stands in a menu left with nothing else to show.
constexpr const char* kNoneItemProperty = "builtNoneItem";
constexpr std::uint32_t kWindowListPlaceholder = 29158;

QAction* FindPlaceholder(const QMenu& menu, std::uint32_t placeholder) {
  for (QAction* action : menu.actions()) {
    bool ok = false;
    if (action->property(frame::kMenuPlaceholderProperty).toUInt(&ok) == placeholder && ok) return action;
  }
  return nullptr;
}

void RemoveBuiltItems(QMenu& menu, std::uint32_t placeholder) {
  for (QAction* action : menu.actions()) {
    bool ok = false;
    if (action->property(kBuiltItemProperty).toUInt(&ok) != placeholder || !ok) continue;
    menu.removeAction(action);
    // A sub-menu owns the item that opens it.
    if (QMenu* sub = action->menu()) {
      sub->deleteLater();
    } else {
      action->deleteLater();
    }
  }
}

void AddItems(QMenu& menu, QAction* before, const std::vector<BuiltMenuItem>& items, std::uint32_t placeholder,
              const BuiltItemChoice& choose) {
  for (const BuiltMenuItem& item : items) {
    QAction* action = nullptr;
    if (item.separator) {
      action = menu.insertSeparator(before);
    } else if (item.popup) {
      auto* sub = new QMenu(QString::fromStdString(item.text), &menu);
      AddItems(*sub, nullptr, item.children, placeholder, choose);
      action = menu.insertMenu(before, sub);
      action->setEnabled(item.enabled && !item.children.empty());
    } else {
      action = new QAction(QString::fromStdString(item.text), &menu);
      menu.insertAction(before, action);
      platform::SetCommandId(action, item.command);
      action->setEnabled(item.enabled && item.command != 0);
      if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      QObject::connect(action, &QAction::triggered, &menu, [choose, item] { choose(item); });
    }
    action->setProperty(kBuiltItemProperty, placeholder);
  }
}

CMainFrame* MainFrame() { return CMainFrame::Instance(); }

void SendToActivePage(const BuiltMenuItem& item) {
  if (CMainFrame* main = MainFrame()) platform::SendMessage(main->MessageHandle(), platform::kMsgCommand, item.command, 0);
}

// Choices of the main window's own menus that carry a name reach the page frame with their text.
void SendNamedChoice(const BuiltMenuItem& item) {
  CMainFrame* main = MainFrame();
  if (main == nullptr) return;
  frame::AllMenuRecord record;
  record.text = item.text;
  platform::SendMessage(main->MessageHandle(), frame::AllMenuMessage(), item.command,
                        reinterpret_cast<platform::LParam>(&record));
}

platform::WindowHandle SubWindowFrame(const QMdiSubWindow* sub) {
  const auto* window = sub != nullptr ? dynamic_cast<const platform::Window*>(sub->widget()) : nullptr;
  return window != nullptr ? window->Handle() : 0;
}

// The window menu's list of open pages.
bool FillWindowList(QMenu& menu) {
  CMainFrame* main = MainFrame();
  if (main == nullptr) return false;
  std::vector<PageWindowEntry> windows;
  for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
    if (const platform::WindowHandle frame = SubWindowFrame(sub)) {
      windows.emplace_back(sub->windowTitle().toStdString(), frame);
    }
  }
  std::vector<BuiltMenuItem> items = BuildWindowListMenu(windows, SubWindowFrame(main->MdiArea()->activeSubWindow()));
  if (items.empty()) items.push_back({"无", 0});
  return PutBuiltItems(menu, kWindowListPlaceholder, items, [main](const BuiltMenuItem& item) {
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
      if (SubWindowFrame(sub) == item.window) main->MdiArea()->setActiveSubWindow(sub);
    }
  });
}

// The saved pages, after their separator; the separator shows only with pages. A page opens by
// its name.
bool FillSavedPages(QMenu& menu) {
  std::vector<std::string> names;
  const std::vector<BuiltMenuItem> items = BuildSavedPageMenu(&names);
  QAction* placeholder = FindPlaceholder(menu, kSavedPagePlaceholder);
  if (placeholder == nullptr) return false;
  RemoveBuiltItems(menu, kSavedPagePlaceholder);
  const QList<QAction*> actions = menu.actions();
  const qsizetype at = actions.indexOf(placeholder);
  if (at > 0 && actions[at - 1]->isSeparator()) actions[at - 1]->setVisible(!items.empty());
  AddItems(menu, placeholder, items, kSavedPagePlaceholder, [names](const BuiltMenuItem& item) {
    const std::size_t index = item.command - kFirstSavedPageCommand;
    if (index < names.size()) pages::OpenNamedPageOrSay(names[index], MainFrame());
  });
  return true;
}

// The work spaces: one opens as the page tab bar's tabs; "管理工作区..." runs the manager.
bool FillWorkSpaces(QMenu& menu) {
  std::vector<std::string> names;
  const std::vector<BuiltMenuItem> items = BuildWorkSpaceMenu(&names);
  return PutBuiltItems(menu, pages::kWorkSpacePlaceholder, items, [names](const BuiltMenuItem& item) {
    if (item.command == pages::kCommandWorkSpaceManager) {
      pages::RunWorkSpaceManager(MainFrame());
      return;
    }
    const std::size_t index = item.command - pages::kFirstWorkSpaceCommand;
    if (index < names.size()) pages::OpenWorkSpace(names[index]);
  });
}

}  // namespace

bool PutBuiltItems(QMenu& menu, std::uint32_t placeholder, const std::vector<BuiltMenuItem>& items,
                   const BuiltItemChoice& choose) {
  QAction* anchor = FindPlaceholder(menu, placeholder);
  if (anchor == nullptr) return false;
  RemoveBuiltItems(menu, placeholder);
  AddItems(menu, anchor, items, placeholder, choose);
  bool shows = false;
  QList<QAction*> noneItems;
  for (QAction* action : menu.actions()) {
    if (action->property(kNoneItemProperty).toBool()) {
      noneItems.push_back(action);
    } else {
      shows = shows || (action->isVisible() && !action->isSeparator());
    }
  }
  if (shows) {
    for (QAction* none : noneItems) {
      menu.removeAction(none);
      none->deleteLater();
    }
  } else if (noneItems.empty()) {
    QAction* none = menu.addAction(QStringLiteral("无"));
    none->setEnabled(false);
    none->setProperty(kNoneItemProperty, true);
  }
  return true;
}

bool FillBuiltMenu(std::uint32_t placeholder, QMenu& menu) {
  switch (placeholder) {
    case kWindowListPlaceholder: return FillWindowList(menu);
    case kSavedPagePlaceholder: return FillSavedPages(menu);
    case pages::kWorkSpacePlaceholder: return FillWorkSpaces(menu);
    case kHongKongRankingPlaceholder: return PutBuiltItems(menu, placeholder, RebuildHongKongRankingMenu(), SendToActivePage);
    case kShanghaiShenzhenRankingPlaceholder:
      return PutBuiltItems(menu, placeholder, RebuildShanghaiShenzhenRankingMenu(), SendToActivePage);
    case kFuturesMenuPlaceholder: return PutBuiltItems(menu, placeholder, BuildFuturesMenu(), SendToActivePage);
    case kMarketClassPlaceholder: return PutBuiltItems(menu, placeholder, BuildMarketClassMenus(), SendToActivePage);
    case kRankingMenuPlaceholder: return PutBuiltItems(menu, placeholder, BuildRankingItems(), SendToActivePage);
    case kSectorCategoryPlaceholder:
      return PutBuiltItems(menu, placeholder, SectorCategoryItems(kFirstSectorCategoryCommand, pages::kSectorDefinitionFile),
                           SendToActivePage);
    case kLayoutMenuPlaceholder: return PutBuiltItems(menu, placeholder, BuildLayoutFileMenu(), SendNamedChoice);
    default: break;
  }
  if (placeholder >= kFirstSectorFilePlaceholder && placeholder <= kLastSectorFilePlaceholder) {
    return PutBuiltItems(menu, placeholder, SectorCategoryItems(placeholder, SectorMenuFile(placeholder)), SendNamedChoice);
  }
  return false;
}

std::uint32_t TrackHongKongRankingPopup(platform::WindowHandle frameHandle) {
  std::vector<BuiltMenuItem> items;
  BuildHongKongRankingPopup(items);
  if (items.empty()) items.push_back({"无", 0});
  QMenu menu;
  AddItems(menu, nullptr, items, kHongKongRankingPlaceholder, [](const BuiltMenuItem&) {});
  const std::uint32_t chosen = platform::RunPopupMenu(menu, QCursor::pos());
  if (chosen != 0) platform::SendMessage(frameHandle, platform::kMsgCommand, chosen, 0);
  return chosen;
}

}  // namespace commands
