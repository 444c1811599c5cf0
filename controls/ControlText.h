#pragma once
// Reading the texts and item data of a dialog's controls with blanks trimmed, as dialogs of the
// information client and the alarm settings read their fields.

#include <cstdint>
#include <string>
#include <string_view>

class QComboBox;
class QWidget;

namespace controls {

class CTemplateWnd;

// The control's text with leading and trailing white space removed; out is emptied first. 0 when
// the dialog or the control is missing, else 1 when the trimmed text is not empty.
int GetDlgItemTextTrimmed(const CTemplateWnd* dialog, int controlId, std::string& out);
// The same for a window's own text (a control's text, a window's title).
int GetWindowTextTrimmed(const QWidget* window, std::string& out);
// The data of the combo box's item (the current one for an index below 0); out is set to 0 first.
// 0 without a combo box, a current item or that item, else 1.
int GetComboSelData(const QComboBox* combo, std::intptr_t& out, int index);

}  // namespace controls
