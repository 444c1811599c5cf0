// Printing a grid: the printout reproduces the screen (the fixed columns and the visible other
// columns, the title rows on every page), all rows split into pages by their running height, a
// header with the print title and a footer with the page number and the print time. Sizes are
// screen pixels, mapped onto the paper, so a page holds as many columns as the window shows.

#include <QtCore/QDateTime>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "controls/PrintPreview.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridPaintSupport.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

constexpr int kFontPrintTitle = 2016;   // "打印标题文本"
constexpr int kFontPrintFooter = 2017;  // "打印页脚文本"

CZQGridCtrl::PrintMetrics& Metrics() {
  static CZQGridCtrl::PrintMetrics metrics;
  return metrics;
}

QFont ConfigFont(int id) { return settings::GetSysConfig()->Font(id).GetFont(); }

// The average character of the print font: 52 letters of the test text measured (its final "Z"
// is not), in screen pixels.
QSize CharacterSize(const QFont& font) {
  static const QString kTest = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
  const QFontMetrics metrics(font);
  return QSize(std::max(1, metrics.horizontalAdvance(kTest.left(52)) / 52), std::max(1, metrics.height()));
}

}  // namespace

const CZQGridCtrl::PrintMetrics& CZQGridCtrl::GetPrintMetrics() { return Metrics(); }

std::string CZQGridCtrl::PrintPageText(int page, int pages) {
  char text[64];
  std::snprintf(text, sizeof text, "第 %d 页,共 %d 页", page, pages);
  return text;
}

std::vector<int> CZQGridCtrl::PrintPageStarts(int pageHeight) const {
  std::vector<int> starts;
  if (m_rows <= m_fixedRows) return starts;
  starts.push_back(m_fixedRows);
  int running = 0;
  for (int r = m_fixedRows; r < m_rows; ++r) {
    const int height = GetRowHeight(r);
    // A row taller than the page still gets a page of its own.
    if (running > 0 && running + height > pageHeight) {
      starts.push_back(r);
      running = height;
    } else {
      running += height;
    }
  }
  return starts;
}

void CZQGridCtrl::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintDocument(printer);
}

bool CZQGridCtrl::PrintDocument(QPrinter& printer) {
  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    platform::MessageBox(this, "装入打印机失败！");
    return false;
  }
  printer.setDocName(QApplication::applicationDisplayName());
  PrintInfo info;
  info.drawRect = QRect(0, 0, printer.width(), printer.height());
  OnBeginPrinting(&painter, &info);
  bool healthy = true;
  for (int page = info.minPage; page <= info.maxPage; ++page) {
    if (page > info.minPage && !printer.newPage()) {
      healthy = false;
      break;
    }
    info.currentPage = page;
    OnPrint(&painter, &info);
  }
  OnEndPrinting(&painter, &info);
  if (!healthy) printer.abort();
  painter.end();
  return healthy;
}

void CZQGridCtrl::OnBeginPrinting(QPainter* painter, PrintInfo* info) {
  if (painter == nullptr || info == nullptr || m_rows <= m_fixedRows) return;
  PrintMetrics& metrics = Metrics();
  metrics.charSize = CharacterSize(ConfigFont(kFontPrintTitle));
  metrics.paper = info->drawRect.size().expandedTo(QSize(1, 1));
  GridRect visible;
  GetVisibleNonFixedCellRange(&visible);
  const int width = std::max(1, visible.Width() + 8 * metrics.charSize.width());
  const int height = static_cast<int>(static_cast<long long>(width) * metrics.paper.height() / metrics.paper.width());
  metrics.logicalPage = QSize(width, std::max(1, height));
  metrics.pageHeight = metrics.logicalPage.height() - GetFixedRowHeight() - 6 * metrics.charSize.height();
  info->minPage = 1;
  info->maxPage = static_cast<int>(PrintPageStarts(metrics.pageHeight).size());
  info->currentPage = 1;
}

void CZQGridCtrl::PaintPrintRow(QPainter& painter, int row, int y, bool firstOnPage, const QRect& paperClip) {
  charts::CChartDC dc(painter);
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  const int height = GetRowHeight(row);
  const bool horzLines = HasStyle(grid_style::kBothLines | grid_style::kHorzLines);
  const bool vertLines = HasStyle(grid_style::kBothLines | grid_style::kVertLines);
  const gridpaint::LinePens pens = gridpaint::MakeLinePens();
  const bool title = row < m_fixedRows;
  int x = 0;
  const auto paint = [&](int col) {
    const int width = GetColumnWidth(col);
    const GridRect rect(x, y, x + width - 1, y + height - 1);
    CGridColumn* column = GetColumnDescriptor(col);
    PaintArgs args{row, col, rect, false, paint_mode::kOrdinary, column,
                   column != nullptr ? column->GetCellFormat() : nullptr, nullptr, nullptr};
    painter.save();
    painter.setClipRect(paperClip, Qt::IntersectClip);
    if (title || col < m_fixedCols) {
      DrawCell(dc, args);
    } else {
      DrawNormalCell(dc, args, 1.0f, 1.0f, nullptr);
    }
    if (horzLines) {
      painter.setPen(pens.horzSolid);
      gridpaint::DrawLine(painter, col == 0 ? rect.left : rect.left - 1, rect.bottom, rect.right + 1, rect.bottom);
      if (row == 0) gridpaint::DrawLine(painter, rect.left, rect.top, rect.right + 1, rect.top);
    }
    if (vertLines) {
      painter.setPen(pens.vertSolid);
      gridpaint::DrawLine(painter, rect.right, firstOnPage ? rect.top : rect.top - 1, rect.right, rect.bottom + 1);
      if (col == 0) gridpaint::DrawLine(painter, rect.left, rect.top, rect.left, rect.bottom + 1);
    }
    painter.restore();
    x += width;
  };
  for (int c = 0; c < m_fixedCols && x < paperClip.right(); ++c) paint(c);
  // Every column the window shows is printed, the one its right edge cuts as far as it shows.
  for (int c = std::max(visible.minCol, m_fixedCols); c >= 0 && c <= visible.maxCol && c < m_cols; ++c) {
    if (x >= paperClip.right()) break;
    paint(c);
  }
}

void CZQGridCtrl::PrintTitleRows(QPainter* painter, PrintInfo*) {
  if (painter == nullptr) return;
  GridRect visible;
  GetVisibleNonFixedCellRange(&visible);
  const QRect clip(0, 0, visible.Width(), GetFixedRowHeight() + 1);
  int y = 0;
  for (int r = 0; r < m_fixedRows; ++r) {
    PaintPrintRow(*painter, r, y, r == 0, clip);
    y += GetRowHeight(r);
  }
}

void CZQGridCtrl::OnPrint(QPainter* painter, PrintInfo* info) {
  if (painter == nullptr || info == nullptr) return;
  const PrintMetrics& metrics = Metrics();
  const std::vector<int> starts = PrintPageStarts(metrics.pageHeight);
  if (info->currentPage < 1 || info->currentPage > static_cast<int>(starts.size())) return;
  const controls::PrintPageSettings& settings = controls::GetPrintPageSettings();
  const QSize ch = metrics.charSize;
  painter->save();
  painter->setFont(ConfigFont(kFontPrintTitle));
  painter->setWindow(0, 0, metrics.logicalPage.width(), metrics.logicalPage.height());
  painter->setViewport(info->drawRect);

  // Header.
  const int left = settings.left + 4 * ch.width();
  PrintHeader(painter, info, QRect(left, settings.top, metrics.logicalPage.width() - 4 * ch.width(), 2 * ch.height()));
  int top = settings.top + 3 * ch.height();

  // Title rows, then the rows of the page.
  painter->save();
  painter->translate(left, top);
  PrintTitleRows(painter, info);
  painter->restore();
  top += GetFixedRowHeight();
  GridRect visible;
  GetVisibleNonFixedCellRange(&visible);
  const int printable = std::min(visible.Width(), metrics.logicalPage.width());
  const int first = starts[static_cast<std::size_t>(info->currentPage - 1)];
  painter->save();
  painter->translate(left, top);
  int y = 0;
  for (int r = first; r < m_rows; ++r) {
    const int height = GetRowHeight(r);
    if (y + height > metrics.pageHeight && r != first) break;
    PaintPrintRow(*painter, r, y, r == first, QRect(0, y, printable, height + 1));
    y += height;
  }
  painter->restore();

  // Footer at the foot of the page.
  PrintFooter(painter, info,
              QRect(left, metrics.logicalPage.height() - 2 * ch.height() - settings.bottom,
                    metrics.logicalPage.width() - 4 * ch.width(), 2 * ch.height()));
  painter->restore();
}

void CZQGridCtrl::PrintHeader(QPainter* painter, PrintInfo*, const QRect& rect) {
  if (painter == nullptr) return;
  const controls::PrintPageSettings& settings = controls::GetPrintPageSettings();
  const std::string title = settings.title.empty() ? GetPrintTitle() : settings.title;
  painter->save();
  painter->setBackgroundMode(Qt::TransparentMode);
  painter->setPen(Qt::black);
  QFont font = ConfigFont(kFontPrintTitle);
  painter->setFont(font);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  painter->drawText(rect, flags | Qt::AlignHCenter, QString::fromStdString(title));
  font.setBold(true);
  painter->setFont(font);
  painter->drawText(rect, flags | Qt::AlignRight, QString::fromStdString(GetPrintSubtitle()));
  gridpaint::DrawLine(*painter, rect.left(), rect.bottom(), rect.right() + 1, rect.bottom());
  painter->restore();
}

void CZQGridCtrl::PrintFooter(QPainter* painter, PrintInfo* info, const QRect& rect) {
  if (painter == nullptr || info == nullptr) return;
  painter->save();
  painter->setPen(Qt::black);
  gridpaint::DrawLine(*painter, rect.left(), rect.top(), rect.right() + 1, rect.top());
  QFont font = ConfigFont(kFontPrintFooter);
  font.setBold(true);
  painter->setFont(font);
  painter->setBackgroundMode(Qt::TransparentMode);
  const QRect text = rect.translated(0, Metrics().charSize.height() / 2);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  painter->drawText(text, flags | Qt::AlignLeft, QString::fromStdString(PrintPageText(info->currentPage, info->maxPage)));
  const QDateTime now = QDateTime::currentDateTime();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04i/%02i/%02i-%02i:%02i:%02i", now.date().year(), now.date().month(),
                now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
  painter->drawText(text, flags | Qt::AlignRight, QString::fromLatin1(stamp));
  painter->restore();
}

}  // namespace grids
