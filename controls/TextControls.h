#pragma once
// Small controls that dialogs place on their forms:
// - CText: an edit field with its own text and background colours;
// - CHyperLinkStatic: a label with its own colours that opens a web link when clicked;
// - CSkinProgressCtrl: a progress bar painted by the program, with a centred text (the percentage
//   by default) that changes colour where the bar passes under it;
// - CCaptureTipEdit: the screen-capture tool's instruction box, drawn over a picture without a
//   caret, that jumps to the opposite top corner of the screen whenever the mouse moves over it.

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <functional>

#include "controls/OrvEdit.h"
#include "controls/skin/DrawGuards.h"

namespace controls {

inline constexpr int kBitmapCaptureTip = 139;

class CText : public COrvEdit {
  Q_OBJECT
 public:
  explicit CText(QWidget* parent = nullptr);
  ~CText() override;

  // Both return the previous colour; the field repaints at once.
  ColorRef SetBkColor(ColorRef colour);
  ColorRef SetTextColor(ColorRef colour);
  ColorRef BkColor() const { return m_back; }
  ColorRef TextColor() const { return m_text; }
  // Decides which typed characters are taken; a refused one beeps and is dropped. None: all are.
  void SetCharacterFilter(std::function<bool(QChar)> filter) { m_filter = std::move(filter); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyColours();

  ColorRef m_back;
  ColorRef m_text;
  std::function<bool(QChar)> m_filter;
};

class CHyperLinkStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CHyperLinkStatic(QWidget* parent = nullptr);
  ~CHyperLinkStatic() override;

  void SetTextColor(ColorRef colour);
  void SetBkColor(ColorRef colour);
  // Only a label that asks for notices takes clicks (on by default).
  void SetNotify(bool notify) { m_notify = notify; }
  bool Notifies() const { return m_notify; }
  void SetLinkCursor(const QCursor& cursor);
  // The address a click opens; empty: the label's own text.
  void SetLink(const QString& link) { m_link = link; }
  const QString& Link() const { return m_link; }
  // Opens the link (or the caption) when it is a web address; false, and nothing opened, for any
  // other text (a file, a program or another scheme is never started).
  bool OpenLink() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ApplyColours();

  ColorRef m_text;
  ColorRef m_back;
  bool m_notify = true;
  QString m_link;
};

class CSkinProgressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CSkinProgressCtrl(QWidget* parent = nullptr);
  ~CSkinProgressCtrl() override;

  void SetRange(int lower, int upper);
  // The previous position; the bar repaints only when its width changed.
  int SetPos(int position);
  int GetPos() const { return m_position; }
  void SetShowText(bool show);
  // The text in the bar; empty shows the percentage.
  void SetWindowText(const QString& text);
  QString GetWindowText() const { return m_text; }
  // What the bar shows as text now ("50%" or the set text; empty when text is off).
  QString ShownText() const;
  // How often the bar was repainted because its position moved (for the redraw rule).
  int PositionRepaints() const { return m_positionRepaints; }

  void SetBarColour(ColorRef colour) { m_barColour = colour; }
  void SetBackColour(ColorRef colour) { m_backColour = colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BarWidth() const;

  int m_position = 0;
  int m_step = 1;
  int m_upper = 100;
  int m_lower = 0;
  QString m_text;
  bool m_showText = true;
  int m_lastWidth = -1;
  int m_positionRepaints = 0;
  ColorRef m_barColour;
  ColorRef m_backColour;
  ColorRef m_textOverBack;
  ColorRef m_textOverBar;
};

class CCaptureTipEdit : public COrvEdit {
  Q_OBJECT
 public:
  explicit CCaptureTipEdit(QWidget* parent = nullptr);
  // true while the box stands at the left.
  bool AtLeft() const { return m_atLeft; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_atLeft = true;
};

}  // namespace controls
