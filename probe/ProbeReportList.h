#pragma once
// The probe's report of a report list (listkits): what the list of a window shows and where.

#include <QtCore/QString>
#include <string>

namespace probe {

// "reportlist TITLE rows=N selected=R sort=S header=X,Y,H rowh=H row0=X,Y // side=N:CURRENT [sideitem1=X,Y] bold=N buttons=TEXT@X,Y;… drag=0|1 tip=0|1 TIPTEXT cols=…
// empty=TEXT" for the first visible report list of the window of that title,
// "reportlist TITLE -" without one. Positions are screen points.
std::string ReportListReport(const QString& title);

}  // namespace probe
