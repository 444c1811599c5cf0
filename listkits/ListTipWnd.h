#pragma once
// CListTipWnd: the small tip a report list lays over a cell whose text is cut off. It shows the
// whole text in the list's font at the cell's place without taking the focus, stays while the
// pointer stays over the cell, and goes at the first move outside it, press, double click, key or
// loss of focus, handing that input on to the window under the pointer (the list) as if the tip had
// not been there.

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

namespace listkits {

class CListTipWnd : public QWidget {
  Q_OBJECT
 public:
  CListTipWnd();
  ~CListTipWnd() override;

  // Makes the tip window for a list (hidden).
  bool Create(QWidget* list);
  // Shows `text` over the cell (list client coordinates) when it does not fit; the text starts
  // `offset` pixels right of the cell's left edge. Nothing while the tip is already up.
  void Show(const QRect& cell, const QString& text, int offset);

  QWidget* parentList = nullptr;
  // The cell in the tip's own coordinates: the tip stays while the pointer is inside it.
  QRect titleRect;
  const QString& Text() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Dismiss();
  // The window under a screen point; the tip itself counts as the list.
  QWidget* TargetAt(QPoint global) const;

  QString m_text;
  bool m_created = false;
};

}  // namespace listkits
