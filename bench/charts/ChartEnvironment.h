#pragma once
// What a chart benchmark needs before it paints: an offscreen GUI application (fonts and images)
// unless the benchmark's main() made one, and the configuration's default colours and fonts, made
// once per process.

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include "settings/CSysConfig.h"

namespace benchsupport {

inline void EnsureChartEnvironment() {
  static const bool ready = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps a reference to its argument count for its whole life.
    static int argc = 1;
    static char name[] = "charts_bench";
    static char* argv[] = {name, nullptr};
    // A widget benchmark's main() has made its application already.
    if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    settings::CSysConfig* config = settings::GetSysConfig();
    if (config->GetColorList().items.empty()) config->LoadDefaults();
    return true;
  }();
  (void)ready;
}

}  // namespace benchsupport
