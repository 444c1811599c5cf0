#pragma once
// The hover tip that chart objects fill and chart views show: a title, the text of the time
// under the cursor and the text of the value under it; an empty text shows nothing.

#include <string>

namespace charts {

struct ChartTipInfo {
  std::string title;
  std::string timeText;
  std::string valueText;
};

}  // namespace charts
