#include "dialogs/tools/FutureDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "foundation/MarketType.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "settings/ValueFormat.h"
#include "views/CZQBaseView.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace fu = future;

constexpr int kForecastPriceEdits[] = {fu::kOpen, fu::kClose, fu::kHigh, fu::kLow};
constexpr int kForecastPricePercents[] = {fu::kOpenPercent, fu::kClosePercent, fu::kHighPercent, fu::kLowPercent};
// The percentage fields in the order of their spins.
constexpr int kForecastSpinTargets[] = {fu::kOpenPercent, fu::kClosePercent, fu::kHighPercent,
                                fu::kLowPercent,  fu::kVolumePercent, fu::kAmountPercent};
constexpr std::size_t kForecastMaxFieldText = 100;
constexpr int kForecastMaxSpinDecimals = 6;
constexpr foundation::MarketType kForecastFuturesClass = 0x4000;
constexpr foundation::MarketType kForecastForeignClass = 0x5000;

void RegisterFutureTemplate() {
  if (controls::FindDialogTemplate(kFutureTemplate) != nullptr) return;
  namespace style = controls::item_style;
  DialogTemplate t;
  t.id = kFutureTemplate;
  t.caption = "未来预测：";
  t.size = {250, 196};
  t.items = {
      {fu::kSeries, ItemKind::ComboBox, "", {8, 8, 234, 80}},
      {fu::kDate, ItemKind::Static, "", {8, 28, 120, 10}},
      {fu::kPrevious, ItemKind::PushButton, "上一天", {136, 26, 50, 14}},
      {fu::kNext, ItemKind::PushButton, "下一天", {192, 26, 50, 14}},
  };
  const char* labels[] = {"开盘价：", "收盘价：", "最高价：", "最低价：", "成交量：", "成交额："};
  const int values[] = {fu::kOpen, fu::kClose, fu::kHigh, fu::kLow, fu::kVolume, fu::kAmount};
  for (int row = 0; row < 6; ++row) {
    const int y = 46 + row * 18;
    t.items.push_back({-1, ItemKind::Static, labels[row], {8, y + 2, 40, 8}});
    t.items.push_back({values[row], ItemKind::Edit, "", {50, y, 70, 12}, style::kAutoHScroll});
    t.items.push_back({kForecastSpinTargets[row], ItemKind::Edit, "", {150, y, 60, 12}, style::kAutoHScroll});
    t.items.push_back({fu::kFirstSpin + row, ItemKind::UpDown, "", {210, y, 10, 12}});
    t.items.push_back({-1, ItemKind::Static, "%", {224, y + 2, 10, 8}});
  }
  t.items.push_back({-1, ItemKind::Static, "手", {124, 46 + 4 * 18 + 2, 24, 8}});
  t.items.push_back({fu::kAmountUnit, ItemKind::Static, "万元", {124, 46 + 5 * 18 + 2, 24, 8}});
  t.items.push_back({fu::kApply, ItemKind::PushButton, "应用", {80, 176, 50, 14}});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "确定", {136, 176, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "取消", {192, 176, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

int ForecastIndexOf(std::span<const int> ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// A typed number: what is not a number counts as 0.
double ForecastTextValue(const std::string& text) {
  const std::string head = text.substr(0, kForecastMaxFieldText);
  const double value = std::strtod(head.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::int32_t ForecastInt32(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::round(value);
  return static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                              static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

std::uint32_t ForecastUint32(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  return static_cast<std::uint32_t>(std::min(std::round(value), static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

std::string ForecastFixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", std::clamp(decimals, 0, 9), value);
  return text;
}

charts::CCutTechAnalysis* ForecastOwningCut(const charts::CKLineData* data) {
  return data != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(data->OwnerPage()) : nullptr;
}

}  // namespace

std::int64_t PeriodDateNumber(int period, const charts::CalendarStep& time) {
  if (period >= 1 && period <= 5) {
    return static_cast<std::int64_t>(time.year - 1990) * 100000000 + time.month * 1000000LL + time.day * 10000LL +
           time.hour * 100LL + time.minute;
  }
  if (period >= 6 && period <= 9) return time.year * 10000LL + time.month * 100LL + time.day;
  return 0;
}

charts::CalendarStep PeriodDateTime(int period, std::int64_t number) {
  charts::CalendarStep time;
  if (number < 0) return time;
  if (period >= 1 && period <= 5) {
    time.year = static_cast<std::uint16_t>(std::min<std::int64_t>(number / 100000000 + 1990, 9999));
    time.month = static_cast<std::uint16_t>(number / 1000000 % 100);
    time.day = static_cast<std::uint16_t>(number / 10000 % 100);
    time.hour = static_cast<std::uint16_t>(number / 100 % 100);
    time.minute = static_cast<std::uint16_t>(number % 100);
  } else if (period >= 6 && period <= 9) {
    time.year = static_cast<std::uint16_t>(std::min<std::int64_t>(number / 10000, 9999));
    time.month = static_cast<std::uint16_t>(number / 100 % 100);
    time.day = static_cast<std::uint16_t>(number % 100);
  }
  return time;
}

std::string FormatPeriodDate(int period, std::int64_t number) {
  const charts::CalendarStep t = PeriodDateTime(period, number);
  char text[64] = {};
  if (period >= 6 && period <= 9) {
    std::snprintf(text, sizeof(text), "%d年%d月%d日", t.year, t.month, t.day);
  } else if (period >= 1 && period <= 5) {
    std::snprintf(text, sizeof(text), "%d/%d/%d %d:%d", t.year, t.month, t.day, t.hour, t.minute);
  }
  return text;
}

std::int64_t NextPeriodDate(int period, std::int64_t number) {
  charts::CalendarStep t = PeriodDateTime(period, number);
  switch (period) {
    case 6:
    case 9: charts::AddDays(t, 1); break;
    case 7: charts::AddDays(t, 7); break;
    case 8: charts::AddMonths(t, 1); break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: charts::StepBarTime(t, period); break;
    default: return 0;
  }
  return PeriodDateNumber(period, t);
}

// ---- CForecastSpin ----

CForecastSpin::CForecastSpin(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {m_up, m_down}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  QObject::connect(m_up, &QToolButton::clicked, this, [this] { Press(1); });
  QObject::connect(m_down, &QToolButton::clicked, this, [this] { Press(-1); });
}

void CForecastSpin::Press(int delta) {
  if (m_handler) m_handler(delta);
}

void CForecastSpin::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  m_up->setGeometry(0, 0, width(), half);
  m_down->setGeometry(0, half, width(), height() - half);
}

// ---- CFutureDlg ----

CFutureDlg::CFutureDlg(views::CZQBaseView* view, QWidget* parent)
    : COrvBaseDialog(kFutureTemplate, parent), m_view(view) {
  RegisterFutureTemplate();
  for (int i = 0; i < 6; ++i) {
    m_spins[i].SetStepHandler([this, i](int delta) { Spin(fu::kFirstSpin + i, delta); });
  }
}

CFutureDlg::~CFutureDlg() = default;

void CFutureDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  for (int i = 0; i < 6; ++i) controls::DDX_ControlEx(exchange, fu::kFirstSpin + i, m_spins[i]);
}

int CFutureDlg::FindNearestBar(const charts::CKLineData* data, std::int64_t date) {
  if (data == nullptr || data->OwnerPage() == nullptr) return -1;
  const std::span<const marketdata::DayRecord> bars = data->Bars();
  int best = -1;
  std::int64_t bestDistance = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const std::int64_t distance = std::llabs(static_cast<std::int64_t>(bars[i].date) - date);
    if (distance == 0) return static_cast<int>(i);
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

bool CFutureDlg::PushBar(charts::CKLineData* data, const marketdata::DayRecord& bar, views::CZQBaseView* view) {
  if (data == nullptr) return false;
  // A bar already in the series (one stepped back to) is changed where it stands; any other is
  // put after the last.
  const std::span<marketdata::DayRecord> bars = data->MutableBars();
  const auto same = std::find_if(bars.begin(), bars.end(), [&](const marketdata::DayRecord& held) { return held.date == bar.date; });
  if (same != bars.end()) {
    *same = bar;
  } else if (!data->AppendBar(bar)) {
    return false;
  }
  if (charts::CCutTechAnalysis* cut = ForecastOwningCut(data)) cut->RecalcKLineData(data, view);
  if (view != nullptr) view->update();
  return true;
}

int CFutureDlg::Period() const {
  const charts::CKLineData* data = m_data;
  return data != nullptr && data->OwnerPage() != nullptr ? data->OwnerPage()->PeriodType() : 0;
}

bool CFutureDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fu::kSeries));
  if (combo != nullptr && m_view != nullptr) {
    for (views::CViewObject* object : m_view->GetObjectList()) {
      auto* figure = dynamic_cast<charts::CDrawTechKLine*>(object);
      charts::CKLineData* data = figure != nullptr ? figure->GetKLineData() : nullptr;
      if (data == nullptr || data->Figure() == nullptr) continue;
      foundation::CStockRecord* stock = marketdata::FindStock(&data->Code(), true);
      QString text;
      if (stock != nullptr) {
        text = QString::fromStdString(stock->Name()).left(16) + "/" +
               QString::fromStdString(stock->GetSecondName()).left(16) + " : ";
      }
      text += QString::fromStdString(data->Code().GetCodeText()).left(6);
      AddSeries(text.toStdString(), data);
    }
  }
  if (combo != nullptr) {
    if (combo->count() > 0) combo->setCurrentIndex(0);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int) { ChooseSeries(); });
  }
  for (const int id : {fu::kOpen, fu::kClose, fu::kHigh, fu::kLow, fu::kVolume, fu::kAmount, fu::kOpenPercent,
                       fu::kClosePercent, fu::kHighPercent, fu::kLowPercent, fu::kVolumePercent, fu::kAmountPercent}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
      edit->setMaxLength(static_cast<int>(kForecastMaxFieldText));
      connect(edit, &QLineEdit::textChanged, this, [this, id](const QString&) { OnFieldChanged(id); });
    }
  }
  ChooseSeries();
  return true;
}

bool CFutureDlg::AddSeries(const std::string& text, charts::CKLineData* data) {
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fu::kSeries));
  if (combo == nullptr || data == nullptr) return false;
  const QString entry = QString::fromStdString(text);
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemText(i).startsWith(entry, Qt::CaseInsensitive)) return false;
  }
  // The list is kept sorted.
  int at = 0;
  while (at < combo->count() && QString::compare(combo->itemText(at), entry, Qt::CaseInsensitive) < 0) ++at;
  combo->insertItem(at, entry, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
  return true;
}

void CFutureDlg::SetPreviousEnabled(bool enabled) {
  if (QWidget* button = GetDlgItem(fu::kPrevious)) button->setEnabled(enabled);
}

void CFutureDlg::ChooseSeries() {
  m_dirty = 0;
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fu::kSeries));
  const int row = combo != nullptr ? combo->currentIndex() : -1;
  m_data = row >= 0 ? reinterpret_cast<charts::CKLineData*>(combo->itemData(row).value<quintptr>()) : nullptr;
  if (m_data == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = m_data->Bars();
  if (!bars.empty()) {
    m_current = bars.back();
    m_currentDate = m_current.date;
    m_previous = bars.size() > 1 ? bars[bars.size() - 2] : m_current;
  } else {
    // A series without bars starts from an empty bar of today, by the market's (local) clock.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    charts::CalendarStep today;
    today.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    today.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    today.day = static_cast<std::uint16_t>(local.tm_mday);
    today.hour = static_cast<std::uint16_t>(local.tm_hour);
    today.minute = static_cast<std::uint16_t>(local.tm_min);
    m_currentDate = PeriodDateNumber(Period(), today);
    m_previous = {};
    m_current = {};
    m_current.date = static_cast<std::uint32_t>(m_currentDate);
    Push(m_current);
  }
  SetPreviousEnabled(m_data->Bars().size() > 1);
  ShowBar();
  m_dirty = 0;
}

void CFutureDlg::StepBack() {
  if (m_data == nullptr) return;
  int a = FindNearestBar(m_data, m_currentDate) - 1;
  if (a <= 0) {
    a = 0;
    SetPreviousEnabled(false);
  }
  m_current = m_previous;
  if (a > 0) m_previous = m_data->Bars()[static_cast<std::size_t>(a - 1)];
  m_currentDate = m_current.date;
  ShowBar();
}

void CFutureDlg::StepForward() {
  if (m_data == nullptr) return;
  const int found = FindNearestBar(m_data, m_currentDate);
  if (found >= 0) SetPreviousEnabled(true);
  const std::span<const marketdata::DayRecord> bars = m_data->Bars();
  const std::size_t i = found >= 0 ? static_cast<std::size_t>(found) + 1 : bars.size();
  if (i < bars.size()) {
    // After stepping back the next bar is one the series holds: it is shown as it is, and nothing
    // is put in (putting the shown bar again would add a second copy at the end).
    m_previous = bars[i - 1];
    m_current = bars[i];
    m_currentDate = m_current.date;
    ShowBar();
    return;
  }
  m_previous = m_current;
  marketdata::DayRecord next = m_previous;
  next.open = next.high = next.low = m_previous.close;
  next.date = static_cast<std::uint32_t>(NextPeriodDate(Period(), m_previous.date));
  next.flags = 0;
  next.attachment = 0;
  m_current = next;
  m_currentDate = m_current.date;
  ShowBar();
  Push(m_current);
}

void CFutureDlg::Push(const marketdata::DayRecord& bar) {
  if (m_data != nullptr &&
      std::none_of(m_realBars.begin(), m_realBars.end(), [this](const auto& held) { return held.first == m_data; })) {
    const std::span<const marketdata::DayRecord> bars = m_data->Bars();
    m_realBars.emplace_back(m_data, std::vector<marketdata::DayRecord>(bars.begin(), bars.end()));
  }
  if (PushBar(m_data, bar, m_view)) ++m_pushes;
}

bool CFutureDlg::IsWholeAmountMarket() const {
  if (m_data == nullptr) return true;
  const foundation::MarketType type = m_data->Code().marketType;
  return foundation::IsSameMarketClass(type, kForecastFuturesClass) || foundation::IsSameMarketClass(type, kForecastForeignClass);
}

double CFutureDlg::AmountFactor() const {
  if (IsWholeAmountMarket()) return 1.0;
  const std::string unit = GetDlgItemText(fu::kAmountUnit);
  if (unit == "千亿") return 100000000.0;
  if (unit == "亿") return 100000.0;
  if (unit == "万") return 10.0;
  return 1.0;
}

std::string CFutureDlg::PriceText(std::int32_t price) const {
  const foundation::StockCode* code = m_data != nullptr ? &m_data->Code() : nullptr;
  char text[settings::kValueTextSize] = {};
  settings::FormatSignedValue(price, price, marketdata::GetPriceUnitOfCode(code),
                              static_cast<std::int16_t>(marketdata::GetCodeDecimals(code)), text, 0);
  return text;
}

std::string CFutureDlg::PercentText(double value, double reference) const {
  if (value == reference) return "0.00";
  // A change against nothing has no percentage.
  if (reference == 0.0) return std::string();
  const foundation::StockCode* code = m_data != nullptr ? &m_data->Code() : nullptr;
  const double percent = (value - reference) * 100.0 / reference;
  const std::string number = ForecastFixed(std::fabs(percent), marketdata::GetCodeDecimals(code));
  return (percent > 0 ? "+" : "-") + number;
}

// The amount in the unit the label names now (label unchanged).
std::string CFutureDlg::AmountText(double amount) const {
  const foundation::StockCode* code = m_data != nullptr ? &m_data->Code() : nullptr;
  const double factor = AmountFactor();
  const int decimals = factor >= 100000.0 ? marketdata::GetCodeDecimals(code) : 0;
  return ForecastFixed(amount / factor, decimals);
}

void CFutureDlg::ShowBar() {
  if (m_data == nullptr) return;
  const foundation::StockCode& code = m_data->Code();
  const int decimals = marketdata::GetCodeDecimals(&code);
  m_filling = true;
  SetDlgItemText(fu::kDate, FormatPeriodDate(Period(), m_current.date));
  const std::int32_t prices[] = {m_current.open, m_current.close, m_current.high, m_current.low};
  for (int i = 0; i < 4; ++i) SetDlgItemText(kForecastPriceEdits[i], PriceText(prices[i]));
  SetDlgItemText(fu::kVolume, std::to_string(m_current.volume));
  const double amount = m_current.amount;
  if (IsWholeAmountMarket()) {
    SetDlgItemText(fu::kAmount, ForecastFixed(amount, 0));
  } else if (amount >= 100000000.0) {
    SetDlgItemText(fu::kAmountUnit, "千亿");
    SetDlgItemText(fu::kAmount, ForecastFixed(amount / 100000000.0, decimals));
  } else if (amount >= 100000.0) {
    SetDlgItemText(fu::kAmountUnit, "亿");
    SetDlgItemText(fu::kAmount, ForecastFixed(amount / 100000.0, decimals));
  } else if (amount < 10.0) {
    SetDlgItemText(fu::kAmountUnit, "千");
    SetDlgItemText(fu::kAmount, ForecastFixed(amount, 0));
  } else {
    SetDlgItemText(fu::kAmountUnit, "万");
    SetDlgItemText(fu::kAmount, ForecastFixed(amount / 10.0, 0));
  }
  const double reference = m_previous.close;
  for (int i = 0; i < 4; ++i) SetDlgItemText(kForecastPricePercents[i], PercentText(prices[i], reference));
  SetDlgItemText(fu::kVolumePercent, PercentText(m_current.volume, m_previous.volume));
  SetDlgItemText(fu::kAmountPercent, PercentText(m_current.amount, m_previous.amount));
  m_filling = false;
  m_echoId = -1;
  // Showing a bar counts as an edit: 应用 puts it in.
  m_dirty = 1;
}

std::string CFutureDlg::PartnerText(int id, const std::string& text) const {
  const foundation::StockCode* code = m_data != nullptr ? &m_data->Code() : nullptr;
  const double unit = marketdata::GetPriceUnitOfCode(code);
  const double value = ForecastTextValue(text);
  const double close = m_previous.close;
  if (ForecastIndexOf(kForecastPriceEdits, id) >= 0) return PercentText(value * unit, close);
  if (ForecastIndexOf(kForecastPricePercents, id) >= 0) return PriceText(ForecastInt32((value / 100.0 + 1.0) * close));
  if (id == fu::kVolume) return PercentText(value, m_previous.volume);
  if (id == fu::kVolumePercent) return std::to_string(ForecastUint32((value / 100.0 + 1.0) * m_previous.volume));
  if (id == fu::kAmount) return PercentText(value * AmountFactor(), m_previous.amount);
  if (id == fu::kAmountPercent) return AmountText(std::round((value / 100.0 + 1.0) * m_previous.amount));
  return std::string();
}

void CFutureDlg::OnFieldChanged(int id) {
  m_dirty = 1;
  if (m_filling || m_data == nullptr) return;
  if (m_echoId == -1) m_echoId = id;
  int partner = -1;
  if (const int i = ForecastIndexOf(kForecastPriceEdits, id); i >= 0) partner = kForecastPricePercents[i];
  if (const int i = ForecastIndexOf(kForecastPricePercents, id); i >= 0) partner = kForecastPriceEdits[i];
  if (id == fu::kVolume) partner = fu::kVolumePercent;
  if (id == fu::kVolumePercent) partner = fu::kVolume;
  if (id == fu::kAmount) partner = fu::kAmountPercent;
  if (id == fu::kAmountPercent) partner = fu::kAmount;
  if (partner < 0) return;
  if (partner == m_echoId) {
    m_echoId = -1;
    return;
  }
  // A percentage of nothing (the bar before a new series' first) gives no value: the value
  // field keeps what it shows.
  const bool percent = ForecastIndexOf(kForecastPricePercents, id) >= 0 || id == fu::kVolumePercent || id == fu::kAmountPercent;
  const double reference = id == fu::kVolumePercent ? m_previous.volume
                           : id == fu::kAmountPercent ? m_previous.amount : m_previous.close;
  if (percent && reference == 0.0) {
    m_echoId = -1;
    return;
  }
  SetDlgItemText(partner, PartnerText(id, GetDlgItemText(id)));
}

void CFutureDlg::Spin(int spinId, int delta) {
  const int index = spinId - fu::kFirstSpin;
  if (index < 0 || index >= 6) return;
  const int target = kForecastSpinTargets[index];
  const std::string text = GetDlgItemText(target);
  const std::size_t point = text.find('.');
  const int decimals = std::min<int>(kForecastMaxSpinDecimals, static_cast<int>(point == std::string::npos ? text.size() : text.size() - point - 1));
  const double value = ForecastTextValue(text) + (delta > 0 ? 0.1 : -0.1);
  SetDlgItemText(target, ForecastFixed(value, decimals));
  m_dirty = 1;
}

void CFutureDlg::Apply() {
  if (m_dirty != 1 || m_data == nullptr) return;
  const double unit = marketdata::GetPriceUnitOfCode(&m_data->Code());
  std::int32_t* prices[] = {&m_current.open, &m_current.close, &m_current.high, &m_current.low};
  for (int i = 0; i < 4; ++i) *prices[i] = ForecastInt32(ForecastTextValue(GetDlgItemText(kForecastPriceEdits[i])) * unit);
  m_current.volume = ForecastUint32(ForecastTextValue(GetDlgItemText(fu::kVolume)));
  m_current.amount = ForecastInt32(ForecastTextValue(GetDlgItemText(fu::kAmount)) * AmountFactor());
  Push(m_current);
  m_dirty = 0;
}

bool CFutureDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case fu::kPrevious: StepBack(); return true;
    case fu::kNext: StepForward(); return true;
    case fu::kApply: Apply(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CFutureDlg::OnOK() {
  Apply();
  COrvBaseDialog::OnOK();
}

void CFutureDlg::OnCancel() {
  for (auto& [data, bars] : m_realBars) {
    if (data->SetBars(bars) == nullptr) continue;
    data->SetCount(static_cast<std::int32_t>(bars.size()));
    if (charts::CCutTechAnalysis* cut = ForecastOwningCut(data)) cut->RecalcKLineData(data, m_view);
  }
  if (!m_realBars.empty() && m_view != nullptr) m_view->update();
  m_realBars.clear();
  COrvBaseDialog::OnCancel();
}

bool RunKLineForecast(childframe::CZQChildFrame& frame, std::uint32_t) {
  views::CZQBaseView* view = commands::GetActiveZQView(frame);
  CFutureDlg dialog(view, view);
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
