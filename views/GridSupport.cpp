#include "views/GridSupport.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <string>

#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace views {
namespace {

constexpr char kBigFontEntry[] = "报价表大字体";

std::int32_t g_scratchValue = 0;
std::int32_t g_bigFontOption = -1;

}  // namespace

std::int32_t* StoreScratchValue(std::int32_t value) {
  g_scratchValue = value;
  return &g_scratchValue;
}

std::int32_t QuoteTableBigFont(std::int32_t styleWord) {
  const bool haveApplication = QCoreApplication::instance() != nullptr;
  if (g_bigFontOption == -1) {
    if (haveApplication) {
      const int stored = platform::ReadProfileInt(settings::GetProfileFilePath(), kBigFontEntry, kBigFontEntry, 0);
      g_bigFontOption = stored == -1 ? 0 : stored;
    }
  } else if (styleWord != 0) {
    g_bigFontOption = styleWord;
    if (haveApplication) {
      platform::WriteProfileString(settings::GetProfileFilePath(), kBigFontEntry, kBigFontEntry,
                                   std::to_string(styleWord));
    }
  }
  // Without an application nothing was read: the option counts as off.
  return g_bigFontOption == -1 ? 0 : (g_bigFontOption & kQuoteTableBigFont);
}

void ResetQuoteTableBigFontCache() { g_bigFontOption = -1; }

int GetDigitTextMetrics(const QPainter* painter, DigitTextMetrics& metrics) {
  metrics = DigitTextMetrics();
  if (painter == nullptr || painter->device() == nullptr) return 0;
  const QFontMetrics font(painter->font(), painter->device());
  metrics.height = font.height();
  metrics.ascent = font.ascent();
  metrics.descent = font.descent();
  metrics.internalLeading = std::max(0, font.height() - QFontInfo(painter->font()).pixelSize());
  metrics.externalLeading = font.leading();
  metrics.maxCharWidth = font.maxWidth();
  metrics.averageCharWidth = font.horizontalAdvance(QLatin1Char('0'));
  return 1;
}

}  // namespace views
