#pragma once
// A page layout of the sample for 系统 → 页面布局: "左右两图.page" in "SplitStockPoolDir/", a split
// page of two units side by side, each a quote page. The layout file is written by the terminal's
// own split page and page document, so that the menu lists it and opens it into a split page.

#include <string>

namespace sampledata {

inline constexpr const char* kSampleLayoutFileName = "左右两图.page";

// Writes the layout file when it is missing or `force` is set. Needs a QApplication. false with the
// reason in `error`.
bool WriteSampleLayoutPage(bool force, std::string* error);

}  // namespace sampledata
