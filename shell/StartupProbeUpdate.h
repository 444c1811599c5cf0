#pragma once
// The probe's look at the notice that data a page shows was edited elsewhere ("Compile Update
// Data"): it sends the notice as the memo book and the ex-rights editor do and reports what the
// active page's K-line chart shows afterwards.

#include <string>

namespace charts {
class CCutTechAnalysis;
}  // namespace charts

namespace startup {

// The K-line chart the active page frame's page shows; null for none.
charts::CCutTechAnalysis* ActiveKLinePage();

// "updatenotice": the notice (value 0, as after a memo index changed) sent to the active page
// frame: "updatenotice VIEWS BARS MEMOS EXRIGHTS" with the views it reached and the K-line page's
// bars, bars marked from the memo book and bars marked as ex-rights days; "updatenotice -" when
// the active page shows no K-line chart.
std::string ProbeUpdateNotice();
// "exrightsedit DIVIDEND": as the ex-rights editor, an event paying DIVIDEND yuan a share on the
// day of the K-line page's last bar is added to the instrument's events in the program's store and
// the notice sent with it: "exrightsedit VIEWS MARKED-BEFORE MARKED-AFTER CLOSE-BEFORE CLOSE-AFTER X
// Y" (ex-rights marked bars, the first bar's close, the screen point of the last bar's ex-rights
// strip or "- -"); "exrightsedit -" without a K-line page or store.
std::string ProbeExRightsEdit(double dividend);

}  // namespace startup
