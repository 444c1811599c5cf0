// The menus of the communication manager: the connect menu of every connection and the site list
// of one kind.

#include "foundation/CommManager.h"

#include <QtWidgets/QMenu>

#include "foundation/SiteSettings.h"

namespace foundation {

int CCommManager::BuildConnectMenu(QMenu* menu, bool withCommands) {
  if (menu == nullptr) return 0;
  int connected = 0;
  CSiteSettings sites;
  for (const auto& c : m_connections) {
    CCommChannel* channel = c->Channel();
    if (!channel) continue;
    if (!sites.LoadSiteForKind(channel->Params(), c->Kind(), nullptr, CommIniPath())) continue;
    const bool isConnected = channel->HasHandle() && channel->IsConnected();
    if (isConnected) ++connected;
    const std::string suffix = isConnected ? " 已连接" : " 没有连接";
    const std::string action = isConnected ? "断开" : "连接";
    const std::string& site = channel->Params().siteName;
    auto sub = std::make_unique<QMenu>(QString::fromStdString(site + suffix), menu);
    if (BuildSiteMenu(sub.get(), c->Kind(), site, action)) {
      menu->addMenu(sub.release());
    } else {
      QAction* item = menu->addAction(QString::fromStdString(action + site));
      item->setData(c->Kind());
    }
  }
  if (withCommands) {
    if (!menu->actions().isEmpty()) menu->addSeparator();
    if (connected > 1) menu->addAction(QStringLiteral("断开所有"))->setData(kMenuDisconnectAll);
    menu->addAction(QStringLiteral("通讯设置..."))->setData(kMenuCommSettings);
    menu->addAction(QStringLiteral("全部重新连接..."))->setData(kMenuReconnectAll);
  }
  return connected;
}

int CCommManager::BuildSiteMenu(QMenu* menu, int kind, std::string_view currentSite,
                                std::string_view actionWord) {
  if (menu == nullptr) return 0;
  CSiteSettings sites;
  std::vector<std::string> names;
  if (sites.ListSites(names, kind, CommIniPath()) <= 1) return 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool current = names[i] == currentSite;
    const std::string text = current ? std::string(actionWord) + names[i] : names[i];
    QAction* item = menu->addAction(QString::fromStdString(text));
    item->setData(kind | static_cast<int>(4096 + 16 * i));
    item->setCheckable(current);
    item->setChecked(current);
    // Every 25th item starts a new column; the menu layer draws the bar.
    if ((i + 1) % 25 == 0) item->setProperty("columnBreak", true);
  }
  return 1;
}

}  // namespace foundation
