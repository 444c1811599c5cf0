#include "outside/Teskel/IndicatorChooser.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CValue.h"
#include "marketdata/PinyinInitials.h"
#include "outside/Teskel/FormulaWindows.h"
#include "platform/KeyFocusReturn.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"

namespace teskel {
namespace {

constexpr std::uint8_t kListedKinds[] = {formula::kFormulaKindTech, formula::kFormulaKindExplorer,
                                         formula::kFormulaKindSystem, formula::kFormulaKindColourK};
constexpr int kNameRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
// The part of a chooser code that names the formula kinds.
constexpr std::int32_t kKindBits = 0x0F;
// The functions whose use makes a formula a financial indicator.
constexpr const char* kFinanceFunctions[] = {"FINANCE", "DYNAINFO", "CAPITAL"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

formula::CExpression* ReadyFormulaOf(formula::FormulaObject* object) {
  formula::CExpValue* node = formula::AsExpValue(object);
  return node != nullptr ? node->GetReadyFormula() : dynamic_cast<formula::CExpression*>(object);
}

const char* DefaultCaption(std::int32_t code) {
  switch (code) {
    case kChooserSystem: return "交易系统指示";
    case kChooserColourK: return "五彩K线指示";
    case kChooserSystemSignals: return "系统指示";
    case kChooserReportAdd: return "请选择添加技术指标";
    default: return "请选择技术指标";
  }
}

}  // namespace

bool IsChooserRequest(std::int32_t code) {
  switch (code) {
    case kChooserChart:
    case kChooserSystem:
    case kChooserColourK:
    case kChooserSystemSignals:
    case kChooserChartAgain:
    case kChooserReport:
    case kChooserReportAdd:
    case kChooserFormula: return true;
    default: return false;
  }
}

std::string NameInitials(const std::string& name) {
  const std::string gbk = platform::Utf8ToGbk(name);
  std::string initials;
  std::size_t position = 0;
  while (position < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[position]);
    if (byte < 0x80) {
      if (std::isalnum(byte) != 0) initials += static_cast<char>(std::toupper(byte));
      ++position;
      continue;
    }
    const std::vector<std::string> readings = marketdata::GetCharInitials(gbk, position);
    if (!readings.empty() && !readings.front().empty()) initials += readings.front().front();
  }
  return initials;
}

bool FormulaMatches(const std::string& name, const std::string& description, const std::string& text) {
  if (text.empty()) return true;
  const std::string wanted = Upper(text);
  return Upper(name).find(wanted) != std::string::npos || Upper(description).find(wanted) != std::string::npos ||
         NameInitials(name).rfind(wanted, 0) == 0;
}

std::string ParameterText(const formula::CExpression& expression) {
  const formula::CFormulaNameMap* map = expression.GetParameterMap();
  if (map == nullptr) return {};
  std::string text;
  for (const formula::CFormulaNameMap::Entry& entry : map->Ordered()) {
    auto* value = dynamic_cast<formula::CValue*>(entry.object);
    if (value == nullptr) continue;
    char number[32];
    std::snprintf(number, sizeof number, "%g", value->GetValue(nullptr));
    text += (text.empty() ? "" : ",") + entry.key + "=" + number;
  }
  return text;
}

bool IsFinanceFormula(const formula::CExpression& expression) {
  if (expression.GetKindByte() != formula::kFormulaKindTech) return false;
  const std::string text = Upper(expression.GetText());
  return std::any_of(std::begin(kFinanceFunctions), std::end(kFinanceFunctions),
                     [&text](const char* name) { return text.find(name) != std::string::npos; });
}

CIndicatorChooserDlg::CIndicatorChooserDlg(QWidget* parent, const std::string& caption, formula::CFormulaNameMap* formulas,
                                           std::uint8_t kinds, bool finance)
    : QDialog(parent), m_formulas(formulas), m_kinds(kinds != 0 ? kinds : formula::kFormulaKindTech), m_finance(finance) {
  setWindowTitle(Q(caption));
  m_search = new QLineEdit(this);
  m_search->setPlaceholderText(QStringLiteral("查找：名称、描述或拼音首字母"));
  m_tree = new QTreeWidget(this);
  m_tree->setColumnCount(3);
  m_tree->setHeaderLabels({QStringLiteral("公式"), QStringLiteral("描述"), QStringLiteral("参数")});
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->setMinimumSize(460, 340);
  m_status = new QLabel(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_search);
  layout->addWidget(m_tree, 1);
  layout->addWidget(m_status);
  layout->addWidget(buttons);
  connect(m_search, &QLineEdit::textChanged, this, [this] { Fill(); });
  // Return in the search takes the first formula found.
  connect(m_search, &QLineEdit::returnPressed, this, [this] {
    if (Selected() == nullptr) {
      for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        if (m_tree->topLevelItem(g)->childCount() > 0) {
          m_tree->setCurrentItem(m_tree->topLevelItem(g)->child(0));
          break;
        }
      }
    }
    Choose();
  });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (item != nullptr && item->parent() != nullptr) Choose();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Choose(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Fill();
  m_search->setFocus();
}

void CIndicatorChooserDlg::Fill() {
  m_tree->clear();
  const std::string text = m_search->text().trimmed().toStdString();
  int listed = 0;
  for (std::uint8_t kind : kListedKinds) {
    if ((m_kinds & kind) == 0) continue;
    auto* group = new QTreeWidgetItem(m_tree, {QString::fromUtf8(m_finance ? "财务指标" : KindTitle(kind))});
    if (m_formulas != nullptr) {
      for (const formula::CFormulaNameMap::Entry& entry : m_formulas->Ordered()) {
        formula::CExpression* expression = ReadyFormulaOf(entry.object);
        if (expression == nullptr || expression->GetKindByte() != kind) continue;
        if (m_finance && !IsFinanceFormula(*expression)) continue;
        if (!FormulaMatches(expression->GetName(), expression->GetDescription(), text)) continue;
        auto* item = new QTreeWidgetItem(
            group, {Q(expression->GetName()), Q(expression->GetDescription()), Q(ParameterText(*expression))});
        item->setData(0, kNameRole, Q(expression->GetName()));
        item->setData(0, kKindRole, kind);
        ++listed;
      }
    }
    group->setExpanded(true);
  }
  m_status->setText(listed == 0 ? (m_finance ? QStringLiteral("没有财务指标。") : QStringLiteral("没有找到公式。"))
                                : QStringLiteral("共 %1 个公式").arg(listed));
}

void CIndicatorChooserDlg::Search(const std::string& text) { m_search->setText(Q(text)); }

bool CIndicatorChooserDlg::Select(const std::string& name) {
  for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = m_tree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      if (group->child(i)->data(0, kNameRole).toString().toStdString() == name) {
        m_tree->setCurrentItem(group->child(i));
        return true;
      }
    }
  }
  return false;
}

formula::CExpression* CIndicatorChooserDlg::Selected() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr || item->parent() == nullptr || m_formulas == nullptr) return nullptr;
  const std::string name = item->data(0, kNameRole).toString().toStdString();
  const auto kind = static_cast<std::uint8_t>(item->data(0, kKindRole).toUInt());
  for (const formula::CFormulaNameMap::Entry& entry : m_formulas->Ordered()) {
    formula::CExpression* expression = ReadyFormulaOf(entry.object);
    if (expression != nullptr && expression->GetKindByte() == kind && expression->GetName() == name) return expression;
  }
  return nullptr;
}

bool CIndicatorChooserDlg::Choose() {
  formula::CExpression* selected = Selected();
  if (selected == nullptr) {
    m_status->setText(QStringLiteral("请先选择一个公式"));
    return false;
  }
  m_chosen = selected;
  accept();
  return true;
}

std::vector<std::string> CIndicatorChooserDlg::ListedNames() const {
  std::vector<std::string> names;
  for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = m_tree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) names.push_back(group->child(i)->text(0).toStdString());
  }
  return names;
}

ChooserRunner DefaultChooserRunner() {
  return [](CIndicatorChooserDlg& dialog) -> formula::CExpression* {
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : nullptr;
  };
}

std::intptr_t OpenIndicatorChooser(FormulaEditorRequest& request, formula::CFormulaNameMap* formulas, const ChooserRunner& run) {
  const std::int32_t code = request.code & 0xFFFF;
  if (!IsChooserRequest(code) || formulas == nullptr) return 0;
  // A settings dialog reads the choice from the second pointer: nothing chosen leaves it null.
  if (code == kChooserFormula) request.data2 = nullptr;
  const auto* caption = static_cast<const char*>(request.data1);
  const bool finance = (request.options & kChooserFinanceOption) != 0;
  // The window that had the keys has them again once the chooser closes.
  QWidget* owner = OwnerTopLevel(request.window);
  const platform::KeyFocusReturn keys(owner);
  CIndicatorChooserDlg dialog(owner, caption != nullptr && *caption != '\0' ? std::string(caption) : DefaultCaption(code),
                              formulas, static_cast<std::uint8_t>(code & kKindBits), finance);
  formula::CExpression* chosen = run(dialog);
  keys.Restore();
  if (chosen == nullptr) return 1;
  if (code == kChooserFormula) {
    request.data2 = chosen;
  } else if (code == kChooserReport || code == kChooserReportAdd) {
    // The report takes its indicators as conditions naming the formula (it keeps a copy).
    formula::CFormulaCondition indicator;
    indicator.SetFormulaName(chosen->GetName());
    indicator.SetKind(chosen->GetKindByte());
    platform::SendMessage(request.window, CompileData(), code == kChooserReport ? kReportChooseCommand : kReportAddCommand,
                          reinterpret_cast<platform::LParam>(&indicator));
  } else {
    static const platform::MessageId drag = platform::RegisterMessage("Compile Drag Data");
    platform::SendMessage(request.window, drag, kFormulaChosenDrag, reinterpret_cast<platform::LParam>(chosen));
  }
  return 1;
}

}  // namespace teskel
