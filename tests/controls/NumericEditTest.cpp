#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>

#include "controls/NumericEdit.h"
#include "tests/controls/DialogDriver.h"
#include "tests/controls/Pictures.h"

using controls::CNumericEdit;
using controls::CNumericSpinCtrl;
using controls::NumberLocale;
using controls::NumericValue;
using dialogdriver::PressKey;

namespace {

NumberLocale Locale(int decimals, int groupSize = 3, bool leadingZero = true, int negativeFormat = 4) {
  NumberLocale locale;
  locale.decimals = decimals;
  locale.groupSize = groupSize;
  locale.leadingZero = leadingZero;
  locale.negativeFormat = negativeFormat;
  return locale;
}

void Type(QWidget* edit, const QString& keys) {
  for (const QChar c : keys) PressKey(edit, c == QLatin1Char('\b') ? Qt::Key_Backspace : c.unicode(), {}, QString(c));
}

TEST(NumericValue, TextIsParsedAndShownByTheFieldsRules) {
  struct Case {
    NumberLocale locale;
    const char* text;
    const char* shown;
    const char* plain;
    bool negative;
  };
  const Case cases[] = {
      {Locale(2), "", "0.00", "0.00", false},
      {Locale(2), "1234.5", "1,234.50", "1234.50", false},
      {Locale(2, 0), "1.567", "1.56", "1.56", false},  // cut off, not rounded
      {Locale(0), "1234567", "1,234,567", "1234567", false},
      {Locale(0), "007", "7", "7", false},
      {Locale(0), "", "0", "0", false},
      {Locale(2), ".5", "0.50", "0.50", false},
      {Locale(2, 3, false), ".5", ".50", "0.50", false},
      {Locale(2, 3, true, 4), "-12", "-12.00", "-12.00", true},
      {Locale(2, 3, true, 0), "-12", "(12.00)", "-12.00", true},
      {Locale(2, 3, true, 6), "-1234", "1,234.00-", "-1234.00", true},
      {Locale(2), "-0", "0.00", "0.00", false},
      {Locale(2), "-0.00", "0.00", "0.00", false},
      {Locale(3), "12", "12.000", "12.000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumericValue value(c.locale);
    ASSERT_TRUE(value.SetNumberText(QString::fromUtf8(c.text)));
    EXPECT_EQ(value.DisplayText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(value.PlainText(), QString::fromUtf8(c.plain));
    EXPECT_EQ(value.ShownNegative(), c.negative);
  }
}

TEST(NumericValue, TextThatIsNotANumberChangesNothing) {
  for (const char* text : {"12a", "1.2.3", "1,234", "--1", " 1", "+1"}) {
    SCOPED_TRACE(text);
    NumericValue value(Locale(2));
    ASSERT_TRUE(value.SetNumberText(QStringLiteral("-5")));
    EXPECT_FALSE(value.SetNumberText(QString::fromUtf8(text)));
    EXPECT_EQ(value.PlainText(), QStringLiteral("-5.00"));
  }
}

TEST(NumericValue, PositionsMapBetweenTheShownTextAndTheNumber) {
  NumericValue value(Locale(2));
  ASSERT_TRUE(value.SetNumberText(QStringLiteral("-1234.5")));
  ASSERT_EQ(value.DisplayText(), QStringLiteral("-1,234.50"));
  // Value characters: 1 2 3 4 . 5 #
  EXPECT_EQ(value.ValueToDisplay(0), 1);
  EXPECT_EQ(value.ValueToDisplay(1), 3);  // past the separator
  EXPECT_EQ(value.ValueToDisplay(4), 6);  // the decimal point
  EXPECT_EQ(value.ValueToDisplay(99), 9);
  EXPECT_EQ(value.DisplayToValue(0), 0);
  EXPECT_EQ(value.DisplayToValue(3), 1);
  EXPECT_EQ(value.DisplayToValue(9), 7);
  EXPECT_EQ(value.DisplayToValue(10), -1);
}

// Keys typed into a field that starts from a number (or empty), with the caret placed by Home,
// End or a value index.
TEST(NumericEdit, TypingChangesOnlyTheDigits) {
  struct Case {
    const char* start;  // nullptr: empty field
    int caretValue;     // value index of the caret before typing
    bool overwrite;
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {nullptr, 0, false, "5", "5.00"},        // replaces the "0" standing for no digits
      {nullptr, 0, false, "12.34", "12.34"},   // "." jumps past the decimal point
      {nullptr, 0, false, "-5", "5.00"},       // the minus does nothing
      {"-7", 0, false, "+", "7.00"},           // plus makes the number positive
      {"12.34", 3, false, "\b", "12.34"},      // backspace after the point only moves
      {"12.34", 5, false, "\b\b", "12.00"},    // removed decimals become zeros again
      {"12.34", 2, false, "9", "129.34"},      // inserted before the point
      {"12.34", 0, true, "9", "92.34"},        // overwrite mode replaces
      {"12.34", 3, false, "789", "12.78"},     // decimals are never more than two
      {"999", 0, false, "1", "1,999.00"},      // groups follow the new digit
      {"1.5", 0, false, "abc", "1.50"},        // letters are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CNumericEdit edit(nullptr, Locale(2));
    if (c.start != nullptr) ASSERT_TRUE(edit.SetNumberText(QString::fromUtf8(c.start)));
    if (c.overwrite) PressKey(&edit, Qt::Key_Insert);
    edit.setCursorPosition(edit.Value().ValueToDisplay(c.caretValue));
    Type(&edit, QString::fromUtf8(c.keys));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
  }
}

TEST(NumericEdit, CaretAndSelectionMoveOverDigitsOnly) {
  CNumericEdit edit(nullptr, Locale(2));
  edit.SetWindowText(QStringLiteral("1234.5"));
  ASSERT_EQ(edit.text(), QStringLiteral("1,234.50"));
  PressKey(&edit, Qt::Key_Right);
  EXPECT_EQ(edit.cursorPosition(), 2);  // past "1,"
  PressKey(&edit, Qt::Key_End);
  EXPECT_EQ(edit.cursorPosition(), 8);
  PressKey(&edit, Qt::Key_Left, Qt::ShiftModifier);
  PressKey(&edit, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(edit.selectedText(), QStringLiteral("50"));
  PressKey(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), QStringLiteral("1,234.00"));
  // Delete at the decimal point keeps it.
  edit.setCursorPosition(5);
  PressKey(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), QStringLiteral("1,234.00"));
  PressKey(&edit, Qt::Key_Home);
  PressKey(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), QStringLiteral("234.00"));
  // Select-all then a digit replaces the number.
  PressKey(&edit, Qt::Key_A, Qt::ControlModifier);
  Type(&edit, QStringLiteral("7"));
  EXPECT_EQ(edit.text(), QStringLiteral("7.00"));
  EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST(NumericEdit, WindowTextIsThePlainNumberAndNegativeIsRed) {
  CNumericEdit edit(nullptr, Locale(2, 3, true, 0));
  edit.SetWindowText(QStringLiteral("-1234.5"));
  EXPECT_EQ(edit.text(), QStringLiteral("(1,234.50)"));
  EXPECT_EQ(edit.GetWindowText(), QStringLiteral("-1234.50"));
  EXPECT_EQ(edit.GetWindowTextLength(), 8);
  EXPECT_EQ(edit.TextColour(), QColor(255, 0, 0));
  edit.resize(120, 22);
  QImage picture(edit.size(), QImage::Format_RGB32);
  edit.render(&picture);
  testpictures::Keep(picture, "numeric-edit-negative");
  edit.SetWindowText(QStringLiteral("not a number"));
  EXPECT_EQ(edit.GetWindowText(), QStringLiteral("-1234.50"));
  edit.SetWindowText(QStringLiteral("3"));
  EXPECT_NE(edit.TextColour(), QColor(255, 0, 0));
}

TEST(NumericEdit, PasteKeepsANumberOrNothing) {
  struct Case {
    const char* start;
    int from;  // value indexes of the selection
    int to;
    const char* pasted;
    const char* shown;
  };
  const Case cases[] = {
      {"0", 0, 4, "42.5", "42.50"},     // over the whole number
      {"12.34", 0, 0, "abc", "12.34"},  // not a number: the old number stays
      {"5", 0, 0, "1.2", "5.00"},       // two decimal points: the old number stays
      {"5", 0, 4, "1.567", "1.56"},     // too many decimals are cut off
      {"12.34", 2, 2, "00", "1,200.34"},
      {"-12", 0, 5, "3", "3.00"},      // nothing of the old number left: the sign goes with it
      {"-12", 0, 0, "9", "-912.00"},   // the sign stays on what remains
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    CNumericEdit edit(nullptr, Locale(2));
    ASSERT_TRUE(edit.SetNumberText(QString::fromUtf8(c.start)));
    const int from = edit.Value().ValueToDisplay(c.from);
    const int to = edit.Value().ValueToDisplay(c.to);
    if (from == to) {
      edit.setCursorPosition(from);
    } else {
      edit.setSelection(from, to - from);
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    PressKey(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
  }
}

TEST(NumericEdit, CopyAndCutTakeTheDigits) {
  CNumericEdit edit(nullptr, Locale(2));
  edit.SetWindowText(QStringLiteral("1234.5"));
  edit.SetSel(0, -1);
  PressKey(&edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1234.50"));
  EXPECT_EQ(edit.text(), QStringLiteral("1,234.50"));
  edit.setSelection(0, 3);  // "1,2"
  PressKey(&edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
  EXPECT_EQ(edit.text(), QStringLiteral("34.50"));
}

TEST(NumericEdit, DecimalsCanChangeUnderANumber) {
  CNumericEdit edit(nullptr, Locale(2));
  edit.SetWindowText(QStringLiteral("-3.25"));
  edit.SetDecimals(1);
  EXPECT_EQ(edit.text(), QStringLiteral("-3.2"));
  edit.SetDecimals(3);
  EXPECT_EQ(edit.text(), QStringLiteral("-3.200"));
  edit.SetGroupSize(0);
  edit.SetWindowText(QStringLiteral("12345"));
  EXPECT_EQ(edit.text(), QStringLiteral("12345.000"));
}

TEST(NumericSpin, StepsClampWrapAndFormatTheBuddy) {
  struct Case {
    double minimum, maximum, step;
    int decimals;
    bool wrap;
    const char* start;
    int delta;
    const char* result;
  };
  const Case cases[] = {
      {0, 999999999, 0.01, 2, false, "1.20", 1, "1.21"},
      {0, 999999999, 0.01, 2, false, "1.19", 1, "1.2"},  // trailing zeros trimmed
      {0, 999999999, 0.01, 2, false, "0", -1, "0"},
      {0, 100, 1, -1, false, "100", 1, "100"},
      {0, 100, 1, -1, true, "100", 1, "0"},
      {0, 100, 1, -1, true, "0", -1, "100"},
      {0, 100, 2.5, -1, false, "abc", 1, "2.5"},  // a buddy without a number counts as 0
      {0, 1e12, 1e10, 3, false, "1e11", 1, "1.1e+11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    QLineEdit buddy;
    buddy.setText(QString::fromUtf8(c.start));
    CNumericSpinCtrl spin;
    spin.SetBuddy(&buddy);
    spin.SetDecimals(c.decimals);
    spin.SetWrap(c.wrap);
    spin.SetRangeAndStep(c.minimum, c.maximum, c.step);
    spin.Step(c.delta);
    EXPECT_EQ(buddy.text(), QString::fromUtf8(c.result));
  }
}

TEST(NumericSpin, DrivesANumericEditAndChecksItsFormat) {
  CNumericEdit edit(nullptr, Locale(2, 0));
  edit.SetWindowText(QStringLiteral("1.19"));
  CNumericSpinCtrl spin;
  spin.SetBuddy(&edit);
  spin.SetDecimals(2);
  spin.SetRangeAndStep(0, 999999999, 0.01);
  spin.Step(1);
  EXPECT_EQ(edit.text(), QStringLiteral("1.20"));
  EXPECT_FALSE(spin.SetFormat(QStringLiteral("%s")));
  EXPECT_FALSE(spin.SetFormat(QStringLiteral("%f %f")));
  EXPECT_TRUE(spin.SetFormat(QStringLiteral("%.3f")));
  spin.Step(-1);
  EXPECT_EQ(edit.text(), QStringLiteral("1.19"));  // "1.190" shown with the field's two decimals
  // Step 0 keeps the old range.
  spin.SetRangeAndStep(0, 10, 0);
  EXPECT_EQ(spin.PositionCount(), 32767);
}

}  // namespace
