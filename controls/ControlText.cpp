#include "controls/ControlText.h"

#include <QtWidgets/QComboBox>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"

namespace controls {

std::string TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

int GetWindowTextTrimmed(const QWidget* window, std::string& out) {
  out.clear();
  if (window == nullptr) return 0;
  std::string text = ItemText(window);
  if (text.empty() && window->isWindow()) text = window->windowTitle().toStdString();
  out = TrimWhiteSpace(text);
  return out.empty() ? 0 : 1;
}

int GetDlgItemTextTrimmed(const CTemplateWnd* dialog, int controlId, std::string& out) {
  out.clear();
  if (dialog == nullptr) return 0;
  const QWidget* control = dialog->GetDlgItem(controlId);
  if (control == nullptr) return 0;
  return GetWindowTextTrimmed(control, out);
}

int GetComboSelData(const QComboBox* combo, std::intptr_t& out, int index) {
  out = 0;
  if (combo == nullptr) return 0;
  if (index < 0) index = combo->currentIndex();
  if (index < 0 || index >= combo->count()) return 0;
  out = static_cast<std::intptr_t>(combo->itemData(index).toLongLong());
  return 1;
}

}  // namespace controls
