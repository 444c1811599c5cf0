#include "outside/Teskel/ConditionListWindow.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "platform/Messages.h"

namespace teskel {
namespace {

constexpr std::uint8_t kTechnicalKind = 1;
// Host commands of the condition list.
constexpr platform::WParam kHostStopCalc = 9;
constexpr platform::WParam kHostSectorTree = 10;
constexpr platform::WParam kHostConditionList = 11;
constexpr platform::WParam kHostFreeTree = 12;
constexpr platform::WParam kHostPromptText = 14;
constexpr platform::WParam kHostTreeWindow = 22;
// What the frame tells the window.
constexpr platform::WParam kTreeBuilt = 0;
constexpr platform::WParam kRunEnded = 1;
constexpr platform::WParam kGroupFilled = 2;
constexpr platform::WParam kRunStopped = 3;
// The indicators ticked when the window opens.
constexpr const char* kFirstIndicators[] = {"MACD", "KDJ", "RSI"};

QString Text(const std::string& text) { return QString::fromStdString(text); }

QPointer<CConditionListDlg>& TheWindow() {
  static QPointer<CConditionListDlg> window;
  return window;
}

}  // namespace

CConditionListDlg::CConditionListDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas)
    : platform::Window(OwnerTopLevel(owner), Qt::Window), m_owner(owner) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("条件列表"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  m_groups = new QComboBox(this);
  m_run = new QPushButton(QStringLiteral("计算"), this);
  m_run->setObjectName(QStringLiteral("ConditionListRun"));
  m_run->setAutoDefault(true);
  top->addWidget(new QLabel(QStringLiteral("板块分组:"), this));
  top->addWidget(m_groups, 1);
  top->addWidget(m_run);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("指标（勾选的指标列出其最后一条指标线的最新值）:"), this));
  m_indicators = new QListWidget(this);
  m_indicators->setMaximumHeight(120);
  if (formulas != nullptr) {
    for (const formula::CFormulaNameMap::Entry& entry : formulas->Ordered()) {
      formula::CExpValue* node = formula::AsExpValue(entry.object);
      const formula::CExpression* expression = node != nullptr ? node->GetReadyFormula() : nullptr;
      if (expression == nullptr || expression->GetKindByte() != kTechnicalKind) continue;
      auto* row = new QListWidgetItem(Text(expression->GetName()), m_indicators);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(Qt::Unchecked);
    }
  }
  SetIndicators({std::begin(kFirstIndicators), std::end(kFirstIndicators)});
  layout->addWidget(m_indicators);
  m_rows = new QTreeWidget(this);
  m_rows->setRootIsDecorated(false);
  m_rows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(m_rows, 1);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
  connect(m_run, &QPushButton::clicked, this, [this] { Run(); });
  connect(m_groups, &QComboBox::currentIndexChanged, this, [this](int group) {
    // A category's sectors are read when it is first picked.
    if (m_tree != nullptr && group > 0 && static_cast<std::size_t>(group) < m_tree->size() &&
        (*m_tree)[static_cast<std::size_t>(group)]->items.empty()) {
      platform::SendMessage(m_owner, CompileData(), kHostSectorTree, group);
    }
  });
  // The frame answers the tree at once ("Compile Data" 0 to this window).
  platform::SendMessage(m_owner, CompileData(), kHostTreeWindow, static_cast<platform::LParam>(Handle()));
  platform::SendMessage(m_owner, CompileData(), kHostSectorTree, 0);
  resize(640, 480);
}

CConditionListDlg::~CConditionListDlg() {
  if (m_running) platform::SendMessage(m_owner, CompileData(), kHostStopCalc, 0);
  platform::SendMessage(m_owner, CompileData(), kHostFreeTree, 0);
}

void CConditionListDlg::FillGroups() {
  m_groups->clear();
  if (m_tree == nullptr) return;
  for (const auto& group : *m_tree) m_groups->addItem(Text(group->name));
}

bool CConditionListDlg::SetGroup(const std::string& name) {
  const int index = m_groups->findText(Text(name));
  if (index < 0) return false;
  m_groups->setCurrentIndex(index);
  return true;
}

int CConditionListDlg::SetIndicators(const std::vector<std::string>& names) {
  int ticked = 0;
  for (int row = 0; row < m_indicators->count(); ++row) {
    QListWidgetItem* item = m_indicators->item(row);
    const bool on = std::find(names.begin(), names.end(), item->text().toStdString()) != names.end();
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    ticked += on ? 1 : 0;
  }
  return ticked;
}

std::vector<std::string> CConditionListDlg::TickedIndicators() const {
  std::vector<std::string> names;
  for (int row = 0; row < m_indicators->count(); ++row) {
    if (m_indicators->item(row)->checkState() == Qt::Checked) names.push_back(m_indicators->item(row)->text().toStdString());
  }
  return names;
}

bool CConditionListDlg::Run() {
  if (m_running) return false;
  const int group = m_groups->currentIndex();
  if (m_tree == nullptr || group < 0 || static_cast<std::size_t>(group) >= m_tree->size()) {
    m_status->setText(QStringLiteral("没有板块分组。"));
    return false;
  }
  const std::vector<std::string> names = TickedIndicators();
  if (names.empty()) {
    m_status->setText(QStringLiteral("请先勾选指标。"));
    return false;
  }
  childframe::SectorGroup& chosen = *(*m_tree)[static_cast<std::size_t>(group)];
  if (chosen.items.empty()) {
    m_status->setText(QStringLiteral("这个分组里没有板块。"));
    return false;
  }
  chosen.formulaNames = names;
  m_rows->clear();
  m_running = true;
  m_runGroup = group;
  m_run->setEnabled(false);
  m_status->setText(QStringLiteral("正在计算..."));
  // The frame runs the list on the engine's worker; the window hears when it has ended.
  platform::SendMessage(m_owner, CompileData(), kHostConditionList, group);
  return true;
}

void CConditionListDlg::ShowRows(int group) {
  m_rows->clear();
  if (m_tree == nullptr || group < 0 || static_cast<std::size_t>(group) >= m_tree->size()) return;
  const childframe::SectorGroup& shown = *(*m_tree)[static_cast<std::size_t>(group)];
  QStringList headers{QStringLiteral("代码"), QStringLiteral("名称")};
  for (const std::string& name : shown.formulaNames) headers << Text(name);
  headers << QStringLiteral("流通股本");
  m_rows->setHeaderLabels(headers);
  const std::size_t count = std::min(shown.stocks.size(), shown.valueRows.size());
  for (std::size_t i = 0; i < count; ++i) {
    auto* row = new QTreeWidgetItem(m_rows);
    row->setText(0, Text(shown.stocks[i].GetCodeText()));
    row->setText(1, Text(shown.stocks[i].GetName()));
    int column = 2;
    for (double value : shown.valueRows[i]) {
      row->setText(column, QString::number(value, 'f', 2));
      row->setTextAlignment(column++, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (i < shown.scores.size()) {
      row->setText(column, QString::number(shown.scores[i], 'f', 0));
      row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

platform::LResult CConditionListDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message != CompileData()) return platform::Window::OnMessage(message, wParam, lParam);
  switch (wParam) {
    case kTreeBuilt:
      m_tree = reinterpret_cast<childframe::SectorTree*>(lParam);
      FillGroups();
      m_status->setText(m_tree != nullptr && !m_tree->empty() ? QString() : QStringLiteral("没有板块定义文件。"));
      return 0;
    case kGroupFilled: return 0;
    case kRunEnded:
    case kRunStopped: {
      const bool stopped = wParam == kRunStopped;
      m_running = false;
      // The frame's progress prompt goes with the run.
      platform::SendMessage(m_owner, CompileData(), kHostPromptText, 0);
      m_run->setEnabled(true);
      ShowRows(m_runGroup);
      m_status->setText(stopped ? QStringLiteral("计算已停止：%1 只股票").arg(m_rows->topLevelItemCount())
                                : QStringLiteral("计算完成：共 %1 只股票").arg(m_rows->topLevelItemCount()));
      return 0;
    }
    default: return 0;
  }
}

void CConditionListDlg::OnClose() {
  if (m_running) platform::SendMessage(m_owner, CompileData(), kHostStopCalc, 0);
  platform::Window::OnClose();
}

CConditionListDlg* ShowConditionListWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas) {
  return ShowOneWindow(TheWindow(), [&] { return new CConditionListDlg(owner, formulas); }, &CConditionListDlg::RunButton);
}

void CloseConditionListWindow() {
  if (!TheWindow().isNull()) delete TheWindow().data();
}

}  // namespace teskel
