// Enlarging an analysis unit over its page, the grids of the multi-chart page, the finance-graphics
// page of the current instrument and the Gann parameter dialogs that a page offers its charts.

#include <QtCore/QList>

#include <string>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCompare.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeClass.h"

namespace pages {
namespace {

GannDialogHook& GannDialogSlot() {
  static GannDialogHook hook;
  return hook;
}

void SayServiceNotAvailable(QWidget* parent, const char* name) {
  platform::MessageBox(parent, std::string("「") + name + "」暂不可用");
}

// Gives the pane all the room of its splitter (`full`) or none of it, with both minimums 0. A side
// the splitter hides (an enlarged unit) comes back first.
bool GiveSplitterRoom(controls::ST_SplitterWnd& splitter, QWidget* pane, bool full) {
  const int side = splitter.indexOf(pane);
  if (pane == nullptr || side < 0 || splitter.count() != 2) return false;
  if (splitter.IsSideHidden(0) || splitter.IsSideHidden(1)) splitter.ShowOnlyPane(pane);
  for (int index = 0; index < 2; ++index) {
    int size = 0;
    splitter.SetPaneMinSize(splitter.widget(index), size, 0, true);
  }
  const int extent = splitter.orientation() == Qt::Horizontal ? splitter.width() : splitter.height();
  // The first side takes everything when it is the pane given the room, or the other pane loses it.
  const bool firstTakesAll = (side == 0) == full;
  splitter.setSizes(firstTakesAll ? QList<int>{extent, 0} : QList<int>{0, extent});
  splitter.UpdateSplitRatio();
  splitter.RecalcLayoutEx(0);
  return true;
}

// The top page view of the frame's current page; null for none.
CViewCutPage* FrameTopPage(childframe::CZQChildFrame* frame) {
  CViewCutPage* page = frame != nullptr ? FramePageView(*frame) : nullptr;
  return page != nullptr ? page->GetTopPageView() : nullptr;
}

// Opens or activates the multi-chart page and lays it out as the grid of the command.
bool OpenMultiChartGrid(std::int32_t command, const settings::CodeRecord* record,
                        const std::vector<foundation::CStockRecord*>* stocks = nullptr) {
  childframe::CZQChildFrame* frame = OpenPageByCommand(kGridMultiStock, true, 0, nullptr);
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  CViewCutPage* top = FrameTopPage(frame);
  if (top == nullptr) return false;
  top->BuildUnitGrid(kMultiChartPageClass, command, record, stocks);
  return true;
}

}  // namespace

bool CViewCutPage::MaximizePane(QWidget* pane, bool full) {
  return m_splitter != nullptr && GiveSplitterRoom(*m_splitter, pane, full);
}

bool CViewCutPage::MaximizeUnit(QWidget* unit) {
  bool acted = false;
  for (QWidget* current = unit; current != nullptr;) {
    auto* splitter = qobject_cast<controls::ST_SplitterWnd*>(current->parentWidget());
    QWidget* owner = splitter != nullptr ? splitter->parentWidget() : nullptr;
    if (auto* page = qobject_cast<CViewCutPage*>(owner)) {
      acted = page->MaximizePane(current, true) || acted;
    } else if (qobject_cast<CZQSplitViewBase*>(owner) != nullptr) {
      // A unit split further: the splitter of the unit that holds this one.
      acted = GiveSplitterRoom(*splitter, current, true) || acted;
    } else {
      break;
    }
    current = owner;
  }
  return acted;
}

CViewCutPage* CViewCutPage::GetTopPageView() {
  for (QWidget* widget = this; widget != nullptr; widget = widget->parentWidget()) {
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<childframe::CZQChildFrame*>(parent) != nullptr) return qobject_cast<CViewCutPage*>(widget);
  }
  return nullptr;
}

int CViewCutPage::BuildUnitGrid(const char* viewClass, std::int32_t command, const settings::CodeRecord* record) {
  return BuildUnitGrid(viewClass, command, record, nullptr);
}

int CViewCutPage::BuildUnitGrid(const char* viewClass, std::int32_t command, const settings::CodeRecord* record,
                                const std::vector<foundation::CStockRecord*>* stocks) {
  const int result = BuildUnitGrid(viewClass, command);
  if (m_grid == nullptr) return result;
  if (FillMultiGrid(command, record != nullptr ? record : &m_record, stocks) != 0) return result;
  if (record == nullptr) return result;
  for (int row = 0; row < m_gridShape.rows; ++row) {
    for (int column = 0; column < m_gridShape.columns; ++column) {
      if (auto* view = qobject_cast<views::CZQBaseView*>(GridCell(row, column))) view->AssignCodeRecord(*record);
    }
  }
  return result;
}

bool CViewCutPage::OpenMultiStockPage(const settings::CodeRecord* record) {
  return OpenMultiChartGrid(kGridMultiStock, record);
}

bool CViewCutPage::ShowInFinanceGraphics() {
  childframe::CZQChildFrame* frame = GetPageFrame();
  CViewCutPage* active = frame != nullptr ? FramePageView(*frame) : this;
  const foundation::CStockRecord* current = active != nullptr ? active->GetCurrentStock() : nullptr;
  if (current == nullptr) return false;
  // A copy: the page that held the instrument may change it while the other page opens.
  const foundation::CStockRecord stock = *current;
  if (IsFinanceGraphicsPage()) {
    ShowFinanceStock(&stock, false);
    return true;
  }
  // The page kind would open as a plain page, which shows no finance graphics.
  if (platform::FindRuntimeClass(kFinanceGraphicsPageClass) == nullptr) {
    SayServiceNotAvailable(this, "财务图示");
    return false;
  }
  childframe::CZQChildFrame* opened = OpenPageByCommand(kFinanceGraphicsPage, true, 0, nullptr);
  CViewCutPage* page = opened != nullptr ? FramePageView(*opened) : nullptr;
  if (page == nullptr || !page->IsFinanceGraphicsPage()) return false;
  page->ShowFinanceStock(&stock, true);
  return true;
}

int CViewCutPage::OpenGannDialog(int kind, void* parameter) {
  if (kind != kGannSquareDialog && kind != kGannHexagonDialog) return 0;
  if (!GannDialogSlot()) {
    SayServiceNotAvailable(this, "江恩参数设置");
    return 0;
  }
  return GannDialogSlot()(this, kind, parameter) ? 1 : 0;
}

void InstallGannDialog(GannDialogHook hook) { GannDialogSlot() = std::move(hook); }

bool RunMultiChartCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command != static_cast<std::uint32_t>(kGridMultiStock) && command != static_cast<std::uint32_t>(kGridMultiPeriod)) {
    return false;
  }
  // Plain pages in the cells would all show the one instrument: the grid needs its own page.
  if (platform::FindRuntimeClass(kMultiChartPageClass) == nullptr) {
    SayServiceNotAvailable(&frame, command == static_cast<std::uint32_t>(kGridMultiStock) ? "多股票组合" : "多周期组合");
    return false;
  }
  auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
  if (view == nullptr) return false;
  settings::CodeRecord record;
  if (const settings::CodeRecord* current = view->GetCurrentCodeRecord()) record = *current;
  if (const foundation::CStockRecord* stock = view->GetCurrentStock()) record.code = stock->Code();
  // The list the page shows (a quote list's rows) is the multi-stock grid's list; a copy, as the
  // page may change it while the grid is built.
  std::vector<foundation::CStockRecord*> stocks;
  if (const std::vector<foundation::CStockRecord*>* list = view->GetInstrumentList()) stocks = *list;
  return OpenMultiChartGrid(static_cast<std::int32_t>(command), &record, stocks.empty() ? nullptr : &stocks);
}

bool RunFinanceGraphicsCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command != kCommandFinanceGraphics) return false;
  CViewCutPage* page = FramePageView(frame);
  return page != nullptr && page->ShowInFinanceGraphics();
}

bool RunComparePageCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command != static_cast<std::uint32_t>(kComparePage)) return false;
  CViewCutPage* view = FramePageView(frame);
  const foundation::CStockRecord* current = view != nullptr ? view->GetStockForMode() : nullptr;
  if (current == nullptr) return false;
  // Copies: the page that held them may change while the other page opens.
  const foundation::StockCode code = current->Code();
  std::vector<foundation::CStockRecord*> list;
  if (const auto* held = view->GetInstrumentList()) list = *held;
  childframe::CZQChildFrame* opened = OpenPageByCommand(kComparePage, true, 0, nullptr);
  auto* compare = dynamic_cast<CViewCompare*>(opened != nullptr ? FramePageView(*opened) : nullptr);
  if (compare == nullptr) return false;
  // Day bars in the period word; the page picks the index or plain K-line itself.
  settings::CodeRecord record = *compare->GetCodeRecord();
  record.code = code;
  record.flags = (record.flags & 0xFF00FF00u) | 0x00030006u;
  compare->AssignCodeRecord(record);
  compare->ChangeCode(record, true, true, 0, false);
  if (!list.empty()) compare->SetInstrumentList(compare->GetCodeRecord(), &list, -1);
  opened->SetCurrentView(compare);
  opened->RequestAllData();
  return true;
}

}  // namespace pages
