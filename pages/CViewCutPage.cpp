#include "pages/CViewCutPage.h"

#include "charts/cuts/CCutBase.h"

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/TechPageCommands.h"
#include "pages/PageMenus.h"

#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "childframe/CZQChildFrame.h"
#include "controls/SplitterWnd.h"
#include "frame/CommandUi.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "foundation/CommManager.h"
#include "foundation/MarketType.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockLookup.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/COrvCoolTab.h"
#include "views/CViewObject.h"

namespace pages {

const platform::CRuntimeClass CViewCutPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewCutPage>("CViewCutPage", &views::CZQBaseView::kRuntimeClass);

namespace {

LinkedUnitIdsHook& LinkedIdsSlot() {
  static LinkedUnitIdsHook hook;
  return hook;
}
RightPanelHook& RightPanelSlot() {
  static RightPanelHook hook;
  return hook;
}
ExportDialogHook& ExportDialogSlot() {
  static ExportDialogHook hook;
  return hook;
}
ChartTextExportHook& ChartExportSlot() {
  static ChartTextExportHook hook;
  return hook;
}
foundation::StockCode& LastLinked() {
  static foundation::StockCode code;
  return code;
}

// The information connection's kind in the communication manager.
constexpr int kInfoConnectionKind = 3;
constexpr int kKeyPageDown = 34;
constexpr std::uint32_t kFlagsIndexPage = 0x30;
constexpr std::uint32_t kFlagsNoRights = 0x35;

CViewCutPage* AsPage(QWidget* widget) { return qobject_cast<CViewCutPage*>(widget); }

}  // namespace

bool CViewCutPage::IsInfoAnswer(const CommEvent* event) const {
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(kInfoConnectionKind);
  return event != nullptr && channel != nullptr && channel->HasHandle() && event->handle == channel->Handle();
}

std::string DamagedPageText(const std::string& pageName) {
  return QString::fromUtf8(kDamagedPageText).replace(QStringLiteral("%s"), QString::fromStdString(pageName)).toStdString();
}

void InstallLinkedUnitIds(LinkedUnitIdsHook hook) { LinkedIdsSlot() = std::move(hook); }
void InstallRightPanel(RightPanelHook hook) { RightPanelSlot() = std::move(hook); }
int RunRightPanel(CViewCutPage& page, int kind, const foundation::CStockRecord* stock, bool noStockSync) {
  return RightPanelSlot() ? RightPanelSlot()(page, kind, stock, noStockSync) : 0;
}
void InstallExportDialog(ExportDialogHook hook) { ExportDialogSlot() = std::move(hook); }
void InstallChartTextExport(ChartTextExportHook hook) { ChartExportSlot() = std::move(hook); }
const foundation::StockCode& LastLinkedStock() { return LastLinked(); }
void SetLastLinkedStock(const foundation::StockCode& code) { LastLinked() = code; }

std::vector<std::string> CViewCutPage::CollectLinkedUnitIds(bool allWhenNone) const {
  std::vector<std::string> ids;
  if (LinkedIdsSlot()) ids = LinkedIdsSlot()(std::to_string(GetUnitId()), *this);
  if (!ids.empty() || !allWhenNone) return ids;
  for (views::CZQBaseView* view : GetFrameUnitViews()) {
    if (view->HasViewFlag(kViewFlagNoLinking) == 0) ids.push_back(std::to_string(UnitIdOfView(view)));
  }
  return ids;
}

views::CZQBaseView* CViewCutPage::CreateUnitView(const std::string& className) {
  std::unique_ptr<views::CZQBaseView> view = CreatePageView(className);
  if (view == nullptr) return nullptr;
  view->setParent(this);
  return view.release();
}

int AutoPageIntervalMs(const std::string* optionText) {
  if (optionText == nullptr) return 1000;
  bool ok = false;
  const double seconds = QString::fromStdString(*optionText).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(seconds) || seconds <= 0) return 1000;
  // Whole milliseconds; an interval of a day at most keeps the timer in range.
  const double ms = std::min(std::trunc(seconds * 1000.0), 86400000.0);
  return ms < 1 ? 1000 : static_cast<int>(ms);
}

StockKindChange KindForStock(int kind, std::uint32_t flags, const foundation::CStockRecord& stock, bool rightsFunction20) {
  const bool index = views::IsIndexType(stock.Code().marketType);
  const int indexKind = views::GetIndexPageKind(stock);
  StockKindChange change{kind, static_cast<int>(flags), true, true};
  const bool highZero = (flags >> 16) == 0;
  if (kind == 105 || kind == 36 || kind == 117) return change;
  if (kind == 96) {
    if (index) change = {indexKind, static_cast<int>(kFlagsIndexPage), false, true};
    return change;
  }
  if ((kind >= 16 && kind <= 34) || kind == 40) {
    change = {index ? indexKind : 96, static_cast<int>(kFlagsIndexPage), false, true};
    return change;
  }
  if ((kind >= 160 && kind <= 163) || kind < 0) {
    change.copyStock = highZero;
    return change;
  }
  if (kind == 0) return {indexKind, static_cast<int>(rightsFunction20 ? kFlagsIndexPage : kFlagsNoRights), false, true};
  return {96, static_cast<int>(kFlagsIndexPage), false, true};
}

int ToolBarIdOfKind(int kind) {
  switch (kind) {
    case 36: case 105: return 30863;
    case 96: case 113: case 115: return 30864;
    case 130: case 131: case 132: case 134: case 135: case 136: case 137: case 144: case 153: case 272: return 30862;
    default: return -1;
  }
}

CViewCutPage::CViewCutPage(QWidget* parent) : views::CZQBaseView(parent) { setObjectName(QStringLiteral("CViewCutPage")); }

// The splitter, its panes and the grid are child widgets and go with the page.
CViewCutPage::~CViewCutPage() {
  ReleaseTableWindows();
  SetLinkedPage(nullptr);
}

childframe::CZQChildFrame* CViewCutPage::GetPageFrame() const { return childframe::FindParentChildFrame(this); }

std::vector<views::CZQBaseView*> CViewCutPage::GetFrameUnitViews() const {
  std::vector<views::CZQBaseView*> views;
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return views;
  for (platform::WindowHandle handle : frame->ViewHandles()) {
    if (auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(handle))) views.push_back(view);
  }
  return views;
}

// --- Answers ---

platform::LResult CViewCutPage::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) return DeliverAnswer(reinterpret_cast<const CommEvent*>(lParam));
  if (const int interval = RunChartIntervalMessage(*this, message, wParam, lParam); interval >= 0) return interval;
  if (message == charts::ChartButtonMessage()) {
    // A press on one of the page's own title buttons.
    ChartButtonRequest button;
    button.id = static_cast<std::int32_t>(wParam);
    if (lParam != 0) button.rect = *reinterpret_cast<const QRect*>(lParam);
    return OnObjectRequest(kRequestButton, &button);
  }
  if (message == charts::TopButtonMessage()) {
    // A press on a button of the chart's top strip: its function, a command sent on to the frame
    // or one of the page's own actions.
    ChartButtonRequest button;
    button.id = static_cast<std::int32_t>(wParam);
    button.flags = static_cast<std::uint32_t>(lParam);
    return OnObjectRequest(kRequestButton, &button);
  }
  if (platform::LResult result = 0; OnPageLinkMessage(message, result)) return result;
  if (message == kMsgPageKeyDown && (wParam == kZoomRecordStep || wParam == kZoomRecordRange)) {
    // A chart's zoom record reaches the page's object whole, with its address intact.
    MainObjectHook(static_cast<std::intptr_t>(wParam), static_cast<std::intptr_t>(lParam));
    return 1;
  }
  if (message == kMsgPageKeyDown) {
    const auto word = static_cast<std::uint32_t>(lParam);
    return OnPageKeyDown(static_cast<int>(wParam), static_cast<int>(word & 0xFFFF), 0);
  }
  if (message == kMsgPanMode) return OnPanMode(wParam, reinterpret_cast<const PageNotify*>(lParam));
  if (message == kMsgObjectMessage) return OnObjectMessage(wParam, lParam);
  if (message == kMsgPageWheel) {
    const auto word = static_cast<std::uint32_t>(wParam);
    const auto packed = static_cast<std::uint32_t>(lParam);
    const QPoint global(static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16));
    return OnPageWheel(word & 0xFFFF, static_cast<std::int16_t>(word >> 16), global);
  }
  if (message == kMsgWheelKey) {
    OnWheelKey(static_cast<int>(wParam));
    return 0;
  }
  if (message == frame::CompileDragDataMessage()) return OnCompileDragData(static_cast<int>(wParam), lParam);
  if (message == grids::CoolTabChangeMessage()) {
    return OnActiveTabChanged(static_cast<std::intptr_t>(wParam), reinterpret_cast<const grids::CoolTabNotify*>(lParam));
  }
  if (message == grids::CoolTabRightButtonMessage()) {
    return BuildFormulaTabMenu(static_cast<int>(wParam), reinterpret_cast<const grids::CoolTabNotify*>(lParam));
  }
  if (message == frame::CompileUpdateDataMessage()) return OnSettingsChange(message, lParam);
  return views::CZQBaseView::OnMessage(message, wParam, lParam);
}

int CViewCutPage::OnCommData(const CommEvent* event) { return OnPageCommData(0, event); }

int CViewCutPage::OnPageCommData(platform::WParam wParam, const CommEvent* event) {
  if (IsInfoAnswer(event)) {
    if (event->state != comm_event::kAnswerComplete) return 0;
    if (GetMainObject() != nullptr) {
      const std::vector<views::CViewObject*> objects = m_objects;
      for (views::CViewObject* object : objects) {
        if (views::CViewObject::IsLive(object)) object->OnInfoData(event, this);
      }
    }
    CViewCutPage* linked = GetLinkedPage();
    if (linked != nullptr && linked != this) {
      if (views::CViewObject* manager = linked->GetRightPanelManager()) manager->OnInfoData(event, linked);
    }
    return 0;
  }
  if (IsTableMode()) return m_table->OnCommData(wParam, event);
  if (GetMainObject() == nullptr) return kCommDataAnswer;
  const std::vector<views::CViewObject*> objects = m_objects;
  for (views::CViewObject* object : objects) {
    if (views::CViewObject::IsLive(object) && object->IsVisible()) object->OnCommData(event, this);
  }
  return kCommDataAnswer;
}

int CViewCutPage::DeliverAnswer(const CommEvent* event) {
  // A page may stand in more than one group (a unit that is also the linked page): it takes the
  // answer once, or its objects would count a tick twice.
  std::unordered_set<const QObject*> reached;
  auto deliver = [&](views::CZQBaseView* view) {
    if (view == nullptr || view->IsDestroyed() || !reached.insert(view).second) return;
    if (auto* page = AsPage(view)) {
      page->OnPageCommData(0, event);
    } else {
      view->OnCommData(event);
    }
  };
  deliver(this);
  // A frame of several views hands every answer to each of them itself.
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame != nullptr && !frame->IsMultiViewFrame()) {
    for (views::CZQBaseView* view : GetFrameUnitViews()) deliver(view);
  }
  deliver(m_linkedPage.data());
  const std::vector<QPointer<CViewCutPage>> children = m_childPages;
  for (const QPointer<CViewCutPage>& child : children) deliver(child.data());
  return kCommDataAnswer;
}

// --- Linked and child pages ---

CViewCutPage* CViewCutPage::GetLinkedPage() {
  if (m_linkedPage != nullptr) return m_linkedPage.data();
  if (IsRightHandPage()) return this;
  return FrameRightHandPage();
}

void CViewCutPage::SetLinkedPage(CViewCutPage* page) {
  CViewCutPage* previous = m_linkedPage.data();
  if (page == nullptr && previous != nullptr && previous->m_linkedPage == this) previous->m_linkedPage = nullptr;
  m_linkedPage = page;
  if (page != nullptr) page->m_linkedPage = this;
}

int CViewCutPage::AddChildPage(CViewCutPage* page) {
  if (page == nullptr) return -1;
  m_childPages.emplace_back(page);
  page->m_linkedPage = this;
  return static_cast<int>(m_childPages.size()) - 1;
}

void CViewCutPage::PassStockToChildPages(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return;
  const std::vector<QPointer<CViewCutPage>> children = m_childPages;
  for (const QPointer<CViewCutPage>& child : children) {
    if (child != nullptr) child->ChangeStock(stock, 1, nullptr);
  }
}

bool CViewCutPage::IsTableMode() const {
  if (m_table == nullptr || IsShuttingDown()) return false;
  platform::Window* window = m_table->Window();
  return window != nullptr && window->parentWidget() == this;
}

const foundation::CStockRecord* CViewCutPage::GetTableStock() {
  return IsTableMode() ? m_table->CurrentStock() : nullptr;
}

const foundation::CStockRecord* CViewCutPage::GetStockForMode() {
  if (GetMainObject() == nullptr && IsTableMode()) {
    if (const foundation::CStockRecord* stock = GetTableStock()) return stock;
  }
  return views::CZQBaseView::GetStockForMode();
}

// --- Instruments ---

bool CViewCutPage::IsChartPage() const {
  switch (GetPageType()) {
    case 3: case 4: case 5: case 6: case 7: case 9: case 15: case 17: return true;
    default: return false;
  }
}

bool CViewCutPage::ChangeStock(const foundation::CStockRecord* stock, std::uint32_t flags,
                               const std::vector<foundation::CStockRecord*>* codes) {
  if (IsTableMode() || stock == nullptr) return false;
  settings::CodeRecord record = m_record;
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool rights20 = config == nullptr || config->UserRights().HasRight(20);
  const StockKindChange change = KindForStock(record.kind, flags, *stock, rights20);
  record.kind = change.kind;
  if (!change.keepFlags) record.flags = change.flags;
  if (change.copyStock) record.code = stock->Code();
  ChangeCode(record, true, true, 0, false);
  // A page without a code-list provider keeps the record itself.
  m_record.kind = record.kind;
  m_record.flags = record.flags;
  if (change.copyStock) m_record.code = record.code;
  RecalcLayout(QRect(), -1);
  if ((flags & 0xFFFF) != 0) RequestData();
  if (codes != nullptr) SetInstrumentList(&record, codes, -1);
  RefreshMainTitle();
  return true;
}

int CViewCutPage::SwitchRightPanel(int kind, const foundation::CStockRecord* stock, bool noStockSync) {
  if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && frame->GetCurrentView() != this) {
    frame->SetCurrentView(this);
  }
  if (stock == nullptr && GetMainObject() != nullptr) stock = GetMainObject()->GetStockRecord();
  if (m_linkedPage == nullptr) {
    PassStockToChildPages(stock);
    return 0;
  }
  CViewCutPage* linked = GetLinkedPage();
  if (linked == nullptr || !RightPanelSlot()) return 0;
  const int switched = RightPanelSlot()(*linked, kind, stock, noStockSync);
  if (!noStockSync && IsChartPage() && stock != nullptr) PassStockToChildPages(stock);
  return switched;
}

// --- Timers ---

void CViewCutPage::SetAutoPageChange(bool on) {
  if (GetMainObject() == nullptr) return;
  m_autoPageChange = on;
  if (!on) {
    KillTimer(kAutoPageChangeTimer);
    return;
  }
  settings::CSysOptionItem* option =
      settings::GetSysConfig() != nullptr ? settings::GetSysConfig()->GetOptionItem(kOptionAutoPageSeconds) : nullptr;
  const int interval = AutoPageIntervalMs(option != nullptr ? &option->value : nullptr);
  // An option that gave no interval of its own says 1 second from now on.
  if (option != nullptr && AutoPageIntervalMs(&option->value) == 1000 && option->value != "1") option->value = "1";
  SetTimer(kAutoPageChangeTimer, interval);
}

void CViewCutPage::ArmDeferredCommand(std::vector<std::byte> data) {
  m_deferred.data = std::move(data);
  m_deferred.timer = DeferredTimerId();
  SetTimer(m_deferred.timer, kDeferredCommandMs);
}

void CViewCutPage::OnTimer(platform::TimerId id) {
  if (id == kAutoPageChangeTimer) {
    SetAutoPageChange(false);
    OnViewKeyDown(kKeyPageDown, 1, 0);
    SetAutoPageChange(true);
    return;
  }
  if (id != 0 && id == DeferredTimerId() && m_deferred.kind == kDeferredCommandKind) {
    KillTimer(id);
    m_deferred.timer = 0;
    // The instrument of the last key; the main object's when the block names none.
    const foundation::CStockRecord* stock = nullptr;
    if (m_deferred.data.size() == sizeof(foundation::StockCode)) {
      foundation::StockCode code;
      std::memcpy(&code, m_deferred.data.data(), sizeof code);
      stock = marketdata::FindStock(&code, false);
    }
    if (stock == nullptr && GetMainObject() != nullptr) stock = GetMainObject()->GetStockRecord();
    RequestPageData(kReasonChangeStock, stock, true, false);
    return;
  }
  views::CZQBaseView::OnTimer(id);
}

void CViewCutPage::OnDestroy() {
  ReleaseTableWindows();
  SetLinkedPage(nullptr);
  KillTimer(kAutoPageChangeTimer);
  KillTimer(RefreshTimerId());
  if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && frame->GetCurrentView() == this) {
    frame->SetCurrentView(nullptr);
  }
  views::CZQBaseView::OnDestroy();
}

// --- Requests ---

void CViewCutPage::RequestData() {
  if (GetMainObject() != nullptr) {
    views::CZQBaseView::RequestData();
  } else if (IsTableMode()) {
    m_table->RequestData();
  }
}

childframe::RequestBuffer CViewCutPage::BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) {
  if (GetMainObject() != nullptr) return views::CZQBaseView::BuildRequest(tag, mode, items);
  if (IsTableMode()) return m_table->BuildRequest(tag, mode, items);
  return {};
}

// --- Drawing and layout ---

void CViewCutPage::OnPaint(QPainter& painter, const QRect& dirty) {
  // A table or a split without a chart of its own covers the page.
  if (IsTableMode() || (m_firstPane != nullptr && m_secondPane != nullptr && GetMainObject() == nullptr)) return;
  views::CZQBaseView::OnPaint(painter, dirty);
}

void CViewCutPage::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  if (m_splitter != nullptr) m_splitter->setGeometry(rect());
  if (m_grid != nullptr) m_grid->setGeometry(rect());
  RecalcLayout(QRect(), -1);
}

void CViewCutPage::LayoutBars() {
  views::CZQBaseView::LayoutBars();
  // The table lies between the bars, so that neither is covered.
  if (IsTableMode()) m_table->Window()->setGeometry(ClientLessBar());
}

// --- Titles ---

std::string CViewCutPage::GetPeriodName() const {
  int units = 0, dataKind = 0;
  std::string name;
  marketdata::GetPeriodInfo(GetPeriod(), units, dataKind, &name);
  return name;
}

std::string CViewCutPage::GetPrintTitle() const {
  auto* self = const_cast<CViewCutPage*>(this);
  const foundation::CStockRecord* stock = self->GetCurrentStock();
  if (stock == nullptr) return views::CZQBaseView::GetPrintTitle();
  const std::string market(foundation::GetMarketClassName(stock->Code().marketType));
  std::string kind = market;
  switch (GetPageType()) {
    case 1: kind += "报价表"; break;
    case 2: kind += "排名报价表"; break;
    case 3: kind += "分时走势"; break;
    case 4: kind += GetPeriodName(); break;
    case 5: kind = "大盘" + GetPeriodName(); break;
    case 6: case 9: kind = "大盘分时走势"; break;
    case 7: kind = "大盘ADM分时走势"; break;
    case 15: kind = "星空图"; break;
    default: break;
  }
  return " " + stock->GetName() + "-" + stock->GetCodeText() + " " + kind + " ";
}

std::string CViewCutPage::GetPageTitle() const {
  if (IsTableMode()) return m_table->Title();
  const foundation::CStockRecord* stock = const_cast<CViewCutPage*>(this)->GetCurrentStock();
  return stock != nullptr ? stock->GetName() : std::string();
}

void CViewCutPage::RefreshMainTitle() {
  std::string text = GetPageTitle();
  if (HasViewFlag(kViewFlagBasicAnalysis) != 0) {
    text = "基本面分析";
    if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && !frame->windowTitle().isEmpty()) {
      text = frame->windowTitle().toStdString();
    }
  }
  if (CMainFrame* main = CMainFrame::Instance()) main->UpdateMainTitle(text);
  ShowFrameToolBar();
}

int CViewCutPage::GetToolBarId() const {
  const int kindMode = views::PageModeOfKind(m_record.kind);
  if (IsPageMode(3) && kindMode != 0 && kindMode != 3) return -1;
  return ToolBarIdOfKind(m_record.kind);
}

void CViewCutPage::ShowFrameToolBar() {
  childframe::CZQChildFrame* frame = GetPageFrame();
  // The frame's bar follows the page it shows (the chart pane of a page with a side pane).
  if (frame == nullptr || FramePageView(*frame) != this) return;
  frame->ShowPageToolBar(GetToolBarId());
}

// --- Printing and export ---

void CViewCutPage::PrintPage(QPainter& painter, const QRect& printable, int currentPage, int maxPage) {
  if (IsTableMode()) {
    m_table->Print(painter, printable);
    return;
  }
  views::CZQBaseView::PrintPage(painter, printable, currentPage, maxPage);
}

bool CViewCutPage::AskExportPath(int kinds, std::string& path, int* chosen) {
  if (!ExportDialogSlot()) {
    platform::MessageBox(this, "「导出文件」暂不可用");
    return false;
  }
  // In: the kinds mask the dialog offers; out: the index of the kind chosen.
  int kind = kinds;
  if (!ExportDialogSlot()(this, path, kind) || path.empty()) return false;
  if (chosen != nullptr) *chosen = kind;
  const QString quoted = QString::fromStdString(path);
  const bool exists = QFileInfo::exists(quoted);
  const QString question = exists ? QStringLiteral("文件：%1已存在，确定要覆盖吗？").arg(quoted)
                                  : QStringLiteral("确定输出文件到：%1吗？").arg(quoted);
  platform::MessageBoxStyle style;
  style.buttons = platform::MessageBoxButtons::YesNo;
  style.icon = platform::MessageBoxIcon::Warning;
  return platform::MessageBox(this, question.toStdString(), style, "确认提示") == platform::MessageBoxAnswer::Yes;
}

bool CViewCutPage::ExportData() {
  std::string path;
  int kind = 0;
  if (!AskExportPath(0, path, &kind)) return false;
  if (IsTableMode()) return m_table->Export(path, kind, parentWidget());
  views::CViewObject* main = GetMainObject();
  if (main == nullptr) return false;
  if (kind == 2) return SaveAsBitmap(path);
  return ChartExportSlot() && ChartExportSlot()(*main, path, kind, parentWidget());
}

CViewCutPage* FramePageView(childframe::CZQChildFrame& frame) {
  if (CViewCutPage* page = AsPage(frame.GetCurrentView())) return page;
  if (CViewCutPage* page = AsPage(platform::Window::FromHandle(frame.ActiveView()))) return page;
  for (platform::WindowHandle handle : frame.ViewHandles()) {
    if (CViewCutPage* page = AsPage(platform::Window::FromHandle(handle))) return page;
  }
  return nullptr;
}

namespace {

// The empty analysis unit that has the keys on a split page (the empty page that 新建页面 and
// 拆分页面 open): nothing in it and not split yet; null when there is none.
CZQSplitViewBase* EmptyCommandUnit(childframe::CZQChildFrame& frame) {
  CZQSplitViewBase* unit = FindCommandUnit(frame);
  if (unit == nullptr || unit->IsSplit() || unit->CurrentView() != nullptr || unit->GetMainObject() != nullptr) return nullptr;
  return unit;
}

// 左右分割 and 上下分割: an empty page splits into two units; on a split page its empty unit does.
bool SplitEmptyPage(childframe::CZQChildFrame& frame, int mode) {
  if (CViewCutPage* page = FramePageView(frame); page != nullptr && page->CanSplitPage()) return page->SplitPage(mode);
  CZQSplitViewBase* unit = EmptyCommandUnit(frame);
  return unit != nullptr && unit->InsertUnit(mode == kSplitColumns ? UnitSplit::kColumns : UnitSplit::kRows, false);
}

}  // namespace

bool UpdateActiveTechCut() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  CViewCutPage* page = frame != nullptr ? AsPage(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
  if (page == nullptr) return false;
  auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject());
  // A right-hand page shows no chart of its own: the one beside it is meant.
  if (cut == nullptr && page->LinkedPage() != nullptr && page->LinkedPage() != page) {
    cut = dynamic_cast<charts::CCutTechAnalysis*>(page->LinkedPage()->GetMainObject());
  }
  if (cut == nullptr || !views::CViewObject::IsLive(cut)) return false;
  cut->RefreshPaneAtBar(nullptr, -1);
  return true;
}

bool RunPageViewCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command == kCommandMaximizeUnit) {
    CZQSplitViewBase* unit = FindCommandUnit(frame);
    return unit != nullptr && CViewCutPage::MaximizeUnit(unit);
  }
  if (command == kCommandSplitColumns) return SplitEmptyPage(frame, kSplitColumns);
  if (command == kCommandSplitRows) return SplitEmptyPage(frame, kSplitRows);
  CViewCutPage* page = FramePageView(frame);
  if (page == nullptr) return false;
  switch (command) {
    case kCommandAutoPageChange:
      page->SetAutoPageChange(!page->IsAutoPageChange());
      return true;
    case kCommandExportData: return page->ExportData();
    case kCommandPanMode:
      platform::SendMessage(page->Handle(), kMsgPanMode, kPanToggle, 0);
      return true;
    case kCommandLargeQuote: return page->OnCommand(command);
    default: return false;
  }
}

bool UpdatePageViewCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui) {
  switch (ui.command) {
    case kCommandSplitColumns:
    case kCommandSplitRows: {
      // Only an empty page (or the empty unit of a split page) splits into two units.
      const CViewCutPage* page = FramePageView(frame);
      ui.enabled = (page != nullptr && page->CanSplitPage()) || EmptyCommandUnit(frame) != nullptr;
      return true;
    }
    case kCommandMaximizeUnit: {
      // A unit beside others takes the page.
      const CZQSplitViewBase* unit = FindCommandUnit(frame);
      ui.enabled = unit != nullptr && qobject_cast<controls::ST_SplitterWnd*>(unit->parentWidget()) != nullptr;
      return true;
    }
    default: return false;
  }
}

void RegisterPageViewBase() {
  if (platform::FindRuntimeClass(CViewCutPage::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewCutPage::kRuntimeClass);
  }
  RegisterPageMenus();
  RegisterPageToolBars();
}

}  // namespace pages
