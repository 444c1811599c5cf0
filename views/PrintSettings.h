#pragma once
// The print settings that every printed view reads: margins in printer units and the print title
// (empty: each view's own caption). One record for the process, set by the print preview's
// settings bar. User-interface thread only.

#include <string>

namespace views {

struct ViewPrintSettings {
  int leftMargin = 0;
  int topMargin = 0;
  int rightMargin = 0;
  int bottomMargin = 0;
  std::string title;
};

ViewPrintSettings& PrintSettings();

}  // namespace views
