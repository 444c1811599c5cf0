#include "grids/reports/CGridHisBuySellOrder.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestTag.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"
#include "foundation/MarketType.h"
#include "frame/CSuperTitle.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CGridItem.h"
#include "grids/controls/CColumnProperty.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace grids {

const platform::CRuntimeClass CGridHisBuySellOrder::kRuntimeClass =
    platform::MakeRuntimeClass<CGridHisBuySellOrder>("CGridHisBuySellOrder", &CGridTrendDetail::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kBidAskDetailRegistered =
    platform::RegisterRuntimeClass(&CGridHisBuySellOrder::kRuntimeClass);

constexpr int kBookFieldTrade = 11082;
constexpr int kBookFieldFirstLevel = 11083;
constexpr int kBookFieldLastLevel = 11087;

constexpr std::size_t kBookNowData = 32;
constexpr int kBookReportFont = 2007;  // "报表动态文本"

// Colour items of the line markers.
constexpr int kBookColourRise = 9;     // "上涨"
constexpr int kBookColourFall = 10;    // "下跌"
constexpr int kBookColourLevel = 11;   // "平盘"
constexpr int kBookColourCurrent = 13; // "现手"
constexpr int kBookArrowBox = 10;

void BookRegisterSetDateTemplate() {
  if (controls::FindDialogTemplate(kSetDateTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kSetDateTemplate;
  t.caption = "选择日期";
  t.size = {133, 53};
  t.items = {
      {controls::kIdOk, controls::ItemKind::DefPushButton, "确定", {8, 32, 50, 14}},
      {controls::kIdCancel, controls::ItemKind::PushButton, "取消", {74, 32, 50, 14}},
      {kSetDatePicker, controls::ItemKind::Custom, "", {7, 8, 119, 15}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::int32_t BookDateOfTime(foundation::CalendarTime time) { return foundation::CTimeToDate(time); }

foundation::CalendarTime BookTimeOfDate(std::int32_t date) {
  if (date <= 0) return 0;
  return foundation::MakeLocalTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0);
}

// A volume text with its sign marker replaced by the current-volume marker.
std::string BookCurrentVolumeText(std::string text) {
  if (!text.empty()) text[0] = '?';
  return text;
}

bool BookIsBookClass(foundation::MarketType type) {
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  return marketClass == foundation::kMarketClassStock || marketClass == foundation::kMarketClassHongKong;
}

}  // namespace

// ---- The date dialog ----

CDlgHisBuySellSetDate::CDlgHisBuySellSetDate(QWidget* parent) : controls::COrvBaseDialog(kSetDateTemplate, parent) {
  BookRegisterSetDateTemplate();
}

CDlgHisBuySellSetDate::~CDlgHisBuySellSetDate() = default;

void CDlgHisBuySellSetDate::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kSetDatePicker, m_picker);
  if (exchange.m_bSaveAndValidate) {
    const QDate date = m_picker.date();
    m_date = foundation::MakeLocalTime(date.year(), date.month(), date.day(), 0, 0, 0);
  } else if (m_date != 0) {
    const std::int32_t day = BookDateOfTime(m_date);
    m_picker.setDate(QDate(day / 10000, day / 100 % 100, day % 100));
  }
}

bool CDlgHisBuySellSetDate::OnInitDialog() {
  m_picker.setDisplayFormat(QStringLiteral("yyyy-MM-dd dddd"));
  m_picker.setCalendarPopup(true);
  m_picker.setDateRange(QDate(1978, 1, 1), QDate(2038, 1, 1));
  controls::COrvBaseDialog::OnInitDialog();
  return true;
}

// ---- The table ----

CGridHisBuySellOrder::CGridHisBuySellOrder() : CGridTrendDetail(nullptr) { SetName(kBidAskDetailName); }

CGridHisBuySellOrder::~CGridHisBuySellOrder() {
  if (m_registered) childframe::RemoveCommDataWindow(this);
}

int CGridHisBuySellOrder::CreateTable(const QRect& rect, QWidget* parent, int id) {
  const int created = CGridTrendDetail::CreateTable(rect, parent, id);
  if (created == 0) return 0;
  SetGridStyle(GetGridStyle() | grid_style::kFitColumns);
  // Room for four lines of the report font.
  DefaultSizes sizes = GetDefaultSizes();
  sizes.rowHeight = 70;
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    const QFontMetrics metrics(config->Font(kBookReportFont).GetFont());
    sizes.rowHeight = 4 * metrics.boundingRect(QStringLiteral("A")).height() + 4;
  }
  SetDefaultSizes(sizes);
  // Every answer comes to the table, so that it takes its own wherever the page sends it.
  childframe::AddCommDataWindow(this);
  m_registered = true;
  return created;
}

std::int32_t CGridHisBuySellOrder::MarketDate() const {
  if (m_stock == nullptr) return 0;
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(m_stock->Code().marketType);
  return table != nullptr ? static_cast<std::int32_t>(table->Head().date) : 0;
}

void CGridHisBuySellOrder::SetCurrentMarket(const settings::CodeRecord& record) {
  CGridTableDetailBase::SetCurrentMarket(record);
  if (m_stock == nullptr) return;
  if (const std::int32_t today = MarketDate(); today != 0) m_chosen = today;
}

void CGridHisBuySellOrder::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (int field = kBookFieldTrade; field <= kBookFieldLastLevel; ++field) AddFieldColumn(field);
  CZQGridTable::SetColumnSet(name);
}

void CGridHisBuySellOrder::FreeRecords() {
  CGridTrendDetail::FreeRecords();
  m_snapshots.clear();
}

void CGridHisBuySellOrder::RequestData(int, int, int, int) {
  if (m_stock == nullptr) return;
  if (m_saved.size() >= detail::kBidAskRequestBytes) {
    const foundation::StockCode savedCode =
        foundation::StockCode::FromBytes(std::span<const std::byte, 8>(m_saved.data() + 8, 8));
    platform::ByteReader reader(m_saved);
    std::int32_t day = 0;
    reader.Seek(32);
    reader.ReadI32LE(day);
    const bool sameDay = (day == 0 && m_chosen == MarketDate()) || day == m_chosen;
    // The day's rows are here already; a request that brought nothing is sent again.
    if (savedCode == m_stock->Code() && sameDay && !m_snapshots.empty()) {
      ShowDayTitle();
      return;
    }
  }
  FreeRecords();
  if (HasWindow()) DeleteNonFixedRows();
  RebuildPagedRows();
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestBuffer packet = MakeDataRequest(tag, 0, nullptr, nullptr);
  if (!packet.empty()) {
    m_saved.assign(packet.begin(), packet.end());
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SendRequestAutoKind(m_saved, 0, 0);
  }
  ShowDayTitle();
}

childframe::RequestBuffer CGridHisBuySellOrder::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList* stockList,
                                                                childframe::RequestList*) {
  if (m_stock == nullptr) return {};
  const foundation::MarketType marketClass = foundation::GetMarketClass(m_stock->Code().marketType);
  std::uint16_t type = 0;
  if (marketClass == foundation::kMarketClassStock || marketClass == foundation::kMarketClassHongKong) {
    type = 0x0602;
  } else if (marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign) {
    type = 0x0608;
  } else {
    return {};
  }
  const std::int32_t today = MarketDate();
  const std::int32_t day = today != 0 && today == m_chosen ? 0 : m_chosen;
  if (stockList != nullptr) stockList->push_back(m_stock.get());
  return detail::BuildBidAskRequest(type, tag, RequestKey(), m_stock->Code(), day);
}

void CGridHisBuySellOrder::OnCommData(const CommEvent& event) {
  if (event.state != comm_event::kAnswerComplete || event.answer == nullptr || event.totalLength < 2) return;
  if (event.receivedLength > 0 && event.receivedLength < event.totalLength) return;
  const std::span<const std::byte> answer(event.answer, static_cast<std::size_t>(event.totalLength));
  const std::uint16_t type = detail_texts::AnswerType(answer);
  if (type == 0x0A01) {
    if (m_stock == nullptr) return;
    std::span<const std::byte> record;
    if (FindStockInAnswer(answer, &record, m_stock.get(), nullptr) >= 0) TakeLiveQuote(record);
    return;
  }
  // Only the table's own answer for its instrument and its current request.
  if (type != 0x0602 || !charts::IsCurrentAnswer(answer) || !IsAnswerForMyStock(answer) || !IsOwnAnswer(answer)) {
    return;
  }
  TakeSnapshots(answer);
}

void CGridHisBuySellOrder::TakeSnapshots(std::span<const std::byte> answer) {
  std::int32_t date = 0;
  std::vector<detail::BidAskSnapshot> snapshots = detail::ReadBidAskAnswer(answer, date);
  if (snapshots.empty()) return;
  FreeRecords();
  if (date != 0) m_chosen = date;
  m_snapshots = std::move(snapshots);
  RebuildPagedRows();
}

bool CGridHisBuySellOrder::TakeLiveQuote(std::span<const std::byte> record) {
  if (m_stock == nullptr) return false;
  platform::ByteReader reader(record);
  std::uint32_t lastVolume = 0;
  if (!reader.Seek(12) || !reader.ReadU32LE(lastVolume) || lastVolume == 0) return false;
  const std::int32_t today = MarketDate();
  if (today == 0 || m_chosen != today) return false;
  detail::BidAskSnapshot snapshot;
  std::int16_t minute = 0;
  std::int32_t price = 0;
  std::int16_t lot = 0;
  if (!reader.Seek(8) || !reader.ReadI16LE(minute) || !reader.Seek(kBookNowData + 12) || !reader.ReadI32LE(price) ||
      !reader.ReadU32LE(snapshot.volume) || !reader.Seek(kBookNowData + 24)) {
    return false;
  }
  for (auto* side : {&snapshot.bids, &snapshot.asks}) {
    for (detail::BookLevel& level : *side) {
      if (!reader.ReadI32LE(level.price) || !reader.ReadI32LE(level.volume)) return false;
    }
  }
  if (!reader.Seek(kBookNowData + 104) || !reader.ReadI16LE(lot)) return false;
  snapshot.minute = minute;
  snapshot.price = price;
  snapshot.lot = lot;
  snapshot.reference = m_stock->PreviousClose();
  if (!m_snapshots.empty() && m_snapshots.back() == snapshot) return false;
  m_snapshots.push_back(snapshot);
  AppendLiveRow();
  return true;
}

std::string CGridHisBuySellOrder::DayCaption() const {
  const std::int32_t today = MarketDate();
  if (today != 0 && m_chosen == today) return "今日买卖盘明细";
  char text[64] = {};
  std::snprintf(text, sizeof text, "%d年%d月%d日买卖盘明细", m_chosen / 10000, m_chosen % 10000 / 100, m_chosen % 100);
  return text;
}

void CGridHisBuySellOrder::ShowDayTitle() {
  if (m_stock == nullptr || !HasWindow()) return;
  // The page's title bar: a bar among the direct children of a window above the table.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    auto* strip = w->findChild<frame::CSuperTitle*>(QString(), Qt::FindDirectChildrenOnly);
    if (strip == nullptr) continue;
    std::string text = m_stock->Code().GetCodeText();
    if (const foundation::CStockRecord* listed = settings::GetStockInfo(&m_stock->Code(), false)) {
      text += " " + listed->GetName();
    }
    strip->SetTitle(text + " " + DayCaption());
    strip->update();
    return;
  }
}

bool CGridHisBuySellOrder::OnWindowCommand(std::uint32_t id) {
  if (id != kCommandPreviousDay && id != kCommandNextDay && id != kCommandChooseDay) return false;
  const foundation::CalendarTime time = BookTimeOfDate(m_chosen);
  if (time == 0) return true;
  std::int32_t date = 0;
  if (id == kCommandChooseDay) {
    const foundation::CalendarTime chosen = RunDateDialog(time);
    if (chosen == 0 || BookDateOfTime(chosen) == BookDateOfTime(time)) return true;
    date = BookDateOfTime(chosen);
  } else {
    date = detail::ShiftDay(m_chosen, id == kCommandPreviousDay ? -1 : 1);
  }
  const std::int32_t today = MarketDate();
  // Never past the market's day.
  if (date == 0 || today == 0 || date > today) return true;
  m_chosen = date;
  RequestData(-1, -1, 0, 0);
  return true;
}

foundation::CalendarTime CGridHisBuySellOrder::RunDateDialog(foundation::CalendarTime time) {
  CDlgHisBuySellSetDate dialog(this);
  dialog.m_date = time;
  if (dialog.DoModal() != controls::kIdOk) return 0;
  return dialog.m_date;
}

std::vector<std::pair<std::uint32_t, std::string>> CGridHisBuySellOrder::DayMenuItems() const {
  std::vector<std::pair<std::uint32_t, std::string>> items = {{kCommandPreviousDay, "前一日"}};
  const std::int32_t today = MarketDate();
  if (today != 0 && m_chosen < today) items.push_back({kCommandNextDay, "后一日"});
  items.push_back({kCommandChooseDay, "选择日期"});
  items.push_back({0, ""});
  return items;
}

void CGridHisBuySellOrder::OnRButtonUp(std::uint32_t flags, QPoint point) {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* view = dynamic_cast<views::CZQView*>(w)) {
      ActivateOwnerPage();
      view->ShowTableMenu(0, w->mapFromGlobal(QCursor::pos()));
      return;
    }
  }
  CGridTrendDetail::OnRButtonUp(flags, point);
}

void CGridHisBuySellOrder::OnLButtonDblClk(std::uint32_t, QPoint) { OnEscape(); }

int CGridHisBuySellOrder::FillRow(int row, int position, int unit, int decimals, std::int32_t) {
  const int index = position - GetFixedRowCount();
  if (m_stock == nullptr || index < 0 || index >= static_cast<int>(m_snapshots.size())) return 0;
  if (!BookIsBookClass(m_stock->Code().marketType)) return 1;
  const detail::BidAskSnapshot& r = m_snapshots[static_cast<std::size_t>(index)];
  const detail::BidAskSnapshot* p = index > 0 ? &m_snapshots[static_cast<std::size_t>(index) - 1] : nullptr;
  const int hand = r.lot != 0 ? r.lot : 100;
  const std::int32_t reference = r.reference;
  const auto dec = static_cast<std::int16_t>(decimals);
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(m_stock->Code().marketType);
  const int clock = marketdata::TrendIndexToClock(r.minute, nullptr, entry);
  char time[16] = {};
  std::snprintf(time, sizeof time, "%02d:%02d", clock / 60 % 24, clock % 60);
  std::string trade = std::string(time) + "\r\n" + detail_texts::Signed(r.price, reference, unit, dec) + "\r\n" +
                      BookCurrentVolumeText(detail_texts::SignedDouble(
                          static_cast<double>(detail::SnapshotVolume(r, p)), 0, hand, 0)) +
                      "\r\n" + (r.price == r.bids[0].price ? "-卖" : "+买");
  SetFieldText(row, kBookFieldTrade, trade, false);
  for (int k = 0; k < 5; ++k) {
    const detail::BookLevel& ask = r.asks[static_cast<std::size_t>(k)];
    const detail::BookLevel& bid = r.bids[static_cast<std::size_t>(k)];
    const std::string text = detail_texts::Signed(ask.price, reference, unit, dec) + "\r\n" +
                             BookCurrentVolumeText(detail_texts::Signed(ask.volume, 0, hand, 0)) + "\r\n" +
                             detail_texts::Signed(bid.price, reference, unit, dec) + "\r\n" +
                             BookCurrentVolumeText(detail_texts::Signed(bid.volume, 0, hand, 0));
    SetFieldText(row, kBookFieldFirstLevel + k, text, false);
  }
  return 1;
}

void CGridHisBuySellOrder::SortRecords(int fieldId) {
  SortByKeys(m_snapshots, [fieldId](const detail::BidAskSnapshot& s, std::size_t) -> double {
    if (fieldId == kBookFieldTrade) return s.minute;
    if (fieldId >= kBookFieldFirstLevel && fieldId <= kBookFieldLastLevel) {
      return s.asks[static_cast<std::size_t>(fieldId - kBookFieldFirstLevel)].price;
    }
    return 0;
  });
  ShowCurrentPage();
}

int CGridHisBuySellOrder::DrawCell(charts::CChartDC& dc, const PaintArgs& args) {
  if (args.row < GetFixedRowCount() || dc.Painter() == nullptr) return CGridTrendDetail::DrawCell(dc, args);
  CGridItem item;
  std::int32_t mask = 121;
  item.mask = &mask;
  item.row = args.row;
  item.column = args.col;
  PaintArgs cell = args;
  if (cell.column == nullptr) cell.column = GetColumnDescriptor(args.col);
  if (cell.column == nullptr) return 0;
  if (!GetDisplayItem(item, cell.column, args.format != nullptr ? args.format : GetItemFormatPtr(args.row, args.col))) {
    return 0;
  }
  return DrawTextCell(dc, cell, item, nullptr);
}

int CGridHisBuySellOrder::DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item,
                                       const CellHighlightStyle* highlight) {
  if (args.row < GetFixedRowCount()) return CGridTrendDetail::DrawTextCell(dc, args, item, highlight);
  // Background, focus and lines as every cell; the lines of text over them.
  CGridItem blank = item;
  blank.text = " ";
  const int drawn = CGridTrendDetail::DrawTextCell(dc, args, blank, highlight);
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return drawn;
  std::string text = item.text.empty() ? settings::GetEmptyValueText() : item.text;
  std::vector<std::string> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  const std::int32_t mask = args.column != nullptr ? args.column->GetMask() : 0;
  const bool dropMarker = ((mask & column_flags::kTextUnderline) != 0 && (mask & column_flags::kTextSign) == 0) ||
                          (mask & column_flags::kTextAuto) != 0 || (mask & column_flags::kTextArrows) != 0;
  const bool arrows = (mask & column_flags::kTextArrows) != 0 && !item.text.empty() && item.text != " " &&
                      item.text != settings::GetEmptyValueText();
  settings::CSysConfig& config = *settings::GetSysConfig();
  const QFont font = args.font != nullptr ? *args.font : config.Font(kBookReportFont).GetFont();
  painter->save();
  painter->setFont(font);
  const int h = QFontMetrics(font).boundingRect(QStringLiteral("A")).height();
  const QRect cell = args.rect.FillRect();
  bool down = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int top = cell.top() + 2 + static_cast<int>(i) * h;
    if (top + h > cell.bottom() + 1) break;
    std::string line = lines[i];
    const char marker = line.empty() ? ' ' : line[0];
    int colourItem = kBookColourLevel;
    if (marker == '+') colourItem = kBookColourRise;
    if (marker == '-') colourItem = kBookColourFall;
    if (marker == '?') colourItem = kBookColourCurrent;
    QColor colour = config.Color(colourItem).GetQColor();
    if (dc.IsPrinting()) colour = Qt::black;
    if (dropMarker && !line.empty() && (marker == '-' || marker == '+' || marker == ' ' || marker == '?')) line.erase(0, 1);
    QRect band(cell.left() + 2, top, cell.width() - 4, h);
    painter->setPen(colour);
    if (arrows) {
      if (marker == '-') down = true;
      const int x = band.left();
      const int y = band.top() + (h - kBookArrowBox) / 2;
      QPolygon arrow;
      if (down) {
        arrow << QPoint(x, y + 2) << QPoint(x + kBookArrowBox - 2, y + 2) << QPoint(x + (kBookArrowBox - 2) / 2, y + kBookArrowBox - 2);
      } else {
        arrow << QPoint(x, y + kBookArrowBox - 2) << QPoint(x + kBookArrowBox - 2, y + kBookArrowBox - 2) << QPoint(x + (kBookArrowBox - 2) / 2, y + 2);
      }
      painter->setBrush(colour);
      painter->drawPolygon(arrow);
      band.setLeft(band.left() + kBookArrowBox + 2);
    }
    painter->drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(line));
  }
  painter->restore();
  return drawn;
}

}  // namespace grids
