// The terminal's entry point: the application object and the main frame.

#include <QtWidgets/QApplication>

#include "shell/AppProfile.h"
#include "shell/CMainFrame.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("FennoStar"));
  shell::InitApplicationProfile();
  CMainFrame frame;
  frame.show();
  return app.exec();
}
