// The bid/ask panel: the latest trades of the instrument, each row with the five best bid and ask
// levels of its moment, from one request and then from the real-time records; cells of four lines
// coloured by their first character.

#include <QtCore/QMetaObject>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstring>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/tables/TextFitting.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "grids/controls/CGridColumn.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "pages/rightpanels/BigOrders.h"
#include "pages/rightpanels/RightPanels.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CGridBuySellOrder::kRuntimeClass =
    platform::MakeRuntimeClass<CGridBuySellOrder>("CGridBuySellOrder", &CGridRightBase::kRuntimeClass);
const platform::CRuntimeClass CDefBuySellOrder::kRuntimeClass =
    platform::MakeRuntimeClass<CDefBuySellOrder>("CDefBuySellOrder", &CDefRightBase::kRuntimeClass);

namespace {

constexpr int kBidAskGridId = 1001;
constexpr std::uint32_t kBidAskDetailCommand = 26233;  // 买卖盘明细
constexpr int kFields[6] = {11082, 11083, 11084, 11085, 11086, 11087};
constexpr std::int32_t kTradeCellFormat = 9;
// Colours of the lines by their first character.
constexpr int kColourBackground = 4;
constexpr int kColourUp = 9;
constexpr int kColourDown = 10;
constexpr int kColourFlat = 11;
constexpr int kColourVolume = 13;
constexpr int kColourLines = 17;


std::vector<std::byte> RawOf(const foundation::CStockRecord& stock) {
  platform::ByteWriter writer;
  stock.WriteRaw(writer);
  return writer.TakeBytes();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find("\r\n", from);
    lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  return lines;
}

}  // namespace

CGridBuySellOrder::CGridBuySellOrder() {
  setObjectName(QStringLiteral("[个股-右小图盘]"));
  childframe::AddCommDataWindow(this);
}

CGridBuySellOrder::~CGridBuySellOrder() { childframe::RemoveCommDataWindow(this); }

void CGridBuySellOrder::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(0, -1);
  for (const int field : kFields) AddFieldColumn(field);
  CGridRightBase::SetColumnSet(name);
}

std::uint32_t CGridBuySellOrder::ReadGridLineStyle() { return grids::grid_style::kHorzLines; }

const foundation::CStockRecord* CGridBuySellOrder::PanelStock() const {
  if (const CDefRightBase* panel = ParentPanel()) return panel->Stock();
  return GetCurrentStock();
}

TickContext CGridBuySellOrder::ContextOf(const foundation::CStockRecord& stock) const {
  TickContext context;
  context.type = stock.Code().marketType;
  context.priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&stock.Code()));
  context.decimals = settings::GetPriceDecimals(stock.Code());
  context.previousClose = stock.PreviousClose();
  context.lot = (context.type & 0xF000) == 0x1000 ? std::max(1, marketdata::GetVolumeUnit(&stock.Code(), 0)) : 1;
  grids::GetTradingSpan(&stock, context.span);
  return context;
}

childframe::RequestBuffer CGridBuySellOrder::MakeBidAskRequest(const foundation::CStockRecord* stock, std::int8_t tag) {
  if (stock == nullptr) return {};
  const std::uint16_t type = BidAskRequestType(stock->Code().marketType);
  if (type == 0) return {};
  if (DataRowCount() > 0 && m_stock && RawOf(*m_stock) == RawOf(*stock)) {
    EnsureVisible(GetRowCount() - 1, 0);
    Redraw();
    return {};
  }
  m_stock = *stock;
  DeleteNonFixedRows();
  SetRowCount(GetFixedRowCount());
  m_lastOpenInterest = 0;
  const int rowHeight = std::max(GetDefaultRowHeight(), 1);
  const int rows = std::max(height() / rowHeight + 1, 5);
  return BuildBidAskRequest(type, tag, GetIdentity(), stock->Code(), static_cast<std::uint16_t>(std::min(rows, 0xFFFF)));
}

void CGridBuySellOrder::OnCommData(const CommEvent& event) {
  const std::span<const std::byte> answer = CurrentAnswer(event);
  if (answer.empty()) return;
  if (AnswerType(answer) == 0x0A01) {
    const foundation::CStockRecord* stock = PanelStock();
    std::span<const std::byte> record;
    if (stock != nullptr && FindStockInAnswer(answer, &record, stock, nullptr) >= 0) OnPushRecord(record);
    return;
  }
  if (IsOwnAnswer(answer)) OnTicksAnswer(answer);
}

void CGridBuySellOrder::SetRowCells(int row, const TickRow& cells) {
  while (GetRowCount() <= row) InsertRow("");
  for (int col = 0; col < 6 && col < GetColumnCount(); ++col) {
    SetCellText(row, col, cells.cells[col]);
    SetItemFormat(row, col, col == 0 ? kTradeCellFormat : 0x15);
  }
}

void CGridBuySellOrder::OnTicksAnswer(std::span<const std::byte> answer) {
  const std::uint16_t type = AnswerType(answer);
  if (TickRecordBytes(type) == 0) return;
  const foundation::CStockRecord* stock = PanelStock();
  if (stock == nullptr) return;
  const std::vector<Bytes> records = TickRecords(answer, type);
  if (records.empty()) return;
  const std::vector<TickRow> rows = TickRowsOfAnswer(type, records, ContextOf(*stock), m_lastOpenInterest);
  const int fixed = GetFixedRowCount();
  int row = fixed;
  for (const TickRow& cells : rows) SetRowCells(row++, cells);
  if (row > fixed) EnsureVisible(row - 1, 0);
  for (int r = GetRowCount() - 1; r >= row; --r) DeleteRow(r);
  Redraw();
}

bool CGridBuySellOrder::OnPushRecord(std::span<const std::byte> record) {
  const foundation::CStockRecord* stock = PanelStock();
  if (stock == nullptr) return false;
  TickContext context = ContextOf(*stock);
  std::int32_t lastInterest = m_lastOpenInterest;
  TickRow cells;
  if (!TickRowOfPush(record, context, lastInterest, cells)) return false;
  if ((context.type & 0xF000) == 0x2000 && record.size() >= 32 + 108) {
    std::int32_t lot = 0;
    std::memcpy(&lot, record.data() + 32 + 104, sizeof lot);
    marketdata::UpdateHKStaticRecord(&stock->Code(), lot);
  }
  const int last = GetRowCount() - 1;
  if (last >= GetFixedRowCount() && GetItemText(last, 0) == cells.cells[0]) return false;
  m_lastOpenInterest = lastInterest;
  const int row = GetRowCount();
  SetRowCells(row, cells);
  EnsureVisible(row, 0);
  Redraw();
  return true;
}

void CGridBuySellOrder::OnLButtonDblClk(std::uint32_t, QPoint) {
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    platform::SendMessage(frame->Handle(), platform::kMsgCommand, kBidAskDetailCommand, 0);
  }
}

int CGridBuySellOrder::DrawCell(charts::CChartDC& dc, const PaintArgs& args) {
  return DrawLines(dc, args, GetItemText(args.row, args.col));
}

int CGridBuySellOrder::DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const grids::CGridItem& item,
                                    const grids::CellHighlightStyle*) {
  return DrawLines(dc, args, item.text);
}

int CGridBuySellOrder::DrawLines(charts::CChartDC& dc, const PaintArgs& args, std::string text) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return 0;
  settings::CSysConfig& config = *settings::GetSysConfig();
  const QRect rect(args.rect.left, args.rect.top, args.rect.Width(), args.rect.Height());
  painter->fillRect(rect, config.Color(kColourBackground).GetQColor());
  if (HasStyle(grids::grid_style::kHorzLines | grids::grid_style::kBothLines)) {
    painter->setPen(config.Color(kColourLines).GetQColor());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  }
  if (text.empty()) text = " －";
  const std::vector<std::string> lines = SplitLines(text);
  const QFont font = GetCellFont(args.row, args.col);
  painter->setFont(font);
  const int lineHeight = std::max(QFontMetrics(font).height(), 1);
  const grids::CGridColumn* column = args.column != nullptr ? args.column : ColumnAt(args.col);
  const std::int32_t mask = column != nullptr ? column->GetMask() : 0;
  const bool dropMark = (mask & 0x100) != 0 || (mask & 0x200) != 0 || ((mask & 0x400) != 0 && (mask & 0x800) == 0);
  const settings::ColorRef* own = GetItemFgColour(args.row, args.col);
  const std::int32_t* format = GetItemFormatPtr(args.row, args.col);
  Qt::Alignment align = Qt::AlignVCenter | Qt::AlignRight;
  if (format != nullptr && (*format & 0x1) != 0) align = Qt::AlignVCenter | Qt::AlignHCenter;
  if (format != nullptr && (*format & 0x3) == 0 && args.col == 0) align = Qt::AlignVCenter | Qt::AlignLeft;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    const char first = line.empty() ? ' ' : line.front();
    int colour = kColourFlat;
    if (first == '+') colour = kColourUp;
    if (first == '-') colour = kColourDown;
    if (first == '?') colour = kColourVolume;
    // The grid hands out its default word when the cell has no colour of its own.
    const bool ownColour = own != nullptr && *own != 0 && *own != grids::kClrDefault;
    painter->setPen(ownColour ? settings::ToQColor(*own) : config.Color(colour).GetQColor());
    if (dropMark && !line.empty() && std::string_view("-+ ?").find(first) != std::string_view::npos) line.erase(0, 1);
    QRect slice(rect.left() + 2, rect.top() + static_cast<int>(n) * lineHeight, std::max(rect.width() - 4, 0), lineHeight);
    if ((mask & 0x200) != 0) {
      const int x = slice.left();
      const int mid = slice.center().y();
      const QPoint tip = first == '-' ? QPoint(x + 5, mid + 4) : QPoint(x + 5, mid - 4);
      const QPoint base = first == '-' ? QPoint(x + 5, mid - 4) : QPoint(x + 5, mid + 4);
      painter->drawLine(base, tip);
      slice.setLeft(slice.left() + 10);
    }
    // A figure wider than its column is drawn smaller or shorter, never cut.
    const charts::text_fit::Fitted fitted = charts::text_fit::FitText(line, font, slice.width());
    painter->setFont(fitted.font);
    painter->drawText(slice, static_cast<int>(align), QString::fromStdString(fitted.text));
    painter->setFont(font);
  }
  const int needed = static_cast<int>(lines.size()) * lineHeight + 4;
  if (GetRowHeight(args.row) != needed) {
    SetRowHeight(args.row, needed);
    m_rowHeight = needed;
    // The picture being painted keeps the old heights: the grid is painted again once this pass
    // is over (a redraw asked for inside the pass would be taken back at its end).
    QMetaObject::invokeMethod(this, [this] { Redraw(); }, Qt::QueuedConnection);
  }
  return 1;
}

int CGridBuySellOrder::GetDefaultRowHeight() const { return m_rowHeight; }

CDefBuySellOrder::~CDefBuySellOrder() { DeleteGrid(); }

grids::CZQGridTable* CDefBuySellOrder::GetGrid() {
  if (m_pGrid != nullptr) return m_pGrid;
  InitGrid(new CGridBuySellOrder, kBidAskGridId, 0, 0);
  m_pGrid->SetFixedColumnCount(0);
  m_pGrid->SetFixedRowCount(0);
  return m_pGrid;
}

platform::LResult CDefBuySellOrder::OnParentMsg(platform::WParam wParam, platform::LParam lParam) {
  auto* grid = dynamic_cast<CGridBuySellOrder*>(m_pGrid);
  if (!IsOwnRequest(wParam, lParam) || grid == nullptr) return CDefRightBase::OnParentMsg(wParam, lParam);
  auto* record = reinterpret_cast<views::PanelPageCommand*>(lParam);
  const foundation::CStockRecord* stock = record->stock != nullptr ? record->stock : m_pStock;
  record->request = grid->MakeBidAskRequest(stock, record->tag);
  return record->request.empty() ? 0 : 1;
}

// The panels this page makes; the big-order panel comes with the big orders.
CDefRightBase* CreateRightPanel(int panelId, QWidget* parent) {
  if (parent == nullptr) return nullptr;
  CDefRightBase* panel = nullptr;
  switch (panelId) {
    case kFinancePanel: panel = new CDefFinance; break;
    case kBidAskPanel: panel = new CDefBuySellOrder; break;
    case kPlacingPanel: panel = new CDefRightPlacing; break;
    case kValuePanel: panel = new CDefRightChartValue; break;
    case kBigOrderPanel: panel = new CDefMassData; break;
    default: return nullptr;
  }
  panel->Create(parent, panelId);
  return panel;
}

}  // namespace pages::rightpanels
