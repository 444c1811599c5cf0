// A plug-in for the plug-in page tests: its view is a label that shows the instrument it was told
// last; it counts how often it was asked to delete its view. Given the page's services, it places
// a small quote page and a small day-bar page in its view on the first instrument and hands every
// instrument on to both.

#include <QtWidgets/QLabel>

#include "pages/PluginInterface.h"

namespace {
int g_deleteCount = 0;
const PQN_Host* g_host = nullptr;
int32_t g_quotePage = 0;
int32_t g_dayBarPage = 0;
int32_t g_stockTaken = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* PQN_CreateView(void* pageWindow, void* /*reserved*/) {
  auto* label = new QLabel(static_cast<QWidget*>(pageWindow));
  label->setObjectName(QStringLiteral("TestPluginView"));
  g_host = nullptr;
  g_quotePage = g_dayBarPage = 0;
  return label;
}

__attribute__((visibility("default"))) void PQN_SetHost(void* view, const PQN_Host* host) {
  if (view != nullptr && host != nullptr && host->size >= sizeof(PQN_Host)) g_host = host;
}

__attribute__((visibility("default"))) void PQN_SetStockInfo(void* view, const PQN_StockInfo* stock, uint32_t flags,
                                                             int32_t /*value*/) {
  if (view == nullptr || stock == nullptr) return;
  static_cast<QLabel*>(view)->setText(QStringLiteral("%1 %2 %3")
                                          .arg(stock->marketType, 4, 16, QLatin1Char('0'))
                                          .arg(QString::fromUtf8(stock->code))
                                          .arg(flags));
  if (g_host == nullptr) return;
  if (g_quotePage == 0) g_quotePage = g_host->CreateSmallPage(g_host->page, PQN_SMALL_QUOTE_PAGE, 0, 0, 300, 200);
  if (g_dayBarPage == 0) g_dayBarPage = g_host->CreateSmallPage(g_host->page, PQN_SMALL_DAY_BAR_PAGE, 0, 200, 300, 40);
  g_stockTaken = g_host->SetSmallPageStock(g_host->page, g_quotePage, stock) +
                 g_host->SetSmallPageStock(g_host->page, g_dayBarPage, stock);
}

__attribute__((visibility("default"))) void PQN_Delete(void* view) {
  ++g_deleteCount;
  g_host = nullptr;
  delete static_cast<QLabel*>(view);
}

__attribute__((visibility("default"))) int TestPlugin_DeleteCount() { return g_deleteCount; }
// The numbers of the small pages and how many of the last instrument's hand-overs were taken.
__attribute__((visibility("default"))) int32_t TestPlugin_SmallPage(int32_t kind) {
  return kind == PQN_SMALL_QUOTE_PAGE ? g_quotePage : kind == PQN_SMALL_DAY_BAR_PAGE ? g_dayBarPage : g_stockTaken;
}
}
