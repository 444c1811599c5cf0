#include "controls/ControlText.h"

#include <QtWidgets/QComboBox>

#include "controls/dialogs/DialogTemplate.h"
#include "foundation/AsciiText.h"
#include "controls/dialogs/TemplateWnd.h"

namespace controls {

int GetWindowTextTrimmed(const QWidget* window, std::string& out) {
  out.clear();
  if (window == nullptr) return 0;
  std::string text = ItemText(window);
  if (text.empty() && window->isWindow()) text = window->windowTitle().toStdString();
  out = std::string(foundation::TrimWhiteSpace(text));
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
