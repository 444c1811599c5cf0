#pragma once
// The chart part of a page view in the page file: the chart cut a page view shows keeps its own
// record there (the K-line page's areas, formulas and shares, the intraday page's lines and
// pane indicators), so that a saved page reopens as it was left. A flag in the page view's own
// part says the chart part follows. Loading shows the cut for the saved instrument and lets it
// read its record; a part that does not fit leaves the view's main object as it was.

#include <string>

namespace platform {
class Archive;
}  // namespace platform

namespace views {
class CViewObject;
class CZQView;
}  // namespace views

namespace pages {

// The kind of the chart cut whose record the view keeps in its file (views::MainCut), -1 when it
// shows none.
int ChartPartCut(const views::CZQView& view);
// The cut kind, its instrument's code and the cut's own record.
bool StoreChartPart(views::CZQView& view, platform::Archive& archive);
// Shows the cut of the saved kind for the saved instrument and lets it read its record; false with
// the reason in `error` when the part does not fit, the view's main object as it was.
bool LoadChartPart(views::CZQView& view, platform::Archive& archive, std::string& error);
// Hands the record of the chart one view shows to the same kind of chart another view shows (a
// page's chart to the chart pane that takes its place); false when they show no such pair.
bool CopyChartRecord(views::CZQView& from, views::CZQView& to);
// Lays the chart out over the view's drawing area (nothing while the view has no size).
void LayOutChart(views::CZQView& view, views::CViewObject& chart);

}  // namespace pages
