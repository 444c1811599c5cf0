#pragma once
// The probe's reading of the quote panel beside the active chart page: every row's caption and the
// text the panel shows for it, as a user reads it.

#include <string>

namespace startup {

// "panelcells": the top panel of the side pane beside the active page,
// "panelcells CLASS WIDTH CUT caption=text|…": its class, its width in pixels, the number of values
// that do not fit their cells (0 unless a value is cut), then each filled row's caption (blanks
// trimmed; "#ROW" for a row without one) and its value as shown (the colour code dropped, in the
// shorter form the cell may need). "panelcells -" without a side pane or panel.
std::string ProbePanelCells();

}  // namespace startup
