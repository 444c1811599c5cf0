#include "dialogs/tools/AreaStatisticsDlg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestTag.h"
#include "controls/ListCtrl.h"
#include "controls/TabCtrl.h"
#include "dialogs/tools/DateRangeDlg.h"
#include "foundation/PackedDate.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ai = area_ids;

constexpr int kAreaHongKongKind = 5;
constexpr int kAreaQuoteKind = 1;
constexpr const char* kAreaTickLabels[] = {"起始时间", "终止时间", "分钟数目", "起始价", "最高价", "最低价",
                                       "终止价",   "区间均价", "每笔均量", "区间涨幅", "区间振幅", "区间内盘",
                                       "区间外盘", "分笔数目", "总成交量", "大单成交", "主买大单", "主卖大单"};
constexpr const char* kAreaLegendLabels[] = {"主买大单", "主买小单", "主卖大单", "主卖小单", "不明成交"};
const QColor kAreaSliceColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                QColor(0, 255, 255)};

void RegisterAreaTemplates() {
  if (controls::FindDialogTemplate(kAreaTickTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kAreaTickTemplate;
    t.caption = "区间统计";
    t.size = {400, 218};
    t.items.push_back({ai::kTabs, ItemKind::TabControl, "", {4, 4, 392, 188}});
    for (int i = 0; i < 18; ++i) {
      const int column = i / 9;
      const int row = i % 9;
      const int x = 12 + column * 124;
      const int y = 26 + row * 16;
      t.items.push_back({-1, ItemKind::Static, kAreaTickLabels[i], {x, y + 2, 38, 10}});
      t.items.push_back({ai::kFirstText + i, ItemKind::Static, "", {x + 40, y, 78, 13}});
    }
    t.items.push_back({ai::kLegend, ItemKind::Static, "", {262, 128, 126, 56}, controls::item_style::kHidden});
    t.items.push_back({ai::kPie, ItemKind::Static, "", {272, 24, 100, 100}, controls::item_style::kHidden});
    t.items.push_back({-1, ItemKind::Static, "大单门限(手):", {12, 175, 56, 10}});
    t.items.push_back({ai::kThreshold, ItemKind::Edit, "", {70, 173, 50, 12}, controls::item_style::kAutoHScroll});
    t.items.push_back({ai::kChange, ItemKind::PushButton, "修改", {126, 172, 40, 14}});
    t.items.push_back({ai::kBigOrders, ItemKind::ListView, "", {8, 20, 384, 168}, controls::item_style::kHidden});
    t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭", {342, 198, 50, 14}});
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kAreaBarTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kAreaBarTemplate;
    t.caption = "区间统计";
    t.size = {260, 150};
    const struct {
      int id;
      const char* label;
      int column;
      int row;
    } rows[] = {{ai::kFirstText, "起始价", 0, 1},     {ai::kFirstText + 1, "最高价", 0, 2},
                {ai::kFirstText + 2, "最低价", 0, 3}, {ai::kFirstText + 3, "终止价", 0, 4},
                {ai::kBarCount, "K线数目", 0, 5},     {ai::kFirstText + 4, "成交量", 1, 1},
                {ai::kFirstText + 5, "成交额", 1, 2}, {ai::kFirstText + 6, "加权均价", 1, 3},
                {ai::kFirstText + 7, "区间涨幅", 1, 4}, {ai::kFirstText + 8, "区间振幅", 1, 5},
                {ai::kTurnover, "换手率", 1, 6}};
    t.items.push_back({-1, ItemKind::Static, "起始时间", {8, 10, 36, 10}});
    t.items.push_back({ai::kStartText, ItemKind::Static, "", {46, 8, 78, 13}});
    t.items.push_back({ai::kStartPicker, ItemKind::Custom, "", {46, 7, 78, 14}});
    t.items.push_back({-1, ItemKind::Static, "终止时间", {132, 10, 36, 10}});
    t.items.push_back({ai::kEndText, ItemKind::Static, "", {170, 8, 82, 13}});
    t.items.push_back({ai::kEndPicker, ItemKind::Custom, "", {170, 7, 82, 14}});
    for (const auto& row : rows) {
      const int x = row.column == 0 ? 8 : 132;
      const int y = 10 + row.row * 16;
      t.items.push_back({-1, ItemKind::Static, row.label, {x, y + 2, 36, 10}});
      t.items.push_back({row.id, ItemKind::Static, "", {x + 38, y, row.column == 0 ? 78 : 82, 13}});
    }
    t.items.push_back({ai::kPhaseSort, ItemKind::PushButton, "阶段排序", {8, 130, 60, 14}});
    t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭", {202, 130, 50, 14}});
    controls::RegisterDialogTemplate(std::move(t));
  }
}

int ReadAreaThreshold() {
  settings::CSysConfig* config = settings::GetSysConfig();
  settings::CSysOptionItem* option = config != nullptr ? config->GetOptionItem(kOptionBigOrderThreshold) : nullptr;
  if (option == nullptr) return kDefaultBigOrderThreshold;
  return std::atoi(option->value.c_str());
}

int AreaHhmmOf(int minutesOfDay) { return minutesOfDay / 60 * 100 + minutesOfDay % 60; }

// yyyymmdd of a packed minute time ((year - 1990) * 10^8 + MMDDhhmm); a plain date stays.
int AreaMinuteTimeToDate(std::int64_t value) {
  if (value <= 99999999) return static_cast<int>(value);
  return static_cast<int>((value / 100000000 + 1990) * 10000 + value % 100000000 / 10000);
}

QDate AreaDateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd % 10000 / 100, yyyymmdd % 100); }
int AreaNumberOf(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

}  // namespace

double AreaCapitalOf(const foundation::CStockRecord& stock) {
  const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&stock.Code());
  if (finance == nullptr) return -1.0;
  const double capital = marketdata::GetFinanceValue(finance, &stock.Code());
  return std::isfinite(capital) ? capital : 0.0;
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const foundation::CStockRecord* stock, OwnerSlot owner, QWidget* parent)
    : COrvBaseDialog(kAreaTickTemplate, parent), m_threshold(ReadAreaThreshold()) {
  RegisterAreaTemplates();
  if (stock != nullptr) {
    m_stock = std::make_unique<foundation::CStockRecord>(*stock);
    const foundation::MarketType type = stock->Code().marketType;
    if (const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type)) {
      m_tradingMinutes = entry->tradingMinutes;
    }
    if (const marketdata::CMarketTable* table = marketdata::GetMarketTable(foundation::GetMarketGroup(type))) {
      m_tickDay = static_cast<int>(table->Head().date);
      m_openingTime = AreaHhmmOf(marketdata::TrendIndexToTime(type, 0, nullptr));
      m_closingTime = AreaHhmmOf(marketdata::TrendIndexToTime(type, std::max(m_tradingMinutes, 0), nullptr));
    }
  }
  if (m_tickDay <= 0) m_tickDay = foundation::GetTodayNumber();
  if (owner) {
    SetOwnerSlot(std::move(owner));
    Create(kAreaTickTemplate, parent);
    ShowDialog(controls::sw::kShowNormal);
  }
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const foundation::CStockRecord* stock, std::span<const marketdata::DayRecord> bars,
                                       int mode, QWidget* parent)
    : COrvBaseDialog(kAreaBarTemplate, parent), m_templateId(kAreaBarTemplate), m_bars(bars.begin(), bars.end()),
      m_mode(mode) {
  RegisterAreaTemplates();
  if (stock != nullptr) m_stock = std::make_unique<foundation::CStockRecord>(*stock);
}

CAreaStatisticsDlg::~CAreaStatisticsDlg() { childframe::RemoveCommDataWindow(this); }

void CAreaStatisticsDlg::SetInterval(const AreaInterval& interval) {
  m_interval = interval;
  if (m_templateId == kAreaTickTemplate) {
    m_startTime = interval.startTime;
    m_endTime = interval.endTime;
  } else {
    m_startDate = interval.startDate;
    m_endDate = interval.endDate;
  }
}

void CAreaStatisticsDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  if (m_templateId == kAreaBarTemplate) {
    controls::DDX_ControlEx(exchange, ai::kStartPicker, m_startPicker);
    controls::DDX_ControlEx(exchange, ai::kEndPicker, m_endPicker);
    return;
  }
  if (exchange.m_bSaveAndValidate) {
    const std::string text = GetDlgItemText(ai::kThreshold);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || value < 0 || value > 1000000000) {
      exchange.Fail();
      return;
    }
    m_threshold = static_cast<int>(value);
  } else {
    SetDlgItemText(ai::kThreshold, std::to_string(m_threshold));
  }
}

bool CAreaStatisticsDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  childframe::AddCommDataWindow(this);
  setWindowTitle(QString::fromStdString((m_stock != nullptr ? m_stock->GetName() : std::string()) + " 区间统计"));
  // The statistics texts stand right-aligned in grey frames.
  for (int id = ai::kFirstText; id <= ai::kFirstText + 17; ++id) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id))) {
      label->setFrameStyle(QFrame::Box | QFrame::Plain);
      label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid gray; padding-right: 3px; }"));
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  for (int id : {ai::kBarCount, ai::kStartText, ai::kEndText}) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id))) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (m_templateId == kAreaBarTemplate) {
    const bool pickers = m_mode != 0;
    for (int id : {ai::kStartText, ai::kEndText}) {
      if (QWidget* text = GetDlgItem(id)) text->setVisible(!pickers);
    }
    for (QDateEdit* picker : {&m_startPicker, &m_endPicker}) {
      picker->setVisible(pickers);
      picker->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
      picker->setCalendarPopup(true);
    }
    connect(&m_startPicker, &QDateEdit::dateChanged, this, [this] { OnStartPickerChanged(); });
    connect(&m_endPicker, &QDateEdit::dateChanged, this, [this] { OnEndPickerChanged(); });
    m_pickersSet = false;
    Recompute();
    return true;
  }
  if (auto* list = dynamic_cast<controls::CListCtrl*>(GetDlgItem(ai::kBigOrders))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    list->setAlternatingRowColors(false);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The list is not shown yet: its width stands for its client width.
    const int w = (list->width() - 4 - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / 5;
    int column = 0;
    for (const auto& [heading, width] : {std::pair{"方向", w}, std::pair{"成交价", w}, std::pair{"成交量", w + 10},
                                         std::pair{"日期", w - 5}, std::pair{"时间", w - 5}}) {
      list->InsertColumn(column++, heading, width);
    }
    list->hide();
  }
  if (auto* tabs = dynamic_cast<controls::CTabCtrl*>(GetDlgItem(ai::kTabs))) {
    tabs->InsertItem(0, "统计信息");
    tabs->InsertItem(1, "大单成交");
    tabs->SetCurSel(0);
    connect(tabs, &controls::CTabCtrl::selectionChanged, this, [this](int index) {
      if (QWidget* list = GetDlgItem(ai::kBigOrders)) {
        list->setVisible(index == 1);
        if (index == 1) list->raise();
      }
      repaint();
    });
  }
  // The legend and the pie paint over the tab's page.
  for (int id : {ai::kLegend, ai::kPie}) {
    if (QWidget* box = GetDlgItem(id)) {
      box->installEventFilter(this);
      box->show();
      box->raise();
    }
  }
  SendTickRequest();
  return true;
}

void CAreaStatisticsDlg::SendTickRequest() {
  if (m_stock == nullptr) return;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  const bool hongKong = foundation::GetMarketClass(m_stock->Code().marketType) == foundation::kMarketClassHongKong;
  const std::vector<std::byte> request = area::BuildTickRequest(childframe::AdvanceRequestTag(1), Key(), m_stock->Code());
  frame->SendRequest(request, 0, hongKong ? kAreaHongKongKind : kAreaQuoteKind);
}

bool CAreaStatisticsDlg::TakeAnswer(std::span<const std::byte> answer) {
  std::vector<area::TickRecord> ticks = area::ReadTickAnswer(answer, Key());
  if (ticks.empty()) return false;
  m_ticks = std::move(ticks);
  update();
  return true;
}

bool CAreaStatisticsDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  // Enter and Esc never close the dialog; only its close buttons do.
  if (message.message == controls::key_msg::kKeyDown &&
      (message.key == Qt::Key_Return || message.key == Qt::Key_Enter || message.key == Qt::Key_Escape)) {
    return true;
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

bool CAreaStatisticsDlg::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(ai::kChange) && m_templateId == kAreaTickTemplate) {
    OnChangeThreshold();
    return true;
  }
  if (id == static_cast<std::uint32_t>(ai::kPhaseSort) && m_templateId == kAreaBarTemplate) {
    OpenPhaseSort();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CAreaStatisticsDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (wParam != comm_message::kEvent || event == nullptr || event->state != comm_event::kAnswerComplete ||
        event->answer == nullptr || m_templateId != kAreaTickTemplate) {
      return 0;
    }
    return TakeAnswer(childframe::AnswerBytes(*event)) ? 1 : 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CAreaStatisticsDlg::OnChangeThreshold() {
  // A threshold that is no number keeps the old one; the list is refilled all the same.
  UpdateData(true);
  m_bigOrders.clear();
  if (auto* list = dynamic_cast<controls::CListCtrl*>(GetDlgItem(ai::kBigOrders))) list->DeleteAllItems();
  m_refill = true;
  repaint();
  Recompute();
}

void CAreaStatisticsDlg::SetText(int id, const std::string& text) {
  if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id))) {
    if (label->text() != QString::fromStdString(text)) label->setText(QString::fromStdString(text));
  }
}

int CAreaStatisticsDlg::PriceUnit() const {
  return m_stock != nullptr ? std::max(marketdata::GetPriceUnitOfCode(&m_stock->Code()), 1) : 1;
}

int CAreaStatisticsDlg::PriceDecimals() const {
  return m_stock != nullptr ? settings::GetPriceDecimals(m_stock->Code()) : 2;
}

int CAreaStatisticsDlg::LotSize() const {
  const int lot = m_stock != nullptr ? marketdata::GetVolumeUnit(&m_stock->Code(), 0) : 0;
  return lot > 0 ? lot : 100;
}

std::function<int(int)> CAreaStatisticsDlg::MinuteMapping() const {
  // The two-session day of the stock market; other markets by their own trading sessions.
  if (m_stock == nullptr) return {};
  const foundation::MarketType type = m_stock->Code().marketType;
  if (foundation::GetMarketClass(type) == foundation::kMarketClassStock || marketdata::GetMarketTypeEntry(type) == nullptr) {
    return {};
  }
  return [type](int index) { return marketdata::TrendIndexToTime(type, index, nullptr); };
}

bool CAreaStatisticsDlg::Recompute() {
  if (m_stock == nullptr) return false;
  return m_templateId == kAreaTickTemplate ? RecomputeTicks() : RecomputeBars();
}

bool CAreaStatisticsDlg::RecomputeTicks() {
  area::TickStatsInput input;
  input.ticks = m_ticks;
  input.startTime = m_startTime;
  input.endTime = m_endTime;
  input.lotSize = LotSize();
  input.threshold = m_threshold;
  input.ownVolumes = foundation::GetMarketClass(m_stock->Code().marketType) == foundation::kMarketClassHongKong;
  input.priceUnit = PriceUnit();
  input.month = m_tickDay / 100 % 100;
  input.day = m_tickDay % 100;
  input.minuteOf = MinuteMapping();
  area::TickStats stats;
  if (!area::CalcTickStats(input, stats)) {
    m_shares = {};
    return false;
  }
  m_bigOrders = stats.bigOrders;
  const int p = input.priceUnit;
  const int d = PriceDecimals();
  char buffer[64];
  const auto timeText = [&](int hhmm) {
    std::snprintf(buffer, sizeof buffer, "%02d/%02d %02d:%02d", input.month, input.day, hhmm / 100 % 100, hhmm % 100);
    return std::string(buffer);
  };
  const bool timed = m_startTime > 0;
  SetText(ai::kFirstText, timeText(timed ? m_startTime : m_openingTime));
  SetText(ai::kFirstText + 1, timeText(timed ? m_endTime : m_closingTime));
  SetText(ai::kFirstText + 2, std::to_string(area::IntervalMinutes(m_startTime, m_endTime, m_tradingMinutes)) + "个");
  SetText(ai::kFirstText + 3, area::PriceText(stats.first, p, d));
  SetText(ai::kFirstText + 4, area::PriceText(stats.highest, p, d));
  SetText(ai::kFirstText + 5, area::PriceText(stats.lowest, p, d));
  SetText(ai::kFirstText + 6, area::PriceText(stats.last, p, d));
  const double average = stats.priceVolume > 0 && stats.totalVolume > 0
                             ? stats.priceVolume / static_cast<double>(stats.totalVolume)
                             : static_cast<double>(stats.first);
  std::snprintf(buffer, sizeof buffer, "%%.%df", std::clamp(d, 0, 9));
  char averageText[64];
  std::snprintf(averageText, sizeof averageText, buffer, average / p);
  SetText(ai::kFirstText + 7, averageText);
  SetText(ai::kFirstText + 8, std::to_string(stats.totalVolume / stats.count));
  SetText(ai::kFirstText + 9, area::ChangeText(stats.last - stats.first, stats.first, p, d));
  SetText(ai::kFirstText + 10, area::ChangeText(stats.highest - stats.lowest, stats.lowest, p, d));
  std::string text;
  // 内盘 are the trades at the bid (active selling), 外盘 the others (active buying).
  const double outer = area::FormatQuantity(text, stats.bigVolume[0] + stats.smallVolume[0], 1, false);
  const std::string outerText = text;
  const double inner = area::FormatQuantity(text, stats.bigVolume[1] + stats.smallVolume[1], 1, false);
  SetText(ai::kFirstText + 11, text);
  SetText(ai::kFirstText + 12, outerText);
  SetText(ai::kFirstText + 13, std::to_string(stats.count));
  const double total = inner + outer;
  if (total > 100000000) {
    area::FormatQuantity(text, static_cast<std::int64_t>(total / 1000), 1000, false);
  } else {
    area::FormatQuantity(text, static_cast<std::int64_t>(total), 1, false);
  }
  SetText(ai::kFirstText + 14, text);
  const auto bigText = [&](std::int64_t volume, int count) {
    std::string shown;
    area::FormatQuantity(shown, volume, 1, false);
    return shown + "[" + std::to_string(count) + "个]";
  };
  SetText(ai::kFirstText + 15, bigText(stats.bigVolume[0] + stats.bigVolume[1], stats.bigCount[0] + stats.bigCount[1]));
  SetText(ai::kFirstText + 16, bigText(stats.bigVolume[0], stats.bigCount[0]));
  SetText(ai::kFirstText + 17, bigText(stats.bigVolume[1], stats.bigCount[1]));
  m_shares = area::PieShares(stats);
  FillBigOrderList();
  return true;
}

void CAreaStatisticsDlg::FillBigOrderList() {
  if (!m_refill) return;
  auto* list = dynamic_cast<controls::CListCtrl*>(GetDlgItem(ai::kBigOrders));
  if (list == nullptr) return;
  list->DeleteAllItems();
  int row = 0;
  for (const area::BigOrderEntry& entry : m_bigOrders) {
    list->InsertItem(row, entry.direction);
    char price[32];
    std::snprintf(price, sizeof price, "%.2f", static_cast<double>(entry.price) / std::max(entry.priceUnit, 1));
    list->SetItemText(row, 1, price);
    std::string volume;
    area::FormatQuantity(volume, entry.volume, 1, false);
    list->SetItemText(row, 2, volume);
    list->SetItemText(row, 3, entry.date);
    list->SetItemText(row, 4, entry.time);
    if (row % 2 == 0) list->SetItemState(row, controls::lvis::kSelected, controls::lvis::kSelected);
    ++row;
  }
  m_refill = false;
}

bool CAreaStatisticsDlg::RecomputeBars() {
  area::BarStats stats;
  if (!area::CalcBarStats(m_bars, m_interval.first, m_interval.end, stats)) return false;
  if (m_startDate <= 0) {
    m_startDate = static_cast<int>(m_bars.front().date);
    m_endDate = static_cast<int>(m_bars.back().date);
  }
  if (m_mode != 0 && !m_pickersSet) {
    m_pickersSet = true;
    QSignalBlocker quietStart(&m_startPicker);
    QSignalBlocker quietEnd(&m_endPicker);
    m_startPicker.setDate(AreaDateOf(AreaMinuteTimeToDate(m_startDate)));
    m_endPicker.setDate(AreaDateOf(AreaMinuteTimeToDate(m_endDate)));
  }
  const int p = PriceUnit();
  const int d = PriceDecimals();
  const bool plain = foundation::IsIndexOrOtherStock(m_stock->Code().marketType);
  SetText(ai::kFirstText, area::PriceText(stats.first, p, d));
  SetText(ai::kFirstText + 1, area::PriceText(stats.highest, p, d));
  SetText(ai::kFirstText + 2, area::PriceText(stats.lowest, p, d));
  SetText(ai::kFirstText + 3, area::PriceText(stats.last, p, d));
  std::string text;
  area::FormatQuantity(text, stats.volume, stats.volumeThousands ? 1000 : 1, false);
  SetText(ai::kFirstText + 4, text);
  area::FormatQuantity(text, stats.amount, stats.amountThousands ? 1000 : 1, true);
  SetText(ai::kFirstText + 5, text);
  const double average = area::WeightedAveragePrice(stats, LotSize(), m_stock->Code().marketType);
  char buffer[64];
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", std::clamp(d, 0, 9));
  std::snprintf(buffer, sizeof buffer, format, average);
  SetText(ai::kFirstText + 6, plain ? std::string() : std::string(buffer));
  SetText(ai::kFirstText + 7, area::ChangeText(stats.last - stats.first, stats.first, p, d));
  SetText(ai::kFirstText + 8, area::ChangeText(stats.highest - stats.lowest, stats.lowest, p, d));
  const double capital = AreaCapitalOf(*m_stock);
  if (plain || capital < 0) {
    SetText(ai::kTurnover, std::string());
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f%%", area::TurnoverPercent(stats, capital, LotSize()));
    SetText(ai::kTurnover, buffer);
  }
  SetText(ai::kBarCount, std::to_string(stats.count) + "个");
  if (m_mode == 0) {
    const auto stamp = [&buffer](std::int64_t v) {
      v %= 100000000;
      std::snprintf(buffer, sizeof buffer, "%02d/%02d %02d:%02d", static_cast<int>(v / 1000000),
                    static_cast<int>(v % 1000000 / 10000), static_cast<int>(v % 10000 / 100), static_cast<int>(v % 100));
      return std::string(buffer);
    };
    SetText(ai::kStartText, stamp(m_startDate));
    SetText(ai::kEndText, stamp(m_endDate));
  }
  return true;
}

void CAreaStatisticsDlg::OnStartPickerChanged() {
  if (m_bars.empty()) return;
  const QDate first = AreaDateOf(AreaMinuteTimeToDate(m_bars.front().date));
  QSignalBlocker quiet(&m_startPicker);
  if (m_endPicker.date() < m_startPicker.date()) {
    m_startPicker.setDate(m_endPicker.date());
  } else if (m_startPicker.date() < first) {
    m_startPicker.setDate(first);
  }
  update();
}

void CAreaStatisticsDlg::OnEndPickerChanged() {
  if (m_bars.empty()) return;
  const QDate last = AreaDateOf(AreaMinuteTimeToDate(m_bars.back().date));
  QSignalBlocker quiet(&m_endPicker);
  if (m_endPicker.date() < m_startPicker.date()) {
    m_endPicker.setDate(m_startPicker.date());
  } else if (last < m_endPicker.date()) {
    m_endPicker.setDate(last);
  }
  update();
}

void CAreaStatisticsDlg::OpenPhaseSort() {
  int start = 0;
  int end = 0;
  if (m_mode != 0) {
    start = AreaNumberOf(m_startPicker.date());
    end = AreaNumberOf(m_endPicker.date());
  } else {
    start = AreaMinuteTimeToDate(m_startDate);
    end = AreaMinuteTimeToDate(m_endDate);
  }
  // The statistics end here; the ranking dialog runs once their window has gone.
  EndDialog(controls::kIdCancel);
  hide();
  QTimer::singleShot(0, QCoreApplication::instance(), [start, end] {
    CDateRangeDlg ranking(CMainFrame::Instance());
    ranking.SetDates(start, end);
    ranking.DoModal();
  });
}

void CAreaStatisticsDlg::OnPaint(QPainter& painter, const QRect& dirty) {
  COrvBaseDialog::OnPaint(painter, dirty);
  // The texts and the shares; the legend and the pie paint themselves from the shares.
  Recompute();
}

bool CAreaStatisticsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && m_templateId == kAreaTickTemplate &&
      (watched == GetDlgItem(ai::kLegend) || watched == GetDlgItem(ai::kPie))) {
    auto* box = static_cast<QWidget*>(watched);
    QPainter painter(box);
    if (Recompute()) {
      if (watched == GetDlgItem(ai::kLegend)) {
        PaintLegend(painter, box->rect());
      } else {
        PaintPie(painter, box->rect());
      }
    }
    return true;
  }
  return COrvBaseDialog::eventFilter(watched, event);
}

void CAreaStatisticsDlg::PaintLegend(QPainter& painter, const QRect& legend) {
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const int rowHeight = metrics.height();
  const int percentWidth = metrics.horizontalAdvance(QStringLiteral("188%"));
  int labelWidth = 0;
  for (const char* label : kAreaLegendLabels) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromUtf8(label)));
  for (int i = 0; i < 5; ++i) {
    const int top = legend.top() + i * (rowHeight + 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(legend.left(), top, labelWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(kAreaLegendLabels[i]));
    const QRect percent(legend.left() + labelWidth + 2, top, percentWidth, rowHeight);
    painter.drawText(percent, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_shares[static_cast<std::size_t>(i)]) + "%");
    const QRect box(percent.right() + 5, top + (rowHeight - 9) / 2, 9, 9);
    painter.setPen(Qt::white);
    painter.setBrush(kAreaSliceColours[i]);
    painter.drawRect(box);
  }
}

void CAreaStatisticsDlg::PaintPie(QPainter& painter, const QRect& area) {
  painter.setFont(font());
  const QFontMetrics metrics(font());
  QRect pie = area.adjusted(0, 0, -1, -1);
  if (pie.width() != pie.height()) pie.setLeft(pie.right() - pie.height());
  const QPointF centre = QRectF(pie).center();
  const double radius = pie.width() / 2.0;
  const auto pointAt = [&](double percent) {
    const double angle = percent * 2 * std::numbers::pi / 100;
    return QPoint(static_cast<int>(centre.x() + std::cos(angle) * radius), static_cast<int>(centre.y() - std::sin(angle) * radius));
  };
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::white, 1));
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  int cumulative = 0;
  int lastShown = -1;
  for (int i = 0; i < 5; ++i) {
    if (m_shares[static_cast<std::size_t>(i)] > 0) lastShown = i;
  }
  for (int i = 0; i < 5; ++i) {
    const int share = m_shares[static_cast<std::size_t>(i)];
    if (share <= 0) continue;
    const int from = cumulative;
    const int to = i == lastShown ? 100 : cumulative + share;
    cumulative += share;
    painter.setBrush(kAreaSliceColours[i]);
    painter.drawPie(circle, static_cast<int>(from * 360 * 16 / 100), static_cast<int>((to - from) * 360 * 16 / 100));
    const QString label = QString::number(share) + "%";
    const QPoint a = pointAt(from);
    const QPoint b = pointAt(to);
    const double chord = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!area::PieLabelShown(share, metrics.horizontalAdvance(label), chord)) continue;
    const double middle = (from + to) / 2.0 * 2 * std::numbers::pi / 100;
    const QPointF at(centre.x() + std::cos(middle) * radius / 2, centre.y() - std::sin(middle) * radius / 2);
    const QSize size = metrics.size(0, label);
    QRectF box(QPointF(0, 0), QSizeF(size));
    if (std::abs(at.x() - centre.x()) > std::abs(at.y() - centre.y())) {
      box.moveTop(at.y() - size.height() / 2.0);
      if (at.x() >= centre.x()) {
        box.moveLeft(at.x());
      } else {
        box.moveRight(at.x());
      }
    } else {
      box.moveLeft(at.x() - size.width() / 2.0);
      if (at.y() <= centre.y()) {
        box.moveBottom(at.y());
      } else {
        box.moveTop(at.y());
      }
    }
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
    painter.setPen(QPen(Qt::white, 1));
  }
}

}  // namespace dialogs
