#include "outside/Teskel/FormulaWindows.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cstdio>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaValue.h"
#include "marketdata/StockLookup.h"
#include "platform/Messages.h"
#include "screening/DovExchCalc.h"
#include "settings/CurrentStock.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"

namespace teskel {
namespace {

constexpr std::array<std::uint8_t, 4> kKinds = {formula::kFormulaKindTech, formula::kFormulaKindExplorer,
                                                formula::kFormulaKindSystem, formula::kFormulaKindColourK};
constexpr int kNameRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::uint32_t& HostWindow() {
  static std::uint32_t window = 0;
  return window;
}

}  // namespace

void SetLibraryHostWindow(std::uint32_t window) { HostWindow() = window; }
std::uint32_t LibraryHostWindow() { return HostWindow(); }

std::uint8_t KindAt(int index) {
  return index >= 0 && index < static_cast<int>(kKinds.size()) ? kKinds[static_cast<std::size_t>(index)]
                                                               : formula::kFormulaKindTech;
}

const char* KindTitle(std::uint8_t kind) {
  switch (kind) {
    case formula::kFormulaKindExplorer: return "条件选股";
    case formula::kFormulaKindSystem: return "交易系统";
    case formula::kFormulaKindColourK: return "五彩K线";
    default: return "技术指标";
  }
}

CFormulaEditDlg::CFormulaEditDlg(QWidget* parent, const FormulaSource* source) : QDialog(parent) {
  setWindowTitle(source != nullptr ? QStringLiteral("修改公式") : QStringLiteral("新建公式"));
  auto* form = new QFormLayout;
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("FormulaNameEdit"));
  m_kind = new QComboBox(this);
  for (std::uint8_t kind : kKinds) m_kind->addItem(QString::fromUtf8(KindTitle(kind)));
  m_mainChart = new QCheckBox(QStringLiteral("主图叠加"), this);
  m_description = new QLineEdit(this);
  m_notes = new QLineEdit(this);
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QStringLiteral("FormulaTextEdit"));
  m_text->setMinimumSize(480, 220);
  m_status = new QLabel(this);
  form->addRow(QStringLiteral("公式名称"), m_name);
  form->addRow(QStringLiteral("公式类型"), m_kind);
  form->addRow(QString(), m_mainChart);
  form->addRow(QStringLiteral("公式描述"), m_description);
  form->addRow(QStringLiteral("用法注释"), m_notes);
  auto* test = new QPushButton(QStringLiteral("测试公式"), this);
  auto* lines = new QPushButton(QStringLiteral("指标测试"), this);
  lines->setObjectName(QStringLiteral("FormulaLineTestButton"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("FormulaOkButton"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  buttons->addButton(test, QDialogButtonBox::ActionRole);
  buttons->addButton(lines, QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_text, 1);
  layout->addWidget(m_status);
  layout->addWidget(buttons);
  if (source != nullptr) {
    m_name->setText(Q(source->name));
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      if (kKinds[i] == source->kind) m_kind->setCurrentIndex(static_cast<int>(i));
    }
    m_mainChart->setChecked(source->mainChart);
    m_description->setText(Q(source->description));
    m_notes->setText(Q(source->notes));
    m_text->setPlainText(Q(source->text));
  }
  connect(test, &QPushButton::clicked, this, [this] { TestFormula(); });
  connect(lines, &QPushButton::clicked, this, [this] { TestLines(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only a formula that compiles is taken.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!IsValidFormulaName(m_name->text().trimmed().toStdString())) {
      m_status->setText(QString::fromUtf8(kBadNameText));
      return;
    }
    if (TestFormula().empty()) accept();
  });
}

FormulaSource CFormulaEditDlg::Result() const {
  FormulaSource source;
  source.name = m_name->text().trimmed().toStdString();
  source.kind = KindAt(m_kind->currentIndex());
  source.mainChart = source.kind == formula::kFormulaKindTech && m_mainChart->isChecked();
  source.description = m_description->text().trimmed().toStdString();
  source.notes = m_notes->text().trimmed().toStdString();
  source.text = m_text->toPlainText().toStdString();
  return source;
}

std::string CFormulaEditDlg::TestLines() {
  const FormulaSource source = Result();
  formula::CExpression compiled;
  compiled.SetName(source.name);
  std::string text;
  if (compiled.CompileText(source.text) != 0 || compiled.GetVariables() == nullptr) {
    text = TestFormulaText(source);
    m_status->setText(Q(text));
    return text;
  }
  std::array<std::string, 3> names;
  std::size_t named = 0;
  for (const formula::CFormulaNameMap::Entry& line : compiled.GetVariables()->Ordered()) {
    if (named < names.size()) names[named++] = line.key;
  }
  const foundation::StockCode* current = settings::GetCurrentStockCode();
  const foundation::CStockRecord* stock = current != nullptr ? marketdata::FindStock(current, false) : nullptr;
  if (stock == nullptr) {
    std::vector<foundation::CStockRecord*> shares;
    marketdata::GetStocksOfType(foundation::MarketType{0x1101}, shares);
    if (!shares.empty()) stock = shares.front();
  }
  if (named == 0 || stock == nullptr || LibraryHostWindow() == 0) {
    text = named == 0 ? "公式没有指标线。" : "没有可以测试的股票。";
    m_status->setText(Q(text));
    return text;
  }
  constexpr std::int32_t kCapacity = 20000;
  std::array<std::vector<formula::FormulaValue>, 3> values;
  std::array<std::int32_t, 3> counts{};
  screening::DovExchReceiver receiver;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i].resize(kCapacity);
    receiver.counts[i] = &counts[i];
    receiver.slots[i] = values[i].data();
    receiver.capacities[i] = kCapacity;
  }
  const foundation::StockCode code = stock->Code();
  screening::DovExchRequest request;
  request.code = &code;
  request.formulaName = source.name;
  request.formulaKind = source.kind;
  request.texts = names;
  request.endDate = 99991231;
  request.period = 6;
  request.receiver = &receiver;
  static const platform::MessageId compileData = platform::RegisterMessage("Compile Data");
  constexpr platform::WParam kHostLineCalc = 66;
  const auto answer = platform::SendMessage(LibraryHostWindow(), compileData, kHostLineCalc,
                                            reinterpret_cast<platform::LParam>(&request));
  if (answer != 0) {
    text = answer == 100 ? "这只股票没有日线数据。" : "请先保存公式，再做指标测试。";
    m_status->setText(Q(text));
    return text;
  }
  text = "指标测试 " + stock->GetCodeText() + "：";
  for (std::size_t i = 0; i < named; ++i) {
    const double last = counts[i] > 0 ? values[i][static_cast<std::size_t>(counts[i] - 1)].GetValue() : formula::InvalidValue;
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", last);
    text += (i == 0 ? "" : " ") + names[i] + "=" + (last == formula::InvalidValue || counts[i] == 0 ? "-" : number);
  }
  m_status->setText(Q(text));
  return text;
}

std::string CFormulaEditDlg::TestFormula() {
  const std::string error = TestFormulaText(Result());
  m_status->setText(error.empty() ? QStringLiteral("测试通过！") : Q(error));
  return error;
}

CFormulaManagerDlg::CFormulaManagerDlg(QWidget* parent, CFormulaCatalog& catalog)
    : QDialog(parent), m_catalog(catalog) {
  setWindowTitle(QStringLiteral("公式管理"));
  m_editor = [](QWidget* owner, const FormulaSource* source, FormulaSource& out) {
    CFormulaEditDlg dialog(owner, source);
    if (dialog.exec() != QDialog::Accepted) return false;
    out = dialog.Result();
    return true;
  };
  m_search = new QLineEdit(this);
  m_search->setPlaceholderText(QStringLiteral("公式查找：名称或描述"));
  m_tree = new QTreeWidget(this);
  m_tree->setColumnCount(2);
  m_tree->setHeaderLabels({QStringLiteral("公式"), QStringLiteral("描述")});
  m_tree->header()->setStretchLastSection(true);
  m_tree->setMinimumSize(420, 360);
  m_status = new QLabel(this);
  auto* buttons = new QVBoxLayout;
  const auto addButton = [&](const char* text, auto work) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    // The buttons are found by their names (FormulaManager新建, …) as well as by their texts.
    button->setObjectName(QStringLiteral("FormulaManager") + QString::fromUtf8(text));
    connect(button, &QPushButton::clicked, this, work);
    buttons->addWidget(button);
  };
  addButton("新建", [this] { NewFormula(); });
  addButton("修改", [this] { ChangeSelected(); });
  addButton("删除", [this] { DeleteSelected(); });
  addButton("关闭", [this] { close(); });
  buttons->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(m_tree, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_search);
  layout->addLayout(body, 1);
  layout->addWidget(m_status);
  connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text.toStdString()); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (item != nullptr && item->parent() != nullptr) ChangeSelected();
  });
  // A formula row dragged out of the list goes to the window it is let go over (a chart page).
  m_tree->viewport()->installEventFilter(this);
  m_tree->installEventFilter(this);
  Fill();
}

bool CFormulaManagerDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      m_pressed = false;
      if (watched == m_tree->viewport() && mouse->button() == Qt::LeftButton) {
        const QTreeWidgetItem* item = m_tree->itemAt(mouse->position().toPoint());
        if (item != nullptr && item->parent() != nullptr) {
          m_pressed = true;
          m_pressPoint = mouse->globalPosition().toPoint();
          m_pressedItem.kind = platform::kDraggedFormula;
          m_pressedItem.name = item->data(0, kNameRole).toString().toStdString();
          m_pressedItem.formulaKind = static_cast<std::uint8_t>(item->data(0, kKindRole).toUInt());
        }
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      if ((mouse->buttons() & Qt::LeftButton) == 0) break;
      const QPoint global = mouse->globalPosition().toPoint();
      if (!platform::ItemDrag::Active() && m_pressed &&
          (global - m_pressPoint).manhattanLength() >= platform::kItemDragDistance) {
        m_pressed = false;
        platform::ItemDrag::Begin(this, m_pressedItem);
      }
      if (platform::ItemDrag::Active()) {
        platform::ItemDrag::Move(global);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      m_pressed = false;
      if (platform::ItemDrag::Active()) {
        platform::ItemDrag::Release(static_cast<const QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (platform::ItemDrag::Active() && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        platform::ItemDrag::Cancel();
        m_pressed = false;
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}


void CFormulaManagerDlg::Fill() {
  m_tree->clear();
  const std::string text = m_search->text().toStdString();
  for (std::uint8_t kind : kKinds) {
    auto* group = new QTreeWidgetItem(m_tree, {QString::fromUtf8(KindTitle(kind))});
    for (const FormulaSource* source : m_catalog.Find(text, kind)) {
      auto* item = new QTreeWidgetItem(group, {Q(source->name), Q(source->description)});
      item->setData(0, kNameRole, Q(source->name));
      item->setData(0, kKindRole, source->kind);
    }
    group->setExpanded(!text.empty() || kind == formula::kFormulaKindTech);
  }
}

void CFormulaManagerDlg::Search(const std::string& text) {
  if (m_search->text().toStdString() != text) {
    m_search->setText(Q(text));  // fills through textChanged
    return;
  }
  Fill();
}

void CFormulaManagerDlg::FocusSearch() {
  m_search->setFocus();
  m_search->selectAll();
}

const FormulaSource* CFormulaManagerDlg::Selected() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr || item->parent() == nullptr) return nullptr;
  return m_catalog.Get(item->data(0, kNameRole).toString().toStdString(),
                       static_cast<std::uint8_t>(item->data(0, kKindRole).toUInt()));
}

bool CFormulaManagerDlg::Select(const std::string& name, std::uint8_t kind) {
  for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = m_tree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      QTreeWidgetItem* item = group->child(i);
      if (item->data(0, kNameRole).toString().toStdString() == name && item->data(0, kKindRole).toUInt() == kind) {
        m_tree->setCurrentItem(item);
        return true;
      }
    }
  }
  return false;
}

void CFormulaManagerDlg::NewFormula() {
  FormulaSource made;
  if (!m_editor(this, nullptr, made)) return;
  const std::string error = m_catalog.Save(made, {}, 0);
  m_status->setText(error.empty() ? QStringLiteral("公式已保存") : Q(error));
  Fill();
  if (error.empty()) Select(made.name, made.kind);
}

void CFormulaManagerDlg::ChangeSelected() {
  const FormulaSource* source = Selected();
  if (source == nullptr) {
    m_status->setText(QStringLiteral("请先选择一个公式"));
    return;
  }
  const std::string name = source->name;
  const std::uint8_t kind = source->kind;
  FormulaSource changed;
  if (!m_editor(this, source, changed)) return;
  const std::string error = m_catalog.Save(changed, name, kind);
  m_status->setText(error.empty() ? QStringLiteral("公式已保存，重新启动后生效") : Q(error));
  Fill();
  Select(error.empty() ? changed.name : name, error.empty() ? changed.kind : kind);
}

void CFormulaManagerDlg::DeleteSelected() {
  const FormulaSource* source = Selected();
  if (source == nullptr) {
    m_status->setText(QStringLiteral("请先选择一个公式"));
    return;
  }
  platform::MessageBoxStyle style;
  style.buttons = platform::MessageBoxButtons::YesNo;
  style.icon = platform::MessageBoxIcon::Question;
  style.defaultButton = 2;
  if (platform::MessageBox(this, "确定要删除公式 " + source->name + " 吗？", style) != platform::MessageBoxAnswer::Yes) {
    return;
  }
  const std::string error = m_catalog.Remove(source->name, source->kind);
  m_status->setText(error.empty() ? QStringLiteral("公式已删除，重新启动后生效") : Q(error));
  Fill();
}

}  // namespace teskel
