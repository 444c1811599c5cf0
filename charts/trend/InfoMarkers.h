#pragma once
// What the intraday cuts share about their information markers: the marked point near the mouse
// and the text of its hover tip.

#include <functional>
#include <string>
#include <vector>

#include "foundation/InfoFiles.h"

namespace charts {

// The top of a trend pane's plot where markers are hovered and double-clicked, in pixels.
inline constexpr int kInfoMarkerStripHeight = 17;
// Markers are looked for this many points either side of the mouse.
inline constexpr int kInfoMarkerReach = 3;

// The first point from a - 3 up to (not including) min(a + 3, count) whose group (`groupOf`, -1
// for none) is set; a when there is none.
int FindMarkedPointNear(int a, int count, const std::function<int(int point)>& groupOf);

// The lines "1、title", "2、title", … (titles trimmed, joined by "\r\n") of the items of a group
// that `pointOf` places on the point; empty for a group outside the list.
std::string InfoMarkerText(const std::vector<foundation::InfoRecordGroup>& groups, int group, int point,
                           const std::function<int(const foundation::InfoRecord& item)>& pointOf);

}  // namespace charts
