// Printing a report list: a bold header line of captions, then the rows page by page as a ruled
// table with the columns scaled to the page, picture cells, the owner's fonts and colours when the
// print flags allow them, and a footer with the title, the page number and the date.

#include "listkits/ReportListPrint.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <cstdio>

#include "controls/ListColumnSet.h"
#include "listkits/ReportListColour.h"
#include "listkits/ReportListCtrl.h"

namespace listkits {
namespace {

int ReportPrintMillimetres(int millimetres, int dpi) {
  // Millimetres through hundredths of a millimetre to device units.
  return static_cast<int>(static_cast<long long>(millimetres) * 100 * dpi / 2540);
}

QRect ReportPrintPageRect(const QRect& draw, const int margins[4], const QPaintDevice& device) {
  const int dpiX = device.logicalDpiX() > 0 ? device.logicalDpiX() : 96;
  const int dpiY = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
  QRect page = draw;
  page.setLeft(page.left() + ReportPrintMillimetres(margins[0], dpiX));
  page.setTop(page.top() + ReportPrintMillimetres(margins[1], dpiY));
  page.setRight(page.right() - ReportPrintMillimetres(margins[2], dpiX));
  page.setBottom(page.bottom() - ReportPrintMillimetres(margins[3], dpiY));
  return page;
}

int ReportPrintAlignment(int format) {
  switch (format & 0x3) {
    case controls::column_align::kRight: return Qt::AlignRight;
    case controls::column_align::kCentre: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// The leading number of a picture text ("3_" or "3").
int ReportPrintLeadingNumber(const QString& text) {
  int value = 0;
  for (QChar c : text) {
    if (!c.isDigit()) break;
    value = value * 10 + c.digitValue();
    if (value > 1000000) break;
  }
  return value;
}

// A picture scaled by a whole factor into the cell, centred across, one pixel below its top.
void ReportPrintPicture(QPainter& painter, const QRect& cell, const QPixmap& image, std::uint32_t background) {
  if (image.isNull() || cell.width() < 2) return;
  const int scale = std::min(cell.width() / std::max(1, image.width()), cell.height() / std::max(1, image.height()));
  if (scale <= 0) return;
  QPixmap drawn(image.size());
  drawn.fill(ReportColour(background));
  {
    QPainter memory(&drawn);
    memory.drawPixmap(0, 0, image);
  }
  const QSize size = image.size() * scale;
  painter.drawPixmap(QRect(QPoint(cell.left() + (cell.width() - size.width()) / 2, cell.top() + 1), size), drawn);
}

void ReportPrintText(QPainter& painter, const QRect& cell, int inset, int alignment, const QString& text) {
  const QRect inner = cell.adjusted(inset, 0, -inset, 0);
  if (inner.width() <= 0) return;
  const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
  painter.drawText(inner, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace

int ReportLinesPerPage(int pageHeight, int headerHeight, int lineHeight, bool footer) {
  if (lineHeight <= 0) return 1;
  const int lines = (pageHeight - (footer ? 2 : 1) * headerHeight) / lineHeight;
  // A page always holds one row, however small it is.
  return std::max(1, lines);
}

int ReportPageCount(int rows, int linesPerPage) {
  const int lines = std::max(1, linesPerPage);
  return std::max(1, (std::max(0, rows) + lines - 1) / lines);
}

std::string ReportPrintDate(const QDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", date.day(), date.month(), date.year());
  return text;
}

int ReportPrintColumnWidth(int pageWidth, int columnWidth, int listWidth) {
  if (listWidth <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pageWidth) * columnWidth / listWidth);
}

void CReportListCtrl::OnBeginPrinting(QPaintDevice& device, ReportPrintInfo& info) {
  hasPrintFonts = false;
  info.drawRect = QRect(0, 0, device.width(), device.height());
  const QRect page = ReportPrintPageRect(info.drawRect, printMargins, device);
  printFont = QFont(QStringLiteral("Arial"));
  printFont.setPointSizeF(9.0);
  printBoldFont = printFont;
  printBoldFont.setWeight(QFont::Bold);
  printItalicFont = printFont;
  printItalicFont.setItalic(true);
  printUnderlineFont = printFont;
  printUnderlineFont.setUnderline(true);
  hasPrintFonts = true;
  const int line = QFontMetrics(printFont, &device).boundingRect(QStringLiteral("XX")).height();
  const int header = QFontMetrics(printBoldFont, &device).boundingRect(QStringLiteral("XX")).height();
  linesPerPage = ReportLinesPerPage(page.height(), header, line, (printFlags & print_flag::kAnyFooter) != 0);
  info.minPage = 1;
  info.maxPage = ReportPageCount(GetItemCount(), linesPerPage);
}

void CReportListCtrl::OnPrint(QPainter& painter, ReportPrintInfo& info) {
  if (!hasPrintFonts || linesPerPage <= 0) return;
  painter.save();
  const QRect page = ReportPrintPageRect(info.drawRect, printMargins, *painter.device());
  const int first = (info.currentPage - 1) * linesPerPage;
  const int last = std::min(info.currentPage * linesPerPage, GetItemCount());
  painter.setFont(printFont);
  const QFontMetrics metrics = painter.fontMetrics();
  const int lineHeight = metrics.boundingRect(QStringLiteral("X")).height();
  const int inset = metrics.horizontalAdvance(QStringLiteral("X"));
  QRect line(page.left(), page.top(), page.width(), lineHeight);
  int listWidth = 0;
  for (int display = 0; display < GetColumnCount(); ++display) listWidth += columnWidth(LogicalColumn(display));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(Qt::black);
  painter.setFont(printBoldFont);

  // The header line.
  int left = page.left();
  for (int display = 0; display < GetColumnCount(); ++display) {
    const int logical = LogicalColumn(display);
    const QString caption = headerItem()->text(logical);
    const int format = headerItem()->data(logical, controls::kHeaderColumnFormatRole).toInt();
    const QRect cell(left, line.top(), ReportPrintColumnWidth(page.width(), columnWidth(logical), listWidth), lineHeight);
    left = cell.left() + cell.width();
    const std::vector<QPixmap>* pictures = m_header->imageList;
    if (pictures != nullptr && caption.endsWith(QLatin1Char('_'))) {
      const int image = ReportPrintLeadingNumber(caption);
      if (image >= 0 && image < static_cast<int>(pictures->size())) {
        ReportPrintPicture(painter, cell, (*pictures)[static_cast<std::size_t>(image)], bkColor);
      }
    } else {
      ReportPrintText(painter, cell, inset, ReportPrintAlignment(format), caption);
    }
    painter.drawLine(cell.right(), cell.bottom(), cell.right(), cell.top() - 1);
  }
  painter.drawLine(page.left(), line.top() - 1, page.right() - 1, line.top() - 1);
  painter.drawLine(page.left(), line.bottom(), page.right() - 1, line.bottom());
  line.translate(0, lineHeight);
  painter.setFont(printFont);

  // The rows of the page.
  std::string text;
  for (int row = first; row < last; ++row) {
    const std::intptr_t itemData = GetItemData(row);
    left = page.left();
    for (int display = 0; display < GetColumnCount(); ++display) {
      const int logical = LogicalColumn(display);
      const int id = GetColumnId(display);
      const int format = headerItem()->data(logical, controls::kHeaderColumnFormatRole).toInt();
      const QRect cell(left, line.top(), ReportPrintColumnWidth(page.width(), columnWidth(logical), listWidth), lineHeight);
      left = cell.left() + cell.width();
      GetCellText(row, display, text, &itemData);
      const bool picture = (listStyle & report_style::kImageCells) != 0 &&
                           (imageColumns & CReportHeaderCtrl::ColumnBit(id)) != 0;
      if (picture) {
        const int image = ReportPrintLeadingNumber(QString::fromStdString(text));
        if (cellImageList != nullptr && image >= 0 && image < static_cast<int>(cellImageList->size())) {
          ReportPrintPicture(painter, cell, (*cellImageList)[static_cast<std::size_t>(image)], bkColor);
        }
      } else {
        ReportCellNotify record;
        record.code = 0;
        record.controlId = notifyId;
        record.row = row;
        record.columnId = id;
        record.itemData = itemData;
        record.text = text;
        const bool answered = NotifyOwner(&record) != 0;
        QFont chosen = printFont;
        if (answered && (printFlags & print_flag::kOwnerFont) != 0) {
          if ((record.flags & report_answer::kOwnFont) != 0 && record.fontHandle != nullptr) {
            chosen = *record.fontHandle;
            chosen.setPointSizeF(record.fontHandle->pointSizeF() > 0 ? record.fontHandle->pointSizeF() : 9.0);
          } else if ((record.flags & report_answer::kBold) != 0) {
            chosen = printBoldFont;
          } else if ((record.flags & report_answer::kItalic) != 0) {
            chosen = printItalicFont;
          } else if ((record.flags & report_answer::kUnderline) != 0) {
            chosen = printUnderlineFont;
          }
        }
        painter.setFont(chosen);
        if (answered && (printFlags & print_flag::kOwnerColour) != 0 &&
            (record.flags & report_answer::kTextColour) != 0) {
          painter.setPen(ReportColour(record.color));
        }
        ReportPrintText(painter, cell, inset, ReportPrintAlignment(format), QString::fromStdString(text));
        painter.setPen(Qt::black);
        painter.setFont(printFont);
      }
      painter.drawLine(cell.right(), cell.bottom(), cell.right(), cell.top() - 1);
    }
    painter.drawLine(page.left(), line.bottom(), page.right() - 1, line.bottom());
    line.translate(0, lineHeight);
  }

  // The footer.
  if ((printFlags & print_flag::kFooterTitle) != 0 && !title.empty()) {
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(title));
  }
  if ((printFlags & print_flag::kFooterPage) != 0) {
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(info.currentPage));
  }
  if ((printFlags & print_flag::kFooterDate) != 0) {
    const QDate today = info.today.isValid() ? info.today : QDate::currentDate();
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(ReportPrintDate(today)));
  }
  painter.restore();
}

void CReportListCtrl::OnEndPrinting(QPaintDevice&, ReportPrintInfo&) {
  printFont = printBoldFont = printItalicFont = printUnderlineFont = QFont();
  hasPrintFonts = false;
}

int CReportListCtrl::PrintAll(QPagedPaintDevice& device) {
  ReportPrintInfo info;
  OnBeginPrinting(device, info);
  QPainter painter;
  if (!painter.begin(&device)) {
    OnEndPrinting(device, info);
    return 0;
  }
  int printed = 0;
  for (int page = info.minPage; page <= info.maxPage; ++page) {
    if (page > info.minPage && !device.newPage()) break;
    info.currentPage = page;
    info.drawRect = QRect(0, 0, device.width(), device.height());
    OnPrint(painter, info);
    ++printed;
  }
  painter.end();
  OnEndPrinting(device, info);
  return printed;
}

}  // namespace listkits
