#include "grids/reports/CTableBaseWnd.h"

#include <QtCore/QString>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "controls/Resources.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "grids/controls/CTableScrollBar.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CGridTableReport.h"
#include "platform/Archive.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace grids {
namespace {

constexpr int kTabFontItem = 2008;        // "Tab标签文本"
constexpr int kReportTabFontItem = 2029;  // "报价页面Tab标签文本"
constexpr int kBackgroundColourItem = 4;  // "背景"
constexpr int kSplitterWidth = 5;
// The smallest archive part of one tab: a caption's length byte and a code record.
constexpr std::size_t kMinTabPartBytes = 1 + 4 + 4 + 2 + 1 + 32;

ReportHtmlViewMaker& HtmlViewMaker() {
  static ReportHtmlViewMaker maker;
  return maker;
}

int AdvanceInt(const char* key, int fallback) {
  return platform::ReadProfileInt(foundation::GetAdvanceFileCfgPath(), kTabSettingsSection, key, fallback);
}

}  // namespace

void InstallReportHtmlView(ReportHtmlViewMaker maker) { HtmlViewMaker() = std::move(maker); }

bool HasReportHtmlView() { return static_cast<bool>(HtmlViewMaker()); }

QWidget* MakeReportHtmlView(QWidget* parent, const std::string& address) {
  return HtmlViewMaker() ? HtmlViewMaker()(parent, address) : nullptr;
}

const platform::CRuntimeClass CTableBaseWnd::kRuntimeClass =
    platform::MakeRuntimeClass<CTableBaseWnd>("CTableBaseWnd", &platform::CObject::kRuntimeClass);

namespace {
[[maybe_unused]] const bool kTableWindowRegistered = platform::RegisterRuntimeClass(&CTableBaseWnd::kRuntimeClass);
}  // namespace

CTableBaseWnd::CTableBaseWnd() : m_spare(this) {
  m_hbarWidth = AdvanceInt(kHorzBarWidthKey, 0);
  setMouseTracking(true);
}

CTableBaseWnd::~CTableBaseWnd() {
  ClearTabs(true);
  m_classMap.clear();
}

// ---- Creation and structure ----

bool CTableBaseWnd::Create(const settings::CodeRecord* rec, const QRect& rect, QWidget* parent, int id) {
  if (m_strip != nullptr) return false;
  m_parent = parent;
  if (parent != nullptr) platform::Window::setParent(parent);
  setGeometry(rect);
  if (OnCreate() != 0) return false;
  m_tabsAtTop = AdvanceInt(kTabsAtTopKey, 0) != 0;
  std::uint32_t style = 0x20000;
  if (m_tabsAtTop) {
    style |= 0x328000;
  } else {
    style |= 0x308000;
    if (AdvanceInt(kShowMarketSettingsKey, 0) != 0) style |= cool_tab::kSettingsButton;
  }
  m_strip = new COrvCoolTab(style);
  if (!m_strip->Create(this, cool_tab::kWindowStyle, -1)) {
    delete m_strip;
    m_strip = nullptr;
    return false;
  }
  settings::CSysConfig* config = settings::GetSysConfig();
  m_strip->SetAppearance(config != nullptr ? config->FindFontItem(kReportTabFontItem) : nullptr);
  m_strip->AddStandardTabs(m_standardTabFlags);
  std::vector<std::string> lines;
  int active = -1;
  CReportTablePage* page = Page();
  // A page record without lines (a page that never saved its tabs) leaves the tabs to the files.
  const bool withPage = page != nullptr && page->GetReportTabRecord(lines, active) && !lines.empty();
  LoadReportTabs(rec, 0, "", withPage ? &lines : nullptr, withPage);
  show();
  Relayout();
  return true;
}

int CTableBaseWnd::OnCreate() {
  m_hbar = new CTableScrollBar(Qt::Horizontal, this);
  m_vbar = new CTableScrollBar(Qt::Vertical, this);
  m_hbar->setObjectName(QStringLiteral("bar%1").arg(kHorzBarId));
  m_vbar->setObjectName(QStringLiteral("bar%1").arg(kVertBarId));
  m_skin = controls::LoadBitmapResource(kTableBarSkin);
  for (CTableScrollBar* bar : {m_hbar, m_vbar}) {
    bar->setGeometry(QRect());
    if (!m_skin.isNull()) bar->SetBitmap(m_skin);
    bar->show();
  }
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    if (settings::CFontItem* font = config->FindFontItem(kTabFontItem)) setFont(font->GetFont());
  }
  return 0;
}

void CTableBaseWnd::OnDestroy() {
  ClearTabs(true);
  if (m_htmlView != nullptr) {
    m_htmlView->deleteLater();
    m_htmlView = nullptr;
  }
  platform::Window::OnDestroy();
}

void CTableBaseWnd::focusInEvent(QFocusEvent* event) {
  platform::Window::focusInEvent(event);
  if (m_table != nullptr && m_table->isVisible()) m_table->setFocus(event->reason());
}

void CTableBaseWnd::keyPressEvent(QKeyEvent* event) {
  if (m_passingKeyToTable || m_table == nullptr || !m_table->isVisible() || window()->focusWidget() != this) {
    platform::Window::keyPressEvent(event);
    return;
  }
  m_table->setFocus(Qt::OtherFocusReason);
  QKeyEvent press(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
  m_passingKeyToTable = true;
  // A key the table passes on comes back here as it does from the table with the focus.
  QCoreApplication::sendEvent(m_table, &press);
  m_passingKeyToTable = false;
  event->accept();
}

void CTableBaseWnd::DeleteTable() {
  CZQGridTable* table = m_table.data();
  m_table = nullptr;
  if (table == nullptr) return;
  // No tab keeps a pointer to a table that is gone.
  for (auto& tab : m_tabs) {
    if (tab->table == table) tab->table = nullptr;
  }
  if (m_spare.table == table) m_spare.table = nullptr;
  for (CTableScrollBar* bar : {m_hbar, m_vbar}) {
    if (bar != nullptr && bar->Target() == table) bar->SetTarget(nullptr);
  }
  delete table;
}

void CTableBaseWnd::AdoptTable(CZQGridTable* table) {
  if (table == m_table.data()) return;
  DeleteTable();
  m_table = table;
  Relayout();
}

int CTableBaseWnd::OpenRecord(const settings::CodeRecord& record) {
  const int shown = SetMarket(&record, nullptr, true);
  return shown != 0 || GetGrid() != nullptr ? 1 : 0;
}

void CTableBaseWnd::ClearTabs(bool deleteTable) {
  m_tabs.clear();
  // The class map keeps the classes it has seen, not the records that are gone.
  for (auto& [marketClass, record] : m_classMap) record = nullptr;
  m_spare.table = nullptr;
  if (m_strip != nullptr && !m_strip->IsDestroyed()) {
    m_strip->DeleteAllItems();
    m_strip->RemoveCustomItems();
  }
  if (deleteTable) DeleteTable();
  m_tabLines.clear();
}

CZQGridTable* CTableBaseWnd::GetGrid() const { return m_table.data(); }

const settings::CodeRecord* CTableBaseWnd::GetCurrentMarketRecord() const {
  return m_table != nullptr ? &m_table->GetCurrentMarket() : nullptr;
}

QWidget* CTableBaseWnd::SetParent(QWidget* newParent) {
  // The table finds its page among its ancestors; nothing to tell it here.
  if (newParent == m_parent.data()) return nullptr;
  QWidget* previous = m_parent.data();
  m_parent = newParent;
  platform::Window::setParent(newParent);
  if (newParent != nullptr) show();
  return previous;
}

CReportTablePage* CTableBaseWnd::Page() const { return dynamic_cast<CReportTablePage*>(m_parent.data()); }

CTableScrollBar* CTableBaseWnd::GetHostScrollBar(int which, QWidget* caller) {
  CTableScrollBar* bar = which == 0 ? m_hbar : which == 1 ? m_vbar : nullptr;
  if (bar != nullptr) bar->SetTarget(qobject_cast<CZQGridCtrl*>(caller));
  return bar;
}

controls::CSkinScrollBar* CTableBaseWnd::GetGridScrollBar(bool vertical) {
  return GetHostScrollBar(vertical ? 1 : 0, m_table.data());
}

bool CTableBaseWnd::IsHtmlPage() const {
  const CReportTablePage* page = Page();
  return page != nullptr && page->IsHtmlReportPage();
}

int CTableBaseWnd::GetHorzScrollBarWidth() const {
  if (IsHtmlPage() || m_hbar == nullptr || m_hbar->isHidden()) return 0;
  return m_hbarWidth;
}

// ---- Layout ----

int CTableBaseWnd::TabHeight(bool customItems) const {
  if (!m_showTabs || m_strip == nullptr) return 0;
  const bool hasItems = m_strip->GetItemCount() > 0 || (customItems && m_strip->CustomItemCount() > 0);
  if (!IsHtmlPage() && !hasItems) return 0;
  QRect preferred;
  m_strip->GetPreferredRect(preferred);
  return std::max(0, preferred.height());
}

int CTableBaseWnd::VertBarWidth() const {
  if (IsHtmlPage() || m_vbar == nullptr) return 0;
  if (!m_skin.isNull()) return m_skin.width() / 9;
  return m_vbar->width();
}

void CTableBaseWnd::Relayout() { Layout(std::max(1, width()), std::max(1, height())); }

void CTableBaseWnd::OnSize(int width, int height) {
  if (width == 0 && height == 0) return;
  Layout(width, height);
}

void CTableBaseWnd::Layout(int, int) {
  if (m_strip == nullptr) return;
  QRect c = rect();
  if (UseHtmlReport()) {
    const int half = c.width() / 2;
    if (m_htmlView != nullptr) m_htmlView->setGeometry(QRect(half, 0, c.right() + 1 - half, c.height()));
    c.setRight(c.left() + half - 1);
  }
  const int cw = c.width();
  const int tab = TabHeight(true);
  const int hw = std::min(GetHorzScrollBarWidth(), cw);
  const int left = c.left();
  const int right = c.left() + cw;  // exclusive
  const int bottom = c.top() + c.height();
  auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
  if (m_table == nullptr) {
    m_strip->setGeometry(box(left, bottom - tab, right - hw, bottom));
  } else {
    const int vw = VertBarWidth();
    int gTop = c.top();
    int gBottom = bottom - tab;
    int gRight = right;
    if (!m_vbar->isHidden()) gRight -= vw;
    QRect vbar;
    if (!m_tabsAtTop) {
      m_hbar->setGeometry(QRect(right - hw, gBottom, hw, tab));
      vbar = QRect(gRight, 0, vw, gBottom - gTop);
      m_splitter = box(right - hw - kSplitterWidth, gBottom - 2, right - hw, gBottom + tab);
      m_strip->setGeometry(box(left, gBottom, right - hw - kSplitterWidth, gBottom + tab));
    } else {
      gTop += tab;
      gBottom += tab;
      m_hbar->setGeometry(QRect(right, 0, 0, tab));
      vbar = QRect(gRight, tab, vw, gBottom - gTop);
      m_splitter = box(right - kSplitterWidth, 0, right, tab);
      m_strip->setGeometry(box(left, 0, right - kSplitterWidth, tab));
    }
    QRect g = box(left, gTop, gRight, gBottom);
    if (m_htmlMode && m_htmlView != nullptr) {
      g.setRight(g.right() + vw);
      m_htmlView->setGeometry(g);
      if (m_table->isVisible()) m_table->hide();
      vbar.moveLeft(g.right() + 1);
    } else {
      m_table->setGeometry(g);
    }
    m_vbar->setGeometry(vbar);
  }
  if (CReportTablePage* page = Page()) {
    if (QWidget* repaint = page->GetRepaintWindow()) repaint->update();
  }
  update();
}

// ---- Splitter, mouse and painting ----

void CTableBaseWnd::ApplyCursor(QPoint point) {
  if (!m_splitter.isEmpty() && m_splitter.contains(point)) {
    setCursor(Qt::SizeHorCursor);
  } else {
    unsetCursor();
  }
}

void CTableBaseWnd::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button == Qt::LeftButton) OnLButtonDown(0, point);
  if (button == Qt::RightButton) OnRButtonDown(0, point);
}

void CTableBaseWnd::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button == Qt::LeftButton) OnLButtonUp(0, point);
}

void CTableBaseWnd::OnLButtonDown(std::uint32_t, QPoint point) {
  if (m_table != nullptr) {
    if (!m_splitter.isEmpty() && m_splitter.contains(point)) {
      m_dragging = true;
      m_dragStart = point;
      grabMouse();
    }
    return;
  }
  // An empty window: the user defines its tabs.
  std::vector<std::string> lines = m_tabLines;
  if (!EditTabLines(lines)) return;
  // The dialog's lines stand as the page's own (the window keeps them with the page).
  LoadReportTabs(PageCodeRecord(), 2, "", &lines, true);
  Relayout();
}

bool CTableBaseWnd::EditTabLines(std::vector<std::string>& lines) {
  const TabManageDialog& dialog = TabManageDialogSlot();
  if (!dialog) {
    SayNotAvailable(window(), "设置Tab标签");
    return false;
  }
  TabManageRequest request;
  request.tabLines = true;
  request.lines = lines;
  if (!dialog(this, request)) return false;
  lines = request.lines;
  return true;
}

void CTableBaseWnd::OnLButtonUp(std::uint32_t, QPoint) {
  if (!m_dragging) return;
  m_dragging = false;
  releaseMouse();
}

void CTableBaseWnd::OnRButtonDown(std::uint32_t, QPoint) {}

void CTableBaseWnd::OnMouseMove(QPoint point, Qt::MouseButtons, Qt::KeyboardModifiers) {
  ApplyCursor(point);
  if (!m_dragging) return;
  const int delta = m_dragStart.x() - point.x();
  m_dragStart = point;
  const int tab = TabHeight(false);
  m_hbarWidth += delta;
  if (m_hbarWidth < 2 * tab) m_hbarWidth = 2 * tab;
  if (m_hbarWidth > width() - 50) m_hbarWidth = width() - 50;
  if (m_table == nullptr) return;
  const int cw = width();
  const int hw = std::min(GetHorzScrollBarWidth(), cw);
  const int gBottom = height() - tab;
  const int gRight = cw - (m_vbar->isHidden() ? 0 : 16);
  auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
  if (!m_tabsAtTop) {
    m_table->setGeometry(box(0, 0, gRight, gBottom));
    m_hbar->setGeometry(QRect(cw - hw, gBottom, hw, tab));
    m_splitter = box(cw - hw - kSplitterWidth, gBottom - 2, cw - hw, gBottom + tab);
    m_strip->setGeometry(box(0, gBottom, cw - hw - kSplitterWidth, gBottom + tab));
  } else {
    m_table->setGeometry(box(0, tab, gRight, gBottom + tab));
    m_hbar->setGeometry(QRect(cw, 0, 0, tab));
    m_splitter = box(cw - kSplitterWidth, 0, cw, tab);
    m_strip->setGeometry(box(0, 0, cw - kSplitterWidth, tab));
  }
  update();
}

void CTableBaseWnd::OnPaint(QPainter& painter, const QRect&) {
  if (!m_splitter.isEmpty()) {
    const QPalette& palette = QApplication::palette();
    painter.fillRect(m_splitter, palette.button());
    auto frame3d = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
      painter.setPen(topLeft);
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(bottomRight);
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
    };
    frame3d(m_splitter, palette.color(QPalette::Shadow), palette.color(QPalette::Dark));
    frame3d(m_splitter.adjusted(1, 1, -1, -1), palette.color(QPalette::Light), palette.color(QPalette::Dark));
  }
  if (m_hbar != nullptr && !m_hbar->isHidden()) {
    const QRect bar = m_hbar->geometry();
    painter.fillRect(QRect(QPoint(bar.left(), m_splitter.top()), QPoint(bar.right(), height() - 1)),
                     QColor(247, 243, 233));
  }
  if (m_table == nullptr) {
    settings::CSysConfig* config = settings::GetSysConfig();
    settings::CColorItem* back = config != nullptr ? config->FindColorItem(kBackgroundColourItem) : nullptr;
    painter.fillRect(rect(), back != nullptr ? back->GetQColor() : QColor(Qt::black));
    painter.setPen(QColor(255, 0, 0));
    painter.setFont(font());
    painter.drawText(rect().adjusted(0, 18, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8(kLoadPrompt));
  }
}

// ---- Forwarding to the table ----

bool CTableBaseWnd::IsTableValid(const QWidget* wnd) const {
  const QWidget* target = wnd != nullptr ? wnd : m_table.data();
  if (target == nullptr) return false;
  if (const auto* window = qobject_cast<const platform::Window*>(target)) return !window->IsDestroyed();
  return true;
}

void CTableBaseWnd::OnKeyDown(int key, Qt::KeyboardModifiers, bool autoRepeat) {
  ForwardKey(static_cast<std::uint32_t>(platform::VirtualKeyOf(key)), autoRepeat ? 2 : 1, 0);
}

void CTableBaseWnd::ForwardKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (!IsTableValid(nullptr)) return;
  (void)flags;
  platform::SendMessage(m_table->Handle(), kMsgGridKeyDown, key, static_cast<platform::LParam>(repeat));
}

platform::LResult CTableBaseWnd::OnCommData(platform::WParam wParam, platform::LParam lParam) {
  if (!IsTableValid(nullptr)) return 0;
  return m_table->OnCommDataMsg(wParam, lParam);
}

void CTableBaseWnd::RequestData(int a, int b, int c) {
  if (IsTableValid(nullptr)) m_table->RequestData(a, b, c, 0);
  if (CMainFrame* main = CMainFrame::Instance()) main->UpdateMainTitle("");
}

void CTableBaseWnd::RequestData(int a, int b, int c, int) { RequestData(a, b, c); }

const foundation::CStockRecord* CTableBaseWnd::GetFocusStock() const {
  return IsTableValid(nullptr) ? m_table->GetFocusStock() : nullptr;
}

void CTableBaseWnd::OnBeginPrinting(QPainter* painter, CZQGridCtrl::PrintInfo* info) {
  if (IsTableValid(nullptr)) m_table->OnBeginPrinting(painter, info);
}

void CTableBaseWnd::OnPrint(QPainter* painter, CZQGridCtrl::PrintInfo* info) {
  if (IsTableValid(nullptr)) m_table->OnPrint(painter, info);
}

void CTableBaseWnd::OnEndPrinting(QPainter* painter, CZQGridCtrl::PrintInfo* info) {
  if (IsTableValid(nullptr)) m_table->OnEndPrinting(painter, info);
}

bool CTableBaseWnd::SaveAsText() { return IsTableValid(nullptr) && m_table->SaveAsText(); }

bool CTableBaseWnd::SaveToFile(const std::string& name, int a, int b) {
  return IsTableValid(nullptr) && m_table->SaveToFile(name, a, b) > 0;
}

childframe::RequestBuffer CTableBaseWnd::MakeDataRequest(std::int8_t tag, int pageMode,
                                                         childframe::StockItemList* stockList,
                                                         childframe::RequestList* requests) {
  if (!IsTableValid(nullptr)) return {};
  return m_table->MakeDataRequest(tag, pageMode, stockList, requests);
}

void CTableBaseWnd::NotifyTable(std::int32_t) {
  // The base table has no notification hook.
}

void CTableBaseWnd::OnFontChanged(int a, int b) {
  if (!IsTableValid(nullptr)) return;
  if (m_strip != nullptr) m_strip->RefreshFont();
  Relayout();
  m_table->ApplyGridLineStyle(a != 0 || b != 0);
  m_table->Redraw();
}

int CTableBaseWnd::CollectRowStocks(std::vector<const foundation::CStockRecord*>* list, int mode) {
  return m_table != nullptr ? m_table->CollectRowStocks(list, mode) : 0;
}

int CTableBaseWnd::DeleteSelectedRows() {
  ReportTabRecord* record = GetActiveTabRecord();
  const CCoolTabItem* item = m_strip != nullptr ? m_strip->GetCurSelItem() : nullptr;
  if (record == nullptr || item == nullptr || item->text.empty()) return 0;
  if (record->table != nullptr && IsTableValid(record->table)) record->table->DeleteSelectedRows(&item->text);
  return 0;
}

bool CTableBaseWnd::GetCurrentTabText(std::string& text) const {
  text.clear();
  const CCoolTabItem* item = m_strip != nullptr ? m_strip->GetCurSelItem() : nullptr;
  if (item == nullptr || item->text.empty()) return false;
  // Cut at a whole character within 128 bytes.
  QString whole = QString::fromStdString(item->text);
  while (whole.toUtf8().size() > 128) whole.chop(1);
  text = whole.toStdString();
  return true;
}

std::string CTableBaseWnd::CurrentTabSector() const {
  std::string text;
  if (!GetCurrentTabText(text) || !IsTableValid(nullptr)) return {};
  const settings::CodeRecord& market = m_table->GetCurrentMarket();
  const int list = market.flags & 0x0F00;
  if (list != 0x200 && list != 0x300) return {};
  const std::string name = market.GetName();
  return name.empty() || name == text ? text : std::string();
}

int CTableBaseWnd::OnDeleteRowsKey() {
  const CCoolTabItem* item = m_strip != nullptr ? m_strip->GetCurSelItem() : nullptr;
  if (!IsTableValid(nullptr) || item == nullptr || item->text.empty()) return 0;
  // The rows go from the sector the tab names: only from a sector's list whose tab names that
  // very sector, so that no market's tab becomes a sector of its name.
  const settings::CodeRecord& market = m_table->GetCurrentMarket();
  const int list = market.flags & 0x0F00;
  if (list != 0x200 && list != 0x300) return 0;
  const std::string name = market.GetName();
  if (!name.empty() && name != item->text) return 0;
  const std::string path = settings::GetBlockFilePath(item->text);
  if (path.empty() || !platform::IsRegularFile(path)) return 0;
  DeleteSelectedRows();
  RequestData(-1, -1, 0);
  return 1;
}

int CTableBaseWnd::GetTabItem(CCoolTabItemQuery& query, int n) const {
  if (m_strip == nullptr) return 0;
  if (n == -1) n = m_strip->GetCurSel();
  if (n < 0 || n >= m_strip->GetItemCount()) return 0;
  return m_strip->GetItem(n, query);
}

void CTableBaseWnd::GetTitle(std::string& out) const {
  if (m_table != nullptr && !m_table->GetTableKey().empty()) {
    out = m_table->GetTableKey();
    return;
  }
  out = windowTitle().toStdString();
  if (out.empty()) out = " ";
}

void CTableBaseWnd::ForwardTabClick(void* page, int) {
  QWidget* target = page != nullptr ? static_cast<QWidget*>(page) : m_parent.data();
  auto* view = qobject_cast<platform::Window*>(target);
  childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this);
  if (frame == nullptr || view == nullptr) return;
  // A click in the strip makes its page the frame's current view (one of the frame's own views).
  const std::vector<platform::WindowHandle>& views = frame->ViewHandles();
  if (std::find(views.begin(), views.end(), view->Handle()) != views.end()) frame->SetActiveView(view);
}

const settings::CodeRecord* CTableBaseWnd::PageCodeRecord() const {
  if (const CReportTablePage* page = Page()) return page->GetPageCodeRecord();
  const auto* view = dynamic_cast<const views::CZQView*>(m_parent.data());
  return view != nullptr ? view->GetCodeRecord() : nullptr;
}

// ---- Messages ----

platform::LResult CTableBaseWnd::OnMessage(platform::MessageId message, platform::WParam wParam,
                                           platform::LParam lParam) {
  if (message == CoolTabChangeMessage()) {
    return OnActiveTabChanged(wParam, reinterpret_cast<CoolTabNotify*>(lParam));
  }
  if (message == CoolTabRightButtonMessage()) {
    return OnActiveTabRButtonUp(wParam, reinterpret_cast<CoolTabNotify*>(lParam));
  }
  if (message == DeleteRowsMessage()) return OnDeleteRowsKey();
  if (message == controls::kMsgHScroll || message == controls::kMsgVScroll) {
    // A bar without a target reports to its parent: the table takes it.
    if (IsTableValid(nullptr)) {
      const int code = static_cast<int>(wParam & 0xFFFF);
      const int position = static_cast<int>((wParam >> 16) & 0xFFFF);
      QWidget* bar = message == controls::kMsgVScroll ? static_cast<QWidget*>(m_vbar) : m_hbar;
      if (message == controls::kMsgVScroll) {
        m_table->OnVScroll(code, position, bar);
      } else {
        m_table->OnHScroll(code, position, bar);
      }
    }
    return 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

// ---- Archive forms ----

bool CTableBaseWnd::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    const int count = m_strip != nullptr ? m_strip->GetItemCount() : 0;
    if (!archive.WriteLong(count)) return false;
    for (int i = 0; i < count; ++i) {
      const CCoolTabItem* item = m_strip->GetItemPtr(i);
      const auto* record = reinterpret_cast<const ReportTabRecord*>(item->data);
      settings::CodeRecord code = record != nullptr ? record->code : settings::CodeRecord{};
      if (!archive.WriteString(CutText(item->text, 127)) || !code.Serialize(archive)) return false;
    }
    return true;
  }
  std::int32_t count = 0;
  if (!archive.ReadLong(count)) return false;
  // A count that the bytes left cannot hold is a damaged part.
  if (count < 0 || static_cast<std::size_t>(count) > archive.Remaining() / kMinTabPartBytes) return false;
  for (int i = 0; i < count; ++i) {
    std::string caption;
    settings::CodeRecord code;
    if (!archive.ReadString(caption) || !code.Serialize(archive)) return false;
    CCoolTabItem* item = m_strip != nullptr ? m_strip->GetItemPtr(i) : nullptr;
    if (item == nullptr) continue;  // a tab the window does not have: its part is dropped
    CCoolTabItemQuery query;
    query.mask = CCoolTabItemQuery::kText;
    query.text = CutText(caption, 127);
    m_strip->SetItem(i, query);
    auto* record = reinterpret_cast<ReportTabRecord*>(item->data);
    if (record == nullptr) continue;
    record->code = code;
    if (record->table != nullptr && IsTableValid(record->table)) record->table->SetCurrentMarket(code);
  }
  return true;
}

bool CTableBaseWnd::SerializeTable(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!archive.WriteByte(m_table != nullptr ? 1 : 0)) return false;
    return m_table == nullptr || m_table->SerializeColumnSet(archive);
  }
  if (archive.LoadVersion() < 4) return true;
  std::uint8_t present = 0;
  if (!archive.ReadByte(present)) return false;
  if (present != 1) return present == 0;
  if (m_table != nullptr) return m_table->SerializeColumnSet(archive);
  // Read and dropped: a table that is made later takes its own.
  std::string name;
  std::string key;
  return archive.ReadString(name) && archive.ReadString(key);
}

}  // namespace grids
