#include "dialogs/tools/RuxQZReportDlg.h"

#include "marketdata/HKOptionChains.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTip.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "dialogs/tools/ReportListControls.h"
#include "foundation/CStockRecord.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/HKOptionChains.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/MessageBox.h"
#include "settings/CurrentStock.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace orp = option_report;

constexpr char kIndexOptionsText[] = "指数期权";
constexpr char kStockOptionsText[] = "股票期权";
constexpr char kIndexQuotesText[] = "指数期权报价";
constexpr char kStockQuotesText[] = "股票期权报价";
constexpr int kCellPadding = 16;  // room around a figure inside its column

CRuxQZReportDlg* g_optionReport = nullptr;

QWidget* ReportMainWindow() { return CMainFrame::Instance(); }

void RegisterOptionReportTemplate() {
  DialogTemplate t;
  t.id = kOptionReportTemplate;
  t.caption = "港股期权报表";
  t.size = {500, 260};
  t.style |= controls::dialog_style::kMinimizeBox | controls::dialog_style::kMaximizeBox;
  t.items.push_back({orp::kKind, ItemKind::PushButton, kIndexOptionsText, {4, 3, 44, 13}});
  t.items.push_back({orp::kUnderlying, ItemKind::ComboBox, "", {52, 3, 96, 120}});
  t.items.push_back({orp::kChoose, ItemKind::PushButton, "选择...", {150, 3, 32, 13}});
  t.items.push_back({orp::kSeries, ItemKind::ComboBox, "", {186, 3, 70, 120}});
  t.items.push_back({orp::kView, ItemKind::ComboBox, "", {260, 3, 100, 120}});
  t.items.push_back({orp::kBuild, ItemKind::PushButton, kIndexQuotesText, {364, 3, 60, 13}});
  t.items.push_back({orp::kSeparator, ItemKind::Static, "", {0, 20, 500, 1}});
  t.items.push_back({orp::kCallCaption, ItemKind::Static, "认购期权", {4, 24, 40, 8}});
  t.items.push_back({orp::kPutCaption, ItemKind::Static, "认沽期权", {260, 24, 40, 8}});
  t.items.push_back({orp::kReport, ItemKind::Custom, "", {0, 34, 500, 226}});
  controls::RegisterDialogTemplate(std::move(t));
}

QComboBox* Combo(const controls::CTemplateWnd& window, int id) { return qobject_cast<QComboBox*>(window.GetDlgItem(id)); }

// The column a call's field goes to, and its decimals; a put's goes to the mirror column.
struct FieldPlace {
  int column;
  std::size_t offset;
  int decimals;
};

std::vector<FieldPlace> CallPlaces(int view) {
  std::vector<FieldPlace> places = {{3, 43, 2}, {4, 51, 0}, {5, 47, 2}, {6, 55, 0}};
  switch (view) {
    case 0:
      places.push_back({0, 43, 2});
      places.push_back({1, 39, 2});
      break;
    case 1:
      places.push_back({0, 23, 2});
      places.push_back({1, 27, 2});
      break;
    default:
      places.push_back({0, 59, 2});
      places.push_back({1, 31, 2});
      break;
  }
  return places;
}

// A put shows its fields on the right of the strike column, each under the caption its call's
// field has on the left: the book (bid, its contracts, ask, its contracts) in the same order as
// the call's, the outer columns mirrored where the view's captions are (the first view puts 最新
// next to the book on both sides).
int PutColumn(int view, int column) {
  constexpr int kFirstBookColumn = 3;
  constexpr int kLastBookColumn = 6;
  if (column >= kFirstBookColumn && column <= kLastBookColumn) return column + kStrikeColumn - kFirstBookColumn + 1;
  const std::vector<std::string> captions = OptionViewCaptions(view);
  const int mirror = 2 * kStrikeColumn - column;
  if (captions.size() != static_cast<std::size_t>(kOptionColumns) || column < 0 || column >= kStrikeColumn) return mirror;
  const auto caption = [&captions](int at) { return captions[static_cast<std::size_t>(at)]; };
  if (caption(mirror) == caption(column)) return mirror;
  for (int at = kOptionColumns - 1; at > kStrikeColumn + kLastBookColumn - kFirstBookColumn + 1; --at) {
    if (caption(at) == caption(column)) return at;
  }
  return mirror;
}

}  // namespace

// --- Records ---

std::int32_t OptionQuoteRecord::Key() const {
  std::int32_t key = 0;
  platform::ByteReader reader(bytes);
  reader.ReadI32LE(key);
  return key;
}

bool OptionQuoteRecord::IsPut() const { return static_cast<char>(bytes[14]) == 'P'; }

float OptionQuoteRecord::FloatAt(std::size_t offset) const {
  float value = 0.0F;
  platform::ByteReader reader(bytes);
  if (offset + 4 > kSize || !reader.Seek(offset) || !reader.ReadF32LE(value)) return 0.0F;
  return value;
}

OptionQuoteRecord OptionQuoteRecord::FromBytes(std::span<const std::byte> source) {
  OptionQuoteRecord record;
  std::memcpy(record.bytes.data(), source.data(), std::min(source.size(), kSize));
  return record;
}

const std::vector<std::string>& OptionViewNames() {
  static const std::vector<std::string> names = {"标准", "开/高/低", "前收盘价/最新 1", "前未平仓合约/前成交", "分析 1", "分析 2"};
  return names;
}

std::vector<std::string> OptionViewCaptions(int view) {
  struct Outer {
    const char* c0;
    const char* c1;
    const char* c2;
    const char* c12;
    const char* c13;
    const char* c14;
  };
  static const Outer kOuter[] = {
      {"成交", "最新", "(张数)", "最新", "(张数)", "成交"},
      {"开盘价", "最高价", "最低价", "最低价", "最高价", "开盘价"},
      {"前收盘价", "最新 1", "最新", "最新", "最新 1", "前收盘价"},
      {"前未平仓合约", "前成交", "成交", "成交", "前成交", "前未平仓合约"},
      {"Gamma", "对冲值", "引伸波幅", "引伸波幅", "对冲值", "Gamma"},
      {"%时间值", "时间值", "Theta", "Theta", "时间值", "%时间值"},
  };
  if (view < 0 || view >= static_cast<int>(std::size(kOuter))) return {};
  const Outer& o = kOuter[view];
  return {o.c0,     o.c1,     o.c2,    "买入价", "(张数)", "卖出价", "(张数)", "行使价",
          "买入价", "(张数)", "卖出价", "(张数)", o.c12,    o.c13,    o.c14};
}

std::array<int, kOptionColumns> OptionViewWidths(int view) {
  std::array<int, kOptionColumns> widths{};
  widths.fill(50);
  switch (view) {
    case 2: widths[0] = widths[14] = 70; break;
    case 3: widths[0] = widths[14] = 100; break;
    case 4: widths[2] = widths[12] = 60; break;
    case 5: widths[0] = widths[14] = 60; break;
    default: break;
  }
  return widths;
}

// --- The window ---

const platform::CRuntimeClass CRuxQZReportDlg::kRuntimeClass = {
    "CRuxQZReportDlg", sizeof(CRuxQZReportDlg), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};

CRuxQZReportDlg::CRuxQZReportDlg(OwnerSlot ownerSlot) : COrvBaseDialog(kOptionReportTemplate, nullptr) {
  SetOwnerSlot(std::move(ownerSlot));
  m_report = new CHeaderReportListCtrl();
  if (controls::FindDialogTemplate(kOptionReportTemplate) == nullptr) RegisterOptionReportTemplate();
  Create(kOptionReportTemplate, nullptr);
}

CRuxQZReportDlg::~CRuxQZReportDlg() {
  // A report that never found its place is not owned by the window.
  if (m_report != nullptr && m_report->parentWidget() == nullptr) delete m_report;
}

void CRuxQZReportDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  if (m_report != nullptr) controls::DDX_ControlEx(exchange, orp::kReport, *m_report);
}

bool CRuxQZReportDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QComboBox* views = Combo(*this, orp::kView)) {
    for (const std::string& name : OptionViewNames()) views->addItem(QString::fromStdString(name));
    views->setCurrentIndex(0);
  }
  if (QComboBox* underlying = Combo(*this, orp::kUnderlying)) {
    underlying->setEditable(true);
    underlying->setInsertPolicy(QComboBox::NoInsert);
    // The chain follows the underlying chosen, however it was chosen.
    connect(underlying, &QComboBox::currentIndexChanged, this, [this] { LoadChosenChain(); });
  }
  for (const int id : {orp::kPutCaption, orp::kCallCaption}) {
    if (auto* caption = qobject_cast<QLabel*>(GetDlgItem(id))) {
      caption->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: transparent;"));
      caption->adjustSize();
    }
  }
  if (auto* separator = qobject_cast<QLabel*>(GetDlgItem(orp::kSeparator))) {
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
  }
  m_stockUnderlyings.clear();
  m_indexUnderlyings.clear();
  if (const marketdata::CMarketTable* table = marketdata::FindMarketTable(kStockOptionGroup)) {
    std::vector<foundation::CStockRecord*> records;
    table->CollectStocks(records);
    for (foundation::CStockRecord* record : records) {
      if (m_stockUnderlyings.size() >= kMaxStockOptionUnderlyings) break;
      if (foundation::GetMarketGroup(record->Code().marketType) == kStockOptionGroup) m_stockUnderlyings.push_back(record);
    }
  }
  if (const marketdata::CMarketTable* table = marketdata::FindMarketTable(kIndexOptionGroup)) {
    std::vector<foundation::CStockRecord*> records;
    table->CollectStocks(records);
    for (foundation::CStockRecord* record : records) {
      if (foundation::GetMarketGroup(record->Code().marketType) == kIndexOptionGroup) m_indexUnderlyings.push_back(record);
    }
  }
  FillUnderlyings();
  if (m_report != nullptr) {
    std::vector<QPixmap> images;
    // Eight-pixel marks of a rising and a falling quote.
    for (const QColor colour : {QColor(255, 0, 0), QColor(0, 160, 0)}) {
      QPixmap mark(8, 8);
      mark.fill(colour);
      images.push_back(mark);
    }
    m_report->SetImageList(std::move(images));
  }
  BuildReport(0);
  LayoutControls();
  update();
  return true;
}

std::string CRuxQZReportDlg::EntryText(const foundation::CStockRecord* record) {
  if (record == nullptr) return {};
  std::string code = record->Code().GetCodeText();
  code.erase(code.find_last_not_of(' ') + 1);
  return code + " " + record->Name();
}

void CRuxQZReportDlg::FillUnderlyings() {
  QComboBox* combo = Combo(*this, orp::kUnderlying);
  if (combo == nullptr) return;
  combo->clear();
  for (foundation::CStockRecord* record : m_stockOptions != 0 ? m_stockUnderlyings : m_indexUnderlyings) {
    combo->addItem(QString::fromStdString(EntryText(record)), QVariant::fromValue(reinterpret_cast<quintptr>(record)));
  }
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void CRuxQZReportDlg::BuildReport(int view) {
  if (m_report == nullptr) return;
  view = std::clamp(view, 0, 5);
  m_report->DeleteAllItems();
  m_report->setColumnCount(0);
  const std::vector<std::string> captions = OptionViewCaptions(view);
  const std::array<int, kOptionColumns> widths = OptionViewWidths(view);
  m_report->setColumnCount(kOptionColumns);
  QTreeWidgetItem* header = m_report->headerItem();
  for (int column = 0; column < kOptionColumns; ++column) {
    header->setText(column, QString::fromStdString(captions[static_cast<std::size_t>(column)]));
    header->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    m_report->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  }
  QComboBox* series = Combo(*this, orp::kSeries);
  const int chosen = series != nullptr ? series->currentIndex() : -1;
  if (chosen < 0 || chosen >= static_cast<int>(m_series.size()) || m_quotes.empty()) return;
  const OptionSeriesGroup& group = m_series[static_cast<std::size_t>(chosen)];
  // A series that names quotes beyond the chain lists only those that are there.
  const std::int32_t last = std::min<std::int32_t>(group.last, static_cast<std::int32_t>(m_quotes.size()) - 1);
  if (group.first < 0 || group.first > last) return;
  int row = -1;
  std::int32_t key = 0;
  for (std::int32_t n = group.first; n <= last; ++n) {
    const OptionQuoteRecord& quote = m_quotes[static_cast<std::size_t>(n)];
    if (row < 0 || quote.Key() != key) {
      row = m_report->InsertItem(m_report->GetItemCount(), std::string());
      key = quote.Key();
      if (row < 0) return;
    }
    m_report->SetItemFloat(row, kStrikeColumn, quote.FloatAt(15), 2);
    for (const FieldPlace& place : CallPlaces(view)) {
      const int column = quote.IsPut() ? PutColumn(view, place.column) : place.column;
      m_report->SetItemFloat(row, column, quote.FloatAt(place.offset), place.decimals);
    }
  }
  // A column keeps its width unless one of its figures would not fit in it whole.
  const QFontMetrics metrics(m_report->font());
  for (int column = 0; column < kOptionColumns; ++column) {
    int wanted = m_report->columnWidth(column);
    for (int r = 0; r < m_report->GetItemCount(); ++r) {
      wanted = std::max(wanted, metrics.horizontalAdvance(QString::fromStdString(m_report->GetItemText(r, column))) + kCellPadding);
    }
    m_report->setColumnWidth(column, wanted);
  }
}

foundation::CStockRecord* CRuxQZReportDlg::ChosenUnderlying() const {
  const QComboBox* combo = Combo(*this, orp::kUnderlying);
  if (combo == nullptr || combo->currentIndex() < 0) return nullptr;
  return reinterpret_cast<foundation::CStockRecord*>(combo->currentData().value<quintptr>());
}

void CRuxQZReportDlg::LoadChosenChain() {
  std::vector<OptionQuoteRecord> quotes;
  std::vector<OptionSeriesGroup> series;
  marketdata::OptionChain chain;
  if (const foundation::CStockRecord* record = ChosenUnderlying();
      record != nullptr && marketdata::LoadOptionChain(record->Code(), chain)) {
    const std::span<const std::byte> bytes(chain.quotes);
    for (std::size_t n = 0; n < chain.QuoteCount(); ++n) {
      quotes.push_back(OptionQuoteRecord::FromBytes(bytes.subspan(n * OptionQuoteRecord::kSize, OptionQuoteRecord::kSize)));
    }
    for (const auto& group : chain.series) series.push_back({group[0], group[1], group[2]});
  }
  SetChain(std::move(quotes), std::move(series));
}

void CRuxQZReportDlg::SetChain(std::vector<OptionQuoteRecord> quotes, std::vector<OptionSeriesGroup> series) {
  m_quotes = std::move(quotes);
  m_series = std::move(series);
  if (QComboBox* combo = Combo(*this, orp::kSeries)) {
    combo->clear();
    // A series word that reads as a month (yyyymm) names the expiry; any other is numbered.
    for (std::size_t n = 0; n < m_series.size(); ++n) {
      const std::int32_t word = m_series[n].word;
      const int month = word % 100;
      combo->addItem(word >= 190001 && word <= 999912 && month >= 1 && month <= 12
                         ? QStringLiteral("%1年%2月").arg(word / 100).arg(month, 2, 10, QLatin1Char('0'))
                         : QStringLiteral("系列 %1").arg(n + 1));
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
  const QComboBox* views = Combo(*this, orp::kView);
  BuildReport(views != nullptr ? std::max(views->currentIndex(), 0) : 0);
}

void CRuxQZReportDlg::LayoutControls() {
  QWidget* separator = GetDlgItem(orp::kSeparator);
  QWidget* call = GetDlgItem(orp::kCallCaption);
  QWidget* put = GetDlgItem(orp::kPutCaption);
  if (m_report == nullptr || m_report->parentWidget() != this || separator == nullptr || call == nullptr || put == nullptr) return;
  const QRect client = rect();
  separator->setGeometry(0, 35, client.width(), 3);
  const int scroll = m_report->horizontalScrollBar() != nullptr ? m_report->horizontalScrollBar()->value() : 0;
  const int count = m_report->GetColumnCount();
  const int half = count / 2;
  int leftWidths = 0;
  for (int column = 0; column < half; ++column) leftWidths += m_report->columnWidth(column);
  int rightWidths = 0;
  for (int column = half + 1; column < count; ++column) rightWidths += m_report->columnWidth(column);
  const int throughMiddle = leftWidths + (half < count ? m_report->columnWidth(half) : 0);
  call->move((leftWidths - call->width()) / 2 - scroll, 40);
  put->move((rightWidths - put->width()) / 2 + throughMiddle - scroll, 40);
  const int top = call->height() + 44;
  m_report->setGeometry(0, top, client.width(), std::max(0, client.height() - top));
}

void CRuxQZReportDlg::ToggleKind() {
  const bool toStock = GetDlgItemText(orp::kKind) == kIndexOptionsText;
  m_stockOptions = toStock ? 1 : 0;
  SetDlgItemText(orp::kKind, toStock ? kStockOptionsText : kIndexOptionsText);
  SetDlgItemText(orp::kBuild, toStock ? kStockQuotesText : kIndexQuotesText);
  FillUnderlyings();
}

void CRuxQZReportDlg::AddInstrument(foundation::CStockRecord* record, foundation::MarketType type) {
  if (record == nullptr) return;
  const bool indexSide = foundation::GetMarketGroup(type) == kIndexOptionGroup;
  std::vector<foundation::CStockRecord*>& list = indexSide ? m_indexUnderlyings : m_stockUnderlyings;
  const bool current = indexSide == (m_stockOptions == 0);
  const QString text = QString::fromStdString(EntryText(record));
  const QVariant data = QVariant::fromValue(reinterpret_cast<quintptr>(record));
  QComboBox* combo = Combo(*this, orp::kUnderlying);
  const auto found = std::find(list.begin(), list.end(), record);
  if (found == list.end()) {
    list.push_back(record);
    if (combo != nullptr) {
      combo->addItem(text, data);
      combo->setCurrentIndex(combo->count() - 1);
    }
  } else if (current) {
    if (combo != nullptr) combo->setCurrentIndex(static_cast<int>(found - list.begin()));
  } else if (combo != nullptr) {
    combo->addItem(text, data);
    combo->setCurrentIndex(combo->count() - 1);
  }
  if (m_stockUnderlyings.size() > kMaxStockOptionUnderlyings) m_stockUnderlyings.erase(m_stockUnderlyings.begin());
}

void CRuxQZReportDlg::DropInstrument(const foundation::StockCode& code) {
  if (foundation::GetMarketClass(code.marketType) != foundation::kMarketClassHongKong) {
    platform::MessageBox(this, kNotHongKongText);
    return;
  }
  m_droppedCode = code;
  foundation::CStockRecord* record = marketdata::FindStock(&m_droppedCode, false);
  if (record == nullptr) return;
  AddInstrument(record, code.marketType);
  if (QWidget* combo = GetDlgItem(orp::kUnderlying)) combo->setFocus();
}

void CRuxQZReportDlg::ChooseUnderlying() {
  settings::CodeRecord target{};
  CSelectContractDlg chooser(this);
  chooser.m_mode = kSelectWriteCode;
  chooser.m_marketType = foundation::kMarketClassHongKong;
  chooser.m_pCodeRecord = &target;
  if (chooser.DoModal() != controls::kIdOk || target.code.IsNull()) return;
  foundation::CStockRecord* record = settings::GetStockInfo(&target.code, false);
  if (record != nullptr) AddInstrument(record, record->Code().marketType);
}

bool CRuxQZReportDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case orp::kBuild: {
      const QComboBox* views = Combo(*this, orp::kView);
      BuildReport(views != nullptr ? std::max(views->currentIndex(), 0) : 0);
      LayoutControls();
      return true;
    }
    case orp::kKind:
      ToggleKind();
      return true;
    case orp::kChoose:
      ChooseUnderlying();
      return true;
    default:
      return COrvBaseDialog::OnCommand(id);
  }
}

void CRuxQZReportDlg::OnOK() { OnCommand(orp::kBuild); }

void CRuxQZReportDlg::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  LayoutControls();
  update();
}

bool CRuxQZReportDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message == controls::key_msg::kKeyDown) {
    QWidget* combo = GetDlgItem(orp::kUnderlying);
    const bool inCombo = combo != nullptr && message.target != nullptr &&
                         (message.target == combo || combo->isAncestorOf(message.target));
    if (inCombo && childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) {
      return true;
    }
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CRuxQZReportDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message == kMsgNotify) {
    const auto* notice = reinterpret_cast<const NotifyHeader*>(lParam);
    if (notice != nullptr && notice->id == orp::kReport && notice->code == kNotifyScrolledSideways) {
      LayoutControls();
      update();
    }
    return 0;
  }
  foundation::StockCode code;
  const int received = ReceivedInstrument(message, wParam, lParam, code);
  if (received >= 0) {
    if (!code.IsNull()) DropInstrument(code);
    return received;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

// --- The command ---

CRuxQZReportDlg* OptionReportWindow() { return g_optionReport; }

bool OpenOptionReport(childframe::CZQChildFrame&, std::uint32_t) {
  if (g_optionReport != nullptr) {
    g_optionReport->raise();
    g_optionReport->activateWindow();
    g_optionReport->setFocus();
    return true;
  }
  g_optionReport = new CRuxQZReportDlg(controls::COrvBaseDialog::OwnerSlot(&g_optionReport));
  QWidget* over = ReportMainWindow();
  const QRect area = over != nullptr ? over->frameGeometry() : QRect();
  if (!area.isEmpty()) g_optionReport->move(area.center() - g_optionReport->rect().center());
  g_optionReport->ShowDialog(controls::sw::kShowNormal);
  if (g_optionReport->isHidden()) g_optionReport->show();
  g_optionReport->raise();
  g_optionReport->activateWindow();
  return true;
}

void InstallOptionReport() { commands::InstallCommandTarget(kCommandOptionReport, &OpenOptionReport); }

void RemoveOptionReport() {
  commands::InstallCommandTarget(kCommandOptionReport, {});
  if (g_optionReport == nullptr) return;
  QPointer<CRuxQZReportDlg> open = g_optionReport;
  open->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  delete open.data();
  g_optionReport = nullptr;
}

}  // namespace dialogs
