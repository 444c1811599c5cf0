#include "dialogs/tools/CalcExchange.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <optional>

#include "controls/dialogs/TemplateWnd.h"
#include "dialogs/tools/CalcNumbers.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

// The prompt, and the control ready for the user to mend its text.
void Refuse(controls::CDataExchange& exchange, int id, const char* prompt) {
  controls::CTemplateWnd* window = exchange.m_pDlgWnd;
  platform::MessageBox(window, prompt, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  if (QWidget* control = window->GetDlgItem(id)) {
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr) {
      combo->lineEdit()->selectAll();
    }
  }
  exchange.Fail();
}

template <class T, class Parse, class Format>
bool Exchange(controls::CDataExchange& exchange, int id, T& value, Parse parse, Format format, const char* prompt) {
  if (exchange.Failed() || exchange.m_pDlgWnd == nullptr) return false;
  if (!exchange.m_bSaveAndValidate) {
    exchange.m_pDlgWnd->SetDlgItemText(id, format(value));
    return true;
  }
  const std::optional<T> read = parse(exchange.m_pDlgWnd->GetDlgItemText(id));
  if (!read) {
    Refuse(exchange, id, prompt);
    return false;
  }
  value = *read;
  return true;
}

}  // namespace

bool ExchangeFloat(controls::CDataExchange& exchange, int id, float& value) {
  return Exchange(exchange, id, value, [](const std::string& text) { return ParseWholeNumber(text); },
                  [](float v) { return FormatSignificant(v); }, kNotANumberPrompt);
}

bool ExchangeInt(controls::CDataExchange& exchange, int id, int& value) {
  return Exchange(exchange, id, value, [](const std::string& text) { return ParseWholeInteger(text); },
                  [](int v) { return std::to_string(v); }, kNotAnIntegerPrompt);
}

bool ExchangeText(controls::CDataExchange& exchange, int id, std::string& text) {
  return Exchange(exchange, id, text, [](const std::string& read) { return std::optional<std::string>(read); },
                  [](const std::string& v) { return v; }, "");
}

QButtonGroup* GroupRadioButtons(controls::CTemplateWnd& window, std::initializer_list<int> ids) {
  auto* group = new QButtonGroup(&window);
  for (const int id : ids) {
    if (auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id))) group->addButton(button, id);
  }
  return group;
}

bool IsButtonChecked(const controls::CTemplateWnd& window, int id) {
  const auto* button = qobject_cast<const QAbstractButton*>(window.GetDlgItem(id));
  return button != nullptr && button->isChecked();
}

void CheckButton(controls::CTemplateWnd& window, int id, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id))) button->setChecked(checked);
}

void AcceptDigitsOnly(controls::CTemplateWnd& window, int id) {
  if (auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(id))) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  }
}

}  // namespace dialogs
