#pragma once
// The probe's look at the page services: the wheel over the active page's chart or side pane, and
// the point information of its chart.

#include <QtCore/QString>
#include <functional>
#include <string>

namespace startup {

// "wheel chart|side DELTA": a wheel of DELTA over the middle of the active page's chart pane or of
// the side pane beside it, given to the window under that point as the mouse gives it; once the
// keys it posted ran, reported through `report`: "wheel WHERE DELTA RECEIVER BEFORE AFTER HISTORY
// PANEL" (the class of the window that took the wheel, the chart's instrument code before and
// after, 1 when the chart shows a past day, the code the side pane's panels show or "-"), or
// "wheel WHERE DELTA -".
void ProbeWheel(const QString& where, int delta, std::function<void(const std::string&)> report);
// "pointinfo": the page's point information at the middle of the active page's chart:
// "pointinfo CODE NAME VALUE", or "pointinfo -".
std::string ProbePointInfo();

}  // namespace startup
