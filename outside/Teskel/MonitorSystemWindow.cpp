#include "outside/Teskel/MonitorSystemWindow.h"

#include <QtGui/QColor>
#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <filesystem>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/HostCommandState.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/bridges/ConditionTexts.h"
#include "formula/bridges/TaskFiles.h"
#include "marketdata/StockLookup.h"
#include "outside/Teskel/AlarmPanelRows.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "platform/Messages.h"

namespace teskel {
namespace {

constexpr std::uint8_t kTechnicalKind = 1;
constexpr int kDayPeriod = 6;
constexpr int kGreaterIndex = 0;
// The bars a condition is tested over: every bar the store holds.
constexpr std::int32_t kOpenEndDate = 99991231;
// The task header's flag that selects a condition for monitoring.
constexpr std::int32_t kSelectedFlag = 1;
// The rows' operations: indicator alarms and the screening monitor.
constexpr int kAlarmRows = 0x09A0;
constexpr int kSelectionRows = 0x09C0;
// Most signal rows a page keeps; the oldest go first.
constexpr int kMaxSignalRows = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QPointer<CMonitorSystemDlg>& TheWindow() {
  static QPointer<CMonitorSystemDlg> window;
  return window;
}

std::string TrimmedName(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

CMonitorSystemDlg::CMonitorSystemDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas)
    : platform::Window(OwnerTopLevel(owner), Qt::Window), m_owner(owner), m_formulas(formulas) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("新版预警系统"));
  m_pageData[kAlarmPage].engineKind = childframe::kIndicatorAlarms;
  m_pageData[kAlarmPage].suffix = ".Indicate";
  m_pageData[kSelectionPage].engineKind = childframe::kSelectionMonitor;
  m_pageData[kSelectionPage].suffix = ".SelectStock";
  for (foundation::MarketType type : {foundation::MarketType{0x1101}, foundation::MarketType{0x1201}}) {
    std::vector<foundation::CStockRecord*> members;
    marketdata::GetStocksOfType(type, members);
    for (const foundation::CStockRecord* member : members) m_range.push_back(*member);
  }
  auto* layout = new QVBoxLayout(this);
  m_pages = new QTabWidget(this);
  m_pages->addTab(MakePage(m_pageData[kAlarmPage]), QStringLiteral("指标预警"));
  m_pages->addTab(MakePage(m_pageData[kSelectionPage]), QStringLiteral("条件选股监控"));
  layout->addWidget(m_pages, 1);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
  for (Page& page : m_pageData) {
    SetCondition(static_cast<int>(&page - m_pageData.data()), "MACD", "DIF", kGreaterIndex, "DEA");
    ListConditions(page);
    UpdateButtons(page);
  }
  m_status->setText(QStringLiteral("监控范围：共 %1 只股票").arg(m_range.size()));
  // The rows the engines' signals become, as the program's panels get them.
  RegisterAlarmRoutine(kAlarmRows, &CMonitorSystemDlg::TakeRow);
  RegisterAlarmRoutine(kSelectionRows, &CMonitorSystemDlg::TakeRow);
  resize(700, 520);
}

CMonitorSystemDlg::~CMonitorSystemDlg() = default;

QWidget* CMonitorSystemDlg::MakePage(Page& page) {
  auto* widget = new QWidget(this);
  auto* layout = new QVBoxLayout(widget);
  auto* grid = new QGridLayout();
  page.formula = new QComboBox(widget);
  page.line = new QComboBox(widget);
  page.op = new QComboBox(widget);
  for (const char* name : formula::GetOperatorNames()) page.op->addItem(QString::fromUtf8(name));
  page.value = new QComboBox(widget);
  page.value->setEditable(true);
  auto* add = new QPushButton(QStringLiteral("加入条件"), widget);
  auto* remove = new QPushButton(QStringLiteral("删除条件"), widget);
  grid->addWidget(new QLabel(QStringLiteral("指标:"), widget), 0, 0);
  grid->addWidget(page.formula, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("指标线:"), widget), 0, 2);
  grid->addWidget(page.line, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("条件:"), widget), 1, 0);
  grid->addWidget(page.op, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("数值/指标线:"), widget), 1, 2);
  grid->addWidget(page.value, 1, 3);
  grid->addWidget(add, 1, 4);
  grid->addWidget(remove, 0, 4);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(QStringLiteral("监控条件（勾选的条件参加监控）:"), widget));
  page.conditions = new QListWidget(widget);
  page.conditions->setMaximumHeight(110);
  layout->addWidget(page.conditions);
  auto* buttons = new QHBoxLayout();
  page.start = new QPushButton(QStringLiteral("启动"), widget);
  page.stop = new QPushButton(QStringLiteral("停止"), widget);
  page.start->setAutoDefault(true);
  page.stop->setAutoDefault(true);
  buttons->addWidget(page.start);
  buttons->addWidget(page.stop);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  page.signalList = new QTreeWidget(widget);
  page.signalList->setRootIsDecorated(false);
  page.signalList->setHeaderLabels(
      {QStringLiteral("时间"), QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("条件"), QStringLiteral("现价")});
  page.signalList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(page.signalList, 1);
  const int index = static_cast<int>(&page - m_pageData.data());
  page.start->setObjectName(index == kAlarmPage ? QStringLiteral("MonitorAlarmStart") : QStringLiteral("MonitorSelectionStart"));
  add->setObjectName(index == kAlarmPage ? QStringLiteral("MonitorAlarmAdd") : QStringLiteral("MonitorSelectionAdd"));
  page.stop->setObjectName(index == kAlarmPage ? QStringLiteral("MonitorAlarmStop") : QStringLiteral("MonitorSelectionStop"));
  FillTechnicalFormulas(page.formula, m_formulas);
  connect(page.formula, &QComboBox::currentIndexChanged, this, [this, index] { FillLines(m_pageData[static_cast<std::size_t>(index)]); });
  connect(add, &QPushButton::clicked, this, [this, index] { AddCondition(index); });
  connect(remove, &QPushButton::clicked, this, [this, index] { RemoveCondition(index); });
  connect(page.start, &QPushButton::clicked, this, [this, index] { StartEngine(index); });
  connect(page.stop, &QPushButton::clicked, this, [this, index] { StopEngine(index); });
  return widget;
}

void CMonitorSystemDlg::FillLines(Page& page) {
  const std::string name = page.formula->currentIndex() >= 0 ? page.formula->currentData().toString().toStdString() : std::string();
  FillFormulaLines(m_formulas, name, {page.line, page.value});
  page.value->setEditText(QStringLiteral("0"));
}

void CMonitorSystemDlg::ShowPage(int page) {
  if (page >= 0 && page < static_cast<int>(m_pageData.size())) m_pages->setCurrentIndex(page);
}

bool CMonitorSystemDlg::SetCondition(int index, const std::string& formula, const std::string& line, int op,
                                     const std::string& value) {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return false;
  Page& page = m_pageData[static_cast<std::size_t>(index)];
  return ShowConditionInBoxes(page.formula, page.line, page.op, page.value, [this, &page] { FillLines(page); }, formula,
                              line, op, value);
}

void CMonitorSystemDlg::ListConditions(Page& page) {
  page.conditions->clear();
  std::vector<std::string> names;
  std::vector<std::unique_ptr<formula::TaskHeader>> headers;
  formula::LoadTaskHeaders(&names, &headers, page.suffix);
  for (std::size_t i = 0; i < names.size() && i < headers.size(); ++i) {
    auto* row = new QListWidgetItem(Text(names[i]), page.conditions);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState((headers[i]->GetFlags() & kSelectedFlag) != 0 ? Qt::Checked : Qt::Unchecked);
  }
}

bool CMonitorSystemDlg::AddCondition(int index) {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return false;
  Page& page = m_pageData[static_cast<std::size_t>(index)];
  if (page.formula->currentIndex() < 0 || page.line->currentText().isEmpty()) {
    m_status->setText(QStringLiteral("请先选择指标和指标线。"));
    return false;
  }
  auto condition = std::make_unique<formula::CFormulaCondition>();
  condition->SetFormulaName(page.formula->currentData().toString().toStdString());
  condition->SetKind(kTechnicalKind);
  condition->SetLineName(page.line->currentText().toStdString());
  condition->SetPeriod(kDayPeriod, nullptr);
  formula::ConditionComparison comparison;
  comparison.op = static_cast<std::uint8_t>(page.op->currentIndex());
  comparison.value1 = page.value->currentText().trimmed().toStdString();
  condition->SetComparison(comparison);
  // The file's name is the condition as the user reads it.
  const std::string name = condition->GetFormulaName() + "." + condition->GetLineName() + page.op->currentText().toStdString() +
                           comparison.value1;
  formula::CalcRequest request;
  request.SetKind(formula::kRequestOneCondition);
  request.SetName(std::make_unique<std::string>(name));
  request.SetCondition(std::move(condition));
  request.SetList(std::make_unique<formula::ConditionList>());
  request.SetEndDate(kOpenEndDate);
  for (const foundation::CStockRecord& stock : m_range) request.GetRange().AddInstrument(&stock, nullptr);
  formula::TaskHeader header;
  header.SetName(name);
  header.SetFlags(kSelectedFlag);
  if (formula::TransferTaskFile(0, name, &header, &request, nullptr, page.suffix) != 1) {
    m_status->setText(QStringLiteral("条件文件无法写入。"));
    return false;
  }
  ListConditions(page);
  m_status->setText(QStringLiteral("已加入条件：%1").arg(Text(name)));
  return true;
}

bool CMonitorSystemDlg::RemoveCondition(int index) {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return false;
  Page& page = m_pageData[static_cast<std::size_t>(index)];
  const QListWidgetItem* row = page.conditions->currentItem();
  if (row == nullptr) {
    m_status->setText(QStringLiteral("请先选择一个条件。"));
    return false;
  }
  std::error_code error;
  const bool removed = std::filesystem::remove(formula::TaskFilePath(row->text().toStdString(), page.suffix), error);
  ListConditions(page);
  return removed;
}

bool CMonitorSystemDlg::TellEngine(const Page& page, bool stop) const {
  childframe::MonitorRequest request;
  request.engineKind = page.engineKind;
  request.stopFlag = stop ? 1 : 0;
  platform::SendMessage(m_owner, CompileData(), kHostMonitorStartStop, reinterpret_cast<platform::LParam>(&request));
  return true;
}

bool CMonitorSystemDlg::EngineRunning(int index) const {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return false;
  childframe::MonitorRequest request;
  request.engineKind = m_pageData[static_cast<std::size_t>(index)].engineKind;
  return platform::SendMessage(m_owner, CompileData(), kHostMonitorRunning, reinterpret_cast<platform::LParam>(&request)) == 1;
}

bool CMonitorSystemDlg::StartEngine(int index) {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return false;
  Page& page = m_pageData[static_cast<std::size_t>(index)];
  // The ticks are kept in the files' headers: the engine reads the files when it starts.
  int ticked = 0;
  for (int row = 0; row < page.conditions->count(); ++row) {
    const bool on = page.conditions->item(row)->checkState() == Qt::Checked;
    const std::int32_t bits = on ? kSelectedFlag : ~kSelectedFlag;
    formula::SetTaskFlags(page.conditions->item(row)->text().toStdString(), &bits, 0, on ? 1 : 0, page.suffix);
    ticked += on ? 1 : 0;
  }
  if (ticked == 0) {
    m_status->setText(QStringLiteral("没有勾选的监控条件。"));
    return false;
  }
  page.signalList->clear();
  TellEngine(page, false);
  UpdateButtons(page);
  m_status->setText(EngineRunning(index) ? QStringLiteral("正在监控：%1 个条件，%2 只股票").arg(ticked).arg(m_range.size())
                                         : QStringLiteral("监控没有启动。"));
  return EngineRunning(index);
}

void CMonitorSystemDlg::StopEngine(int index) {
  if (index < 0 || index >= static_cast<int>(m_pageData.size())) return;
  Page& page = m_pageData[static_cast<std::size_t>(index)];
  TellEngine(page, true);
  UpdateButtons(page);
  m_status->setText(QStringLiteral("监控已停止：共 %1 条信号").arg(page.signalList->topLevelItemCount()));
}

void CMonitorSystemDlg::StopAll() {
  for (const Page& page : m_pageData) TellEngine(page, true);
}

void CMonitorSystemDlg::UpdateButtons(Page& page) {
  const bool running = EngineRunning(static_cast<int>(&page - m_pageData.data()));
  page.start->setEnabled(!running);
  page.stop->setEnabled(running);
}

QListWidget* CMonitorSystemDlg::Conditions(int page) const { return m_pageData.at(static_cast<std::size_t>(page)).conditions; }
QTreeWidget* CMonitorSystemDlg::Signals(int page) const { return m_pageData.at(static_cast<std::size_t>(page)).signalList; }
QPushButton* CMonitorSystemDlg::StartButton(int page) const { return m_pageData.at(static_cast<std::size_t>(page)).start; }
QPushButton* CMonitorSystemDlg::CurrentStartButton() const {
  return m_pages->currentIndex() == kSelectionPage ? m_pageData[kSelectionPage].start : m_pageData[kAlarmPage].start;
}

void CMonitorSystemDlg::AddSignalRow(Page& page, const childframe::AlarmPanelRecord& record) {
  if (page.signalList->topLevelItemCount() >= kMaxSignalRows) delete page.signalList->takeTopLevelItem(0);
  auto* row = new QTreeWidgetItem(page.signalList);
  row->setText(0, Text(record.time));
  row->setText(1, Text(record.stock.GetCodeText()));
  row->setText(2, Text(TrimmedName(record.stock.GetName())));
  row->setText(3, Text(record.condition));
  row->setText(4, Text(record.price));
  if (record.rising != 0) {
    for (int column = 0; column < 5; ++column) row->setForeground(column, QColor(255, 0, 0));
  }
}

int CMonitorSystemDlg::TakeRow(int operation, const childframe::AlarmPanelRecord* record) {
  CMonitorSystemDlg* window = TheWindow().data();
  if (window == nullptr || record == nullptr || record->update != 0) return 0;
  window->AddSignalRow(window->m_pageData[operation == kSelectionRows ? kSelectionPage : kAlarmPage], *record);
  return 0;
}

void CMonitorSystemDlg::OnClose() {
  // The engines go on watching with the window closed; the panels keep listing their signals.
  platform::Window::OnClose();
}

CMonitorSystemDlg* OpenMonitorSystemWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas, std::int32_t code,
                                           std::int32_t startMode) {
  if (formulas == nullptr) return nullptr;
  const int page = code == kMonitorWindowSelection ? CMonitorSystemDlg::kSelectionPage : CMonitorSystemDlg::kAlarmPage;
  if (startMode == kAutoStartMode) {
    // Started by itself: the engine runs, the window is made (for its rows) but not shown.
    if (TheWindow().isNull()) {
      auto* made = new CMonitorSystemDlg(owner, formulas);
      made->setAttribute(Qt::WA_DeleteOnClose);
      TheWindow() = made;
    }
    TheWindow()->StartEngine(page);
    return TheWindow().data();
  }
  CMonitorSystemDlg* window =
      ShowOneWindow(TheWindow(), [&] { return new CMonitorSystemDlg(owner, formulas); }, &CMonitorSystemDlg::CurrentStartButton);
  window->ShowPage(page);
  return window;
}

void StopMonitorEngines(std::uint32_t frame) {
  for (std::int32_t kind : {childframe::kIndicatorAlarms, childframe::kSelectionMonitor}) {
    childframe::MonitorRequest request;
    request.engineKind = kind;
    request.stopFlag = 1;
    platform::SendMessage(frame, CompileData(), kHostMonitorStartStop, reinterpret_cast<platform::LParam>(&request));
  }
}

void CloseMonitorSystemWindow() {
  if (TheWindow().isNull()) return;
  TheWindow()->StopAll();
  delete TheWindow().data();
}

}  // namespace teskel
