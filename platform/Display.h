#pragma once
// Whether a person can see and answer the program's windows.

namespace platform {

// false without a widget application or on the offscreen and minimal platforms (tests, tools):
// then boxes, menus and pickers that wait for a person answer at once instead.
bool HasInteractiveDisplay();

}  // namespace platform
