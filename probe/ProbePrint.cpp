// Reports of the print preview beside the page it shows: what colour covers most of each, and
// how much of the preview's paper is drawn on, so that a test tells a preview of the page from a
// blank sheet with its header and footer only.

#include <QtGui/QImage>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtWidgets/QApplication>

#include <map>
#include <string>

#include "pages/CViewCutPage.h"
#include "probe/ProbeReports.h"

namespace {

// Colours counted in steps of 16 per channel, so that the smoothing of a scaled picture does not
// split one colour into many.
QRgb Coarse(QRgb colour) { return qRgb(qRed(colour) & 0xF0, qGreen(colour) & 0xF0, qBlue(colour) & 0xF0); }

bool NearWhite(QRgb colour) { return qRed(colour) >= 0xE0 && qGreen(colour) >= 0xE0 && qBlue(colour) >= 0xE0; }

std::string ColourText(QRgb colour) {
  return std::to_string(qRed(colour)) + " " + std::to_string(qGreen(colour)) + " " + std::to_string(qBlue(colour));
}

// The most common coarse colour of the image, leaving out `skip` (and near white when asked);
// `share` gets the permille of the counted pixels that are neither.
QRgb Dominant(const QImage& image, QRgb skip, bool skipWhite, int* share) {
  std::map<QRgb, long> counts;
  long counted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb colour = Coarse(image.pixel(x, y));
      if (colour == skip) continue;
      ++counted;
      if (skipWhite && NearWhite(colour)) continue;
      ++counts[colour];
    }
  }
  QRgb best = skip;
  long most = -1;
  long ink = 0;
  for (const auto& [colour, count] : counts) {
    ink += count;
    if (count > most) {
      most = count;
      best = colour;
    }
  }
  if (share != nullptr) *share = counted > 0 ? static_cast<int>(ink * 1000 / counted) : 0;
  return best;
}

}  // namespace

namespace probe {

std::string PrintPreviewReport() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    auto* preview = window->findChild<QPrintPreviewWidget*>();
    if (preview == nullptr || !preview->isVisible()) continue;
    preview->fitInView();
    const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) break;
    // The corner shows the view's background around the sheet.
    const QRgb background = Coarse(image.pixel(1, 1));
    int ink = 0;
    const QRgb colour = Dominant(image, background, true, &ink);
    return "printpreview " + ColourText(colour) + " " + std::to_string(ink);
  }
  return "printpreview -";
}

std::string PageImageReport() {
  const pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "pageimage -";
  // Grabbing reads the widget's pixels only.
  const QImage image = const_cast<QWidget*>(static_cast<const QWidget*>(page))->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return "pageimage -";
  return "pageimage " + ColourText(Dominant(image, qRgba(1, 1, 1, 1), false, nullptr));
}

}  // namespace probe
