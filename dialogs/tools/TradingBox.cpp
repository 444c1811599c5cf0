#include "dialogs/tools/TradingBox.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

#include "commands/CommandTargets.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/TradingClients.h"
#include "platform/Profile.h"

namespace dialogs {
namespace {

constexpr char kFilterMenuFile[] = "FilterMenu.cfg";
constexpr char kOptionsSection[] = "选项";
constexpr char kShownKey[] = "是否显示交易框";

QPointer<QDockWidget>& BarSlot() {
  static QPointer<QDockWidget> bar;
  return bar;
}

std::string ClientText() {
  const std::optional<frame::TradeClientRecord> client = frame::FindTradingClient({});
  if (!client || client->programName.empty()) return kNoTradingClient;
  return "交易客户端：" + client->programName;
}

QDockWidget* MakeBar(CMainFrame& main) {
  auto* dock = new QDockWidget(QStringLiteral("交易框"), &main);
  dock->setObjectName(QStringLiteral("TradingBox"));
  dock->setProperty("barId", kTradingBoxBarId);
  dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  auto* body = new QWidget(dock);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 2);
  auto* client = new QLabel(QString::fromStdString(ClientText()), body);
  client->setObjectName(QStringLiteral("TradingClient"));
  layout->addWidget(client);
  auto* codes = new QTreeWidget(body);
  codes->setObjectName(QStringLiteral("TradingCodes"));
  codes->setRootIsDecorated(false);
  codes->setColumnCount(2);
  codes->setHeaderLabels({QStringLiteral("代码"), QStringLiteral("名称")});
  codes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (const TradeCodeItem& item : CollectTradeCodeItems({}, nullptr)) {
    auto* row = new QTreeWidgetItem(codes);
    row->setText(0, QString::fromStdString(item.code));
    row->setText(1, QString::fromStdString(item.name));
  }
  layout->addWidget(codes);
  dock->setWidget(body);
  main.addDockWidget(Qt::BottomDockWidgetArea, dock);
  return dock;
}

}  // namespace

QDockWidget* TradingBoxBar() { return BarSlot().data(); }

bool ToggleTradingBox(childframe::CZQChildFrame&, std::uint32_t) {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) return false;
  QDockWidget* bar = BarSlot().data();
  if (bar == nullptr) {
    bar = MakeBar(*main);
    BarSlot() = bar;
    bar->show();
  } else {
    bar->setVisible(!bar->isVisible());
  }
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + kFilterMenuFile;
  platform::WriteProfileString(path, kOptionsSection, kShownKey, bar->isVisible() ? "1" : "0");
  return true;
}

void InstallTradingBox() { commands::InstallCommandTarget(kCommandTradingBox, &ToggleTradingBox); }

void RemoveTradingBox() {
  commands::InstallCommandTarget(kCommandTradingBox, {});
  delete BarSlot().data();
}

}  // namespace dialogs
