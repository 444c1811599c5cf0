#pragma once
// Printing a report list: the print information the three steps share, and the page arithmetic.

#include <QtCore/QDate>
#include <QtCore/QRect>
#include <string>

namespace listkits {

// Footer and owner-answer flags of the list's printFlags.
namespace print_flag {
inline constexpr unsigned kOwnerColour = 0x01;
inline constexpr unsigned kOwnerFont = 0x02;
inline constexpr unsigned kFooterTitle = 0x04;
inline constexpr unsigned kFooterPage = 0x08;
inline constexpr unsigned kFooterDate = 0x10;
inline constexpr unsigned kAnyFooter = kFooterTitle | kFooterPage | kFooterDate;
}  // namespace print_flag

struct ReportPrintInfo {
  QRect drawRect;  // the page's drawing rectangle in device units
  int minPage = 1;
  int maxPage = 1;
  int currentPage = 1;
  // Today's date for the footer (set by the caller; today when left null).
  QDate today;
};

// Rows a page holds below the header line (one header height more is kept for a footer); at least 1.
int ReportLinesPerPage(int pageHeight, int headerHeight, int lineHeight, bool footer);
// Pages the rows need at that many lines a page, at least 1.
int ReportPageCount(int rows, int linesPerPage);
// The footer's date: day/month/four-digit year, "%02d/%02d/%d".
std::string ReportPrintDate(const QDate& date);
// A column's width on the page, keeping its share of the list's width.
int ReportPrintColumnWidth(int pageWidth, int columnWidth, int listWidth);

}  // namespace listkits
