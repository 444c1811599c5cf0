#include "outside/Teskel/AlarmSystemWindow.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

#include "childframe/HostCommandState.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionTexts.h"
#include "marketdata/StockLookup.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "platform/Messages.h"

namespace teskel {
namespace {

constexpr std::uint8_t kTechnicalKind = 1;
constexpr int kGreaterIndex = 0;
constexpr int kDefaultInterval = 60;
// The watch tests every bar the store holds: its end date lies after any bar.
constexpr std::int32_t kOpenEndDate = 99991231;
// What the window answers a hit with: taken (the entry stays on).
constexpr platform::LResult kHitTaken = 8;
constexpr platform::WParam kWatchHitToWindow = 0;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QPointer<CAlarmSystemDlg>& TheWindow() {
  static QPointer<CAlarmSystemDlg> window;
  return window;
}

}  // namespace

CAlarmSystemDlg::CAlarmSystemDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas)
    : platform::Window(OwnerTopLevel(owner), Qt::Window), m_owner(owner), m_formulas(formulas) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("预警系统"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_formula = new QComboBox(this);
  m_line = new QComboBox(this);
  m_operator = new QComboBox(this);
  for (const char* name : formula::GetOperatorNames()) m_operator->addItem(QString::fromUtf8(name));
  m_value = new QComboBox(this);
  m_value->setEditable(true);
  auto* add = new QPushButton(QStringLiteral("加入条件"), this);
  grid->addWidget(new QLabel(QStringLiteral("指标:"), this), 0, 0);
  grid->addWidget(m_formula, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("指标线:"), this), 0, 2);
  grid->addWidget(m_line, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("条件:"), this), 1, 0);
  grid->addWidget(m_operator, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("数值/指标线:"), this), 1, 2);
  grid->addWidget(m_value, 1, 3);
  grid->addWidget(add, 1, 4);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(QStringLiteral("预警条件（勾选的条件参加预警）:"), this));
  m_conditions = new QListWidget(this);
  m_conditions->setMaximumHeight(110);
  layout->addWidget(m_conditions);
  auto* buttons = new QHBoxLayout();
  m_interval = new QSpinBox(this);
  m_interval->setRange(0, 3600);
  m_interval->setValue(kDefaultInterval);
  m_interval->setSuffix(QStringLiteral(" 秒"));
  m_start = new QPushButton(QStringLiteral("开始预警"), this);
  m_stop = new QPushButton(QStringLiteral("停止预警"), this);
  m_start->setAutoDefault(true);
  m_stop->setAutoDefault(true);
  buttons->addWidget(new QLabel(QStringLiteral("每轮至少:"), this));
  buttons->addWidget(m_interval);
  buttons->addWidget(m_start);
  buttons->addWidget(m_stop);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  m_hits = new QTreeWidget(this);
  m_hits->setRootIsDecorated(false);
  m_hits->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("代码"), QStringLiteral("名称"),
                           QStringLiteral("预警条件")});
  m_hits->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(m_hits, 1);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
  connect(m_formula, &QComboBox::currentIndexChanged, this, [this] { FillLines(); });
  connect(add, &QPushButton::clicked, this, [this] { AddCondition(); });
  connect(m_start, &QPushButton::clicked, this, [this] { StartWatch(); });
  connect(m_stop, &QPushButton::clicked, this, [this] { StopWatch(); });
  FillTechnicalFormulas(m_formula, m_formulas);
  // The A shares of both exchanges are watched.
  for (foundation::MarketType type : {foundation::MarketType{0x1101}, foundation::MarketType{0x1201}}) {
    std::vector<foundation::CStockRecord*> members;
    marketdata::GetStocksOfType(type, members);
    for (const foundation::CStockRecord* member : members) m_range.push_back(*member);
  }
  for (const foundation::CStockRecord& stock : m_range) m_stocks.push_back(&stock);
  // One condition to begin with: the MACD's DIF above its DEA.
  if (SetCondition("MACD", "DIF", kGreaterIndex, "DEA")) AddCondition();
  SetWatching(false);
  m_status->setText(QStringLiteral("预警范围：共 %1 只股票").arg(m_range.size()));
  resize(640, 460);
}

CAlarmSystemDlg::~CAlarmSystemDlg() { StopWatch(); }

void CAlarmSystemDlg::FillLines() {
  const std::string name =
      m_formula->currentIndex() >= 0 ? m_formula->currentData().toString().toStdString() : std::string();
  FillFormulaLines(m_formulas, name, {m_line, m_value});
  m_value->setEditText(QStringLiteral("0"));
}

bool CAlarmSystemDlg::SetCondition(const std::string& formula, const std::string& line, int op,
                                   const std::string& value) {
  return ShowConditionInBoxes(m_formula, m_line, m_operator, m_value, [this] { FillLines(); }, formula, line, op, value);
}

bool CAlarmSystemDlg::AddCondition() {
  if (m_formula->currentIndex() < 0 || m_line->currentText().isEmpty()) {
    m_status->setText(QStringLiteral("请先选择指标和指标线。"));
    return false;
  }
  auto condition = std::make_unique<formula::CFormulaCondition>();
  condition->SetFormulaName(m_formula->currentData().toString().toStdString());
  condition->SetKind(kTechnicalKind);
  condition->SetLineName(m_line->currentText().toStdString());
  condition->SetPeriod(6, nullptr);
  formula::ConditionComparison comparison;
  comparison.op = static_cast<std::uint8_t>(m_operator->currentIndex());
  comparison.value1 = m_value->currentText().trimmed().toStdString();
  condition->SetComparison(comparison);
  const QString text = Text(condition->GetFormulaName()) + "." + Text(condition->GetLineName()) + " " +
                       m_operator->currentText() + " " + Text(comparison.value1);
  auto request = std::make_unique<formula::CalcRequest>();
  request->SetKind(formula::kRequestOneCondition);
  request->SetCondition(std::move(condition));
  request->SetEndDate(kOpenEndDate);
  m_requests.push_back(std::move(request));
  auto* row = new QListWidgetItem(text, m_conditions);
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(Qt::Checked);
  return true;
}

void CAlarmSystemDlg::SetWatching(bool watching) {
  m_watching = watching;
  m_start->setEnabled(!watching);
  m_stop->setEnabled(watching);
}

bool CAlarmSystemDlg::StartWatch() {
  if (m_watching) return false;
  m_entries.clear();
  m_entryList.clear();
  for (int i = 0; i < m_conditions->count() && i < static_cast<int>(m_requests.size()); ++i) {
    if (m_conditions->item(i)->checkState() != Qt::Checked) continue;
    auto entry = std::make_unique<WatchEntry>();
    entry->request = m_requests[static_cast<std::size_t>(i)].get();
    entry->stocks = &m_stocks;
    entry->interval = m_interval->value();
    m_entryList.push_back(entry.get());
    m_entries.push_back(std::move(entry));
  }
  if (m_entryList.empty()) {
    m_status->setText(QStringLiteral("没有勾选的预警条件。"));
    return false;
  }
  platform::SendMessage(m_owner, CompileData(), kHostAlarmWindow, static_cast<platform::LParam>(Handle()));
  const platform::LResult answer = platform::SendMessage(m_owner, CompileData(), kHostStartWatch,
                                                         reinterpret_cast<platform::LParam>(&m_entryList));
  if (answer == 1) {
    m_status->setText(QStringLiteral("预警已在运行。"));
    return false;
  }
  m_hits->clear();
  SetWatching(true);
  m_status->setText(QStringLiteral("正在预警：%1 个条件，%2 只股票").arg(m_entryList.size()).arg(m_stocks.size()));
  return true;
}

void CAlarmSystemDlg::StopWatch() {
  if (!m_watching) return;
  // The program answers once the watch thread has ended: the entries can go then.
  platform::SendMessage(m_owner, CompileData(), kHostStopWatch, 0);
  m_entryList.clear();
  m_entries.clear();
  SetWatching(false);
  m_status->setText(QStringLiteral("预警已停止：共 %1 条提示").arg(m_hits->topLevelItemCount()));
}

platform::LResult CAlarmSystemDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message != CompileData()) return platform::Window::OnMessage(message, wParam, lParam);
  if (wParam != kWatchHitToWindow || lParam == 0) return 0;
  const auto* hit = reinterpret_cast<const childframe::WatchHit*>(lParam);
  const std::string code = hit->code.GetCodeText();
  std::string name;
  for (const foundation::CStockRecord& stock : m_range) {
    if (stock.GetCodeText() == code) {
      name = stock.Name();
      break;
    }
  }
  char time[16];
  std::snprintf(time, sizeof time, "%02d-%02d %02d:%02d", hit->time / 1000000 % 100, hit->time / 10000 % 100,
                hit->time / 100 % 100, hit->time % 100);
  auto* row = new QTreeWidgetItem(m_hits);
  row->setText(0, QString::fromLatin1(time));
  row->setText(1, Text(code));
  row->setText(2, Text(name));
  row->setText(3, Text(hit->description));
  m_status->setText(QStringLiteral("正在预警：已有 %1 条提示").arg(m_hits->topLevelItemCount()));
  return kHitTaken;
}

void CAlarmSystemDlg::OnClose() {
  StopWatch();
  platform::Window::OnClose();
}

CAlarmSystemDlg* ShowAlarmSystemWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas) {
  if (formulas == nullptr) return nullptr;
  return ShowOneWindow(TheWindow(), [&] { return new CAlarmSystemDlg(owner, formulas); }, &CAlarmSystemDlg::StartButton);
}

void CloseAlarmSystemWindow() {
  if (TheWindow().isNull()) return;
  TheWindow()->StopWatch();
  delete TheWindow().data();
}

}  // namespace teskel
