#include "controls/dialogs/SearchDialogBar.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cctype>

#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

constexpr int kSearchLabelWidth = 30;  // dialog units from the left edge to the address box
constexpr int kSearchGap = 4;          // dialog units between the box, the button and the edge

void RegisterSearchBarTemplate() {
  if (FindDialogTemplate(kSearchBarTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kSearchBarTemplate;
  t.size = {330, 17};
  t.style = dialog_style::kChild;
  t.items = {
      {-1, ItemKind::Static, "地址：", {4, 5, 28, 8}},
      {kSearchBarGo, ItemKind::PushButton, "转到", {37, 3, 33, 13}},
  };
  RegisterDialogTemplate(std::move(t));
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

bool IsOpenableTypedAddress(std::string_view address) {
  // A scheme is letters, digits, '+', '-' or '.' after a letter, then ':'; "host:8080" has a port.
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return true;
  const std::string_view head = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(head.front()))) return true;
  for (const char c : head) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return true;
  }
  const std::string_view rest = address.substr(colon + 1);
  if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) return true;
  std::string scheme(head);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https";
}

// ---- CSearchComboBox ----

CSearchComboBox::CSearchComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  if (QLineEdit* edit = lineEdit()) edit->installEventFilter(this);
}

CSearchComboBox::~CSearchComboBox() = default;

bool CSearchComboBox::PreTranslateEnter() {
  auto* bar = qobject_cast<CSearchDialogBar*>(parentWidget());
  // In a window that opens no addresses the key is used up and nothing happens.
  if (bar == nullptr || dynamic_cast<CAddressTarget*>(bar->parentWidget()) == nullptr) return true;
  const std::string text = currentText().toStdString();
  if (text.empty()) return false;
  bar->HandOn(text);
  return true;
}

bool CSearchComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key->key()) && PreTranslateEnter()) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void CSearchComboBox::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key()) && PreTranslateEnter()) {
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

// ---- CSearchDialogBar ----

CSearchDialogBar::CSearchDialogBar() { RegisterSearchBarTemplate(); }

CSearchDialogBar::~CSearchDialogBar() = default;

bool CSearchDialogBar::Create(QWidget* parent, int templateId, std::uint32_t barStyle, int id) {
  const DialogTemplate* found = FindDialogTemplate(templateId);
  if (found == nullptr || parent == nullptr) return false;
  DialogTemplate bar = *found;
  bar.style |= dialog_style::kChild;
  setParent(parent);
  m_barStyle = barStyle;
  BuildFromTemplate(bar);
  SetControlId(this, id);
  // The address box: a drop-down with a 120-pixel list; OnSize gives it its width.
  delete m_combo;
  m_combo = new CSearchComboBox(this);
  SetControlId(m_combo, kSearchBarCombo);
  m_combo->setMaxVisibleItems(std::max(1, kSearchBarListHeight / std::max(1, m_combo->fontMetrics().height())));
  m_combo->setGeometry(0, 0, 10, m_combo->sizeHint().height());
  // Along the top of the page, as wide as the page.
  setGeometry(0, 0, parent->width(), height());
  OnSize(width(), height());
  UpdateData(false);
  show();
  return true;
}

void CSearchDialogBar::OnSize(int width, int height) {
  CDialogBarBase::OnSize(width, height);
  if (m_combo == nullptr) return;
  const QRect go = MapDialogRect(QRect(0, 3, 33, 13));
  const int gap = Units().ToPixelsX(kSearchGap);
  const int left = Units().ToPixelsX(kSearchLabelWidth) + gap;
  const int buttonLeft = std::max(left + gap, width - gap - go.width());
  if (QWidget* button = GetDlgItem(kSearchBarGo)) button->setGeometry(buttonLeft, go.top(), go.width(), go.height());
  const int comboHeight = m_combo->sizeHint().height();
  m_combo->setGeometry(left, std::max(0, (height - comboHeight) / 2), std::max(10, buttonLeft - gap - left), comboHeight);
}

bool CSearchDialogBar::HandOn(const std::string& address) {
  auto* target = dynamic_cast<CAddressTarget*>(parentWidget());
  if (target == nullptr || address.empty() || !IsOpenableTypedAddress(address)) return false;
  target->NavigateTo(address);
  return true;
}

void CSearchDialogBar::OnGo() {
  if (m_combo == nullptr || dynamic_cast<CAddressTarget*>(parentWidget()) == nullptr) return;
  HandOn(m_combo->currentText().toStdString());
}

bool CSearchDialogBar::OnCommand(std::uint32_t id) {
  // The bar's commands stay in the bar: 转到 is its own, nothing goes on to the program.
  if (id == static_cast<std::uint32_t>(kSearchBarGo)) {
    OnGo();
    return true;
  }
  return CTemplateWnd::OnCommand(id);
}

}  // namespace controls
