// The operations of the page-view base that the table pages (report, detail, analysis report)
// build on: the focus target, the page's instrument, messages for the table and the
// fundamental-analysis tab.

#include <string_view>

#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"

namespace pages {
namespace {

constexpr std::string_view kFundamentalTabText = "基本面分析";
constexpr std::uint32_t kShowStripFlag = 0x10;

}  // namespace

platform::Window* CViewCutPage::GetFocusTarget() const {
  CPageTableWindow* table = GetTableWindow();
  return table != nullptr ? table->GetGrid() : nullptr;
}

int CViewCutPage::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) {
  if (stock == nullptr || IsTableMode()) return 0;
  return ChangeStock(stock, flags, nullptr) ? 1 : 0;
}

platform::LResult CViewCutPage::SendPageMessage(platform::MessageId, platform::WParam, platform::LParam) { return 0; }

void CViewCutPage::ShowFundamentalTab(int flag) {
  if (HasViewFlag(kViewFlagBasicAnalysis) == 0) return;
  auto* strip = qobject_cast<grids::COrvCoolTab*>(ShowTabStrip(kShowStripFlag, nullptr));
  if (strip == nullptr) return;
  int index = strip->FindItemByText(kFundamentalTabText);
  if (index < 0) index = strip->AddItem(0, strip->GetItemCount(), kFundamentalTabText);
  if (flag != 0 && index >= 0) strip->SetCurSel(index, 1);
}

}  // namespace pages
