#pragma once
// The layouts of the data-maintenance windows: the build page (107), the install page (108), the
// export file dialog (464) and the data-path dialog (10207).

namespace datamaint {

// Enters the four templates once.
void RegisterDataMaintTemplates();

}  // namespace datamaint
