#include "sectors/SectorCommands.h"

#include "sectors/AddToBlockDlg.h"
#include "sectors/BlockCalDlg.h"
#include "sectors/BlockIncludeDlg.h"
#include "sectors/SectorHooks.h"

namespace controls {

int OpenSectorEditor(int mode, platform::Window* notify) {
  CAddToBlockDlg dialog(mode, notify);
  return dialog.DoModal();
}

int OpenBlockBatch(QWidget* parent) {
  CBlockBatch dialog(parent);
  return dialog.DoModal();
}

int OpenBlockCalculation(QWidget* parent) {
  CBlockCalDlg dialog(parent);
  return dialog.DoModal();
}

void ShowSectorsOfCurrentStock(QWidget* parent) {
  const SectorHooks& hooks = GetSectorHooks();
  foundation::CStockRecord* stock = hooks.currentPageRecord ? hooks.currentPageRecord() : nullptr;
  if (stock == nullptr) return;
  CBlockIncludeDlg::ShowForStock(parent, stock);
}

}  // namespace controls
