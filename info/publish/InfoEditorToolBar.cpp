#include "info/publish/InfoEditorToolBar.h"

#include <QtWidgets/QFrame>

#include "htmleditor/CHtmlEditor.h"

namespace info {

// The editor's own tool bar is not part of the program yet: its strip stays empty and takes no
// commands.
QWidget* CreateInfoEditorToolBar(QWidget* dialog, htmleditor::CHtmlEditor* editor, const QRect& place) {
  (void)editor;
  auto* strip = new QFrame(dialog);
  strip->setGeometry(place);
  strip->setFrameShape(QFrame::NoFrame);
  strip->show();
  return strip;
}

bool RunInfoEditorToolCommand(QWidget* toolBar, int command) {
  (void)toolBar;
  (void)command;
  return false;
}

}  // namespace info
