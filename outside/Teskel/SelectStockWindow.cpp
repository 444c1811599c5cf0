#include "outside/Teskel/SelectStockWindow.h"

#include <QtCore/QDate>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "childframe/CalcEngineHooks.h"
#include "childframe/HostCommandState.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionTexts.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "foundation/CalcResults.h"
#include "outside/Teskel/ConditionListWindow.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/DayRecord.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "foundation/ProgramPaths.h"
#include "settings/StockRange.h"

namespace teskel {
namespace {

constexpr std::uint8_t kTechnicalKind = 1;
constexpr int kDayPeriodIndex = 5;
constexpr int kCrossAboveIndex = 4;
// Host command of the range dialog and its answer to this window.
constexpr std::int32_t kHostRangeDialog = 2;
constexpr platform::WParam kRangeChosen = 1;
// The page frame's sub-code of "ORV_GET_ORVMAIN" for a research-report search of stocks.
constexpr platform::WParam kResearchReportSubCode = 111;
// The sector the result table saves the hits of a run as.
constexpr const char* kResultSectorName = "条件选股";

QString Text(const std::string& text) { return QString::fromStdString(text); }

formula::CExpression* FormulaOfEntry(formula::FormulaObject* object) {
  formula::CExpValue* node = formula::AsExpValue(object);
  return node != nullptr ? node->GetFormula() : dynamic_cast<formula::CExpression*>(object);
}

std::int32_t DateOf(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

// The date of the last day bar the local store holds for the first instruments of the range.
std::int32_t LastStoredDay(const std::vector<foundation::CStockRecord>& range) {
  constexpr std::size_t kLooked = 8;
  std::int32_t last = 0;
  for (std::size_t i = 0; i < range.size() && i < kLooked; ++i) {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, range[i].Code());
    const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    if (bars != nullptr && !bars->empty()) last = std::max(last, static_cast<std::int32_t>(bars->back().date));
  }
  return last;
}

QPointer<CSelectStockDlg>& TheWindow() {
  static QPointer<CSelectStockDlg> window;
  return window;
}

}  // namespace

platform::MessageId CompileData() {
  static const platform::MessageId message = platform::RegisterMessage("Compile Data");
  return message;
}

QWidget* OwnerTopLevel(std::uint32_t owner) {
  platform::Window* window = platform::Window::FromHandle(owner);
  return window != nullptr ? window->window() : nullptr;
}

CSelectStockDlg::CSelectStockDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas)
    : platform::Window(OwnerTopLevel(owner), Qt::Window), m_owner(owner), m_formulas(formulas) {
  // The window goes with the program's main window and never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("条件选股"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_formula = new QComboBox(this);
  m_line = new QComboBox(this);
  m_operator = new QComboBox(this);
  for (const char* name : formula::GetOperatorNames()) m_operator->addItem(QString::fromUtf8(name));
  m_operator->setCurrentIndex(kCrossAboveIndex);
  m_value1 = new QComboBox(this);
  m_value1->setEditable(true);
  m_value2 = new QComboBox(this);
  m_value2->setEditable(true);
  m_period = new QComboBox(this);
  formula::FillPeriodCombo(m_period);
  m_period->setCurrentIndex(kDayPeriodIndex);
  grid->addWidget(new QLabel(QStringLiteral("指标:"), this), 0, 0);
  grid->addWidget(m_formula, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("指标线:"), this), 0, 2);
  grid->addWidget(m_line, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("条件:"), this), 1, 0);
  grid->addWidget(m_operator, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("数值/指标线:"), this), 1, 2);
  grid->addWidget(m_value1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("上限(介于):"), this), 1, 4);
  grid->addWidget(m_value2, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("周期:"), this), 0, 4);
  grid->addWidget(m_period, 0, 5);
  auto* rangeButton = new QPushButton(QStringLiteral("选股范围..."), this);
  m_rangeText = new QLabel(this);
  grid->addWidget(rangeButton, 2, 0);
  grid->addWidget(m_rangeText, 2, 1, 1, 5);
  m_start = new QDateEdit(QDate::currentDate().addYears(-1), this);
  m_end = new QDateEdit(QDate::currentDate(), this);
  for (QDateEdit* edit : {m_start, m_end}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
  }
  m_everyBar = new QCheckBox(QStringLiteral("区间内每个信号"), this);
  m_everyBar->setChecked(true);
  grid->addWidget(new QLabel(QStringLiteral("起始日期:"), this), 3, 0);
  grid->addWidget(m_start, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("终止日期:"), this), 3, 2);
  grid->addWidget(m_end, 3, 3);
  grid->addWidget(m_everyBar, 3, 4, 1, 2);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout();
  m_execute = new QPushButton(QStringLiteral("执行"), this);
  m_stop = new QPushButton(QStringLiteral("停止"), this);
  auto* report = new QPushButton(QStringLiteral("结果表..."), this);
  report->setObjectName(QStringLiteral("SelectionResultButton"));
  auto* toSector = new QPushButton(QStringLiteral("加入到板块..."), this);
  toSector->setObjectName(QStringLiteral("SelectionSectorButton"));
  auto* reports = new QPushButton(QStringLiteral("研报检索"), this);
  reports->setObjectName(QStringLiteral("SelectionResearchButton"));
  m_intelligent = new QPushButton(QStringLiteral("智能选股"), this);
  auto* conditionList = new QPushButton(QStringLiteral("条件列表..."), this);
  conditionList->setObjectName(QStringLiteral("SelectionConditionListButton"));
  m_progress = new QProgressBar(this);
  buttons->addWidget(m_execute);
  buttons->addWidget(m_intelligent);
  // Tab from 执行 reaches 智能选股 next.
  setTabOrder(m_execute, m_intelligent);
  buttons->addWidget(m_stop);
  buttons->addWidget(report);
  buttons->addWidget(toSector);
  buttons->addWidget(reports);
  buttons->addWidget(conditionList);
  buttons->addWidget(m_progress, 1);
  layout->addLayout(buttons);
  m_hits = new QTreeWidget(this);
  m_hits->setRootIsDecorated(false);
  m_hits->setHeaderLabels({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("信号数"),
                           QStringLiteral("首个信号日"), QStringLiteral("当日收盘"), QStringLiteral("当日涨幅%")});
  m_hits->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The hits with their signals, and the result table with their quotes, which the owner makes in
  // its tab.
  m_results = new QTabWidget(this);
  m_results->addTab(m_hits, QStringLiteral("选股信号"));
  m_tablePage = new platform::Window(m_results);
  m_results->addTab(m_tablePage, QStringLiteral("结果表"));
  connect(m_results, &QTabWidget::currentChanged, this, [this](int index) {
    if (m_results->widget(index) == m_tablePage) MakeResultTable();
  });
  layout->addWidget(m_results, 1);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  // Return on the focused 执行 runs the selection, as in a dialog.
  m_execute->setAutoDefault(true);
  m_stop->setAutoDefault(true);
  m_intelligent->setAutoDefault(true);
  // Escape closes the window, as it does a dialog (a run still going stops).
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
  connect(m_formula, &QComboBox::currentIndexChanged, this, [this] { FillLines(); });
  connect(m_execute, &QPushButton::clicked, this, [this] { Execute(); });
  connect(m_stop, &QPushButton::clicked, this, [this] { StopRun(); });
  connect(m_intelligent, &QPushButton::clicked, this, [this] { ExecuteIntelligent(); });
  connect(rangeButton, &QPushButton::clicked, this, [this] { ChooseRange(); });
  connect(report, &QPushButton::clicked, this, [this] { ShowResultTable(); });
  connect(toSector, &QPushButton::clicked, this, [this] { AddHitsToSector(); });
  connect(reports, &QPushButton::clicked, this, [this] { SearchReportsOfHits(); });
  connect(conditionList, &QPushButton::clicked, this, [this] { ShowConditionListWindow(m_owner, m_formulas); });
  FillFormulas();
  // The A shares of both exchanges until the user chooses a range.
  std::vector<foundation::CStockRecord> shares;
  for (foundation::MarketType type : {foundation::MarketType{0x1101}, foundation::MarketType{0x1201}}) {
    std::vector<foundation::CStockRecord*> members;
    marketdata::GetStocksOfType(type, members);
    for (const foundation::CStockRecord* member : members) shares.push_back(*member);
  }
  SetRange(std::move(shares));
  // The dates end with the local store's last day (the last three months), not with the clock.
  if (const std::int32_t last = LastStoredDay(m_range); last > 0) {
    const QDate end(last / 10000, last / 100 % 100, last % 100);
    m_end->setDate(end);
    m_start->setDate(end.addMonths(-3));
  }
  SetCondition("MACD", "DIF", kCrossAboveIndex, "DEA");
  SetRunning(false);
  resize(760, 520);
}

void FillTechnicalFormulas(QComboBox* combo, formula::CFormulaNameMap* formulas) {
  combo->clear();
  if (formulas == nullptr) return;
  for (const formula::CFormulaNameMap::Entry& entry : formulas->Ordered()) {
    const formula::CExpression* expression = FormulaOfEntry(entry.object);
    if (expression == nullptr || expression->GetKindByte() != kTechnicalKind) continue;
    const QString label = Text(expression->GetName()) +
                          (expression->GetDescription().empty() ? QString() : " - " + Text(expression->GetDescription()));
    combo->addItem(label, Text(expression->GetName()));
  }
}

bool ShowConditionInBoxes(QComboBox* formula, QComboBox* line, QComboBox* op, QComboBox* value,
                          const std::function<void()>& fillLines, const std::string& formulaName,
                          const std::string& lineName, int comparison, const std::string& valueText) {
  const int index = formula->findData(Text(formulaName));
  if (index < 0) return false;
  formula->setCurrentIndex(index);
  fillLines();
  const int lineIndex = line->findText(Text(lineName));
  if (lineIndex >= 0) line->setCurrentIndex(lineIndex);
  op->setCurrentIndex(comparison);
  value->setEditText(Text(valueText));
  return lineIndex >= 0;
}

void FillFormulaLines(formula::CFormulaNameMap* formulas, const std::string& name,
                      std::initializer_list<QComboBox*> combos) {
  for (QComboBox* combo : combos) combo->clear();
  if (formulas == nullptr) return;
  for (const formula::CFormulaNameMap::Entry& entry : formulas->Ordered()) {
    formula::CExpression* expression = FormulaOfEntry(entry.object);
    if (expression == nullptr || expression->GetKindByte() != kTechnicalKind || expression->GetName() != name) continue;
    if (expression->GetVariables() == nullptr) break;
    for (const formula::CFormulaNameMap::Entry& line : expression->GetVariables()->Ordered()) {
      for (QComboBox* combo : combos) combo->addItem(Text(line.key));
    }
    break;
  }
}

void CSelectStockDlg::FillFormulas() { FillTechnicalFormulas(m_formula, m_formulas); }

void CSelectStockDlg::FillLines() {
  const std::string name =
      m_formula->currentIndex() >= 0 ? m_formula->currentData().toString().toStdString() : std::string();
  FillFormulaLines(m_formulas, name, {m_line, m_value1, m_value2});
  m_value1->setEditText(QStringLiteral("0"));
  m_value2->setEditText(QString());
}

bool CSelectStockDlg::SetCondition(const std::string& formula, const std::string& line, int op,
                                   const std::string& value1) {
  return ShowConditionInBoxes(m_formula, m_line, m_operator, m_value1, [this] { FillLines(); }, formula, line, op, value1);
}

void CSelectStockDlg::SetRange(std::vector<foundation::CStockRecord> range) {
  m_range = std::move(range);
  ShowRange();
}

void CSelectStockDlg::ShowRange() {
  m_rangeText->setText(m_range.empty() ? QStringLiteral("股票范围：没有股票")
                                       : QStringLiteral("股票范围：共 %1 只股票").arg(m_range.size()));
}

void CSelectStockDlg::ChooseRange() {
  // The range dialog answers this window with "Compile Data" 1 once the user has chosen.
  platform::SendMessage(m_owner, CompileData(), kHostRangeDialog, static_cast<platform::LParam>(Handle()));
}

void CSelectStockDlg::SetRunning(bool running) {
  m_running = running;
  m_execute->setEnabled(!running);
  m_intelligent->setEnabled(!running);
  m_stop->setEnabled(running);
}

std::unique_ptr<formula::CFormulaCondition> CSelectStockDlg::MakeCondition() const {
  auto condition = std::make_unique<formula::CFormulaCondition>();
  condition->SetFormulaName(m_formula->currentData().toString().toStdString());
  condition->SetKind(kTechnicalKind);
  condition->SetLineName(m_line->currentText().toStdString());
  condition->SetPeriod(m_period->currentIndex() + 1, nullptr);
  formula::ConditionComparison comparison;
  comparison.op = static_cast<std::uint8_t>(m_operator->currentIndex());
  comparison.value1 = m_value1->currentText().trimmed().toStdString();
  comparison.value2 = m_value2->currentText().trimmed().toStdString();
  condition->SetComparison(comparison);
  return condition;
}

void CSelectStockDlg::Execute() {
  if (m_running) return;
  formula::CalcRequest request;
  std::uint16_t kind = formula::kRequestOneCondition | formula::kRequestKeepHits;
  if (m_everyBar->isChecked()) kind |= formula::kRequestCountEveryBar;
  request.SetKind(kind);
  request.SetCondition(MakeCondition());
  request.SetEndDate(DateOf(m_end->date()));
  request.SetStartDate(m_everyBar->isChecked() ? DateOf(m_start->date()) : 0);
  request.SetName(std::make_unique<std::string>(kResultSectorName));
  m_intelligentRun = false;
  Send(request, QStringLiteral("正在选股..."), childframe::host_command::kSelectionRequest, true);
}

void CSelectStockDlg::ExecuteIntelligent() {
  if (m_running) return;
  // The condition on the last daily bar up to the end date (the bars before the next day), every
  // instrument that holds it kept in "IntelligentSelect.ini" under the formula's name.
  formula::CalcRequest request;
  request.SetKind(formula::kRequestIntelligent | formula::kRequestOneCondition);
  request.SetCondition(MakeCondition());
  request.SetEndDate(DateOf(m_end->date().addDays(1)));
  request.SetStartDate(0);
  m_intelligentRun = true;
  m_intelligentSection = m_formula->currentData().toString().toStdString();
  Send(request, QStringLiteral("正在智能选股..."), kHostCalcRequest, false);
}

platform::WindowHandle CSelectStockDlg::ResultTable() const {
  return m_table != 0 && platform::IsWindowAlive(m_table) ? m_table : 0;
}

bool CSelectStockDlg::MakeResultTable() {
  if (ResultTable() != 0) return true;
  m_tableRun = false;
  m_table = static_cast<platform::WindowHandle>(platform::SendMessage(
      m_owner, CompileData(), static_cast<platform::WParam>(childframe::kHostMakeScreeningTable),
      static_cast<platform::LParam>(m_tablePage->Handle())));
  return ResultTable() != 0;
}

void CSelectStockDlg::ShowResultTable() {
  MakeResultTable();
  m_results->setCurrentWidget(m_tablePage);
}

void CSelectStockDlg::AddHitsToSector() {
  if (ResultTable() == 0) {
    m_status->setText(QStringLiteral("还没有选股结果。"));
    return;
  }
  platform::SendMessage(m_owner, CompileData(), static_cast<platform::WParam>(childframe::kHostAddHitsToSector), 0);
}

void CSelectStockDlg::Send(formula::CalcRequest& request, const QString& runningText, std::int32_t command,
                           bool toTable) {
  for (const foundation::CStockRecord& stock : m_range) request.GetRange().AddInstrument(&stock, nullptr);
  m_hits->clear();
  m_found = 0;
  m_progress->setRange(0, std::max<int>(1, static_cast<int>(m_range.size())));
  m_progress->setValue(0);
  // The result table takes the request over (its rows of the run before go) and hands out its
  // own, which the run then computes.
  formula::CalcRequest* run = &request;
  m_tableRun = false;
  if (toTable && MakeResultTable()) {
    const platform::LResult taken = platform::SendMessage(m_table, CompileData(), static_cast<platform::WParam>(command),
                                                          reinterpret_cast<platform::LParam>(&request));
    if (taken != 0) {
      run = reinterpret_cast<formula::CalcRequest*>(taken);
      m_tableRun = true;
    }
  }
  CalcRequestCommand calc;
  calc.request = run;
  calc.window = Handle();
  const auto answer = platform::SendMessage(m_owner, CompileData(), static_cast<platform::WParam>(command),
                                            reinterpret_cast<platform::LParam>(&calc));
  if (answer != 1 && m_tableRun) {
    // Nothing runs: the table ends its run with what it has (no rows).
    m_tableRun = false;
    if (ResultTable() != 0) {
      platform::SendMessage(m_table, CompileData(), foundation::calc_message::kRunEnded, run->GetKind());
    }
  }
  if (answer == 1) {
    SetRunning(true);
    m_status->setText(runningText);
  } else if (answer == -2) {
    m_status->setText(QStringLiteral("股票范围里没有股票。"));
  } else if (answer == -1) {
    m_status->setText(QStringLiteral("上一次计算还没有结束，请稍后再执行。"));
  } else {
    m_status->setText(QStringLiteral("选股没有开始。"));
  }
}

void CSelectStockDlg::ShowIntelligentHits() {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "IntelligentSelect.ini";
  platform::ClearProfileCache();
  const std::vector<std::string> codes = platform::ReadProfileKeyNames(path, m_intelligentSection);
  for (const std::string& code : codes) {
    const auto found = std::find_if(m_range.begin(), m_range.end(),
                                    [&code](const foundation::CStockRecord& stock) { return stock.GetCodeText() == code; });
    auto* row = new QTreeWidgetItem(m_hits);
    row->setText(0, Text(code));
    if (found != m_range.end()) row->setText(1, Text(found->Name()));
  }
  m_found = static_cast<std::int32_t>(codes.size());
}

void CSelectStockDlg::SearchReportsOfHits() {
  // The hits in their order, as the instruments of the range (a code the range lacks is skipped).
  std::vector<const foundation::CStockRecord*> stocks;
  for (int row = 0; row < m_hits->topLevelItemCount(); ++row) {
    const std::string code = m_hits->topLevelItem(row)->text(0).toStdString();
    const auto found = std::find_if(m_range.begin(), m_range.end(),
                                    [&code](const foundation::CStockRecord& stock) { return stock.GetCodeText() == code; });
    stocks.push_back(found != m_range.end() ? &*found : nullptr);
  }
  static const platform::MessageId orvMain = platform::RegisterMessage("ORV_GET_ORVMAIN");
  platform::SendMessage(m_owner, orvMain, orvMain + kResearchReportSubCode, reinterpret_cast<platform::LParam>(&stocks));
}

void CSelectStockDlg::StopRun() {
  if (!m_running) return;
  platform::SendMessage(m_owner, CompileData(), static_cast<platform::WParam>(kHostStopCalc), 0);
  m_status->setText(QStringLiteral("正在停止..."));
}

platform::LResult CSelectStockDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message != CompileData()) return platform::Window::OnMessage(message, wParam, lParam);
  if (wParam == kRangeChosen) {
    std::vector<foundation::CStockRecord> range;
    for (const foundation::CStockRecord* stock : settings::CalcStockRange()) {
      if (stock != nullptr) range.push_back(*stock);
    }
    SetRange(std::move(range));
    return 1;
  }
  if (wParam == foundation::calc_message::kRunEnded) {
    SetRunning(false);
    if (m_tableRun && ResultTable() != 0) platform::SendMessage(m_table, CompileData(), wParam, lParam);
    m_tableRun = false;
    if (m_intelligentRun) {
      ShowIntelligentHits();
      m_status->setText(QStringLiteral("智能选股完成：共 %1 只股票，条件成立 %2 只，已记入 IntelligentSelect.ini。")
                            .arg(m_range.size())
                            .arg(m_found));
      return 0;
    }
    m_status->setText(QStringLiteral("选股结束：共 %1 只股票，选中 %2 只。").arg(m_range.size()).arg(m_found));
    return 0;
  }
  if (wParam != foundation::calc_message::kResult && wParam != foundation::calc_message::kNoHit) return 0;
  const auto* event = reinterpret_cast<const foundation::CalcProgressEvent*>(lParam);
  if (event == nullptr) return 0;
  m_progress->setRange(0, std::max(1, event->totalLength));
  m_progress->setValue(event->receivedLength + 1);
  // Intelligent selection reports every instrument; its hits are read from its file at the end.
  if (m_intelligentRun) return 0;
  if (wParam != foundation::calc_message::kResult || event->item == nullptr || event->item->instrument == nullptr) {
    return 0;
  }
  ++m_found;
  if (m_tableRun && ResultTable() != 0) platform::SendMessage(m_table, CompileData(), wParam, lParam);
  const foundation::CStockRecord& stock = *event->item->instrument;
  auto* row = new QTreeWidgetItem(m_hits);
  row->setText(0, Text(stock.GetCodeText()));
  row->setText(1, Text(stock.Name()));
  row->setText(2, QString::number(event->hitCount));
  if (const foundation::QuoteSummary* summary = event->item->summary) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", summary->date / 10000, summary->date / 100 % 100,
                  summary->date % 100);
    row->setText(3, QString::fromLatin1(date));
    row->setText(4, QString::number(summary->close, 'f', 2));
    if (summary->previousClose > 0) {
      row->setText(5, QString::number((summary->close - summary->previousClose) * 100.0 / summary->previousClose, 'f', 2));
    }
  }
  for (int column = 2; column < 6; ++column) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  m_status->setText(QStringLiteral("正在选股：已选中 %1 只").arg(m_found));
  return 0;
}

void CSelectStockDlg::OnClose() {
  StopRun();
  platform::Window::OnClose();
}

void CloseSelectStockWindow() {
  if (TheWindow().isNull()) return;
  TheWindow()->StopRun();
  delete TheWindow().data();
}

CSelectStockDlg* ShowSelectStockWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas) {
  if (formulas == nullptr) return nullptr;
  return ShowOneWindow(TheWindow(), [&] { return new CSelectStockDlg(owner, formulas); }, &CSelectStockDlg::ExecuteButton);
}

}  // namespace teskel
