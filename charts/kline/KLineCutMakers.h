#pragma once
// Installs the maker of the K-line page's cut into the views: a view that shows a K-line kind
// makes a technical-analysis cut for its instrument and period.

namespace charts {

void InstallKLineCutMakers();
// Removes it again (at shutdown).
void RemoveKLineCutMakers();

}  // namespace charts
