#include "publish/InfoEditorToolBar.h"

#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHyperToolBar.h"

#include <algorithm>

namespace info {

QWidget* CreateInfoEditorToolBar(QWidget* dialog, htmleditor::CHtmlEditor* editor, const QRect& place,
                                 QWidget* status) {
  auto* bar = new htmleditor::CHyperToolBar(dialog);
  if (!bar->Create(dialog, htmleditor::kStandardToolBarId) ||
      !bar->Build(htmleditor::kHyperBarBitmap, editor, status != nullptr ? status : dialog)) {
    delete bar;
    return nullptr;
  }
  const QFont font = dialog->font();
  bar->SetBarFont(&font, false);
  // From the left edge, its own width and 12 more, the strip's height; never past the dialog's
  // right edge (the buttons that find no room are offered by the bar's overflow button).
  const int room = std::max(0, dialog->width() - place.left() - std::max(0, place.left()));
  bar->setGeometry(place.left(), place.top(), std::min(bar->IdealSize().width() + 12, room), place.height());
  bar->show();
  return bar;
}

bool RunInfoEditorToolCommand(QWidget* toolBar, int command) {
  auto* bar = qobject_cast<htmleditor::CHyperToolBar*>(toolBar);
  if (bar == nullptr) return false;
  if (command >= htmleditor::kFirstHyperBarId && command <= htmleditor::kLastHyperBarId) {
    bar->OnToolCommand(command);
  } else {
    bar->ExecuteCommand(command);
  }
  return true;
}

void PassEditorNotice(QWidget* toolBar, int code) {
  if (auto* bar = qobject_cast<htmleditor::CHyperToolBar*>(toolBar)) bar->OnEditorNotify(code);
}

}  // namespace info
