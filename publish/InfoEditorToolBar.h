#pragma once
// The editor tool bar of the information entry dialog (the HTML editor's CHyperToolBar): made over
// the 28-pixel strip above the editor, from the left edge, its own width and 12 more, with the
// dialog's font; it takes the dialog's font, size and format commands and the editor's notices.

#include <QtCore/QRect>

class QWidget;

namespace htmleditor {
class CHtmlEditor;
}  // namespace htmleditor

namespace info {

// The tool bar as a child of the dialog over `place`; it drives the editor. Null when it cannot
// be built.
// `status` is the window whose title the bar may set to the document's address.
QWidget* CreateInfoEditorToolBar(QWidget* dialog, htmleditor::CHtmlEditor* editor, const QRect& place,
                                 QWidget* status);
// Passes a command of the dialog (font name, size and format buttons) to the tool bar; false when
// the tool bar does not take it.
bool RunInfoEditorToolCommand(QWidget* toolBar, int command);
// Hands the tool bar a notification of the editor (message 867).
void PassEditorNotice(QWidget* toolBar, int code);

}  // namespace info
