#pragma once
// The pictures of the notice window in the settings folder: "prompt.bmp", its title strip, and
// "promptClose.bmp", its close box; and the page of the alarm pop-up (Face/1/5/PopupMsg.htm).

#include <string>

namespace sampledata {

// Writes both pictures (existing ones are kept unless `replace`); false with the reason.
bool WriteNoticePictures(bool replace, std::string* error);
// Writes the alarm pop-up's page (kept unless `replace`); false with the reason.
bool WriteAlarmPopupPage(bool replace, std::string* error);

}  // namespace sampledata
