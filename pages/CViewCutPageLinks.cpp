// The linked units of a page (the instrument handed to them and their data asked in one batch),
// the page's child pages, the next instrument of a page, and the tests that tell a unit showing a
// chart from one that shows none.

#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtWidgets/QSplitter>

#include <unordered_set>

#include "charts/model/CZQBase.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQTabManagerView.h"
#include "views/CViewObject.h"
#include "views/FrameCodeList.h"

namespace pages {
namespace {

CViewCutPage* LinksPageOf(QWidget* widget) { return qobject_cast<CViewCutPage*>(widget); }

// The page a frame's unit view shows: the view itself, else the current tab of a unit.
CViewCutPage* ShownPage(views::CZQBaseView* view) {
  if (CViewCutPage* page = LinksPageOf(view)) return page;
  if (auto* tabs = qobject_cast<CZQTabManagerView*>(view)) return LinksPageOf(tabs->CurrentView());
  return nullptr;
}

}  // namespace

// --- The batch of the linked units ---

void CViewCutPage::SendUnitRequests(int reason, const foundation::CStockRecord* stock, bool send,
                                    const std::vector<views::CZQBaseView*>& units, bool skipOwnUnit) {
  if (reason != kReasonFullRequest && reason != kReasonChangeStock && reason != kReasonRequestOnly) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  std::vector<foundation::CStockRecord*> list;
  if (const std::vector<foundation::CStockRecord*>* own = GetInstrumentList(); own != nullptr) list = *own;

  // The requests are owned by the batch: without the send flag they go with it, nothing leaks.
  childframe::RequestList batch;
  childframe::StockItemList items;
  std::unordered_set<const QObject*> asked;
  auto add = [&](views::CZQBaseView* view) {
    const CViewCutPage* page = ShownPage(view);
    const QObject* shown = page != nullptr ? static_cast<const QObject*>(page) : view;
    if (!asked.insert(shown).second) return;
    childframe::RequestBuffer request = view->BuildRequest(tag, 0, items);
    if (!request.empty()) batch.push_back(std::move(request));
  };
  for (views::CZQBaseView* view : units) {
    if (view == nullptr || view->IsDestroyed()) continue;
    if (reason != kReasonRequestOnly && stock != nullptr) {
      if (CViewCutPage* page = LinksPageOf(view)) {
        page->ChangeStock(stock, 0, list.empty() ? nullptr : &list);
      } else {
        settings::CodeRecord unitRecord = *view->GetCodeRecord();
        unitRecord.code = stock->Code();
        view->ChangeCode(unitRecord, true, true, 0, false);
      }
    }
    if (!skipOwnUnit || ShownPage(view) != this) add(view);
  }
  if (reason == kReasonChangeStock || reason == kReasonRequestOnly) add(this);
  if (!batch.empty() && send) childframe::SendRequestBatch(tag, batch, items, kLinkedBatchKind, this);
}

bool CViewCutPage::LinkUnitsToStock(int reason, const foundation::CStockRecord* stock, bool send) {
  if (stock == nullptr || GetPageFrame() == nullptr) return false;
  const foundation::CStockRecord copy = *stock;
  CViewCutPage* root = GetTopPageView();
  if (root == nullptr || root == this) return false;
  std::vector<std::string> ids = root->CollectLinkedUnitIds(false);
  ids.push_back(std::to_string(GetUnitId()));
  SetLastLinkedStock(copy.Code());
  std::vector<views::CZQBaseView*> units;
  for (const std::string& id : ids) units.push_back(FindUnitView(id));
  SendUnitRequests(reason, &copy, send, units, false);
  RefreshMainTitle();
  return true;
}

// --- Unit tabs and notices ---

int CViewCutPage::BroadcastToUnitTabs(std::uint32_t id, platform::WParam wParam, platform::LParam lParam) {
  const std::vector<std::string> ids = CollectLinkedUnitIds(false);
  for (const std::string& unitId : ids) {
    views::CZQBaseView* view = FindUnitView(unitId);
    if (view == nullptr) continue;
    // The unit's tab manager: the view itself or the manager around it.
    auto* tabs = qobject_cast<CZQTabManagerView*>(view);
    for (QWidget* parent = view->parentWidget(); tabs == nullptr && parent != nullptr; parent = parent->parentWidget()) {
      tabs = qobject_cast<CZQTabManagerView*>(parent);
    }
    CViewCutPage* page = tabs != nullptr ? LinksPageOf(tabs->CurrentView()) : LinksPageOf(view);
    if (page != nullptr) page->OnCutMenuCommand(id, lParam);
  }
  (void)wParam;
  return static_cast<int>(ids.size());
}

int CViewCutPage::OnCutMenuCommand(std::uint32_t id, platform::LParam lParam) {
  if (id >= kCommandBrokerFirst && id <= kCommandBrokerLast && IsRightHandPage()) {
    views::CViewObject* manager = GetRightPanelManager();
    if (manager != nullptr && views::CViewObject::IsLive(manager)) manager->OnCutCommand(id);
  }
  (void)lParam;
  return 1;
}

void CViewCutPage::PropagateToUnits(int code, int* counter) {
  if (HasViewFlag(kViewFlagLayoutUnit) == 0) {
    // Links are mutual: the notice reaches the partner once and does not come back round.
    if (m_linkedPage == nullptr || m_propagating || m_linkedPage->m_propagating) return;
    m_propagating = true;
    m_linkedPage->PropagateToUnits(code, counter);
    m_propagating = false;
    return;
  }
  if (counter == nullptr || *counter >= 1 || code == 1) return;
  ++*counter;
  for (const std::string& id : CollectLinkedUnitIds(false)) {
    CViewCutPage* page = ShownPage(FindUnitView(id));
    if (page != nullptr && page != this) page->PropagateToUnits(code, counter);
  }
}

// --- Child pages ---

CViewCutPage* CViewCutPage::TakeChildPage(const void* key, std::vector<QPointer<CViewCutPage>>& pages) {
  for (auto it = pages.begin(); it != pages.end(); ++it) {
    if (*it != nullptr && (*it)->UnitKey() == key) {
      CViewCutPage* page = it->data();
      pages.erase(it);
      return page;
    }
  }
  return nullptr;
}

int CViewCutPage::CollectChildRequests(std::int8_t tag, int mode, childframe::StockItemList& items,
                                       std::vector<childframe::RequestBuffer>& requests) {
  const std::vector<QPointer<CViewCutPage>> children = m_childPages;
  for (const QPointer<CViewCutPage>& child : children) {
    if (child == nullptr) continue;
    childframe::RequestBuffer request = child->BuildRequest(tag, mode, items);
    if (!request.empty()) requests.push_back(std::move(request));
  }
  return 0;
}

// --- Instruments ---

foundation::CStockRecord* CViewCutPage::GetNextStock(const foundation::CStockRecord* current, bool forward) {
  const std::vector<foundation::CStockRecord*>* own = GetInstrumentList();
  if (own != nullptr && !own->empty() && ListPosition() != -1) {
    return views::CZQBaseView::StepInstrument(current, forward);
  }
  if (current == nullptr) return nullptr;
  if (GetCodeListProvider() != nullptr) return views::CZQBaseView::StepInstrument(current, forward);
  // A page without a provider of its own steps through its frame's code index.
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return nullptr;
  views::CFrameCodeList index(*frame);
  return forward ? index.NextStockInType(*current) : index.PrevStockInType(*current);
}

foundation::CStockRecord* CViewCutPage::StepInstrument(const foundation::CStockRecord* stock, bool forward) {
  return GetNextStock(stock, forward);
}

void CViewCutPage::OnStockShown(const foundation::CStockRecord& stock) {
  views::CZQBaseView::OnStockShown(stock);
  // The page's record names what its chart shows: a chart that paged itself on (the wheel, Page
  // Down) is what the page's keys, its page file and its next switch start from.
  if (IsChartPage() && m_record.code != stock.Code()) m_record.code = stock.Code();
  if (m_linkedPage != nullptr && IsChartPage() && m_viewRole == 1) {
    // The chart is still switching: its panels follow once it is done, for the last instrument.
    m_panelStock = stock;
    if (!m_panelStockPending) {
      m_panelStockPending = true;
      QTimer::singleShot(0, this, [this] {
        m_panelStockPending = false;
        CViewCutPage* linked = GetLinkedPage();
        if (linked == nullptr || linked->GetRightPanelManager() == nullptr) return;
        RunRightPanel(*linked, -1, &m_panelStock, false);
      });
    }
  }
  RefreshMainTitle();
}

void CViewCutPage::ReloadPage() {
  const settings::CodeRecord record = m_record;
  ChangeCode(record, true, true, 0, false);
  RecalcLayout(QRect(), -1);
  RequestData();
}

// --- Units with and without charts ---

bool CViewCutPage::IsCollapsedInSplitter() const {
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (splitter == nullptr) return false;
  const int index = splitter->indexOf(const_cast<CViewCutPage*>(this));
  if (index < 0) return false;
  const QList<int> sizes = splitter->sizes();
  if (index < sizes.size() && sizes[index] <= 0) return true;
  if (IsRightHandPage()) return false;
  // A pane of a page that has no room itself has none either.
  CViewCutPage* host = LinksPageOf(splitter->parentWidget());
  if (host == nullptr || host->GetPageType() == 0) return false;
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame != nullptr && FramePageView(*frame) == host) return false;
  return host->IsCollapsedInSplitter();
}

bool CViewCutPage::IsNonChartUnit() const {
  // The right-hand page shows the panels of its partner, never a chart unit of its own.
  if (IsRightHandPage()) return true;
  if (HasSplitter() || IsTableMode() || IsCollapsedInSplitter()) return true;
  if (GetPageType() == 0) return false;
  return !IsChartPage();
}

bool CViewCutPage::HasNoChartUnit() const {
  for (views::CZQBaseView* view : GetFrameUnitViews()) {
    if (view->IsDestroyed()) continue;
    CViewCutPage* page = ShownPage(view);
    if (page == nullptr || !page->IsNonChartUnit()) return false;
  }
  return true;
}

// --- Messages of other windows ---

bool CViewCutPage::OnPageLinkMessage(platform::MessageId message, platform::LResult& result) {
  result = 0;
  if (message == kMsgCloseSplit) {
    SetLastPressedPage(nullptr);
    if (childframe::CZQChildFrame* frame = GetPageFrame()) frame->SetActiveView(nullptr);
    CloseSplit();
    return true;
  }
  if (message == childframe::QuoteLoginMessage()) {
    // The quote server came up: a chart page asks its chart anew (the page's own request covers
    // its table only), so that the chart shows the server's day instead of the local store's.
    if (auto* cut = dynamic_cast<charts::CZQBase*>(GetMainObject())) {
      cut->RequestData();
    } else {
      RequestData();
    }
    return true;
  }
  if (message == childframe::CodeTablesBuiltMessage()) {
    // The right-hand panels' copies of the instrument first: the main object's new request
    // carries the panels' requests, whose answers they fill with the new previous close.
    views::CViewObject* manager = GetRightPanelManager();
    auto* panels = manager != nullptr && views::CViewObject::IsLive(manager) ? dynamic_cast<charts::CZQBase*>(manager) : nullptr;
    if (panels != nullptr) panels->OnCodeTablesBuilt();
    if (auto* cut = dynamic_cast<charts::CZQBase*>(GetMainObject()); cut != nullptr && cut != panels) cut->OnCodeTablesBuilt();
    return true;
  }
  if (message == kMsgRequestData) {
    RequestData();
    return true;
  }
  if (message == kMsgIsInActiveFrame) {
    childframe::CZQChildFrame* frame = GetPageFrame();
    result = frame != nullptr && frame == childframe::GetActiveChildFrame() ? 1 : 0;
    return true;
  }
  return false;
}

CViewCutPage* CViewCutPage::FrameRightHandPage() const {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return nullptr;
  // The page right below the frame that split off its side pane (the second of two columns).
  for (QObject* child : frame->children()) {
    CViewCutPage* top = LinksPageOf(qobject_cast<QWidget*>(child));
    if (top == nullptr || top->m_splitMode != kSplitColumns) continue;
    CViewCutPage* side = LinksPageOf(top->m_secondPane.data());
    if (side != nullptr && side->IsRightHandPage()) return side;
  }
  return nullptr;
}

}  // namespace pages
