#pragma once
// Installs the makers of the trend cuts into the views: the intraday trend cut of one instrument,
// the breadth cut of an index (ADL, long/short, buy/sell force by the page kind), the combined
// Shanghai and Shenzhen cut and the Gann analysis cut.

namespace charts {

void InstallTrendCutMakers();
// Removes them again (at shutdown).
void RemoveTrendCutMakers();

}  // namespace charts
