#pragma once
// The tabs of the left tree bar that a higher layer makes: the hypertext tab, an HTML page beside
// the information and stock-pick trees. The bar asks for it when it is made. User-interface thread
// only.

#include <functional>

#include <QtCore/QString>

class QTabWidget;
class QWidget;

namespace info {

// Makes the hypertext tab's widget under the parent and names its label; null for no tab.
// Installed by the HTML pages' start-up; empty until then, and the bar has its two trees only.
using LeftBarHypertextTabHook = std::function<QWidget*(QWidget* parent, QString* label)>;
void InstallLeftBarHypertextTab(LeftBarHypertextTabHook hook);

// Adds the hypertext tab after the trees when the hook makes one; false when none was added.
bool AddLeftBarHypertextTab(QTabWidget& tabs);

}  // namespace info
