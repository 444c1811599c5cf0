#pragma once
// The view's data window: a small box in the corner of the chart area that lists the values of the
// point under a chart's cursor, one line per value with its caption. The chart hands over the
// value texts and a kind word; the kind word chooses the captions (the time and price lines of an
// index, of foreign exchange, of a stock, with or without open interest). A value that starts
// with its direction character ("+" above, "-" below the reference, a blank when equal) is drawn
// in the rise, fall or unchanged colour.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

namespace views {

// Kind words of the data window: an index, foreign exchange, any other instrument, and the bit
// that adds its open interest.
inline constexpr int kDataWindowIndex = 1;
inline constexpr int kDataWindowStock = 2;
inline constexpr int kDataWindowForex = 0x40;
inline constexpr int kDataWindowOpenInterest = 0x100;

// The captions of a kind word's lines; empty for a kind without captions (its values alone).
std::vector<std::string> DataWindowCaptions(int kind);

// One line of the window: its caption, the value as shown (the direction character of an
// unchanged value taken off) and its colour role (1 rise, -1 fall, 0 plain).
struct DataWindowLine {
  std::string caption;
  std::string value;
  int direction = 0;
};
// The lines of the texts under the kind's captions; a text beyond the captions has none.
std::vector<DataWindowLine> DataWindowLines(const std::vector<std::string>& texts, int kind);

class CCursorDataWindow {
 public:
  CCursorDataWindow();
  ~CCursorDataWindow();
  CCursorDataWindow(const CCursorDataWindow&) = delete;
  CCursorDataWindow& operator=(const CCursorDataWindow&) = delete;

  // Shows the texts in the window over `parent` (made on first use; a new parent makes it again),
  // in the top right corner of `area` (the parent's coordinates). Empty texts hide it.
  void Show(QWidget* parent, const QRect& area, const std::vector<std::string>& texts, int kind);
  void Hide();
  bool IsShown() const;
  int Kind() const { return m_kind; }
  const std::vector<DataWindowLine>& Lines() const { return m_lines; }
  // The window's place in its parent (empty while hidden).
  QRect Geometry() const;

 private:
  class Box;
  // Owned while its parent lives; the parent window deletes it with itself.
  QPointer<QWidget> m_box;
  QPointer<QWidget> m_parent;
  int m_kind = 0;
  std::vector<DataWindowLine> m_lines;
};

}  // namespace views
