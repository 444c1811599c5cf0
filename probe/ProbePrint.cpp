// Reports of the print preview beside the page it shows: what colour covers most of each, how
// much of the preview's paper is drawn on, and how closely the page drawn on the paper follows the
// page on the screen, so that a test tells a preview of the page from a blank sheet with its
// header and footer only.

#include <QtGui/QImage>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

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

// The part of the preview that the printed page fills: the rows and columns where dark pixels (the
// chart's background) are at least half as many as in the darkest row or column; empty when the
// sheet holds none.
QRect DarkArea(const QImage& image) {
  std::vector<int> rows(static_cast<std::size_t>(image.height()), 0);
  std::vector<int> columns(static_cast<std::size_t>(image.width()), 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 64) continue;
      ++rows[static_cast<std::size_t>(y)];
      ++columns[static_cast<std::size_t>(x)];
    }
  }
  // The longest run of such rows (columns), over gaps of a few (a bright line or bar across the
  // chart): the rules of the sheet's header and footer stand apart from it.
  const auto span = [](const std::vector<int>& counts, int& first, int& last) {
    constexpr int kGap = 4;
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    first = -1;
    last = -1;
    int start = -1;
    int end = -1;
    for (int i = 0; i <= static_cast<int>(counts.size()); ++i) {
      const bool dark = i < static_cast<int>(counts.size()) && most >= 8 && counts[static_cast<std::size_t>(i)] * 2 >= most;
      if (dark) {
        if (start < 0 || i - end > kGap) start = i;
        end = i;
      }
      if (start >= 0 && end - start > last - first) {
        first = start;
        last = end;
      }
    }
  };
  int top = 0, bottom = 0, left = 0, right = 0;
  span(rows, top, bottom);
  span(columns, left, right);
  if (top < 0 || left < 0 || bottom - top < 8 || right - left < 8) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The grey levels of the image scaled to a small grid, for a comparison of two pictures' layouts.
std::vector<double> GreyGrid(const QImage& image) {
  const QImage small = image.scaled(48, 28, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  std::vector<double> grey;
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) grey.push_back(qGray(small.pixel(x, y)));
  }
  return grey;
}

// The correlation of two equally long series; 0 when either does not vary.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const auto n = static_cast<double>(a.size());
  if (a.size() != b.size() || a.empty()) return 0;
  double meanA = 0, meanB = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    meanA += a[i] / n;
    meanB += b[i] / n;
  }
  double products = 0, squaresA = 0, squaresB = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    products += (a[i] - meanA) * (b[i] - meanB);
    squaresA += (a[i] - meanA) * (a[i] - meanA);
    squaresB += (b[i] - meanB) * (b[i] - meanB);
  }
  return squaresA > 0 && squaresB > 0 ? products / std::sqrt(squaresA * squaresB) : 0;
}

}  // namespace

namespace probe {

// "previewmatch PERCENT WIDTHxHEIGHT": how closely the page drawn on the preview's sheet follows
// the page on the screen (the correlation of their grey levels on a small grid, in percent) and
// the size the sheet draws it at; "previewmatch -" without a preview or with nothing drawn.
std::string PreviewMatchReport() {
  const pages::CViewCutPage* page = ActivePage();
  if (page == nullptr) return "previewmatch -";
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    auto* preview = window->findChild<QPrintPreviewWidget*>();
    if (preview == nullptr || !preview->isVisible()) continue;
    preview->fitInView();
    const QImage sheet = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = DarkArea(sheet);
    if (area.isEmpty()) return "previewmatch -";
    const QImage shown = const_cast<QWidget*>(static_cast<const QWidget*>(page))->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) return "previewmatch -";
    const double match = Correlation(GreyGrid(sheet.copy(area)), GreyGrid(shown));
    return "previewmatch " + std::to_string(static_cast<int>(std::lround(match * 100))) + " " +
           std::to_string(area.width()) + "x" + std::to_string(area.height());
  }
  return "previewmatch -";
}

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
