// The splits of a page view (two analysis units, a side pane, a grid of units) and the requests of
// the page's linked units.

#include <QtCore/QString>
#include <QtWidgets/QGridLayout>

#include <algorithm>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/CZQSplitterWnd.h"
#include "views/ViewTypes.h"
#include "settings/CSysConfig.h"

namespace pages {
namespace {

constexpr int kEnlargeCommand = 29987;
constexpr int kMultiViewGridA = 26227;
constexpr int kMultiViewGridB = 27331;

CZQSplitViewBase* EnclosingUnit(const QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* unit = qobject_cast<CZQSplitViewBase*>(parent)) return unit;
    if (qobject_cast<childframe::CZQChildFrame*>(parent) != nullptr) break;
  }
  return nullptr;
}

// A unit view's own unit: the view itself when it is an analysis unit, else the unit around it.
CZQSplitViewBase* UnitOf(views::CZQBaseView* view) {
  if (auto* unit = qobject_cast<CZQSplitViewBase*>(view)) return unit;
  return view != nullptr ? EnclosingUnit(view) : nullptr;
}

}  // namespace

GridSize UnitGridSize(std::int32_t command, const std::string& optionText) {
  switch (command) {
    case kGridMultiStock: {
      const QString text = optionText.empty() ? QStringLiteral("2*2") : QString::fromStdString(optionText);
      const QStringList parts = text.split(QLatin1Char('*'));
      if (parts.size() < 2) return {2, 3};
      // At most 4 × 4, as the option's list offers; a file may hold anything.
      const int rows = std::clamp(parts[0].trimmed().toInt(), 0, 4);
      const int columns = std::clamp(parts[1].trimmed().toInt(), 0, 4);
      if (rows * columns < 2) return {1, 2};
      return {rows, columns};
    }
    case kGridMultiPeriod: return {2, 4};
    case kMultiViewGridA: case kMultiViewGridB: return {3, 3};
    default: return {0, 0};
  }
}

controls::ST_SplitterWnd* CViewCutPage::MakeSplitter(int mode) {
  auto* splitter = new controls::ST_SplitterWnd(0, mode == kSplitColumns ? 1 : 0, this);
  splitter->SetSplitterStyle(controls::kRatioSplitterStyle);
  splitter->ResetPaneSizes();
  return splitter;
}

void CViewCutPage::InstallSplit(int mode, QWidget* first, QWidget* second) {
  m_splitMode = mode;
  m_splitter = MakeSplitter(mode);
  m_splitter->AddPane(first);
  m_splitter->AddPane(second);
  m_firstPane = first;
  m_secondPane = second;
  m_splitter->setGeometry(rect());
}

void CViewCutPage::DropSplitter() {
  delete m_grid;
  m_grid = nullptr;
  m_gridShape = {};
  if (m_splitter == nullptr) return;
  controls::ST_SplitterWnd* old = m_splitter;
  m_splitter = nullptr;
  m_splitMode = kSplitNone;
  if (childframe::CZQChildFrame* frame = GetPageFrame()) {
    for (QWidget* pane : {m_firstPane.data(), m_secondPane.data()}) {
      if (auto* window = qobject_cast<platform::Window*>(pane)) frame->RemoveView(window);
    }
  }
  m_firstPane = nullptr;
  m_secondPane = nullptr;
  old->hide();
  old->deleteLater();
  old->setParent(nullptr);
}

bool CViewCutPage::SplitPage(int mode) {
  if (m_splitter != nullptr || !IsEmptyPage() || (mode != kSplitRows && mode != kSplitColumns)) return false;
  ClearViewFlag(0x40, true);
  InstallSplit(mode, new CZQSplitViewBase, new CZQSplitViewBase);
  const int extent = mode == kSplitRows ? height() : width();
  m_splitter->setSizes({extent / 2, extent / 2});
  m_splitter->show();
  RebuildUnitList();
  return true;
}

bool CViewCutPage::SplitWithSidePane(int mode) {
  if (m_splitter != nullptr || (mode != kSplitRows && mode != kSplitColumns)) return false;
  CViewCutPage* own = MakeChartPane();
  auto* side = new CViewRight;
  own->m_sidePaneHalf = true;
  side->m_sidePaneHalf = true;
  InstallSplit(mode, own, side);
  own->SetCodeListProvider(GetCodeListProvider());
  // The chart pane shows the page's record as the page did.
  own->ChangeCode(m_record, true, true, 0, false);
  // A page without a code-list provider keeps the record itself.
  own->KeyRecord().kind = m_record.kind;
  own->KeyRecord().flags = m_record.flags;
  own->KeyRecord().code = m_record.code;
  side->AssignCodeRecord(m_record);
  side->SetLinkedPage(own);
  // The side pane keeps its width; in two rows the first row takes the whole height.
  m_splitter->SetSplitterStyle(0);
  if (mode == kSplitColumns) {
    const int bar = m_splitter->handleWidth();
    // The chart takes what the window gains or loses; the side pane keeps its width, never less
    // than its panels need to show their values whole.
    side->setMinimumWidth(views::kSidePaneMinWidth);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({std::max(width() - views::kSidePaneWidth - bar, 0), views::kSidePaneWidth});
  } else {
    m_splitter->setSizes({height(), 0});
  }
  m_splitter->show();
  // The chart pane is the frame's page from now on: it takes the keys and the answers, and hands
  // them to the side pane it is linked with.
  if (childframe::CZQChildFrame* frame = GetPageFrame()) {
    frame->RemoveView(this);
    frame->AddView(own);
  }
  own->RequestData();
  own->SwitchRightPanel(own->GetPageType(), nullptr, false);
  return true;
}

QWidget* CViewCutPage::SplitAndGetPane(int which) {
  CZQSplitViewBase* unit = EnclosingUnit(this);
  if (unit == nullptr) return nullptr;
  if (which == kEnlargeCommand) {
    unit->ToggleEnlarged();
    return nullptr;
  }
  if (!unit->InsertUnit(UnitSplit::kColumns, which != 0)) return nullptr;
  return unit->Pane(which == 0 ? 0 : 1);
}

QWidget* CViewCutPage::SplitVerticalAndGetPane(int which) {
  CZQSplitViewBase* unit = EnclosingUnit(this);
  if (unit == nullptr || !unit->InsertUnit(UnitSplit::kRows, which != 0)) return nullptr;
  return unit->Pane(which == 0 ? 0 : 1);
}

bool CViewCutPage::CloseSplitPane() {
  CZQSplitViewBase* unit = EnclosingUnit(this);
  if (unit == nullptr) return false;
  // A unit inside a unit goes the units' own way; a top unit of a page's split through the page.
  if (unit->ParentUnit() != nullptr) {
    if (!unit->DeleteUnit()) return false;
    for (QWidget* parent = unit->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
      if (auto* page = qobject_cast<CViewCutPage*>(parent)) {
        page->RebuildUnitList();
        break;
      }
    }
    return true;
  }
  for (QWidget* parent = unit->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    auto* owner = qobject_cast<CViewCutPage*>(parent);
    if (owner != nullptr && (owner->m_firstPane == unit || owner->m_secondPane == unit)) return owner->ClosePane(unit);
  }
  return false;
}

bool CViewCutPage::ClosePane(QWidget* pane) {
  if (m_splitter == nullptr || pane == nullptr) return false;
  if (pane == m_firstPane) return CollapseSplitInto(m_secondPane.data());
  if (pane == m_secondPane) return CollapseSplitInto(m_firstPane.data());
  return false;
}

bool CViewCutPage::CollapseSplitInto(QWidget* keep) {
  auto* view = qobject_cast<views::CZQBaseView*>(keep);
  if (m_splitter == nullptr || view == nullptr || (keep != m_firstPane && keep != m_secondPane)) return false;
  // The kept pane becomes the page's one content view; the other pane goes with the splitter.
  keep->setParent(this);
  if (m_firstPane == keep) m_firstPane = nullptr;
  if (m_secondPane == keep) m_secondPane = nullptr;
  DropSplitter();
  m_content = view;
  m_splitMode = kSplitContainer;
  keep->setGeometry(rect());
  keep->show();
  RebuildUnitList();
  update();
  return true;
}

void CViewCutPage::CloseSplit() {
  DropSplitter();
  RebuildUnitList();
  update();
}

int CViewCutPage::BuildUnitGrid(const char* viewClass, std::int32_t command) {
  if (viewClass == nullptr) return 0;
  std::string option;
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    if (settings::CSysOptionItem* item = config->GetOptionItem(kOptionMultiGrid)) option = item->value;
  }
  const GridSize size = UnitGridSize(command, option);
  if (size.rows == 0) return 0;
  ResetMultiGrid();
  DropSplitter();
  SetMultiStyle(command == kGridMultiPeriod ? 2048u : command == kGridMultiStock ? 512u : 256u);
  m_grid = new CZQSplitterWnd(this);
  auto* layout = new QGridLayout(m_grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  for (int row = 0; row < size.rows; ++row) {
    for (int column = 0; column < size.columns; ++column) {
      QWidget* pane = CreateGridPane(viewClass, command);
      if (pane == nullptr) continue;
      if (auto* view = qobject_cast<views::CZQBaseView*>(pane)) view->AssignCodeRecord(m_record);
      layout->addWidget(pane, row, column);
      layout->setRowStretch(row, 1);
      layout->setColumnStretch(column, 1);
    }
  }
  m_gridShape = size;
  m_grid->setGeometry(rect());
  m_grid->show();
  return 0;
}

QWidget* CViewCutPage::CreateGridPane(const char* viewClass, std::int32_t) {
  std::unique_ptr<views::CZQBaseView> pane = CreatePageView(viewClass);
  // A pane shows its instrument only through a code-list provider: the page's.
  if (pane != nullptr) pane->SetCodeListProvider(GetCodeListProvider());
  return pane.release();
}

QWidget* CViewCutPage::GridCell(int row, int column) const {
  auto* layout = m_grid != nullptr ? qobject_cast<QGridLayout*>(m_grid->layout()) : nullptr;
  QLayoutItem* item = layout != nullptr ? layout->itemAtPosition(row, column) : nullptr;
  return item != nullptr ? item->widget() : nullptr;
}

void CViewCutPage::RebuildUnitList() {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return;
  // The frame lists the leaf units of the page's split tree, the page itself while unsplit.
  for (platform::WindowHandle handle : std::vector<platform::WindowHandle>(frame->ViewHandles())) {
    platform::Window* window = platform::Window::FromHandle(handle);
    if (window != nullptr && window != this && isAncestorOf(window)) frame->RemoveView(window);
  }
  for (QWidget* pane : {m_firstPane.data(), m_secondPane.data(), static_cast<QWidget*>(m_content.data())}) {
    auto* unit = qobject_cast<CZQSplitViewBase*>(pane);
    if (unit == nullptr) continue;
    for (CZQSplitViewBase* leaf : unit->LeafUnits()) frame->AddView(leaf);
  }
}

// --- Linked units ---

std::uint16_t UnitIdOfView(views::CZQBaseView* view) {
  CZQSplitViewBase* unit = UnitOf(view);
  return unit != nullptr ? static_cast<std::uint16_t>(unit->GetUnitNumber()) : kNoUnitId;
}

std::uint16_t CViewCutPage::GetUnitId() const {
  const CZQSplitViewBase* unit = EnclosingUnit(this);
  return unit != nullptr ? static_cast<std::uint16_t>(unit->GetUnitNumber()) : kNoUnitId;
}

void CViewCutPage::SetUnitId(std::uint16_t id) {
  if (CZQSplitViewBase* unit = EnclosingUnit(this)) unit->SetUnitNumber(static_cast<std::int16_t>(id));
}

bool CViewCutPage::BelongsToUnit(std::uint16_t id) const {
  const CZQSplitViewBase* unit = EnclosingUnit(this);
  return unit != nullptr && static_cast<std::uint16_t>(unit->GetUnitNumber()) == id;
}

views::CZQBaseView* CViewCutPage::FindUnitView(const std::string& idText) const {
  bool ok = false;
  const int id = QString::fromStdString(idText).toInt(&ok);
  if (!ok) return nullptr;
  for (views::CZQBaseView* view : GetFrameUnitViews()) {
    if (view->HasViewFlag(kViewFlagNoLinking) != 0) continue;
    if (UnitIdOfView(view) == id) return view;
  }
  return nullptr;
}

bool CViewCutPage::FollowsTableFocus() const {
  const CZQSplitViewBase* unit = EnclosingUnit(this);
  return unit != nullptr && unit->HasViewFlag(kUnitClickLinkage) != 0;
}

void CViewCutPage::RestoreEnlargedUnit() {
  if (CZQSplitViewBase* unit = EnclosingUnit(this)) unit->RestoreEnlargedUnit();
}

bool CViewCutPage::ShowStockInUnits(const foundation::CStockRecord* stock) {
  CZQSplitViewBase* unit = EnclosingUnit(this);
  if (stock == nullptr || unit == nullptr || GetPageFrame() == nullptr) return false;
  std::vector<views::CZQBaseView*> shown;
  if (unit->HasViewFlag(kUnitFollowsList) != 0) {
    // The page's last unit that shows something follows the list.
    CZQSplitViewBase* top = unit;
    while (CZQSplitViewBase* parent = top->ParentUnit()) top = parent;
    const std::vector<CZQSplitViewBase*> leaves = top->LeafUnits();
    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
      if (*it == unit || (*it)->CurrentView() == nullptr) continue;
      shown.push_back(*it);
      break;
    }
  } else {
    for (const std::string& id : CollectLinkedUnitIds(false)) {
      views::CZQBaseView* view = FindUnitView(id);
      if (view != nullptr && UnitOf(view) != unit) shown.push_back(view);
    }
  }
  if (shown.empty()) return false;
  SetLastLinkedStock(stock->Code());
  SendUnitRequests(kReasonChangeStock, stock, true, shown, false);
  RefreshMainTitle();
  return true;
}

void CViewCutPage::RunGridPageCommand(std::uint32_t command) {
  DispatchMessage(platform::kMsgCommand, command, 0);
}

int CViewCutPage::RequestPageData(int reason, const foundation::CStockRecord* stock, bool send, bool frameViews) {
  if (GetPageFrame() == nullptr) return 0;
  const std::vector<std::string> ids = CollectLinkedUnitIds(reason == kReasonFullRequest);
  if (stock != nullptr) SetLastLinkedStock(stock->Code());
  std::vector<views::CZQBaseView*> units;
  if (frameViews) {
    units = GetFrameUnitViews();
  } else {
    for (const std::string& id : ids) units.push_back(FindUnitView(id));
  }
  SendUnitRequests(reason, stock, send, units, true);
  RefreshMainTitle();
  return static_cast<int>(units.size());
}

}  // namespace pages
