#pragma once
// Start-up of the right-hand panels: their class records (made by name when a page is loaded) and
// the view's maker of its right-hand panel manager.

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace views {
class CZQView;
}  // namespace views

namespace charts {

// Registers CCutRBottom and CCutRMainManager and installs the manager's maker and the views'
// basic-information object; true when every name then finds its record.
bool InstallRightPanels();

// The right-hand page's panel for the page kind of the chart page beside it: the manager is made
// when first needed, takes the instrument when it shows another one (unless `noStockSync`), and
// switches to the kind when it shows another kind; the K-line kinds 4 and 5 keep the panel shown.
// After a change the chart (`chart`, the main object of the page beside) asks for its data again,
// its batch carrying the panel's request (a page without a chart asks for the panel's own). 1
// when the panel switched its kind or instrument.
int SwitchPagePanel(views::CZQView& page, int kind, const foundation::CStockRecord* stock, bool noStockSync,
                    views::CZQView* chart = nullptr);

}  // namespace charts
