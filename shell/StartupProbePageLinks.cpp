// The probe's page-link verb: what the page of the active frame gives as its next instrument, and
// how it stands among the frame's units (a chart or not, its linked page).

#include <cstdio>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "foundation/CStockRecord.h"
#include "pages/CViewCutPage.h"
#include "shell/StartupProbe.h"
#include "views/CViewObject.h"

namespace startup {
namespace {

std::string TypedCode(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return "-";
  char type[8];
  std::snprintf(type, sizeof type, "%x:", stock->Code().marketType);
  return type + stock->GetCodeText();
}

}  // namespace

void CStartupProbe::ShowPageLinks() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  if (page == nullptr) {
    Print("pvlink -");
    return;
  }
  const foundation::CStockRecord* current = page->GetCurrentStock();
  // One step forward and back again: the page's list stands where it stood.
  const foundation::CStockRecord* next = page->GetNextStock(current, true);
  const foundation::CStockRecord* back = next != nullptr ? page->GetNextStock(next, false) : nullptr;
  pages::CViewCutPage* linked = page->GetLinkedPage();
  const views::CViewObject* panels = linked != nullptr ? linked->GetRightPanelManager() : nullptr;
  Print("pvlink " + TypedCode(current) + " next " + TypedCode(next) + " back " + TypedCode(back) + " nonchart " +
        (page->IsNonChartUnit() ? "1" : "0") + " nochart " + (page->HasNoChartUnit() ? "1" : "0") + " linked " +
        (linked == nullptr ? std::string("-") : linked == page ? std::string("self") : linked->ClassName()) + " panel " +
        TypedCode(panels != nullptr ? panels->GetStockRecord() : nullptr));
}

}  // namespace startup
