// Printing, print preview and bitmap copies of the base view. A view prints on one page: a header
// band with the title and the program's name, the view's drawing scaled into the body, and a
// footer band with the page number and the print time.

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <algorithm>
#include <cstdio>

#include "controls/PrintPreview.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace views {
namespace {

// The configuration's print fonts: header and body, footer.
constexpr int kPrintTitleFont = 2016;
constexpr int kPrintFooterFont = 2017;
constexpr int kAppTitleString = 57346;
const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kPrinterFailed[] = "指定的打印机不能打开，请检查打印机安装是否正确！";

// A configured print font; the default font when none is set.
QFont PrintFont(int id) {
  if (settings::CFontItem* item = settings::GetSysConfig()->FindFontItem(id)) {
    if (item->GetItemFont() != nullptr) return item->GetFont();
  }
  return QFont();
}

// Whether a shown child window covers part of the view.
bool HasShownChildWindow(const QWidget& view) {
  for (const QObject* child : view.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && !widget->isWindow() && widget->isVisible() && !widget->size().isEmpty()) return true;
  }
  return false;
}

}  // namespace

int CZQBaseView::GetPrintTopMargin() const { return controls::GetPrintPageSettings().top; }

std::string CZQBaseView::GetPrintTitle() const {
  for (const QWidget* window = parentWidget(); window != nullptr; window = window->parentWidget()) {
    if (!window->windowTitle().isEmpty()) return window->windowTitle().toStdString();
  }
  return {};
}

std::string CZQBaseView::GetPrintAppTitle() const {
  return settings::LoadStringText(kAppTitleString).value_or(std::string());
}

void CZQBaseView::ComputePrintMetrics(QPainter& painter, const QRect& printable) {
  const QFontMetrics metrics(PrintFont(kPrintTitleFont), painter.device());
  m_printMetrics.averageCharWidth = std::max(1, metrics.horizontalAdvance(QLatin1String(kLetters)) / 52);
  m_printMetrics.charHeight = metrics.height();
  m_printMetrics.horizontalResolution = std::max(1, printable.width());
  m_printMetrics.verticalResolution = std::max(1, printable.height());
  m_printMetrics.pageWidth = m_printMetrics.horizontalResolution + 8 * m_printMetrics.averageCharWidth;
  m_printMetrics.pageHeight = static_cast<int>(static_cast<long long>(m_printMetrics.pageWidth) *
                                               m_printMetrics.verticalResolution /
                                               m_printMetrics.horizontalResolution);
}

void CZQBaseView::PrintPage(QPainter& painter, const QRect& printable, int currentPage, int maxPage) {
  ComputePrintMetrics(painter, printable);
  const PrintMetrics& m = m_printMetrics;
  const controls::PrintPageSettings& settings = controls::GetPrintPageSettings();
  const int left = settings.left + 4 * m.averageCharWidth;
  const QFont font = PrintFont(kPrintTitleFont);
  painter.save();
  painter.setFont(font);
  painter.setViewport(printable.left(), printable.top(), m.horizontalResolution, m.verticalResolution);
  // Four average characters and the left margin stay free on the left, four on the right.
  painter.setWindow(-left, 0, m.pageWidth, m.pageHeight);
  const QRect header(QPoint(0, settings.top),
                     QPoint(m.pageWidth - 4 * m.averageCharWidth - 1, settings.top + 2 * m.charHeight - 1));
  PrintPageHeader(painter, header);

  // Body: the view's drawing, scaled to fit below the header.
  const int bodyTop = header.bottom() + 1;
  const QRect body(0, bodyTop, std::max(1, printable.width() - 2 * settings.left),
                   std::max(1, printable.height() - 2 * settings.top - 4 * m.charHeight));
  QRect drawRect;
  GetDrawRect(drawRect);
  if (HasShownChildWindow(*this) && !rect().isEmpty()) {
    // A page made of child windows (the cuts of a chart page) prints as it shows on the screen:
    // its own drawing holds only the frame around them.
    painter.save();
    painter.setClipRect(body);
    const double scale = std::min(static_cast<double>(body.width()) / width(), static_cast<double>(body.height()) / height());
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
  } else if (!drawRect.isEmpty()) {
    painter.save();
    painter.setClipRect(body);
    const double scale = std::min(static_cast<double>(body.width()) / drawRect.width(),
                                  static_cast<double>(body.height()) / drawRect.height());
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    painter.translate(-drawRect.topLeft());
    painter.setBackgroundMode(Qt::TransparentMode);
    OnPreDraw(painter);
    DrawObjects(painter, drawRect, true);
    painter.restore();
  }

  // Footer: the same band height at the foot of the page.
  painter.setWindow(-left, 2 * m.charHeight - m.pageHeight, m.pageWidth, m.pageHeight);
  const QRect footer(QPoint(0, 0), QPoint(header.right(), 2 * m.charHeight - 1));
  PrintPageFooter(painter, footer, currentPage, maxPage);
  painter.restore();
}

void CZQBaseView::PrintPageHeader(QPainter& painter, const QRect& band) {
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  QFont font = PrintFont(kPrintTitleFont);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const std::string& printTitle = controls::GetPrintPageSettings().title;
  const std::string title = printTitle.empty() ? GetPrintTitle() : printTitle;
  painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(title));
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(GetPrintAppTitle()));
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(band.bottomLeft(), band.bottomRight());
  painter.restore();
}

void CZQBaseView::PrintPageFooter(QPainter& painter, const QRect& band, int currentPage, int maxPage) {
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(band.topLeft(), band.topRight());
  QFont font = PrintFont(kPrintFooterFont);
  font.setBold(true);
  painter.setFont(font);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QRect text = band.translated(0, m_printMetrics.charHeight / 2);
  char page[64];
  std::snprintf(page, sizeof page, "第 %d 页,共 %d 页", currentPage, maxPage);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromUtf8(page));
  const QDateTime now = QDateTime::currentDateTime();
  char time[64];
  std::snprintf(time, sizeof time, "%04i/%02i/%02i-%02i:%02i:%02i", now.date().year(), now.date().month(),
                now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
  painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromLatin1(time));
  painter.restore();
}

bool CZQBaseView::PrintDocument(QPrinter& printer) {
  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    platform::MessageBox(this, kPrinterFailed);
    return false;
  }
  // The printout always has exactly one page.
  printer.setFromTo(1, 1);
  const QRect printable(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  PrintPage(painter, printable, 1, 1);
  painter.end();
  return true;
}

bool CZQBaseView::OnFilePrint(bool direct) {
  QPrinter printer(QPrinter::HighResolution);
  if (!direct) {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return PrintDocument(printer);
}

bool CZQBaseView::OnFilePrintPreview() {
  controls::OpenPrintPreview(m_preview, Handle(), this, [this](QPrinter& printer) { PrintDocument(printer); }, true);
  return true;
}

bool CZQBaseView::CopyViewBitmap(const std::string& fileName) {
  QRect logical;
  GetDrawRect(logical);
  QRect device = logical;
  LogicalToDeviceRect(device);
  if (device.isEmpty()) return false;
  QImage image(device.size(), QImage::Format_RGB32);
  if (image.isNull()) return false;
  {
    QPainter painter(&image);
    painter.translate(-device.topLeft());
    PrepareDC(painter);
    painter.setBackgroundMode(Qt::TransparentMode);
    FillBackground(painter, QRect(), false);
    OnPreDraw(painter);
    DrawObjects(painter, logical, false);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) return false;
  return platform::WriteFileAtomically(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool CZQBaseView::RenderToBitmap(QImage& bitmap) {
  QRect logical;
  GetDrawRect(logical);
  logical.adjust(-5, -5, 5, 5);
  QRect device = logical;
  LogicalToDeviceRect(device);
  if (device.isEmpty()) return false;
  bitmap = QImage(device.size(), QImage::Format_RGB32);
  if (bitmap.isNull()) return false;
  {
    QPainter painter(&bitmap);
    painter.translate(-device.topLeft());
    painter.setClipRect(device);
    PrepareDC(painter);
    painter.setBackgroundMode(Qt::TransparentMode);
    FillBackground(painter, QRect(), false);
    OnPreDraw(painter);
    DrawObjects(painter, logical, false);
    OnDrawExtraA(painter, logical);
    OnDrawExtraB(painter, logical);
  }
  // Shown at once: the picture becomes the view's back buffer at its place.
  if (!m_memoryBitmap.isNull()) {
    QPainter memory(&m_memoryBitmap);
    memory.drawImage(device.topLeft(), bitmap);
  }
  update(device);
  return true;
}

}  // namespace views
