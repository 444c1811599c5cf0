// The big-order table and the right-hand big-order panel.

#include "pages/rightpanels/BigOrders.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <array>
#include <cstring>

#include "charts/model/AnswerHelpers.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestTag.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTip.h"
#include "grids/framework/TradingTime.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "pages/CViewCutPage.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CGridMassData::kRuntimeClass =
    platform::MakeRuntimeClass<CGridMassData>("CGridMassData", &grids::CGridReportAnalysisBase::kRuntimeClass);
const platform::CRuntimeClass CDefMassData::kRuntimeClass =
    platform::MakeRuntimeClass<CDefMassData>("CDefMassData", &CDefRightBase::kRuntimeClass);

namespace {

constexpr int kMassPanelGridId = 1001;
constexpr std::uint32_t kMassBatchPlain = 1;
constexpr int kMassCaptionFont = 2014;     // "图元内文本"
constexpr int kMassTableFont = 2014;       // "图元内文本", the caption's font
constexpr int kMassBackgroundColour = 4;   // "背景"
constexpr int kMassSectorIndexPage = 130;
// The panel-kind menu's items.
constexpr std::array<std::pair<std::uint32_t, const char*>, 8> kMassPanelMenu = {{{40001, "明细"},
                                                                             {40002, "分价图"},
                                                                             {40003, "走势图"},
                                                                             {40004, "大盘指数"},
                                                                             {40034, "相关数值"},
                                                                             {40030, "财务数据"},
                                                                             {40032, "除权/配股"},
                                                                             {40008, "成本分布"}}};

grids::AnalysisCell MassTextCell(std::string text) {
  grids::AnalysisCell cell;
  cell.isText = true;
  cell.number = std::move(text);
  return cell;
}

std::string MassPriceText(const foundation::CStockRecord& stock, std::int32_t price) {
  const foundation::StockCode code = stock.Code();
  const std::int32_t unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  std::array<char, settings::kValueTextSize> out{};
  const std::size_t n = settings::FormatSignedValue(price, stock.PreviousClose(), unit,
                                                    settings::GetPriceDecimals(code), out, 0);
  return std::string(out.data(), n);
}

CDefMassData::LevelDialogRunner& MassLevelRunner() {
  static CDefMassData::LevelDialogRunner runner;
  return runner;
}

views::CZQView* MassActiveView() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  return dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()));
}

}  // namespace

// ---- CGridMassData ----

CGridMassData::CGridMassData() {
  setObjectName(QStringLiteral("[个股-右小图单]"));
  SetVirtualMode(false);
  SetGridStyle(GetGridStyle() | grids::grid_style::kFitColumns);
  m_levels = ReadMassLevels();
  m_timerToken = platform::LiveTokenRegistry::Process().Register(this);
  childframe::AddCommDataWindow(this);
}

CGridMassData::~CGridMassData() {
  childframe::RemoveCommDataWindow(this);
  KillRefreshTimer();
  platform::LiveTokenRegistry::Process().Unregister(m_timerToken);
  ClearRecords();
}

int CGridMassData::CreateMassGrid(const QRect& rect, QWidget* parent, int id) {
  const int created = Create(rect, parent, id);
  if (created == 0) return 0;
  ApplyGridLineStyle(false);
  // The five columns share the width, whatever the window's creation set.
  SetGridStyle(GetGridStyle() | grids::grid_style::kFitColumns);
  if (SetTimer(m_timerToken, kMassRefreshMs)) m_refreshTimer = m_timerToken;
  return created;
}

void CGridMassData::KillRefreshTimer() {
  if (m_refreshTimer == 0) return;
  KillTimer(m_refreshTimer);
  m_refreshTimer = 0;
}

void CGridMassData::OnDestroy() {
  KillRefreshTimer();
  grids::CGridReportAnalysisBase::OnDestroy();
}

void CGridMassData::OnTimer(platform::TimerId id) {
  if (id != m_timerToken || m_timerToken == 0) {
    grids::CGridReportAnalysisBase::OnTimer(id);
    return;
  }
  KillRefreshTimer();
  if (!isVisible()) return;
  // Only the page the user looks at asks again.
  childframe::CZQChildFrame* active = childframe::GetActiveChildFrame();
  childframe::CZQChildFrame* own = nullptr;
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if ((own = dynamic_cast<childframe::CZQChildFrame*>(w)) != nullptr) break;
  }
  if (own == nullptr || own == active) RequestData(-1, -1, 1, 0);
}

void CGridMassData::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (const int field : {kMassTimeField, kMassNameField, kMassPriceField, kMassVolumeField, kMassTradesField}) {
    AddFieldColumn(field);
  }
  CZQGridTable::SetColumnSet(name);
}

void CGridMassData::ClearRecords() {
  ClearResults(true, -1);
  m_records.clear();
}

const QFont* CGridMassData::GetCustomFont() const {
  if (!m_font) {
    settings::CSysConfig* config = settings::GetSysConfig();
    if (config == nullptr) return nullptr;
    m_font = config->Font(kMassTableFont).GetFont();
  }
  return &*m_font;
}

const foundation::CStockRecord* CGridMassData::ActiveStock() const {
  views::CZQView* view = MassActiveView();
  return view != nullptr ? view->GetCurrentStock() : nullptr;
}

childframe::RequestBuffer CGridMassData::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                                      bool force) {
  if (m_levels.lower == 0 || stock == nullptr) return {};
  const auto market = static_cast<std::int16_t>(stock->Code().marketType);
  if (!force && market == m_lastMarket) return {};
  ClearRecords();
  if (HasWindow()) {
    if (GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
    KeepHeadersWhole();
    Redraw();
  }
  m_requested = true;
  m_lastMarket = market;
  return BuildMassRequest(tag, GetIdentity(), stock->Code(), m_levels);
}

childframe::RequestBuffer CGridMassData::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList*,
                                                         childframe::RequestList*) {
  return BuildRequest(ActiveStock(), tag, false);
}

void CGridMassData::RequestData(int, int, int force, int) {
  const foundation::CStockRecord* stock = ActiveStock();
  if (stock == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestBuffer buffer = BuildRequest(stock, tag, force != 0);
  if (buffer.empty()) return;
  childframe::RequestList requests;
  requests.push_back(std::move(buffer));
  childframe::SendRequestBatch(tag, requests, {}, kMassBatchPlain, this);
}

void CGridMassData::OnCommData(const CommEvent& event) {
  const std::span<const std::byte> answer = CurrentAnswer(event);
  if (answer.empty()) return;
  if (IsTradeStream(answer)) {
    TakePushes(ReadTradeStream(answer));
    return;
  }
  // Other data lists hold quote rows, which are no rows of this table.
  if (AnswerType(answer) == 0x0A01) return;
  grids::CGridReportAnalysisBase::OnCommData(event);
}

void CGridMassData::OnListAnswer(std::span<const std::byte> answer, std::span<const std::byte>, int count,
                                 const CommEvent*) {
  if (AnswerType(answer) != kMassRequestType || count < 1) return;
  TakeAnswer(ReadMassAnswer(answer));
}

bool CGridMassData::AddTrade(const MassTrade& trade, bool pushed) {
  const std::int64_t lots = pushed ? trade.volume / 100 : trade.volume;
  if (!InMassBand(lots, m_levels)) return false;
  const foundation::CStockRecord* stock = marketdata::FindStock(&trade.code, false);
  if (stock == nullptr) return false;
  m_records.push_back(*stock);
  const foundation::CStockRecord* copy = &m_records.back();
  grids::AnalysisValueMap* row = AddRowStock(copy);
  if (row == nullptr) return false;
  grids::TradingSpan span;
  if (grids::GetTradingSpan(stock, span)) {
    (*row)[kMassTimeField] = MassTextCell(grids::FormatTradingMinute(trade.time, span.minuteCount, span.secondMinute,
                                                                 span.startMinute));
  }
  const std::string price = MassPriceText(*stock, trade.price);
  (*row)[kMassPriceField] = MassTextCell(price);
  if (!pushed) {
    (*row)[kMassVolumeField] = MassTextCell(MassVolumeText(trade.volume, '+'));
    (*row)[kMassTradesField] = MassTextCell(MassTradeCountText(trade.trades));
    return true;
  }
  // A pushed volume in shares: by the lot size, except in the market group 0x4000; it takes the
  // price's colour.
  const foundation::StockCode code = stock->Code();
  std::int64_t divisor = 1;
  if ((code.marketType & 0xFFF0) != 0x4000) {
    divisor = marketdata::GetVolumeUnit(&code, 0);
    if (divisor <= 0) divisor = 100;
  }
  (*row)[kMassVolumeField] = MassTextCell(MassVolumeText(trade.volume / divisor, price.empty() ? ' ' : price[0]));
  return true;
}

void CGridMassData::ShowRecords() {
  if (!HasWindow()) return;
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kRows;
  param.rows = static_cast<int>(m_records.size());
  InitTable(&param);
  if (m_records.empty()) {
    if (GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
    KeepHeadersWhole();
    Redraw();
    return;
  }
  SortRows(kMassTimeField);
  // The rows widen their columns to their texts; the five columns then share the width again.
  ExpandColumnsToFit();
  KeepHeadersWhole();
}

void CGridMassData::KeepHeadersWhole() {
  // Sharing a width narrower than the texts takes as much from every column, which can leave a short
  // column under its caption; such a column takes back what it lacks from the columns that can spare it.
  const QFont header = GetGridFont(kFontHeader);
  const int columns = GetColumnCount();
  std::vector<int> need(static_cast<std::size_t>(std::max(0, columns)));
  for (int c = 0; c < columns; ++c) need[static_cast<std::size_t>(c)] = grids::TextWidth(header, GetItemText(0, c)) + 4;
  for (int c = 0; c < columns; ++c) {
    int lacking = need[static_cast<std::size_t>(c)] - GetColumnWidth(c);
    for (int donor = 0; lacking > 0 && donor < columns; ++donor) {
      if (donor == c) continue;
      const QFont rows = GetCellFont(GetFixedRowCount(), donor);
      const int texts = GetColumnTextWidth(donor, GetFixedRowCount(), GetRowCount() - 1, &rows, false);
      const int spare = GetColumnWidth(donor) - std::max(need[static_cast<std::size_t>(donor)], texts);
      if (spare <= 0) continue;
      const int moved = std::min(spare, lacking);
      SetColumnWidth(donor, GetColumnWidth(donor) - moved);
      SetColumnWidth(c, GetColumnWidth(c) + moved);
      lacking -= moved;
    }
  }
}

void CGridMassData::TakeAnswer(const std::vector<MassTrade>& trades) {
  ClearRecords();
  for (const MassTrade& trade : trades) AddTrade(trade, false);
  ShowRecords();
}

int CGridMassData::TakePushes(const std::vector<MassTrade>& trades) {
  int added = 0;
  for (const MassTrade& trade : trades) {
    if (AddTrade(trade, true)) ++added;
  }
  if (added > 0 && isVisible()) ShowRecords();
  return added;
}

std::string CGridMassData::RowCellText(std::size_t index, int fieldId) const {
  if (index >= m_records.size()) return {};
  return GetCellText(FindRow(&m_records[index]), fieldId);
}

void CGridMassData::OpenRowStock(int row) {
  const foundation::CStockRecord* kept = GetRowStock(row);
  if (kept == nullptr) return;
  const foundation::StockCode code = kept->Code();
  const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
  if (stock == nullptr) return;
  pages::CViewCutPage* page = nullptr;
  for (QWidget* w = parentWidget(); w != nullptr && page == nullptr; w = w->parentWidget()) {
    page = dynamic_cast<pages::CViewCutPage*>(w);
  }
  if (page != nullptr && page->IsInSplitPage() && page->RequestPageData(13, stock, true, false) > 0) return;
  auto* view = dynamic_cast<pages::CViewCutPage*>(MassActiveView());
  if (view == nullptr) return;
  if ((code.marketType & 0xFF00) == 0x1400) {
    settings::CodeRecord record;
    record.kind = kMassSectorIndexPage;
    settings::CSysConfig* config = settings::GetSysConfig();
    record.flags = config != nullptr && config->BlockExists(stock->GetName()) ? 0x8300 : 0x8200;
    record.code.marketType = code.marketType;
    record.SetName(stock->GetName());
    view->OpenCodeInPage(record, 0, true);
    return;
  }
  const std::vector<foundation::CStockRecord*> none;
  view->ChangeStock(stock, 1, &none);
}

void CGridMassData::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  const grids::CGridCellId cell = HitTest(point, true);
  if (cell.row < GetFixedRowCount() || cell.row >= GetRowCount() || GetRowStock(cell.row) == nullptr) {
    grids::CZQGridCtrl::OnLButtonDblClk(flags, point);
    return;
  }
  OpenRowStock(cell.row);
}

void CGridMassData::OnRButtonUp(std::uint32_t flags, QPoint point) {
  const grids::CGridCellId cell = HitTest(point, true);
  if (cell.row >= 0 && cell.row < GetFixedRowCount() && cell.col >= 0) {
    grids::CGridReportAnalysisBase::OnRButtonUp(flags, point);
    return;
  }
  if (HasTitleTip()) return;
  QMenu menu;
  for (const auto& [command, text] : kMassPanelMenu) platform::SetCommandId(menu.addAction(QString::fromUtf8(text)), command);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, mapToGlobal(point));
  if (chosen == 0) return;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    frame->DispatchMessage(platform::kMsgCommand, chosen, 0);
  }
}

void CGridMassData::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // Up and Down page through the trades.
  if (key == Qt::Key_Up) key = Qt::Key_PageUp;
  if (key == Qt::Key_Down) key = Qt::Key_PageDown;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const int row = GetFocusCell().row;
    if (row >= GetFixedRowCount() && GetRowStock(row) != nullptr) {
      OpenRowStock(row);
      return;
    }
  }
  grids::CGridReportAnalysisBase::OnKeyDown(key, modifiers, autoRepeat);
}

// ---- CDefMassData ----

CDefMassData::~CDefMassData() { DeleteGrid(); }

CDefMassData::LevelDialogRunner CDefMassData::InstallLevelDialogRunner(LevelDialogRunner runner) {
  LevelDialogRunner before = std::move(MassLevelRunner());
  MassLevelRunner() = std::move(runner);
  return before;
}

CGridMassData* CDefMassData::MassGrid() const { return dynamic_cast<CGridMassData*>(m_pGrid); }

grids::CZQGridTable* CDefMassData::GetGrid() {
  if (m_pGrid != nullptr) return m_pGrid;
  auto* grid = new CGridMassData;
  m_pGrid = grid;
  grid->CreateMassGrid(QRect(), this, kMassPanelGridId);
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kColumns;
  param.rows = 1;
  param.fixedRows = 1;
  grid->InitTable(&param);
  grid->show();
  if (m_pButton == nullptr) {
    m_pButton = new controls::COrvButton(this);
    m_pButton->setGeometry(QRect(QPoint(1, 0), QPoint(16, 16)));
    m_pButton->setObjectName(QStringLiteral("大单级别设置"));
    controls::SetControlId(m_pButton, kMassSettingsButton);
    m_pButton->SetTooltipText(QString::fromUtf8(kMassSettingsTip));
    // Shown now (the panel may be on screen already), hidden again when its picture is missing.
    m_pButton->show();
    m_pButton->LoadBitmaps(kMassSettingsBitmap, 0);
    connect(m_pButton, &QPushButton::clicked, this, [this] { OnCommand(kMassSettingsButton); });
  }
  RecalcLayout(rect());
  return m_pGrid;
}

void CDefMassData::DeleteGrid() {
  delete m_pButton;
  m_pButton = nullptr;
  CDefRightBase::DeleteGrid();
}

void CDefMassData::SetStock(const foundation::CStockRecord* stock) {
  CDefRightBase::SetStock(stock);
  update();
}

bool CDefMassData::OnCommand(std::uint32_t id) {
  if (id >= 4096 && id <= 4352) {
    OpenLevelDialog();
    return true;
  }
  return CDefRightBase::OnCommand(id);
}

void CDefMassData::OpenLevelDialog() {
  CGridMassData* grid = MassGrid();
  if (grid == nullptr) return;
  MassLevels levels = grid->Levels();
  if (!MassLevelRunner() || !MassLevelRunner()(this, levels)) return;
  grid->SetLevels(levels);
  WriteMassLevels(levels);
  grid->RequestData(-1, -1, 2, 0);
  update();
}

void CDefMassData::RecalcLayout(const QRect& rect) {
  if (m_pGrid == nullptr) return;
  QRect area = rect;
  area.setTop(area.top() + kMassCaptionHeight);
  m_pGrid->setGeometry(area.normalized());
  m_pGrid->update();
}

void CDefMassData::OnDraw(QPainter& painter, const QRect& rect) {
  CGridMassData* grid = MassGrid();
  if (grid == nullptr) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  const QColor background = config != nullptr ? settings::ToQColor(config->Color(kMassBackgroundColour).GetColor()) : QColor(Qt::black);
  painter.fillRect(QRect(rect.left(), rect.top(), 20, 20), background);
  const QRect band(rect.left() + 20, rect.top(), std::max(0, rect.width() - 20), 20);
  painter.fillRect(band, background);
  if (config != nullptr) painter.setFont(config->Font(kMassCaptionFont).GetFont());
  painter.setPen(QColor(255 - background.red(), 255 - background.green(), 255 - background.blue()));
  painter.drawText(band, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(MassCaption(grid->Levels())));
}

platform::LResult CDefMassData::OnParentMsg(platform::WParam wParam, platform::LParam lParam) {
  if (IsOwnRequest(wParam, lParam)) {
    CGridMassData* grid = MassGrid();
    if (grid == nullptr) return 0;
    auto* record = reinterpret_cast<views::PanelPageCommand*>(lParam);
    record->request = grid->BuildRequest(record->stock != nullptr ? record->stock : grid->ActiveStock(), record->tag, false);
    return record->request.empty() ? 0 : 1;
  }
  // A key its grid offers: the page's keys go to the active view, Up and Down page the grid.
  auto* grid = m_pGrid;
  if (grid == nullptr || lParam == 0 || wParam != static_cast<platform::WParam>(grid->GetIdentity())) return 0;
  auto* keyRecord = reinterpret_cast<std::byte*>(lParam);
  std::uint32_t key = 0;
  std::memcpy(&key, keyRecord + 8, sizeof key);
  if (key == static_cast<std::uint32_t>(platform::vk::kUp) || key == static_cast<std::uint32_t>(platform::vk::kDown)) {
    const std::uint32_t paged = key == static_cast<std::uint32_t>(platform::vk::kUp)
                                    ? static_cast<std::uint32_t>(platform::vk::kPrior)
                                    : static_cast<std::uint32_t>(platform::vk::kNext);
    std::memcpy(keyRecord + 8, &paged, sizeof paged);
    return 0;
  }
  return CDefRightBase::OnParentMsg(wParam, lParam);
}

}  // namespace pages::rightpanels
