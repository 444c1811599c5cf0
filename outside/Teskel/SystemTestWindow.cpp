#include "outside/Teskel/SystemTestWindow.h"

#include <QtCore/QDate>
#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaValue.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/TradingSessions.h"
#include "marketdata/StockLookup.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "screening/DovExchCalc.h"
#include "settings/CurrentStock.h"

namespace teskel {
namespace {

constexpr std::uint8_t kSystemKind = 4;
constexpr std::int32_t kHostLineCalc = 66;
constexpr std::int32_t kDayPeriod = 6;
// Room for the lines of one calculation: more day bars than any store holds.
constexpr std::int32_t kLineCapacity = 20000;
constexpr float kDefaultCapital = 100000.0f;
constexpr const char* kDayPeriodName = "日线";

QString Text(const std::string& text) { return QString::fromStdString(text); }

std::int32_t DateOf(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

QPointer<CSystemTestDlg>& Window(bool ranking) {
  static QPointer<CSystemTestDlg> test;
  static QPointer<CSystemTestDlg> ranked;
  return ranking ? ranked : test;
}

// The date of the instrument's last day bar in the local store; 0 without bars.
std::int32_t LastDayOf(const foundation::CStockRecord& stock) {
  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, stock.Code());
  const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  return bars != nullptr && !bars->empty() ? static_cast<std::int32_t>(bars->back().date) : 0;
}

// The lines of one pair of signal names; the host's answer.
std::int32_t SignalLines(std::uint32_t owner, const std::string& system, const foundation::CStockRecord& stock,
                         std::int32_t startDate, std::int32_t endDate, const char* enter, const char* exit,
                         dialogs::TradePointList& opens, dialogs::TradePointList& closes, double* lastClose) {
  std::vector<formula::FormulaValue> enterValues(kLineCapacity);
  std::vector<formula::FormulaValue> exitValues(kLineCapacity);
  std::int32_t enterCount = 0;
  std::int32_t exitCount = 0;
  screening::DovExchReceiver receiver;
  receiver.counts = {&enterCount, &exitCount, nullptr};
  receiver.slots = {enterValues.data(), exitValues.data(), nullptr};
  receiver.capacities = {kLineCapacity, kLineCapacity, 0};
  const foundation::StockCode code = stock.Code();
  screening::DovExchRequest request;
  request.code = &code;
  request.formulaName = system;
  request.formulaKind = kSystemKind;
  request.texts = {enter, exit, ""};
  request.endDate = endDate;
  request.startDate = startDate;
  request.period = kDayPeriod;
  request.receiver = &receiver;
  const auto answer = static_cast<std::int32_t>(
      platform::SendMessage(owner, CompileData(), kHostLineCalc, reinterpret_cast<platform::LParam>(&request)));
  if (answer != screening::kLinesDelivered || request.firstBar == nullptr) return answer;
  const double unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  // The bars the values stand for, read now: the first-bar address lasts until the next read.
  std::vector<marketdata::DayRecord> bars(request.firstBar, request.firstBar + std::max(enterCount, exitCount));
  const auto point = [&](std::int32_t i) {
    dialogs::TradePoint made;
    made.date = static_cast<std::int32_t>(bars[static_cast<std::size_t>(i)].date);
    made.position = request.firstBarIndex + i;
    made.price = static_cast<float>(bars[static_cast<std::size_t>(i)].close / unit);
    return made;
  };
  // Newest first.
  for (std::int32_t i = enterCount; i-- > 0;) {
    const double value = enterValues[static_cast<std::size_t>(i)].GetValue();
    if (value != formula::InvalidValue && value != 0.0) opens.push_back(point(i));
  }
  for (std::int32_t i = exitCount; i-- > 0;) {
    const double value = exitValues[static_cast<std::size_t>(i)].GetValue();
    if (value != formula::InvalidValue && value != 0.0) closes.push_back(point(i));
  }
  if (!bars.empty() && lastClose != nullptr) *lastClose = bars.back().close / unit;
  return answer;
}

std::vector<std::string> SystemNames(formula::CFormulaNameMap* formulas) {
  std::vector<std::string> names;
  if (formulas == nullptr) return names;
  for (const formula::CFormulaNameMap::Entry& entry : formulas->Ordered()) {
    formula::CExpValue* node = formula::AsExpValue(entry.object);
    const formula::CExpression* expression = node != nullptr ? node->GetReadyFormula() : nullptr;
    if (expression != nullptr && expression->GetKindByte() == kSystemKind) names.push_back(expression->GetName());
  }
  return names;
}

QTreeWidget* MakeList(QWidget* parent, const QStringList& headers) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(headers);
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return list;
}

}  // namespace

SystemSignals ComputeSystemSignals(std::uint32_t owner, const std::string& system, const foundation::CStockRecord& stock,
                                   std::int32_t startDate, std::int32_t endDate) {
  SystemSignals signals;
  dialogs::TradePointList opens;
  dialogs::TradePointList closes;
  signals.result = SignalLines(owner, system, stock, startDate, endDate, "ENTERLONG", "EXITLONG", opens, closes,
                               &signals.lastClose);
  if (signals.result == screening::kLinesDelivered) {
    signals.longOpens[0] = std::move(opens);
    signals.longCloses[0] = std::move(closes);
  }
  // A system may trade short as well (or only short).
  dialogs::TradePointList shortOpens;
  dialogs::TradePointList shortCloses;
  if (SignalLines(owner, system, stock, startDate, endDate, "ENTERSHORT", "EXITSHORT", shortOpens, shortCloses,
                  signals.lastClose == 0.0 ? &signals.lastClose : nullptr) == screening::kLinesDelivered) {
    signals.shortOpens[0] = std::move(shortOpens);
    signals.shortCloses[0] = std::move(shortCloses);
    if (signals.result != screening::kLinesDelivered) signals.result = screening::kLinesDelivered;
  }
  return signals;
}

SystemTestOutcome RunSystemTest(std::uint32_t owner, const std::string& system, const foundation::CStockRecord& stock,
                                std::int32_t startDate, std::int32_t endDate, float capital, float lots) {
  SystemTestOutcome outcome;
  const SystemSignals signals = ComputeSystemSignals(owner, system, stock, startDate, endDate);
  if (signals.result != screening::kLinesDelivered) {
    outcome.result = dialogs::kBackTestNoSignals;
    outcome.error = signals.result == screening::kNoBarsInRange ? "这只股票在这段时间里没有日线数据。"
                                                                : "算不出交易系统 " + system + " 的买卖信号。";
    return outcome;
  }
  const dialogs::BackTestSignalSource source = [&signals](std::uint32_t kind, int side) -> const dialogs::TradePointLists* {
    const bool isLong = side == dialogs::kSideLong;
    if (kind == dialogs::kSignalOpen) {
      const auto& lists = isLong ? signals.longOpens : signals.shortOpens;
      return lists.empty() ? nullptr : &lists;
    }
    if (kind == dialogs::kSignalClose) {
      const auto& lists = isLong ? signals.longCloses : signals.shortCloses;
      return lists.empty() ? nullptr : &lists;
    }
    return nullptr;
  };
  dialogs::BackTestChartData chart;
  chart.instruments = std::vector<foundation::CStockRecord>{stock};
  chart.period.name = kDayPeriodName;
  chart.period.period = kDayPeriod;
  chart.latestPrice = signals.lastClose;
  dialogs::BackTestSettings settings;
  settings.balance = capital;
  settings.lotsPerTrade = lots;
  dialogs::BackTestOrderPlan plan;
  foundation::CStockRecord tested;
  outcome.engine = std::make_unique<dialogs::CTradeBackTest>();
  outcome.result = outcome.engine->Run(&settings, &tested, &source, &chart, &plan);
  if (outcome.result != dialogs::kBackTestOk) outcome.error = "交易系统 " + system + " 没有买卖信号。";
  return outcome;
}

CSystemTestDlg::CSystemTestDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas, bool ranking)
    : platform::Window(OwnerTopLevel(owner), Qt::Window), m_owner(owner), m_formulas(formulas), m_ranking(ranking) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(ranking ? QStringLiteral("交易系统优选") : QStringLiteral("系统测试"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_system = new QComboBox(this);
  for (const std::string& name : SystemNames(formulas)) m_system->addItem(Text(name), Text(name));
  m_code = new QLineEdit(this);
  m_capital = new QLineEdit(QString::number(static_cast<double>(kDefaultCapital), 'f', 0), this);
  m_lots = new QLineEdit(QStringLiteral("0"), this);
  m_lots->setToolTip(QStringLiteral("0：全部资金买入"));
  m_start = new QDateEdit(this);
  m_end = new QDateEdit(this);
  for (QDateEdit* edit : {m_start, m_end}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
  }
  grid->addWidget(new QLabel(QStringLiteral("交易系统:"), this), 0, 0);
  grid->addWidget(m_system, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("股票代码:"), this), 0, 2);
  grid->addWidget(m_code, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("起始日期:"), this), 1, 0);
  grid->addWidget(m_start, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("终止日期:"), this), 1, 2);
  grid->addWidget(m_end, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("初始资金:"), this), 2, 0);
  grid->addWidget(m_capital, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("每次手数:"), this), 2, 2);
  grid->addWidget(m_lots, 2, 3);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout();
  auto* test = new QPushButton(QStringLiteral("测试"), this);
  test->setObjectName(QStringLiteral("SystemTestButton"));
  test->setAutoDefault(true);
  buttons->addWidget(test);
  m_default = test;
  if (ranking) {
    auto* rank = new QPushButton(QStringLiteral("优选"), this);
    rank->setObjectName(QStringLiteral("SystemRankButton"));
    rank->setAutoDefault(true);
    buttons->addWidget(rank);
    m_default = rank;
    connect(rank, &QPushButton::clicked, this, [this] { RankSystems(); });
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  m_title = new QLabel(this);
  layout->addWidget(m_title);
  m_results = new QTabWidget(this);
  if (ranking) {
    m_rankingList = MakeList(this, {QStringLiteral("交易系统"), QStringLiteral("交易次数"), QStringLiteral("净利润"),
                                    QStringLiteral("收益率%"), QStringLiteral("胜率%")});
    m_results->addTab(m_rankingList, QStringLiteral("优选结果"));
    connect(m_rankingList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
      if (item != nullptr && SetSystem(item->text(0).toStdString())) RunTest();
    });
  }
  m_rows = MakeList(this, {QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("操作"), QStringLiteral("手数"),
                           QStringLiteral("价位"), QStringLiteral("手续费"), QStringLiteral("获利"), QStringLiteral("余额")});
  m_statistics = MakeList(this, {QStringLiteral("项目"), QStringLiteral("数值")});
  m_results->addTab(m_rows, QStringLiteral("交易明细"));
  m_results->addTab(m_statistics, QStringLiteral("统计"));
  layout->addWidget(m_results, 1);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
  connect(test, &QPushButton::clicked, this, [this] { RunTest(); });
  // The instrument the user looks at, else the first A share.
  std::string code;
  if (const foundation::StockCode* current = settings::GetCurrentStockCode();
      current != nullptr && marketdata::FindStock(current, false) != nullptr) {
    code = current->GetCodeText();
  } else {
    std::vector<foundation::CStockRecord*> shares;
    marketdata::GetStocksOfType(foundation::MarketType{0x1101}, shares);
    if (!shares.empty()) code = shares.front()->GetCodeText();
  }
  SetInstrument(code);
  m_status->setText(m_system->count() == 0 ? QStringLiteral("没有交易系统公式。") : QString());
  resize(720, 520);
}

bool CSystemTestDlg::SetInstrument(const std::string& code) {
  m_code->setText(Text(code));
  const foundation::CStockRecord* stock = Instrument();
  if (stock == nullptr) return false;
  // The dates end with the instrument's last day bar (a year before it to begin with).
  if (const std::int32_t last = LastDayOf(*stock); last > 0) {
    const QDate end(last / 10000, last / 100 % 100, last % 100);
    m_end->setDate(end);
    m_start->setDate(end.addYears(-1));
  } else {
    m_end->setDate(QDate::currentDate());
    m_start->setDate(QDate::currentDate().addYears(-1));
  }
  return true;
}

bool CSystemTestDlg::SetSystem(const std::string& name) {
  const int index = m_system->findData(Text(name));
  if (index < 0) return false;
  m_system->setCurrentIndex(index);
  return true;
}

const foundation::CStockRecord* CSystemTestDlg::Instrument() {
  const std::string code = m_code->text().trimmed().toStdString();
  if (code.empty()) return nullptr;
  return marketdata::FindStockByText(code, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
}

void CSystemTestDlg::ShowOutcome(const dialogs::CTradeBackTest& engine) {
  m_title->setText(Text(engine.Title()));
  m_rows->clear();
  for (const dialogs::BackTestRow& row : engine.Rows()) {
    auto* item = new QTreeWidgetItem(m_rows);
    for (int column = 0; column < dialogs::kBackTestColumns; ++column) {
      item->setText(column, Text(row[static_cast<std::size_t>(column)]));
      if (column >= 3) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  m_statistics->clear();
  for (const auto& [label, value] : engine.StatisticsTable()) new QTreeWidgetItem(m_statistics, {Text(label), Text(value)});
}

bool CSystemTestDlg::RunTest() {
  const foundation::CStockRecord* stock = Instrument();
  if (stock == nullptr) {
    m_status->setText(QStringLiteral("找不到这只股票。"));
    return false;
  }
  if (m_system->currentIndex() < 0) {
    m_status->setText(QStringLiteral("请先选择交易系统。"));
    return false;
  }
  const std::string system = m_system->currentData().toString().toStdString();
  SystemTestOutcome outcome = RunSystemTest(m_owner, system, *stock, DateOf(m_start->date()), DateOf(m_end->date()),
                                            m_capital->text().toFloat(), m_lots->text().toFloat());
  if (outcome.result != dialogs::kBackTestOk) {
    m_status->setText(Text(outcome.error));
    return false;
  }
  // The test shown is the one the K-line page marks.
  m_engine = std::move(outcome.engine);
  m_engine->SetActive(1);
  m_engine->SetOthersActive(0, 1);
  ShowOutcome(*m_engine);
  m_results->setCurrentWidget(m_rows);
  m_status->setText(QStringLiteral("测试完成：共 %1 次平仓，净利润 %2")
                        .arg(m_engine->Statistics().Closes())
                        .arg(m_engine->Statistics().netProfit, 0, 'f', 2));
  return true;
}

int CSystemTestDlg::RankSystems() {
  if (m_rankingList == nullptr) return 0;
  const foundation::CStockRecord* stock = Instrument();
  if (stock == nullptr) {
    m_status->setText(QStringLiteral("找不到这只股票。"));
    return 0;
  }
  struct Ranked {
    std::string name;
    int closes = 0;
    double net = 0.0, returns = 0.0, winRate = 0.0;
  };
  std::vector<Ranked> ranked;
  for (const std::string& name : SystemNames(m_formulas)) {
    SystemTestOutcome outcome = RunSystemTest(m_owner, name, *stock, DateOf(m_start->date()), DateOf(m_end->date()),
                                              m_capital->text().toFloat(), m_lots->text().toFloat());
    if (outcome.result != dialogs::kBackTestOk) continue;
    const dialogs::BackTestStatistics& s = outcome.engine->Statistics();
    ranked.push_back({name, s.Closes(), s.netProfit, s.returnPercent, s.winRate});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.net > b.net; });
  m_rankingList->clear();
  for (const Ranked& entry : ranked) {
    auto* item = new QTreeWidgetItem(m_rankingList);
    item->setText(0, Text(entry.name));
    item->setText(1, QString::number(entry.closes));
    item->setText(2, QString::number(entry.net, 'f', 2));
    item->setText(3, QString::number(entry.returns, 'f', 2));
    item->setText(4, QString::number(entry.winRate, 'f', 2));
  }
  m_results->setCurrentWidget(m_rankingList);
  m_status->setText(ranked.empty() ? QStringLiteral("没有一个交易系统有买卖信号。")
                                   : QStringLiteral("优选完成：%1 个交易系统，%2 最好").arg(ranked.size()).arg(Text(ranked.front().name)));
  return static_cast<int>(ranked.size());
}

CSystemTestDlg* ShowSystemTestWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas, std::int32_t code) {
  if (formulas == nullptr) return nullptr;
  const bool ranking = code == kSystemRankingRequest;
  return ShowOneWindow(Window(ranking), [&] { return new CSystemTestDlg(owner, formulas, ranking); },
                       &CSystemTestDlg::DefaultButton);
}

void CloseSystemTestWindows() {
  for (bool ranking : {false, true}) {
    if (!Window(ranking).isNull()) delete Window(ranking).data();
  }
}

}  // namespace teskel
