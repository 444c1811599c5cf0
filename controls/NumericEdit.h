#pragma once
// CNumericEdit: an edit field for a decimal number. It shows the number formatted (thousands
// groups, a fixed count of decimals padded with zeros, the locale's negative form in red, a "0"
// before the decimal point) and lets typing, deleting, selecting and the clipboard touch only the
// digits. Its text, as read and written by code, is the plain number ("-1234.50").
//
// CNumericSpinCtrl: up and down arrows that step the number of a buddy field by a decimal step
// between a minimum and a maximum and write the result back as text.

#include <QtWidgets/QWidget>

#include "controls/NumericValue.h"
#include "controls/OrvEdit.h"

class QLineEdit;
class QToolButton;

namespace controls {

class CNumericEdit : public COrvEdit {
  Q_OBJECT
 public:
  explicit CNumericEdit(QWidget* parent = nullptr, const NumberLocale& locale = NumberLocale::System());
  ~CNumericEdit() override;

  void SetDecimals(int decimals);
  // 21: a "0" before a decimal point without whole digits; 20: none.
  void SetLeadingZeroStyle(int style);
  void SetGroupSize(int size);
  // See NumericValue::SetNumberText; the field shows the result with the caret at the start.
  bool SetNumberText(const QString& text, bool keepSign = false);
  QString GetNumberText(bool placeholdersAsHash = false) const { return m_value.NumberText(placeholdersAsHash); }

  // The field's text as code reads and writes it: the plain number. A text that is not a number
  // is ignored.
  void SetWindowText(const QString& text);
  QString GetWindowText() const { return m_value.PlainText(); }
  int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

  // Selects between two display positions, each moved to a value boundary (-1: the start or the
  // end).
  void SetSel(int start, int end);
  void Cut();
  void Copy();
  void Paste();
  void Clear();

  bool IsInsertMode() const { return m_insertMode; }
  const NumericValue& Value() const { return m_value; }
  QColor TextColour() const { return m_textColour; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Shows the number, with the caret (and the selection's other end) at display positions.
  void Show(int caret, int anchor = -1);
  void OnKey(int key, Qt::KeyboardModifiers modifiers);
  void OnCharacter(QChar character);
  // The selection in value indexes; from == to without one.
  void ValueSelection(int& from, int& to) const;
  int CaretValue() const;
  // The value boundary at or before a display position.
  int SnapToValue(int position) const;
  void MoveCaret(int valueIndex, bool extend);
  void DeleteSelection(int from, int to);

  NumericValue m_value;
  bool m_insertMode = true;
  int m_dragAnchor = -1;
  QColor m_textColour;
};

class CNumericSpinCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CNumericSpinCtrl(QWidget* parent = nullptr);
  ~CNumericSpinCtrl() override;

  // Nothing but the stored values changes with a step of 0.
  void SetRangeAndStep(double minimum, double maximum, double step);
  // -1: automatic ("%g").
  void SetDecimals(int decimals) { m_decimals = decimals; }
  // A printf form for one floating value ("%.3f"); a form that is not exactly that is refused and
  // the automatic form stays. false when refused.
  bool SetFormat(const QString& format);
  void SetTrimZeros(bool trim) { m_trimZeros = trim; }
  void SetWrap(bool wrap) { m_wrap = wrap; }
  void SetBuddy(QLineEdit* buddy);
  QLineEdit* Buddy() const { return m_buddy; }

  // One step of `delta` (positive: up), as the arrows do.
  void Step(int delta);
  int Position() const { return m_position; }
  int PositionCount() const { return m_count; }
  // A value written as the automatic form does.
  QString FormatValue(double value) const;

 Q_SIGNALS:
  // The arrows (or Step) wrote a new value into the buddy.
  void Stepped();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  double BuddyValue() const;
  void SetPositionFrom(double value);

  double m_minimum = 0.0;
  double m_maximum = 100.0;
  double m_step = 1.0;
  int m_count = 100;
  int m_position = 0;
  int m_decimals = -1;
  QString m_format;
  bool m_trimZeros = true;
  bool m_wrap = false;
  QLineEdit* m_buddy = nullptr;
  QToolButton* m_up = nullptr;
  QToolButton* m_down = nullptr;
};

}  // namespace controls
