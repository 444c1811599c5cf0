#pragma once
// The probe's look at the intraday page: the data window at a cursor point, the volume pane's
// button and the history-day page.

#include <QtCore/QString>
#include <string>

namespace startup {

// "trendcursor N": the cross cursor on point N of the active page's intraday cut; the view's data
// window then: "trendcursor N KIND caption=value|…", or "trendcursor N -" when it shows nothing.
std::string ProbeTrendCursor(int point);
// "volbutton": the volume pane's button on the screen, "volbutton X Y". "volbutton C": a press on
// it by mouse events, the menu it opens answered with command C: "volbutton ITEMS|… KIND" (the lower
// kind after the choice). "volbutton -" without the button.
std::string ProbeVolumeButton(unsigned choice);
// "historyday TYPE:CODE DATE": the history-day page of the instrument (DATE yyyymmdd, or negative
// trading days back): "historyday TYPE:CODE DAY TITLE", or "historyday TYPE:CODE -".
std::string ProbeHistoryDay(const QString& word, int date);
// "shownday": the past day the active page's intraday cut shows, "shownday DAY" (0 for today), or
// "shownday -" when the page shows no intraday cut.
std::string ProbeShownDay();

}  // namespace startup
