#include "pages/rightpanels/AlarmPanels.h"

#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionHeader>
#include <QtWidgets/QStyleOptionViewItem>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "charts/rightpanel/CDrawRStockName.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "foundation/OutsideLibraries.h"
#include "frame/RegisteredMessages.h"
#include "foundation/OutsideRecords.h"
#include "pages/UnitWindowItems.h"
#include "pages/rightpanels/CWndPieChart.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/RuntimeClass.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/CViewObject.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CWndAlarmList::kRuntimeClass =
    platform::MakeRuntimeClass<CWndAlarmList>("CWndAlarmList", &CDefRightBase::kRuntimeClass);

namespace {

constexpr int kListId = 1001;
constexpr int kAlarmBackgroundColour = 4;  // "背景"
constexpr std::uintptr_t kShowStockDrag = 4096;
constexpr std::uintptr_t kRowWordsDrag = 4119;
constexpr int kRegistrationWord = 4;
constexpr int kAlarmListFont = 2023;  // "右边小图表格字体", as the other right-hand panels
constexpr int kAlarmListMaxPixels = 12;
// The smallest font a narrow panel shrinks its list to.
constexpr int kAlarmListMinPixels = 9;

// How a kind shows its value.
enum class ValueForm { kRatio, kTenThousands, kLots };

struct MovementKind {
  std::uint32_t bit;
  const char* text;
  ValueForm form;
};

// The kinds by flag bit; the first set bit in this order gives a movement's kind. Bits 0x2000,
// 0x4000 and those above 0x20000 have none.
constexpr std::array<MovementKind, 16> kMovementKinds = {{
    {0x1, "大幅放量", ValueForm::kRatio},         {0x2, "巨额买入", ValueForm::kTenThousands},
    {0x4, "巨额卖出", ValueForm::kTenThousands},  {0x8, "巨额成交", ValueForm::kTenThousands},
    {0x10, "大单买入", ValueForm::kLots},         {0x20, "大单卖出", ValueForm::kLots},
    {0x40, "大单成交", ValueForm::kLots},         {0x80, "封涨停板", ValueForm::kRatio},
    {0x100, "封跌停板", ValueForm::kRatio},       {0x200, "涨停打开", ValueForm::kRatio},
    {0x400, "跌停打开", ValueForm::kRatio},       {0x800, "高台跳水", ValueForm::kRatio},
    {0x1000, "火箭发射", ValueForm::kRatio},      {0x8000, "早盘攻击", ValueForm::kRatio},
    {0x10000, "午盘攻击", ValueForm::kRatio},     {0x20000, "尾盘攻击", ValueForm::kRatio},
}};

std::string ValueText(ValueForm form, double value) {
  char number[64];
  switch (form) {
    case ValueForm::kTenThousands: std::snprintf(number, sizeof number, "%.0f 万", value); break;
    case ValueForm::kLots: std::snprintf(number, sizeof number, "%.0f 手", value); break;
    case ValueForm::kRatio: std::snprintf(number, sizeof number, "%.3f", value); break;
  }
  return number;
}

// The kinds of bits 0, 1, 2, ... up to the first bit without a kind.
constexpr int kContiguousKinds = 13;

// The registries of the three kinds.
std::map<int, std::vector<CWndAlarmList*>>& Registries() {
  static std::map<int, std::vector<CWndAlarmList*>> registries;
  return registries;
}

int DispatchToKind(int kind, int operation, const childframe::AlarmPanelRecord* record) {
  // A copy: a panel may go while the record is handed round.
  const std::vector<CWndAlarmList*> panels = AlarmPanelsOfKind(kind);
  for (CWndAlarmList* panel : panels) {
    const std::vector<CWndAlarmList*>& live = Registries()[kind];
    if (std::find(live.begin(), live.end(), panel) != live.end()) panel->AddRecord(operation, record);
  }
  return 0;
}

QColor PanelBackground() {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* item = config != nullptr ? config->FindColorItem(kAlarmBackgroundColour) : nullptr;
  return item != nullptr ? item->GetQColor() : QColor(Qt::black);
}

bool SameStock(const foundation::StockCode& a, const foundation::StockCode& b) {
  return a.marketType == b.marketType && a.code == b.code;
}

}  // namespace

// --- Movements ---

bool StockMovement::Read(std::span<const std::byte> record) {
  platform::ByteReader reader(record);
  StockMovement read;
  foundation::ReadStockCode(reader, read.code);
  reader.ReadU32LE(read.flags);
  reader.ReadI32LE(read.time);
  reader.ReadI32LE(read.price);
  reader.ReadF32LE(read.value);
  if (!reader.Ok()) return false;
  *this = read;
  return true;
}

std::string StockMovement::GetText() const {
  for (const MovementKind& kind : kMovementKinds) {
    if ((flags & kind.bit) == 0) continue;
    std::string text = kind.text;
    if (value != 0.0F) text += ":" + ValueText(kind.form, static_cast<double>(value));
    return text;
  }
  return {};
}

int MovementKindCount() { return kContiguousKinds; }

const char* MovementKindText(int bit) {
  return bit >= 0 && bit < kContiguousKinds ? kMovementKinds[static_cast<std::size_t>(bit)].text : nullptr;
}

// --- Registries and dispatch ---

std::vector<CWndAlarmList*> AlarmPanelsOfKind(int panelId) {
  const auto found = Registries().find(panelId);
  return found != Registries().end() ? found->second : std::vector<CWndAlarmList*>{};
}

int DispatchAlarmRecord(int operation, const childframe::AlarmPanelRecord* record) {
  return DispatchToKind(kAlarmPanel, operation, record);
}
int DispatchSelectRecord(int operation, const childframe::AlarmPanelRecord* record) {
  return DispatchToKind(kSelectPanel, operation, record);
}
int DispatchMovementRecord(int operation, const childframe::AlarmPanelRecord* record) {
  return DispatchToKind(kMovementPanel, operation, record);
}

// The width a cell of the list needs to show the text whole in the font, the style's margins
// included.
int AlarmCellWidth(const QTreeView& list, const QFont& font, const QString& text) {
  QStyleOptionViewItem option;
  option.initFrom(&list);
  option.widget = &list;
  option.font = font;
  option.fontMetrics = QFontMetrics(font);
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = text;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
}

// The width the header needs to show a column's caption whole in the font.
int AlarmCaptionWidth(const QHeaderView& header, const QFont& font, int column) {
  const QVariant caption = header.model() != nullptr ? header.model()->headerData(column, Qt::Horizontal) : QVariant();
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.fontMetrics = QFontMetrics(font);
  option.section = column;
  option.text = caption.toString();
  return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

int AlarmRowHeight(const QTreeWidget& list) {
  QTreeWidgetItem* first = list.topLevelItem(0);
  const int height = first != nullptr ? list.visualItemRect(first).height() : 0;
  return height > 0 ? height : list.fontMetrics().height() + 4;
}

// True when the list's rows are more than its height shows, so that the vertical scroll bar takes
// its room.
bool AlarmRowsNeedBar(const QTreeWidget& list) {
  const int headerHeight = list.header()->isHidden() ? 0 : list.header()->sizeHint().height();
  return list.topLevelItemCount() * AlarmRowHeight(list) > list.maximumViewportSize().height() - headerHeight;
}

int AlarmFontPixels(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

bool FollowsNewRows(int rowCount, int selectedRow, int rowsPerPage) {
  if (rowCount <= 0 || selectedRow < 0) return true;
  // The last row always counts, however few rows a page shows.
  return selectedRow >= rowCount - std::max(rowsPerPage / 2, 1);
}

// --- The list ---

void CAlarmReportList::contextMenuEvent(QContextMenuEvent* event) {
  if (auto* panel = qobject_cast<CWndAlarmList*>(parentWidget())) panel->ShowContextMenu(event->globalPos());
  event->accept();
}

void CAlarmReportList::mouseDoubleClickEvent(QMouseEvent* event) {
  controls::CListCtrl::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // After the event: showing the stock may rebuild the page that holds the list.
  if (auto* panel = qobject_cast<CWndAlarmList*>(parentWidget())) {
    QTimer::singleShot(0, panel, [panel] { panel->OnDblClk(); });
  }
}

// --- The panel ---

CWndAlarmList::CWndAlarmList(int panelId) {
  m_panelId = panelId;
  // The list covers the panel; nothing else is painted.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CWndAlarmList::~CWndAlarmList() {
  if (!m_registered) return;
  std::vector<CWndAlarmList*>& panels = Registries()[m_panelId];
  panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

bool CWndAlarmList::CreatePanel(QWidget* parent, int panelId) {
  if (parent == nullptr || m_list != nullptr) return false;
  if (!Create(parent, panelId)) return false;
  setObjectName(QStringLiteral("CWndAlarmList"));
  const bool movements = panelId == kMovementPanel;
  m_list = new CAlarmReportList(this);
  m_list->setObjectName(QStringLiteral("AlarmReportList"));
  m_list->Create(0, rect(), this, kListId);
  m_list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The columns keep their widths; the list fills the panel.
  m_list->header()->setStretchLastSection(false);
  QPalette palette = m_list->palette();
  const QColor background = PanelBackground();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::AlternateBase, background);
  m_list->setPalette(palette);
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    // The panel's font, small enough that a stock's name fits its 58 pixels.
    QFont font = config->Font(kAlarmListFont).GetFont();
    if (font.pixelSize() > kAlarmListMaxPixels || (font.pixelSize() <= 0 && font.pointSize() > 9)) {
      font.setPixelSize(kAlarmListMaxPixels);
    }
    m_list->setFont(font);
  }
  m_baseFont = m_list->font();
  // Grid lines between the cells.
  m_list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #505050; border-bottom: 1px solid #505050; }"));
  m_list->InsertColumn(0, "品种", 58);
  m_list->InsertColumn(1, "条件", movements ? 125 : 110);
  m_list->InsertColumn(2, movements ? "现价" : "现价/盈亏", movements ? 60 : 85);
  m_list->show();
  Registries()[panelId].push_back(this);
  m_registered = true;
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  // Only a bound library is asked: binding it here would stop the program where it is missing.
  if ((panelId == kAlarmPanel || panelId == kSelectPanel) && library.IsLoaded()) {
    // The library keeps the routine and calls it with each record of the operation.
    FormulaEditorRequest request;
    request.code = panelId == kAlarmPanel ? kAlarmRecordOperation : kSelectRecordOperation;
    request.window = Handle();
    request.value20 = kRegistrationWord;
    request.startMode = 0;
    AlarmRecordRoutine routine = panelId == kAlarmPanel ? &DispatchAlarmRecord : &DispatchSelectRecord;
    request.callback1 = reinterpret_cast<void*>(routine);
    library.OpenExpress(0, &request);
  }
  RecalcLayout(rect());
  return true;
}

void CWndAlarmList::RecalcLayout(const QRect& rect) {
  if (m_list == nullptr) return;
  m_list->setGeometry(rect);
  FitColumns();
}

void CWndAlarmList::FitColumns() {
  if (m_list == nullptr) return;
  const bool movements = m_panelId == kMovementPanel;
  const std::array<int, 3> wanted{58, movements ? 125 : 110, movements ? 60 : 85};
  // The room beside the vertical scroll bar once the rows need it.
  m_fittedWithBar = AlarmRowsNeedBar(*m_list);
  const int bar = m_fittedWithBar ? m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) : 0;
  const int room = m_list->maximumViewportSize().width() - bar;
  QFont font = m_baseFont;
  std::array<int, 3> widths{};
  for (;;) {
    // Each column as wide as its widest text or caption in this font.
    const QFontMetrics metrics(font);
    std::array<int, 3> needed{};
    for (int column = 0; column < 3; ++column) {
      QString widest;
      int widestAdvance = 0;
      for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QString text = m_list->topLevelItem(row)->text(column);
        const int advance = metrics.horizontalAdvance(text);
        if (advance > widestAdvance) {
          widest = text;
          widestAdvance = advance;
        }
      }
      needed[static_cast<std::size_t>(column)] =
          std::max(AlarmCellWidth(*m_list, font, widest) + 1, AlarmCaptionWidth(*m_list->header(), font, column));
    }
    int neededTotal = 0;
    int fullTotal = 0;
    for (std::size_t column = 0; column < 3; ++column) {
      neededTotal += needed[column];
      fullTotal += std::max(needed[column], wanted[column]);
    }
    if (fullTotal <= room) {
      for (std::size_t column = 0; column < 3; ++column) widths[column] = std::max(needed[column], wanted[column]);
      break;
    }
    const int pixels = AlarmFontPixels(font);
    if (neededTotal <= room || pixels <= kAlarmListMinPixels) {
      // The room left goes to the name, then the price, then the condition, up to their own widths.
      widths = needed;
      int spare = std::max(room - neededTotal, 0);
      for (const std::size_t column : {std::size_t{0}, std::size_t{2}, std::size_t{1}}) {
        const int grow = std::min(spare, std::max(wanted[column] - widths[column], 0));
        widths[column] += grow;
        spare -= grow;
      }
      break;
    }
    font.setPixelSize(pixels - 1);
  }
  if (m_list->font() != font) m_list->setFont(font);
  for (int column = 0; column < 3; ++column) m_list->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
}

bool CWndAlarmList::RowFitsColumns(int row) const {
  QTreeWidgetItem* item = m_list != nullptr ? m_list->topLevelItem(row) : nullptr;
  if (item == nullptr) return true;
  for (int column = 0; column < 3; ++column) {
    if (AlarmCellWidth(*m_list, m_list->font(), item->text(column)) + 1 > m_list->columnWidth(column)) return false;
  }
  return true;
}

void CWndAlarmList::OnPaint(QPainter& painter, const QRect& dirty) { painter.fillRect(dirty, PanelBackground()); }

int CWndAlarmList::RowCount() const { return m_list != nullptr ? m_list->GetItemCount() : 0; }

const childframe::AlarmPanelRecord* CWndAlarmList::RowRecord(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? m_rows[static_cast<std::size_t>(row)].get() : nullptr;
}

int CWndAlarmList::SelectedRow() const {
  if (m_list == nullptr) return -1;
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  int first = -1;
  for (QTreeWidgetItem* item : selected) {
    const int row = m_list->indexOfTopLevelItem(item);
    if (row >= 0 && (first < 0 || row < first)) first = row;
  }
  return first;
}

int CWndAlarmList::RowsPerPage() const {
  if (m_list == nullptr) return 1;
  return std::max(1, m_list->viewport()->height() / AlarmRowHeight(*m_list));
}

int CWndAlarmList::FindRow(const foundation::StockCode& code) const {
  for (int row = static_cast<int>(m_rows.size()) - 1; row >= 0; --row) {
    if (SameStock(m_rows[static_cast<std::size_t>(row)]->stock.Code(), code)) return row;
  }
  return -1;
}

QColor CWndAlarmList::OnCustomDraw(int row) const {
  const childframe::AlarmPanelRecord* record = RowRecord(row);
  if (record == nullptr) return QColor(255, 255, 255);
  // 16579668: red 84, green 252, blue 252.
  return record->rising != 0 ? QColor(255, 0, 0) : QColor(84, 252, 252);
}

void CWndAlarmList::ColourRow(int row) {
  QTreeWidgetItem* item = m_list != nullptr ? m_list->topLevelItem(row) : nullptr;
  if (item == nullptr) return;
  const QBrush brush(OnCustomDraw(row));
  for (int column = 0; column < m_list->columnCount(); ++column) item->setForeground(column, brush);
}

void CWndAlarmList::DeleteRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
  m_list->DeleteItem(row);
  m_rows.erase(m_rows.begin() + row);
}

int CWndAlarmList::AddRecord(int, const childframe::AlarmPanelRecord* record) {
  if (record == nullptr || m_list == nullptr) return 0;
  const bool follow = FollowsNewRows(RowCount(), SelectedRow(), RowsPerPage());
  int row = -1;
  if (record->update != 0) {
    row = FindRow(record->stock.Code());
    if (row < 0) return 0;
    m_rows[static_cast<std::size_t>(row)]->price = record->price;
    m_list->SetItemText(row, 2, record->price);
  } else {
    // The oldest rows make room: the list never holds more than the limit, and a new row never
    // costs the user every row before it.
    while (RowCount() >= kMaxAlarmRows) DeleteRow(0);
    m_rows.push_back(std::make_unique<childframe::AlarmPanelRecord>(*record));
    row = m_list->InsertItem(m_list->GetItemCount(), record->stock.GetName());
    m_list->SetItemData(row, reinterpret_cast<std::intptr_t>(m_rows.back().get()));
    m_list->SetItemText(row, 1, record->condition);
    m_list->SetItemText(row, 2, record->price);
    ColourRow(row);
  }
  // A wider text, or the first row that brings the scroll bar, sizes the columns again.
  if (AlarmRowsNeedBar(*m_list) != m_fittedWithBar || !RowFitsColumns(row)) FitColumns();
  if (follow) {
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) m_list->scrollToItem(item);
    m_list->SetSelectionMark(row);
  }
  return 0;
}

void CWndAlarmList::ClearRows() {
  if (m_list != nullptr) m_list->DeleteAllItems();
  m_rows.clear();
  FitColumns();
}

void CWndAlarmList::OnDblClk() {
  const childframe::AlarmPanelRecord* record = RowRecord(SelectedRow());
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (record == nullptr || frame == nullptr) return;
  settings::CodeRecord code;
  code.code = record->stock.Code();
  code.SetName(record->stock.GetName());
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kShowStockDrag,
                        reinterpret_cast<platform::LParam>(&code));
  // Movement rows carry no words: the frame would read -1 as a shortcut number.
  if (record->first == -1 && record->second == -1) return;
  settings::ViewRequestBlock block;
  block.SetStockCode(record->stock.Code());
  std::string words(4, '\0');
  const std::uint16_t first = static_cast<std::uint16_t>(record->first);
  const std::uint16_t second = static_cast<std::uint16_t>(record->second);
  words[0] = static_cast<char>(first & 0xFF);
  words[1] = static_cast<char>(first >> 8);
  words[2] = static_cast<char>(second & 0xFF);
  words[3] = static_cast<char>(second >> 8);
  block.text = words;
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kRowWordsDrag,
                        reinterpret_cast<platform::LParam>(&block));
}

charts::CDrawRStockName* CWndAlarmList::FilterOwner() const {
  if (m_filterOwner == nullptr || !views::CViewObject::IsLive(m_filterOwnerObject)) return nullptr;
  return m_filterOwner;
}

std::uint32_t CWndAlarmList::FilterMask() const {
  const charts::CDrawRStockName* owner = FilterOwner();
  return owner != nullptr ? owner->KindMask() : 0;
}

void CWndAlarmList::ShowContextMenu(QPoint screenPoint) {
  QMenu menu;
  platform::SetCommandId(menu.addAction(QStringLiteral("数据导出")), kExportRowsCommand);
  platform::SetCommandId(menu.addAction(QStringLiteral("清空列表")), kClearRowsCommand);
  // A list inside a unit of a split page offers the unit's window items too.
  CZQSplitViewBase* unit = UnitOfView(this);
  if (unit != nullptr) {
    menu.addSeparator();
    AppendUnitWindowItems(*unit, menu);
  }
  if (m_panelId == kMovementPanel && FilterOwner() != nullptr) {
    menu.addSeparator();
    const std::uint32_t mask = FilterMask();
    for (int bit = 0; bit < MovementKindCount(); ++bit) {
      QAction* action = menu.addAction(QString::fromUtf8(MovementKindText(bit)));
      action->setCheckable(true);
      action->setChecked((mask & (1u << bit)) != 0);
      platform::SetCommandId(action, kFirstMovementKindCommand + static_cast<std::uint32_t>(bit));
    }
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screenPoint);
  if (chosen == 0) return;
  if (unit != nullptr && RunUnitWindowItem(*unit, chosen)) return;
  OnMenuCommand(chosen);
}

void CWndAlarmList::OnMenuCommand(std::uint32_t command) {
  if (command == kExportRowsCommand) {
    ExportRows();
    return;
  }
  if (command == kClearRowsCommand) {
    ClearRows();
    return;
  }
  const int count = MovementKindCount();
  if (command >= kFirstMovementKindCommand && command < kFirstMovementKindCommand + static_cast<std::uint32_t>(count)) {
    charts::CDrawRStockName* owner = FilterOwner();
    if (owner == nullptr) return;
    const std::uint32_t bit = 1u << (command - kFirstMovementKindCommand);
    ClearRows();
    // The owner asks the server for the list again with the new mask.
    owner->SetKindMask(owner->KindMask() ^ bit);
    return;
  }
  if (QWidget* parent = parentWidget()) {
    if (auto* window = dynamic_cast<platform::Window*>(parent)) {
      platform::SendMessage(window->Handle(), platform::kMsgCommand, command, 0);
    }
  }
}

std::string CWndAlarmList::ExportRows() {
  if (RowCount() == 0) return {};
  platform::FilePickRequest request;
  request.open = false;
  request.filter = "所有文件 (*.*)";
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty() || reply.paths.front().empty()) return {};
  const std::string path = reply.paths.front() + ".txt";
  std::string text;
  for (const auto& record : m_rows) {
    text += record->stock.GetCodeText() + "\t" + record->stock.GetName() + "\t" + record->condition + "\t" +
            record->price + "\r\n";
  }
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) return {};
  platform::MessageBox(this, "成功导出到：" + path);
  return path;
}

platform::LResult CWndAlarmList::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    // The filter owner announces itself with the message's own number.
    if (wParam == static_cast<platform::WParam>(frame::CommDataMessage())) {
      m_filterOwner = reinterpret_cast<charts::CDrawRStockName*>(lParam);
      m_filterOwnerObject = m_filterOwner;
    }
    return 0;
  }
  return CDefRightBase::OnMessage(message, wParam, lParam);
}

// --- Start-up ---

void RegisterAlarmPanelClasses() {
  for (const platform::CRuntimeClass* record : {&CWndAlarmList::kRuntimeClass, &CWndPieChart::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

void InstallAlarmPanels() {
  RegisterAlarmPanelClasses();
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.movementText = [](std::span<const std::byte> bytes) {
    StockMovement movement;
    return movement.Read(bytes) ? movement.GetText() : std::string();
  };
  windows.addMovement = [](const childframe::MovementItem& item) { DispatchMovementRecord(0, &item); };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace pages::rightpanels
