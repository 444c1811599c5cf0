// Items dragged onto a view: a formula from the formula lists or an instrument. While the item is
// over the view its main object outlines the target under the cursor; the drop goes to the main
// object as the page's object request record with the code of the pane under the cursor.

#include "marketdata/StockLookup.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace views {
namespace {

// The drop code of the pane under the cursor.
constexpr int kDropAtCursorCode = 1;

}  // namespace

int CZQBaseView::OnItemDrag(platform::ItemDragPhase phase, const platform::DraggedItem* item) {
  CViewObject* main = GetMainObject();
  if (item == nullptr || HasActiveTable() || main == nullptr || !CViewObject::IsLive(main)) return 0;
  if (item->kind != platform::kDraggedFormula && item->kind != platform::kDraggedInstrument) return 0;
  switch (phase) {
    case platform::ItemDragPhase::kOver:
      m_dropTarget = main->TrackDropTarget(true, m_dropTarget);
      return 1;
    case platform::ItemDragPhase::kLeave:
      main->TrackDropTarget(false, m_dropTarget);
      m_dropTarget = -1;
      return 1;
    case platform::ItemDragPhase::kDrop:
      break;
  }
  ObjectRequestRecord record;
  record.kind = item->kind;
  record.page = this;
  if (item->kind == platform::kDraggedInstrument) {
    const foundation::StockCode code = foundation::StockCode::FromBytes(item->code);
    const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    if (stock == nullptr) return 0;
    record.data = reinterpret_cast<std::intptr_t>(stock);
  } else {
    if (item->name.empty()) return 0;
    record.data = reinterpret_cast<std::intptr_t>(item->name.c_str());
    record.word = item->formulaKind;
  }
  main->OnPageNotify(kDropAtCursorCode, reinterpret_cast<std::intptr_t>(&record));
  return 1;
}

}  // namespace views
