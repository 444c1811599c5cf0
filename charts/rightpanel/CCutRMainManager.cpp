#include "charts/rightpanel/CCutRMainManager.h"

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/model/ListedRecords.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "platform/Archive.h"
#include "frame/CommandUi.h"
#include "views/CZQView.h"

namespace charts {

const platform::CRuntimeClass CCutRMainManager::kRuntimeClass =
    platform::MakeRuntimeClass<CCutRMainManager>("CCutRMainManager", &CCutBase::kRuntimeClass);

namespace {

IndexPanelMaker& IndexPanelSlot() {
  static IndexPanelMaker maker;
  return maker;
}

// The slot of the index panel of a kind: 0 for 5, 1 for 6, 2 for 7 and 9; -1 otherwise.
int IndexSlotOf(int kind) {
  switch (kind) {
    case 5: return 0;
    case 6: return 1;
    case 7: case 9: return 2;
    default: return -1;
  }
}

bool ShowsBottom(int kind) { return CCutRMainManager::IsStockKind(kind) || kind == 18 || kind == 19; }

// Takes the panes of a panel off the view, with the panes of every chart inside it.
void RemovePanesFromView(const CCutBase& cut, views::CZQView& view) {
  for (const auto& pane : cut.Panes()) {
    if (const auto* inner = dynamic_cast<const CCutBase*>(pane.get())) RemovePanesFromView(*inner, view);
    view.RemoveObject(pane.get());
  }
}

// Puts the panes of the charts inside a panel back on the view (the panel's own are its own
// attachment's).
void AttachNestedCuts(const CCutBase& cut, views::CZQView& view) {
  for (const auto& pane : cut.Panes()) {
    if (auto* inner = dynamic_cast<CCutBase*>(pane.get())) {
      inner->AttachToView(&view, false);
      AttachNestedCuts(*inner, view);
    }
  }
}

}  // namespace

void InstallIndexPanelMaker(IndexPanelMaker maker) { IndexPanelSlot() = std::move(maker); }
bool HasIndexPanelMaker() { return static_cast<bool>(IndexPanelSlot()); }

CCutRMainManager::CCutRMainManager() = default;

CCutRMainManager::CCutRMainManager(int kind, const foundation::CStockRecord* stock, views::CZQView* view)
    : m_kind(kind) {
  SetView(view);
  SetStockRecord(stock);
  CreatePanels(m_stockRecord.get());
}

CCutRMainManager::~CCutRMainManager() = default;

CCutBase* CCutRMainManager::IndexPanel(int kind) {
  const int slot = IndexSlotOf(kind);
  if (slot < 0) return nullptr;
  if (m_indexPanels[slot] == nullptr && IndexPanelSlot()) {
    std::unique_ptr<CCutBase> panel = IndexPanelSlot()(slot == 2 ? 7 : kind, m_stockRecord.get(), OwnView());
    if (panel == nullptr) return nullptr;
    m_indexPanels[slot] = panel.get();
    AddPane(std::move(panel));
  }
  return m_indexPanels[slot];
}

void CCutRMainManager::CreatePanels(const foundation::CStockRecord* stock) {
  if (m_bottom == nullptr) {
    auto bottom = std::make_unique<CCutRBottom>(QRect(), stock, OwnView());
    m_bottom = bottom.get();
    AddPane(std::move(bottom));
  }
  // A stock (not an index) shows the stock panel whatever index kind it came with.
  if (m_kind != 18 && m_kind != 19 && stock != nullptr && !rightpanel::IsIndexType(stock->Code().marketType) &&
      m_kind != 3 && m_kind != 4 && m_kind != 15) {
    m_kind = 3;
  }
  if (ShowsBottom(m_kind)) {
    m_current = m_bottom;
    m_bottom->SetPanelKind(m_kind);
  } else {
    m_current = IndexPanel(m_kind);
  }
}

void CCutRMainManager::Detach() {
  views::CZQView* view = OwnView();
  if (m_current == nullptr || view == nullptr) return;
  m_current->SetVisible(false, view, true);
  // The panes of a chart inside the panel (the small intraday charts) leave the view with it:
  // left behind they paint over the panel shown next.
  RemovePanesFromView(*m_current, *view);
  view->RemoveObject(m_current);
}

void CCutRMainManager::Attach() {
  if (m_current == nullptr) return;
  m_current->SetVisible(true, OwnView(), true);
  if (OwnView() != nullptr) {
    m_current->AttachToView(OwnView(), false);
    AttachNestedCuts(*m_current, *OwnView());
  }
  // Showing it again showed every object inside it, the tables of other modes and of instruments
  // shown before among them: its layout picks again what shows, even where its place is the same.
  if (!m_rect.isEmpty()) {
    m_current->SetRectInView(m_rect, OwnView());
    m_current->RecalcLayout(m_rect, OwnView(), 0);
  }
}

int CCutRMainManager::SwitchPanel(int kind) {
  Detach();
  m_kind = kind;
  if (kind == 5 && OwnView() != nullptr && OwnView()->IsPageMode(2)) kind = 6;
  if (ShowsBottom(kind)) {
    m_current = m_bottom;
    if (m_bottom != nullptr) m_bottom->SetPanelKind(kind);
  } else if (IndexSlotOf(kind) >= 0) {
    m_current = IndexPanel(kind);
  } else {
    // A kind outside the table shows no panel.
    m_current = nullptr;
    return 0;
  }
  Attach();
  return 0;
}

int CCutRMainManager::SelectMode(int mode) {
  if (m_current != m_bottom || m_bottom == nullptr) return 0;
  return m_bottom->SetMode(mode);
}

CZQBase* CCutRMainManager::GetModePane(int command) const {
  return m_bottom != nullptr ? m_bottom->GetModePane(command) : nullptr;
}

bool CCutRMainManager::IsStockDifferent(const foundation::CStockRecord* record) const {
  const foundation::CStockRecord* shown = GetStockRecord();
  if (shown == nullptr || record == nullptr) return false;
  return shown->Code().ToBytes() != record->Code().ToBytes();
}

bool CCutRMainManager::Serialize(platform::Archive& archive) {
  if (!CCutBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    archive.WriteLong(m_kind);
    return archive.Ok();
  }
  std::int32_t kind = 0;
  if (!archive.ReadLong(kind)) return false;
  m_kind = kind;
  CreatePanels(m_stockRecord.get());
  return true;
}

bool CCutRMainManager::SetRectInView(const QRect& rect, views::CZQView* view) {
  const bool changed = rect != m_rect;
  CZQDrawObj::SetRectInView(rect, view);
  if (changed) RecalcLayout(rect, view, 0);
  return true;
}

int CCutRMainManager::RecalcLayout(const QRect& rect, views::CZQView* view, int) {
  if (m_current != nullptr) m_current->SetRectInView(rect, view);
  m_rect = rect;
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

int CCutRMainManager::AttachToView(views::CZQView* view, bool registerObject) {
  SetView(view);
  if (m_current != nullptr) m_current->AttachToView(view, false);
  if (registerObject && view != nullptr) view->AddObject(this);
  return 1;
}

void CCutRMainManager::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (m_current != nullptr) m_current->OnCommData(event, view);
}

std::string CCutRMainManager::GetNameAt(QPoint point) const {
  return m_current != nullptr ? m_current->GetNameAt(point) : Name();
}

const foundation::CStockRecord* CCutRMainManager::GetStockRecord() const {
  return m_current != nullptr ? m_current->GetStockRecord() : nullptr;
}

childframe::RequestBuffer CCutRMainManager::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                                        int mode, childframe::StockItemList& items) {
  // The stock panel's quote table and the index panels' information table are asked for apart.
  return m_current != nullptr ? m_current->BuildRequest(stock, tag, mode, items) : childframe::RequestBuffer{};
}

void CCutRMainManager::OnCodeTablesBuilt() {
  if (m_stockRecord != nullptr) TakeListedPreviousClose(*m_stockRecord);
  if (m_bottom != nullptr) m_bottom->OnCodeTablesBuilt();
  for (CCutBase* panel : m_indexPanels) {
    if (panel != nullptr) panel->OnCodeTablesBuilt();
  }
}

void CCutRMainManager::SetCutStock(const foundation::CStockRecord* stock) {
  if (stock != nullptr) SetStockRecord(stock);
  if (m_current != nullptr) m_current->SetCutStock(stock);
}

int CCutRMainManager::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_current != nullptr && m_current->OnLButtonDown(flags, x, y, view) != 0 ? 1 : 0;
}

int CCutRMainManager::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_current != nullptr && m_current->OnLButtonDblClk(flags, x, y, view) != 0 ? 1 : 0;
}

int CCutRMainManager::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_current != nullptr ? m_current->OnMouseMove(flags, x, y, view) : 0;
}

int CCutRMainManager::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_current != nullptr && m_current->OnContextMenu(flags, x, y, view) != 0 ? 1 : 0;
}

int CCutRMainManager::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  return m_current != nullptr ? m_current->OnCursorKey(key, repeat, flags, view) : 0;
}

bool CCutRMainManager::UpdatePageCommandState(frame::CommandUi& ui) const {
  if (ui.command < 40000 || ui.command > 40056 || m_bottom == nullptr) return false;
  ui.radio = static_cast<std::uint32_t>(m_bottom->Mode()) == ui.command;
  return true;
}

}  // namespace charts
