#include "pages/COrvGridTableSpe.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <array>
#include <map>

#include "charts/draw/CChartDC.h"
#include "childframe/CZQChildFrame.h"
#include "controls/skin/SkinImages.h"
#include "grids/controls/RankingMenus.h"
#include "grids/framework/TableTypes.h"
#include "marketdata/TradingSessions.h"
#include "marketdata/StockLookup.h"
#include "pages/BlockMenu.h"
#include "platform/PopupMenu.h"
#include "platform/VirtualKeys.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace pages {

const platform::CRuntimeClass COrvGridTableSpe::kRuntimeClass =
    platform::MakeRuntimeClass<COrvGridTableSpe>(kRankingTableClass, &grids::CZQGridTable::kRuntimeClass);

namespace {

constexpr int kBackgroundColour = 4;   // "背景"
constexpr int kTitleTextColour = 128;  // "报表标题条文本"
constexpr int kSortIconSize = 16;
constexpr int kSortIconFace = 2;
constexpr const char* kSortIconFile = "sortType.bmp";
constexpr std::array<int, 16> kPeriodMinutes = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
constexpr std::array<int, 3> kMarketClasses = {0x1000, 0x4000, 0x5000};
constexpr std::array<const char*, 3> kMarketClassNames = {"沪深股票", "国内期货", "国际市场"};
constexpr std::uint32_t kCellTextFlags = 0x11;
constexpr std::uint32_t kFocusCellState = 0x22;

settings::ColorRef ColourItem(int id, settings::ColorRef fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* item = config != nullptr ? config->FindColorItem(id) : nullptr;
  return item != nullptr ? item->GetColor() : fallback;
}

QRect RectOf(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

// A box holding the text at the right end of `room`, drawn and framed; `room` loses its width.
QRect DrawBox(charts::CChartDC& dc, QRect& room, const QString& text, const QColor& frame) {
  QPainter& painter = *dc.Painter();
  const int width = QFontMetrics(painter.font()).horizontalAdvance(text);
  QRect box(QPoint(room.right() + 1 - width, room.top()), QPoint(room.right(), room.bottom()));
  room.setRight(box.left() - 1);
  dc.DrawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
  box.adjust(-1, 0, 1, 0);
  painter.save();
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.restore();
  return box;
}

}  // namespace

COrvGridTableSpe::COrvGridTableSpe() { setObjectName(QString::fromUtf8(kRankingTableSection)); }

COrvGridTableSpe::~COrvGridTableSpe() = default;

bool COrvGridTableSpe::CreateTable(const QRect& rect, QWidget* parent) {
  if (Create(rect, parent, 0, 0) == 0) return false;
  SetGridStyle((GetGridStyle() & ~grids::grid_style::kLineBits) | grids::grid_style::kNoLines |
               grids::grid_style::kFitColumns);
  SetRowHeights(kRankingRowHeight);
  return true;
}

void COrvGridTableSpe::SetRankingKind(std::unique_ptr<RankingKind> kind) {
  if (kind == nullptr) return;
  kind->owner = this;
  m_kind = std::move(kind);
}

void COrvGridTableSpe::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  AddFieldColumn(kRankingNameField);
  AddFieldColumn(kRankingPriceField);
  AddFieldColumn(m_valueField);
  grids::CZQGridTable::SetColumnSet(name);
}

void COrvGridTableSpe::ApplyGridLineStyle(bool reload) {
  // The ranking tables keep their own look, whatever the settings' line style.
  SetGridStyle((GetGridStyle() & ~grids::grid_style::kLineBits) | grids::grid_style::kNoLines |
               grids::grid_style::kFitColumns);
  if (reload) Redraw();
}

bool COrvGridTableSpe::InitRankingTable() {
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kColumns;
  param.fixedRows = 1;
  if (InitTable(&param) == 0) return false;
  SetRowHeights(kRankingRowHeight);
  ClearStockRows();
  return true;
}

void COrvGridTableSpe::SetStockArray(const std::vector<const foundation::CStockRecord*>& stocks) {
  if (GetStockRowCount() < GetFixedRowCount()) ClearStockRows();
  for (const foundation::CStockRecord* stock : stocks) AddStockRow(stock);
  if (HasStyle(grids::grid_style::kFitColumns)) ExpandColumnsToFit();
  RebuildRows();
}

void COrvGridTableSpe::RebuildRows() {
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kRows | grids::init_mask::kFillAtOnce;
  InitTable(&param);
  SetRowHeights(kRankingRowHeight);
}

int COrvGridTableSpe::CollectRankingStocks(std::vector<const foundation::CStockRecord*>& out) const {
  for (int row = GetFixedRowCount(); row < GetStockRowCount(); ++row) {
    if (const foundation::CStockRecord* stock = StockRows()[static_cast<std::size_t>(row)]) out.push_back(stock);
  }
  return static_cast<int>(out.size());
}

std::vector<std::byte> COrvGridTableSpe::MakeRankingRequest(std::int8_t tag, std::uint16_t marketType) const {
  if (m_kind == nullptr) return {};
  const bool grandparent = parentWidget() != nullptr && parentWidget()->parentWidget() != nullptr;
  const int rows = RankingRowsPerKind(height(), GetDefaultRowHeight(), grandparent);
  return pages::MakeRankingRequest(tag, GetIdentity(), marketType, static_cast<std::int16_t>(rows));
}

void COrvGridTableSpe::UpdateRankingTitle(const RankingAnswer& answer) {
  if (m_kind == nullptr) return;
  std::string name = RankingNameFromAnswer(answer.kindFlags, answer.period);
  if (!name.empty()) m_kind->name = std::move(name);
}

void COrvGridTableSpe::FillMinuteRanking(const RankingAnswer& answer, int kindIndex) {
  if (m_kind == nullptr || static_cast<std::uint16_t>(answer.kindFlags) != m_kind->flag) return;
  UpdateRankingTitle(answer);
  const int first = std::max<int>(answer.first, 0);
  m_firstIndex = first;
  FillRows(answer, first, kindIndex, false);
}

void COrvGridTableSpe::FillRankingBlock(const RankingAnswer& block, int kindIndex) {
  if (m_kind == nullptr || static_cast<std::uint16_t>(block.kindFlags) != m_kind->flag) return;
  UpdateRankingTitle(block);
  FillRows(block, 0, kindIndex, true);
}

void COrvGridTableSpe::FillRows(const RankingAnswer& answer, int start, int kindIndex, bool cutToFound) {
  const grids::CGridCellId focus = GetFocusCell();
  const int fixed = GetFixedRowCount();
  // An N-minute answer sizes the rows by the whole ranking, a block by its own records.
  const int wanted = cutToFound ? static_cast<int>(answer.records.size()) : std::max<int>(answer.total, 0);
  m_stockRows.resize(static_cast<std::size_t>(fixed + wanted), nullptr);
  const int firstRow = fixed + start;
  std::vector<std::pair<int, const RankingRecord*>> filled;
  for (const RankingRecord& record : answer.records) {
    if (record.code.marketType == 0) continue;
    const foundation::CStockRecord* stock =
        cutToFound ? marketdata::FindStock(&record.code, false) : settings::GetStockInfo(&record.code, false);
    if (stock == nullptr) continue;
    const int row = firstRow + static_cast<int>(filled.size());
    if (row < static_cast<int>(m_stockRows.size())) m_stockRows[static_cast<std::size_t>(row)] = stock;
    filled.emplace_back(row, &record);
  }
  if (cutToFound && !filled.empty()) m_stockRows.resize(static_cast<std::size_t>(fixed + filled.size()));
  if (GetStockRowCount() != GetRowCount()) RebuildRows();
  if (filled.empty()) return;
  if (IsValid(focus)) SetFocusCell(focus);
  for (const auto& [row, record] : filled) {
    if (row >= GetStockRowCount() || row >= GetRowCount()) break;
    if (const foundation::CStockRecord* stock = StockRows()[static_cast<std::size_t>(row)]) {
      FillRowCells(row, *stock, *record, kindIndex);
    }
  }
  LayoutColumnWidths();
  ExpandColumnsToFit();
  Redraw();
}

void COrvGridTableSpe::FillRowCells(int row, const foundation::CStockRecord& stock, const RankingRecord& record,
                                    int kindIndex) {
  const grids::CGridCellId focus = GetFocusCell();
  for (int col = 0; col < GetColumnCount(); ++col) {
    grids::CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) continue;
    InitInsertedCell(row, col, *cell, &stock, -1, 2, nullptr, nullptr);
    if (row == focus.row) cell->state |= kFocusCellState;
  }
  const std::int32_t close = stock.PreviousClose();
  const std::int32_t price = record.price != 0 ? static_cast<std::int32_t>(record.price) : close;
  std::array<char, settings::kValueTextSize> text{};
  const int unit = marketdata::GetPriceUnitOfCode(&stock.Code());
  const std::size_t length =
      settings::FormatSignedValue(price, close, unit > 0 ? unit : 1000, settings::GetPriceDecimals(stock.Code()), text, 0);
  SetCellString(row, kRankingPriceField, std::string_view(text.data(), length), kCellTextFlags, nullptr);
  SetCellString(row, m_valueField, RankingValueText(record.value, kindIndex), kCellTextFlags, nullptr);
}

int COrvGridTableSpe::FirstVisibleRankingIndex() const {
  const grids::CGridCellId first = GetVisibleNonFixedRange();
  return first.row < 0 ? -1 : first.row - 1;
}

grids::CGridCellRange COrvGridTableSpe::GetVisibleNonFixedCellRange(grids::GridRect* rect) const {
  grids::CGridCellRange range = grids::CZQGridTable::GetVisibleNonFixedCellRange(rect);
  grids::GridRect client;
  GetGridClientRect(client);
  const int rowHeight = GetRowHeight(range.minRow);
  if (rowHeight <= 0 || range.minRow < 0) return range;
  // A last row cut by no more than 4 pixels counts as shown.
  const int rows = (client.bottom - GetFixedRowHeight() - rowHeight + 4) / rowHeight;
  range.maxRow = std::min(GetRowCount() - 1, range.minRow + rows);
  return range;
}

bool COrvGridTableSpe::DrawTitleRow(charts::CChartDC& dc, int left, int top, int right, int bottom, const QFont& font) {
  if (m_kind == nullptr || dc.Painter() == nullptr) return false;
  QPainter& painter = *dc.Painter();
  painter.save();
  painter.setFont(font);
  const settings::ColorRef background = ColourItem(kBackgroundColour, 0x000000);
  const settings::ColorRef before = dc.SetTextColor(ColourItem(kTitleTextColour, 0x00FFFF));
  const QRect row = RectOf(left, top, right + 1, bottom + 1);
  dc.FillSolidRect(QRect(QPoint(0, row.top()), row.bottomRight()), background);
  CRankingTableOwner* owner = m_owner;
  const bool rankingPage = owner != nullptr && (owner->IsRankingPage() || owner->IsBlockRankingPage());
  if (!rankingPage) {
    dc.DrawText(row, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(m_kind->name));
    dc.SetTextColor(before);
    painter.restore();
    return false;
  }
  // Scrolling the table asks for the rows now in view; rows once asked for are not asked again
  // while the answer stands, so a server that answers from another index is not asked forever.
  const int visible = FirstVisibleRankingIndex();
  if (visible >= 0 && visible != m_firstIndex && visible != m_askedIndex) {
    m_firstIndex = visible;
    m_askedIndex = visible;
    owner->RequestRankingData();
  }
  const std::uint32_t word = static_cast<std::uint32_t>(owner->RankingRecord().flags);
  std::string title = RankingTitle(*m_kind, word);
  if (owner->IsBlockRankingPage()) {
    if (const foundation::CStockRecord* sector = marketdata::FindStock(&owner->RankingRecord().code, false)) {
      title = "[ " + sector->GetName() + " ] " + title;
    }
  }
  const QString text = QString::fromStdString(title);
  const QFontMetrics metrics(painter.font());
  m_titleRect = QRect(row.left(), row.top(), metrics.horizontalAdvance(text), row.height());
  dc.DrawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  m_titleRect = QRect(m_titleRect.right() + 1, row.top(), kSortIconSize, kSortIconSize);
  const QImage icon(QString::fromStdString(controls::GetSkinImagePath(kSortIconFile, kSortIconFace)));
  if (!icon.isNull()) painter.drawImage(QRect(m_titleRect.topLeft(), QSize(kSortIconSize, kSortIconSize)), icon);
  const QColor frame(static_cast<int>((background & 0xFF) ^ 0xFF), static_cast<int>(((background >> 8) & 0xFF) ^ 0xFF),
                     static_cast<int>(((background >> 16) & 0xFF) ^ 0xFF));
  QRect room = row;
  m_periodRect = QRect();
  if (m_kind->flag == kFastRiseKind || m_kind->flag == kFastFallKind) {
    m_periodRect = DrawBox(dc, room, QStringLiteral("周期"), frame);
  }
  m_marketRect = owner->IsBlockRankingPage() ? QRect() : DrawBox(dc, room, QStringLiteral("市场"), frame);
  dc.SetTextColor(before);
  painter.restore();
  return false;
}

void COrvGridTableSpe::ResetAndRequest() {
  if (m_owner == nullptr) return;
  m_askedIndex = -1;
  m_owner->ResetRankingTable();
  m_owner->RequestRankingData();
}

std::uint32_t COrvGridTableSpe::RunKindMenu(QPoint screen) {
  // The kinds open straight below the icon: the menu's one sub-menu is what shows, never a blank
  // item that leads to it.
  QMenu menu;
  QMenu* kinds = menu.addMenu(QStringLiteral("__"));
  const std::span<const RankingKind> table = GetRankingKinds();
  for (std::size_t i = 0; i < table.size(); ++i) {
    platform::SetCommandId(kinds->addAction(QString::fromStdString(table[i].name)), static_cast<std::uint32_t>(i + 1));
  }
  const std::uint32_t chosen = platform::RunPopupMenu(*kinds, screen);
  if (chosen == 0 || chosen > table.size()) return 0;
  SetRankingKind(FindRankingKind(table[chosen - 1].flag));
  if (m_owner != nullptr) {
    settings::CodeRecord& record = m_owner->RankingRecord();
    record.flags = static_cast<std::int32_t>(RankingWordWithKind(static_cast<std::uint32_t>(record.flags), m_kind->flag));
    ResetAndRequest();
  }
  return chosen;
}

std::uint32_t COrvGridTableSpe::RunMarketMenu(QPoint screen) {
  QMenu menu;
  QMenu* top = menu.addMenu(QStringLiteral("__"));
  for (std::size_t i = 0; i < kMarketClasses.size(); ++i) {
    QMenu* sub = top->addMenu(QString::fromUtf8(kMarketClassNames[i]));
    for (const grids::MarketMenuEntry& entry : grids::MarketClassMenuEntries(kMarketClasses[i], false, false, false)) {
      if (entry.separator) {
        sub->addSeparator();
        continue;
      }
      QAction* action = sub->addAction(QString::fromStdString(entry.text));
      platform::SetCommandId(action, static_cast<std::uint32_t>(entry.command));
    }
  }
  const std::uint32_t chosen = platform::RunPopupMenu(*top, screen);
  if (chosen == 0) return 0;
  const settings::CSysConfig* config = settings::GetSysConfig();
  const int type = config != nullptr ? config->GetMarketTypeOfCommand(static_cast<int>(chosen)) : -1;
  if (type <= 0 || m_owner == nullptr || !(m_owner->IsRankingPage() || m_owner->IsBlockRankingPage())) return 0;
  m_owner->RankingRecord().code.marketType = static_cast<foundation::MarketType>(type);
  ResetAndRequest();
  return chosen;
}

std::uint32_t COrvGridTableSpe::RunPeriodMenu(QPoint screen) {
  QMenu menu;
  for (const int minutes : kPeriodMinutes) {
    platform::SetCommandId(menu.addAction(QStringLiteral("%1分钟").arg(minutes)), static_cast<std::uint32_t>(minutes));
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screen);
  if (chosen == 0 || m_owner == nullptr || !m_owner->IsRankingPage()) return 0;
  settings::CodeRecord& record = m_owner->RankingRecord();
  record.flags =
      static_cast<std::int32_t>(RankingWordWithMinutes(static_cast<std::uint32_t>(record.flags), static_cast<int>(chosen)));
  ResetAndRequest();
  return chosen;
}

void COrvGridTableSpe::OnLButtonDown(std::uint32_t flags, QPoint point) {
  if (m_titleRect.contains(point)) {
    RunKindMenu(mapToGlobal(m_titleRect.bottomLeft()));
    return;
  }
  if (m_marketRect.contains(point)) {
    RunMarketMenu(mapToGlobal(m_marketRect.bottomLeft()));
    return;
  }
  if (m_periodRect.contains(point)) {
    RunPeriodMenu(mapToGlobal(m_periodRect.bottomLeft()));
    return;
  }
  grids::CZQGridTable::OnLButtonDown(flags, point);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  auto* previous = dynamic_cast<grids::CZQGridTable*>(frame->GetCurrentView());
  frame->SetCurrentView(this);
  TakeFocusFrom(previous, 0);
}

bool COrvGridTableSpe::TakeFocusFrom(grids::CZQGridTable* previous, std::uint32_t key) {
  if (childframe::GetActiveChildFrame() == nullptr || previous == nullptr || previous == this) return false;
  const grids::CGridCellId cell = previous->GetFocusCell();
  if (!previous->IsValid(cell)) return false;
  const int fixed = previous->GetFixedRowCount();
  if (previous->GetRowCount() > fixed) {
    if (key == static_cast<std::uint32_t>(platform::vk::kDown) && cell.row != previous->GetRowCount() - fixed) return false;
    if (key == static_cast<std::uint32_t>(platform::vk::kUp) && cell.row != fixed) return false;
  }
  // The previous table's row loses its focus marking, and the row taken here gets it: the focus
  // the user sees moves with the keys.
  previous->SetRowHighlight(nullptr, cell.row, cell.row, false, 0);
  previous->SetFocusCell(-1, -1);
  previous->RedrawRow(cell.row);
  const int ownFixed = GetFixedRowCount();
  int row = cell.row;
  if (key == static_cast<std::uint32_t>(platform::vk::kUp)) {
    row = GetRowCount() - ownFixed;
  } else if (key == static_cast<std::uint32_t>(platform::vk::kDown)) {
    row = ownFixed;
  } else if (GetRowCount() > ownFixed && row > GetRowCount() - ownFixed) {
    row = GetRowCount() - ownFixed;
  }
  grids::CGridCellId target(row, cell.col);
  if (!IsValid(target)) target = grids::CGridCellId();
  SetFocusCell(target);
  if (target.IsSet()) {
    SetRowHighlight(nullptr, target.row, target.row, true, 0);
    RedrawRow(target.row);
  }
  previous->update();
  update();
  setFocus();
  return true;
}

int COrvGridTableSpe::OnTableKey(std::uint32_t key) {
  if (key == static_cast<std::uint32_t>(platform::vk::kF1 + 4)) {
    const grids::CGridCellId focus = GetFocusCell();
    if (focus.row >= GetFixedRowCount()) OpenRowStock(key);
    return 1;
  }
  return grids::CZQGridTable::OnTableKey(key);
}

void COrvGridTableSpe::OnContextMenu(QPoint screenPoint) { ShowContextMenu(screenPoint); }

void COrvGridTableSpe::OnRButtonUp(std::uint32_t, QPoint point) {
  // The ranking has no page menu of its own to fall back on: a click anywhere but its title bar
  // (whose boxes have their menus on the left button) shows the ranking's menu.
  if (m_titleRect.contains(point) || m_marketRect.contains(point) || m_periodRect.contains(point)) return;
  ShowContextMenu(mapToGlobal(point));
}

void COrvGridTableSpe::ShowContextMenu(QPoint screen) {
  QMenu menu;
  const std::array<std::pair<const char*, std::uint32_t>, 5> items = {{{"返回\tEsc", 30009},
                                                                        {"分时走势\tF5", 30013},
                                                                        {"技术分析\tF5", 30012},
                                                                        {"个股资料\tF10", 30014},
                                                                        {"所属板块...\tCtrl+R", 30045}}};
  for (const auto& [text, id] : items) platform::SetCommandId(menu.addAction(QString::fromUtf8(text)), id);
  QMenu* sectors = menu.addMenu(QStringLiteral("加入到板块"));
  std::vector<controls::BuiltMenuItem> built;
  BuildBlockMenu(nullptr, &built, kRankingFirstSectorCommand, kAddToSectorMask, {}, false, {}, kSectorDefinitionFile);
  int count = 0;
  for (const controls::BuiltMenuItem& item : built) {
    if (count >= kRankingMaxSectors) break;
    // The list's separators (named "无" in a menu of their own) are no sectors.
    if (item.separator || item.text.empty()) continue;
    platform::SetCommandId(sectors->addAction(QString::fromStdString(item.text)), item.command);
    ++count;
  }
  if (count == 0) platform::SetCommandId(sectors->addAction(QStringLiteral("加入到板块...\tCtrl+Z")), 29998);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screen);
  if (chosen == 0) return;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    platform::PostMessage(frame->Handle(), platform::kMsgCommand, chosen, 0);
  }
}

void COrvGridTableSpe::RequestData(int, int, int, int) {
  // The page asks for the ranking; the table itself never does.
  if (m_owner != nullptr) m_owner->RequestRankingData();
}

}  // namespace pages
