#pragma once
// The program's one big-order window ("大单"), which a page opens with the command "大单..." (28408):
// made on first use with the page as its parent and shown again while it lives. The window itself
// belongs to the right-hand panels, which install its maker at start-up.

#include <functional>

class QWidget;

namespace pages {

class CViewCutPage;

inline constexpr unsigned kCommandMassData = 28408;

// Shows the window of `parent`'s program, making it when needed; false without a maker.
using MassDataWindowMaker = std::function<bool(QWidget* parent)>;
MassDataWindowMaker InstallMassDataWindow(MassDataWindowMaker maker);
bool ShowMassDataDialog(CViewCutPage& page);

}  // namespace pages
