#include "controls/dialogs/DialogTemplate.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>
#include <map>

#include "controls/ListCtrl.h"
#include "controls/TabCtrl.h"
#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

constexpr char kItemStyleProperty[] = "dialogItemStyle";
constexpr char kBoundProperty[] = "dialogBoundControl";

std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}

// Rounded as the platform's unit conversion rounds: to the nearest pixel.
int Scale(int units, int base, int divisor) {
  const long long product = static_cast<long long>(units) * base;
  const long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

// The label's text as written in the template, while its "&" waits for a buddy.
constexpr const char* kMnemonicTextProperty = "mnemonicText";

// The text without the "&" of its mnemonic; "&&" stays one "&".
QString WithoutMnemonic(const QString& text) {
  if (!text.contains(u'&')) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QWidget* MakeControl(const DialogItem& item, QWidget* parent) {
  const QString text = QString::fromStdString(item.text);
  switch (item.kind) {
    case ItemKind::PushButton:
    case ItemKind::DefPushButton: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);
      button->setDefault(item.kind == ItemKind::DefPushButton);
      return button;
    }
    case ItemKind::CheckBox:
      return new QCheckBox(text, parent);
    case ItemKind::RadioButton:
      return new QRadioButton(text, parent);
    case ItemKind::GroupBox:
      return new QGroupBox(text, parent);
    case ItemKind::Static: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      // A plain label shows "&" as it is: the key it marks shows without it until the control
      // after the label takes the label as its buddy (CreateDialogItem).
      const QString shown = WithoutMnemonic(text);
      label->setText(shown);
      if (shown != text) label->setProperty(kMnemonicTextProperty, text);
      // A label given room for more than one line wraps its text to the width.
      if (item.rect.height() >= 16) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      }
      return label;
    }
    case ItemKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly(item.style & item_style::kReadOnly);
      if (item.style & item_style::kPassword) edit->setEchoMode(QLineEdit::Password);
      return edit;
    }
    case ItemKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit(text, parent);
      edit->setReadOnly(item.style & item_style::kReadOnly);
      return edit;
    }
    case ItemKind::ListBox:
      return new QListWidget(parent);
    case ItemKind::ComboBox:
      return new QComboBox(parent);
    case ItemKind::ListView: {
      auto* list = new CListCtrl(parent);
      list->setSortingEnabled(item.style & item_style::kSortAscending);
      return list;
    }
    case ItemKind::TreeView: {
      auto* tree = new QTreeWidget(parent);
      tree->setHeaderHidden(true);
      tree->setRootIsDecorated(item.style & item_style::kLinesAtRoot);
      return tree;
    }
    case ItemKind::TabControl:
      return new CTabCtrl(parent);
    case ItemKind::Progress:
      return new QProgressBar(parent);
    case ItemKind::RichEdit: {
      auto* edit = new QTextEdit(parent);
      edit->setReadOnly(true);
      edit->setPlainText(text);
      return edit;
    }
    case ItemKind::UpDown:
    case ItemKind::Custom:
      break;
  }
  return new QWidget(parent);
}

}  // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
  const int id = dialogTemplate.id;
  Templates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(int id) {
  const auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average width of the letters, rounded, as the platform measures a dialog font.
  m_baseX = std::max(1, (letters / 26 + 1) / 2);
  m_baseY = std::max(1, metrics.height());
}

int DialogUnits::ToPixelsX(int units) const { return Scale(units, m_baseX, 4); }
int DialogUnits::ToPixelsY(int units) const { return Scale(units, m_baseY, 8); }

QRect DialogUnits::ToPixels(const QRect& units) const {
  const int left = ToPixelsX(units.left());
  const int top = ToPixelsY(units.top());
  const int right = ToPixelsX(units.left() + units.width());
  const int bottom = ToPixelsY(units.top() + units.height());
  return {left, top, right - left, bottom - top};
}

QSize DialogUnits::ToPixels(const QSize& units) const {
  return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
  QFont font(QString::fromStdString(dialogTemplate.fontName));
  font.setPointSize(dialogTemplate.pointSize > 0 ? dialogTemplate.pointSize : 9);
  return font;
}

QWidget* CreateDialogItem(const DialogItem& item, QWidget* parent, const DialogUnits& units) {
  QWidget* control = MakeControl(item, parent);
  // The "&" of a label marks the key of the control after it, which takes the label as its
  // buddy: the label then shows the key underlined instead of the "&".
  if (item.kind != ItemKind::Static && !(item.style & item_style::kNoTabStop) && control->focusPolicy() != Qt::NoFocus &&
      parent != nullptr) {
    const QObjectList& siblings = parent->children();
    const qsizetype at = siblings.indexOf(control);
    auto* label = at > 0 ? qobject_cast<QLabel*>(siblings[at - 1]) : nullptr;
    const QVariant marked = label != nullptr ? label->property(kMnemonicTextProperty) : QVariant();
    if (label != nullptr && label->buddy() == nullptr && marked.isValid()) {
      label->setText(marked.toString());
      label->setBuddy(control);
    }
  }
  QRect rect = units.ToPixels(item.rect);
  // A drop-down list's height in a template counts its open list; closed, it is one line high.
  if (item.kind == ItemKind::ComboBox) rect.setHeight(std::min(rect.height(), control->sizeHint().height()));
  control->setGeometry(rect);
  if (item.id != -1) SetControlId(control, item.id);
  SetItemStyle(control, item.style);
  if (item.style & item_style::kDisabled) control->setEnabled(false);
  if (item.style & item_style::kNoTabStop) control->setFocusPolicy(Qt::NoFocus);
  control->setVisible(!(item.style & item_style::kHidden));
  return control;
}

std::uint32_t ItemStyleOf(const QWidget* control) {
  if (control == nullptr) return 0;
  const QVariant style = control->property(kItemStyleProperty);
  return style.isValid() ? style.toUInt() : 0;
}

bool CreateControlWindow(QWidget* control, std::uint32_t style, const QRect& rect, QWidget* parent, int id,
                         const std::function<int()>& onCreate) {
  control->setParent(parent);
  control->setGeometry(rect);
  SetControlId(control, id);
  SetItemStyle(control, style);
  if (onCreate() == -1) return false;
  control->setVisible(!(style & item_style::kHidden));
  return true;
}

void SetItemStyle(QWidget* control, std::uint32_t style) {
  if (control != nullptr) control->setProperty(kItemStyleProperty, static_cast<uint>(style));
}

void MarkBoundControl(QWidget* control, bool bound) {
  if (control != nullptr) control->setProperty(kBoundProperty, bound);
}

bool IsBoundControl(const QWidget* control) {
  return control != nullptr && control->property(kBoundProperty).toBool();
}

std::string ItemText(const QWidget* control) {
  if (const auto* group = qobject_cast<const QGroupBox*>(control)) return group->title().toStdString();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText().toStdString();
  if (const auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText().toStdString();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText().toStdString();
  return GetWindowTextString(control);
}

void SetItemText(QWidget* control, const std::string& text) {
  if (control == nullptr) return;
  const QString value = QString::fromStdString(text);
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(value);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    plain->setPlainText(value);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    rich->setPlainText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setEditText(value);
  } else if (control->isWindow()) {
    control->setWindowTitle(value);
  } else if (control->metaObject()->indexOfProperty("text") >= 0) {
    control->setProperty("text", value);
  }
}

}  // namespace controls
