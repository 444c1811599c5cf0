#include "pages/CViewBlockPage.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "pages/CZQDocManager.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace pages {

const platform::CRuntimeClass CViewBlockPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewBlockPage>(kBlockPageClass, &CViewCutPage::kRuntimeClass);

CViewBlockPage::CViewBlockPage(QWidget* parent) : CViewCutPage(parent) { setObjectName(QString::fromUtf8(kBlockPageClass)); }

CViewBlockPage::~CViewBlockPage() = default;

void CViewBlockPage::PassStockToLinkedPages(const foundation::CStockRecord* stock, int mode) {
  for (CViewCutPage* page : m_linkedPages) {
    if (page == nullptr || page == this) continue;
    page->ChangeStock(stock, static_cast<std::uint32_t>(mode), nullptr);
  }
  if (mode == 0) RequestPageData(kReasonFullRequest, stock, true, false);
}

int CViewBlockPage::RequestPageData(int reason, const foundation::CStockRecord*, bool send, bool frameViews) {
  m_lastBatchSize = 0;
  if (GetPageFrame() == nullptr) return 0;
  std::vector<views::CZQBaseView*> pages;
  if (frameViews) {
    pages = GetFrameUnitViews();
  } else {
    for (CViewCutPage* page : m_unitPages) pages.push_back(page);
  }
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList batch;
  childframe::StockItemList items;
  auto add = [&](views::CZQBaseView* view) {
    childframe::RequestBuffer request = view->BuildRequest(tag, 0, items);
    if (!request.empty()) batch.push_back(std::move(request));
  };
  if (reason == kReasonFullRequest || reason == kReasonChangeStock) {
    for (views::CZQBaseView* view : pages) {
      if (view != nullptr && !view->IsDestroyed()) add(view);
    }
  }
  if (reason == kReasonChangeStock || reason == kReasonRequestOnly) add(this);
  m_lastBatchSize = batch.size();
  if (!batch.empty() && send) childframe::SendRequestBatch(tag, batch, items, kBlockPageBatchKind, this);
  return static_cast<int>(pages.size());
}

int CViewBlockPage::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (repeat != kEntryKeyFlags || modifiers != 0) return 1;
  childframe::CZQChildFrame* frame = OpenPageByCommand(-1, true, 0, nullptr);
  if (frame == nullptr) frame = OpenPageByCommand(-1, true, 0, nullptr);
  platform::Window* view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  // The default page may be this pane's own frame: its active view is never this pane.
  if (view == nullptr || view == this) return 1;
  platform::SendMessage(view->Handle(), kMsgPageKeyDown, static_cast<platform::WParam>(key), kEntryKeyFlags);
  return 1;
}

void CViewBlockPage::OnViewKeyDown(int key, int repeat, std::uint32_t flags) { OnPageKeyDown(key, repeat, flags); }

}  // namespace pages
