#pragma once
// The current real-time notices of a prepared program folder: "实时解盘/当前实时公告.fav" of the
// information favourites, three 520-byte records (the information item, the code of the answer
// that brought it and the intraday information path entry), oldest first. The news bar at the
// bottom of the main window shows them until the server sends newer ones.

#include <string>

namespace sampledata {

// Writes the notice file when it is missing or `force` is set; false with the reason in error.
bool WriteSampleNotices(bool force, std::string* error);

}  // namespace sampledata
