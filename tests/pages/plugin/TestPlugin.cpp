// A plug-in for the plug-in page tests: its view is a label that shows the instrument it was told
// last; it counts how often it was asked to delete its view.

#include <QtWidgets/QLabel>

#include "pages/PluginInterface.h"

namespace {
int g_deleteCount = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* PQN_CreateView(void* pageWindow, void* /*reserved*/) {
  auto* label = new QLabel(static_cast<QWidget*>(pageWindow));
  label->setObjectName(QStringLiteral("TestPluginView"));
  return label;
}

__attribute__((visibility("default"))) void PQN_SetStockInfo(void* view, const PQN_StockInfo* stock, uint32_t flags,
                                                             int32_t /*value*/) {
  if (view == nullptr || stock == nullptr) return;
  static_cast<QLabel*>(view)->setText(QStringLiteral("%1 %2 %3")
                                          .arg(stock->marketType, 4, 16, QLatin1Char('0'))
                                          .arg(QString::fromUtf8(stock->code))
                                          .arg(flags));
}

__attribute__((visibility("default"))) void PQN_Delete(void* view) {
  ++g_deleteCount;
  delete static_cast<QLabel*>(view);
}

__attribute__((visibility("default"))) int TestPlugin_DeleteCount() { return g_deleteCount; }
}
