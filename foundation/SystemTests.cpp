#include "foundation/SystemTests.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <bit>

namespace foundation {

bool IsSmallScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && screen->geometry().width() <= 800;
}

bool IsWindowsVersion(int kind) { return kind == 0; }

int MaskFieldBytes(std::uint32_t mask) { return 4 * std::popcount(mask); }

void ReportSourceError(std::string_view, std::string_view, int) {}

bool IsStockIndexFutures(MarketType) { return false; }

}  // namespace foundation
