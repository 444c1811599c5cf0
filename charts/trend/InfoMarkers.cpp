#include "charts/trend/InfoMarkers.h"

#include <algorithm>
#include <cstdio>

namespace charts {

int FindMarkedPointNear(int a, int count, const std::function<int(int point)>& groupOf) {
  const int to = std::min(a + kInfoMarkerReach, count);
  for (int point = std::max(0, a - kInfoMarkerReach); point < to; ++point) {
    if (groupOf(point) >= 0) return point;
  }
  return a;
}

std::string InfoMarkerText(const std::vector<foundation::InfoRecordGroup>& groups, int group, int point,
                           const std::function<int(const foundation::InfoRecord& item)>& pointOf) {
  if (group < 0 || group >= static_cast<int>(groups.size())) return {};
  std::string text;
  int number = 0;
  for (const foundation::InfoRecord& item : groups[static_cast<std::size_t>(group)].items) {
    if (pointOf(item) != point) continue;
    std::string title = foundation::InfoRecordTitle(item);
    const auto first = title.find_first_not_of(" \t\r\n");
    const auto last = title.find_last_not_of(" \t\r\n");
    title = first == std::string::npos ? std::string() : title.substr(first, last - first + 1);
    char head[16];
    std::snprintf(head, sizeof head, "%i、", ++number);
    if (!text.empty()) text += "\r\n";
    text += head + title;
  }
  return text;
}

}  // namespace charts
