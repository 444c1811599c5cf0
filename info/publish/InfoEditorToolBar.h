#pragma once
// The editor tool bar of the information entry dialog: made over the 28-pixel strip above the
// editor, from the left edge, and given the editor's font, size and format commands.

#include <QtCore/QRect>

class QWidget;

namespace htmleditor {
class CHtmlEditor;
}  // namespace htmleditor

namespace info {

// The tool bar as a child of the dialog over `place`; it drives the editor.
QWidget* CreateInfoEditorToolBar(QWidget* dialog, htmleditor::CHtmlEditor* editor, const QRect& place);
// Passes a command of the dialog (font name, size and format buttons) to the tool bar; false when
// the tool bar does not take it.
bool RunInfoEditorToolCommand(QWidget* toolBar, int command);

}  // namespace info
