#pragma once
// The one dialog-tip window of the program and the tips of dialog controls: context help of
// dialogs and sheets (texts from "HelpID.cfg") and help tips of controls (texts from
// "DialogTip.cfg": section = the dialog's help key, key = the control id, value = the tip; a
// missing entry is created with the control's caption, and a tip equal to the caption means none).

#include <cstdint>
#include <string>

#include "controls/skin/DrawGuards.h"

class QFont;
class QWidget;

namespace controls {

class CZQDataTip;

// The control id under which a control's tip is kept (0: none). Dialogs give their controls ids.
void SetControlId(QWidget* control, int id);
int ControlId(const QWidget* control);

// The tip window, made (with `parent`, or the main window, as its placement window) when there is
// none or its window has gone.
CZQDataTip* GetDialogTipWnd(QWidget* parent = nullptr);
// Deletes the tip window (at exit).
void DestroyDialogTipWnd();

// Shows a tip at a screen point; returns the tip window, or null when nothing was shown.
// - `windowToHide` not null: hides the tip and returns null.
// - flags with tip_flag::kHelpTip: `window` is the control; the title defaults to its caption and
//   an empty text is read from "DialogTip.cfg" under the help key that the control's dialog gives
//   for "Open DataTip".
// - otherwise the tip is set at once, owned by `window`.
CZQDataTip* ShowDialogTip(int x, int y, const std::string& title, const std::string& text, std::uint32_t flags,
                          QWidget* window, QWidget* windowToHide = nullptr);

// Fonts and colours of the tip window (null keeps one).
void SetDialogTipStyle(const QFont* bodyFont, const QFont* titleFont, const ColorRef* bodyBackground,
                       const ColorRef* bodyText, const ColorRef* titleBackground, const ColorRef* titleText);

// The help key of a control's dialog, as it answers "Open DataTip" (wParam 0, lParam the address
// of a std::string); empty when no window above the control answers.
std::string DialogHelpKeyOf(const QWidget* control);

// The tip text of a control from "DialogTip.cfg": registers a missing entry with the caption;
// empty when the entry equals the caption (no tip).
std::string ReadControlTip(const std::string& section, int controlId, const std::string& caption);

}  // namespace controls
