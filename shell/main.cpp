// The terminal's entry point: the application object, then the start-up sequence (Startup.h).

#include <QtWidgets/QApplication>

#include "controls/FOSysColors.h"
#include "shell/Startup.h"

int main(int argc, char* argv[]) {
  // The browser engine of the HTML pages shares its drawing contexts with the application's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The colour palette's desktop colours, read before anything paints.
  controls::theFOSysColors.Refresh();
  startup::CTerminalStartup terminal(app);
  return terminal.Run();
}
