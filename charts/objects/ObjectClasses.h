#pragma once
// Makes the list object and the finance figure creatable by their class names.

namespace charts {

// Registers the classes; true when each is then found by its name.
bool RegisterObjectClasses();

}  // namespace charts
