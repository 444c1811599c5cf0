#pragma once
// The calculators' data exchange between their controls and their numbers, as the framework
// does it: filling a control writes the number (floats with six significant digits); reading one
// that holds no number shows the framework's prompt, puts the focus on the control with its text
// selected and fails the exchange, which the caller then stops (what follows keeps its value).

#include <initializer_list>
#include <string>

class QButtonGroup;

namespace controls {
class CDataExchange;
class CTemplateWnd;
}  // namespace controls

namespace dialogs {

// The framework's prompts for a text that is not a number.
inline constexpr char kNotANumberPrompt[] = "请输入一个数字。";
inline constexpr char kNotAnIntegerPrompt[] = "请输入一个整数。";

// Each answers false once the exchange has failed (this control or one before it): the caller
// exchanges nothing more.
bool ExchangeFloat(controls::CDataExchange& exchange, int id, float& value);
bool ExchangeInt(controls::CDataExchange& exchange, int id, int& value);
// An edit's or combo box's text.
bool ExchangeText(controls::CDataExchange& exchange, int id, std::string& text);

// Radio buttons of a template are one group per window; these make the ids given a group of their
// own (the group belongs to the window).
QButtonGroup* GroupRadioButtons(controls::CTemplateWnd& window, std::initializer_list<int> ids);
// The check state of a button by id; false when it is missing.
bool IsButtonChecked(const controls::CTemplateWnd& window, int id);
void CheckButton(controls::CTemplateWnd& window, int id, bool checked);
// Lets an edit take digits only (an edit of counts).
void AcceptDigitsOnly(controls::CTemplateWnd& window, int id);

}  // namespace dialogs
