#pragma once
// Applying the colour and font scheme that the settings name after the user changed them, and
// having the open page windows repaint with it.

#include <string_view>

namespace commands {

// Applies the schemes the settings now name, unless `previousName` equals (letter case aside) the
// current font scheme name (`font` set) or colour scheme name; with `refreshWindows` every page
// window repaints. True when a scheme was applied.
bool ApplyTemplateNames(std::string_view previousName, bool refreshWindows, bool font);
// Every open window repaints, the chart views drawing their scenes anew, in the schemes applied.
void RepaintInScheme();

}  // namespace commands
