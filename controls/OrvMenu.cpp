#include "controls/OrvMenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "platform/PopupMenu.h"
#include "platform/Window.h"

namespace controls {
namespace {

std::map<int, MenuBuilder>& MenuResources() {
  static std::map<int, MenuBuilder> resources;
  return resources;
}

struct Tracking {
  QPointer<QWidget> window;
  COrvMenu* menu = nullptr;
};

Tracking& CurrentTracking() {
  static Tracking tracking;
  return tracking;
}

std::uint32_t IdOf(int commandId) { return commandId == -1 ? 0u : static_cast<std::uint32_t>(commandId); }

}  // namespace

const platform::CRuntimeClass COrvMenu::kRuntimeClass =
    platform::MakeRuntimeClass<COrvMenu>("COrvMenu", &platform::CObject::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kMenuRegistered = platform::RegisterRuntimeClass(&COrvMenu::kRuntimeClass);
}  // namespace

void RegisterMenuResource(int id, MenuBuilder builder) { MenuResources()[id] = std::move(builder); }

COrvMenu::COrvMenu() = default;

COrvMenu::~COrvMenu() {
  m_subMenus.clear();
  if (!m_owned) (void)m_menu.release();
}

bool COrvMenu::CreatePopupMenu() {
  if (m_menu) return false;
  m_menu = std::make_unique<QMenu>();
  m_owned = true;
  return true;
}

bool COrvMenu::LoadMenu(int resourceId) {
  if (m_menu) return false;
  const auto it = MenuResources().find(resourceId);
  if (it == MenuResources().end()) return false;
  m_menu = std::make_unique<QMenu>();
  m_owned = true;
  it->second(*m_menu);
  return true;
}

bool COrvMenu::Attach(QMenu* menu) {
  if (m_menu || menu == nullptr) return false;
  m_menu.reset(menu);
  m_owned = true;
  return true;
}

QMenu* COrvMenu::Detach() {
  m_subMenus.clear();
  return m_menu.release();
}

bool COrvMenu::DestroyMenu() {
  if (!m_menu) return false;
  m_subMenus.clear();
  if (m_owned) {
    m_menu.reset();
  } else {
    (void)m_menu.release();
  }
  return true;
}

QAction* COrvMenu::MakeItem(std::uint32_t flags, int commandId, std::string_view text) {
  auto* action = new QAction(m_menu.get());
  if (flags & mf::kSeparator) {
    action->setSeparator(true);
    return action;
  }
  action->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  platform::SetCommandId(action, IdOf(commandId));
  if (flags & mf::kChecked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  action->setEnabled(!(flags & (mf::kGrayed | mf::kDisabled)));
  // An item that starts a new column keeps the mark for whoever lays the menu out.
  if (flags & (mf::kMenuBarBreak | mf::kMenuBreak)) action->setProperty(kMenuBreakProperty, true);
  return action;
}

bool COrvMenu::AppendMenu(std::uint32_t flags, int commandId, std::string_view text) {
  if (!m_menu) return false;
  m_menu->addAction(MakeItem(flags, commandId, text));
  return true;
}

bool COrvMenu::AppendMenu(std::uint32_t flags, COrvMenu& subMenu, std::string_view text) {
  if (!m_menu || !subMenu.m_menu || &subMenu == this) return false;
  QMenu* sub = subMenu.Detach();
  sub->setParent(m_menu.get(), sub->windowFlags());
  sub->setTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QAction* item = m_menu->addMenu(sub);
  item->setEnabled(!(flags & (mf::kGrayed | mf::kDisabled)));
  return true;
}

bool COrvMenu::InsertMenu(int position, std::uint32_t flags, int commandId, std::string_view text) {
  if (!m_menu) return false;
  QAction* before = nullptr;
  if (flags & mf::kByPosition) {
    const QList<QAction*> items = m_menu->actions();
    if (position >= 0 && position < items.size()) before = items[position];
  } else {
    before = platform::FindCommandAction(*m_menu, IdOf(position));
  }
  // A position past the end appends.
  m_menu->insertAction(before, MakeItem(flags, commandId, text));
  return true;
}

QAction* COrvMenu::ItemAt(int item, std::uint32_t flags) const {
  if (!m_menu) return nullptr;
  if (flags & mf::kByPosition) {
    const QList<QAction*> items = m_menu->actions();
    return item >= 0 && item < items.size() ? items[item] : nullptr;
  }
  return platform::FindCommandAction(*m_menu, IdOf(item));
}

bool COrvMenu::ModifyMenu(std::string_view text, int commandId) {
  QAction* action = ItemAt(commandId, mf::kByCommand);
  if (action == nullptr) return false;
  action->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

bool COrvMenu::DeleteMenu(int position, std::uint32_t flags) {
  QAction* action = ItemAt(position, flags);
  if (action == nullptr) return false;
  QMenu* sub = action->menu();
  if (sub != nullptr) m_subMenus.erase(sub);
  for (QObject* holder : action->associatedObjects()) {
    if (auto* widget = qobject_cast<QWidget*>(holder)) widget->removeAction(action);
  }
  if (sub != nullptr) {
    delete sub;  // and with it the item that opened it
  } else if (action->parent() == m_menu.get()) {
    delete action;
  }
  return true;
}

int COrvMenu::CheckMenuItem(int item, std::uint32_t flags) {
  QAction* action = ItemAt(item, flags);
  if (action == nullptr) return -1;
  const int previous = action->isChecked() ? static_cast<int>(mf::kChecked) : 0;
  action->setCheckable(true);
  action->setChecked(flags & mf::kChecked);
  return previous;
}

int COrvMenu::EnableMenuItem(int item, std::uint32_t flags) {
  QAction* action = ItemAt(item, flags);
  if (action == nullptr) return -1;
  const int previous = action->isEnabled() ? 0 : static_cast<int>(mf::kGrayed);
  action->setEnabled(!(flags & (mf::kGrayed | mf::kDisabled)));
  return previous;
}

int COrvMenu::GetMenuItemCount() const { return m_menu ? static_cast<int>(m_menu->actions().size()) : -1; }

int COrvMenu::GetMenuItemID(int position) const {
  const QAction* action = ItemAt(position, mf::kByPosition);
  if (action == nullptr || action->menu() != nullptr) return -1;
  return action->isSeparator() ? 0 : static_cast<int>(platform::CommandIdOf(action));
}

int COrvMenu::GetMenuString(int item, std::string& text, std::uint32_t flags) const {
  const QAction* action = ItemAt(item, flags);
  text = action != nullptr ? action->text().toStdString() : std::string();
  return static_cast<int>(QString::fromStdString(text).size());
}

COrvMenu* COrvMenu::GetSubMenu(int position) {
  const QAction* action = ItemAt(position, mf::kByPosition);
  QMenu* sub = action != nullptr ? action->menu() : nullptr;
  if (sub == nullptr) return nullptr;
  std::unique_ptr<COrvMenu>& wrapper = m_subMenus[sub];
  if (!wrapper) {
    wrapper = std::make_unique<COrvMenu>();
    wrapper->m_menu.reset(sub);
    wrapper->m_owned = false;  // the parent menu owns it
  }
  return wrapper.get();
}

QWidget* COrvMenu::TrackingWindow() { return CurrentTracking().window; }
COrvMenu* COrvMenu::TrackingMenu() { return CurrentTracking().menu; }

int COrvMenu::TrackPopupMenu(std::uint32_t flags, int x, int y, QWidget* owner, const QRect*) {
  if (!m_menu) return 0;
  const QSize size = m_menu->sizeHint();
  QPoint at(x, y);
  if (flags & tpm::kRightAlign) {
    at.rx() -= size.width();
  } else if (flags & tpm::kCenterAlign) {
    at.rx() -= size.width() / 2;
  }
  if (flags & tpm::kBottomAlign) {
    at.ry() -= size.height();
  } else if (flags & tpm::kVCenterAlign) {
    at.ry() -= size.height() / 2;
  }
  Tracking& tracking = CurrentTracking();
  const Tracking previous = tracking;
  tracking.window = owner;
  tracking.menu = this;
  const std::uint32_t chosen = platform::RunPopupMenu(*m_menu, at);
  tracking = previous;
  if (flags & tpm::kReturnCmd) return static_cast<int>(chosen);
  if (chosen != 0) {
    for (QWidget* up = owner; up != nullptr; up = up->parentWidget()) {
      if (auto* window = qobject_cast<platform::Window*>(up)) {
        platform::PostMessage(window->Handle(), platform::kMsgCommand, chosen, 0);
        break;
      }
    }
  }
  return 1;
}

int FlattenMenu(std::vector<FlatMenuItem>& items, const QMenu& menu, std::int16_t parent, bool skipDisabled) {
  constexpr std::size_t kCaptionBytes = 63;
  int added = 0;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    if (skipDisabled && !action->isEnabled()) continue;
    FlatMenuItem item;
    item.parent = parent;
    const QMenu* sub = action->menu();
    if (action->isSeparator()) {
      item.caption = "-";
      item.state = mf::kSeparator;
    } else {
      std::string caption = (sub != nullptr ? sub->title() : action->text()).toStdString();
      if (caption.size() > kCaptionBytes) {
        std::size_t end = kCaptionBytes;
        while (end > 0 && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80) --end;
        caption.resize(end);
      }
      item.caption = std::move(caption);
      item.command = sub != nullptr ? -1 : static_cast<std::int32_t>(platform::CommandIdOf(action));
      item.state = (action->isEnabled() ? 0U : mf::kGrayed) | (action->isChecked() ? mf::kChecked : 0U) |
                   (sub != nullptr ? mf::kPopup : 0U);
    }
    items.push_back(std::move(item));
    ++added;
    if (sub != nullptr) {
      added += FlattenMenu(items, *sub, static_cast<std::int16_t>(items.size()), false);
    }
  }
  return added;
}

void FillMenuFromFlat(QMenu& menu, const std::vector<FlatMenuItem>& items, std::int16_t parent) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FlatMenuItem& item = items[i];
    if (item.parent != parent) continue;
    if ((item.state & mf::kSeparator) != 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if ((item.state & mf::kPopup) != 0) {
      QMenu* sub = menu.addMenu(QString::fromStdString(item.caption));
      FillMenuFromFlat(*sub, items, static_cast<std::int16_t>(i + 1));
      action = sub->menuAction();
    } else {
      action = menu.addAction(QString::fromStdString(item.caption));
      platform::SetCommandId(action, static_cast<std::uint32_t>(item.command));
      if ((item.state & mf::kChecked) != 0) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    action->setEnabled((item.state & mf::kGrayed) == 0);
  }
}

}  // namespace controls
