#pragma once
// COrvButton: a flat button with an optional picture beside its caption, a raised border while
// hovered, a sunken one while pressed, and a tool tip. The data tip's pin and close buttons and a
// few panel buttons use it.

#include <QtGui/QImage>
#include <QtWidgets/QPushButton>

namespace controls {

class COrvButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kFlatLook = 1;
  explicit COrvButton(QWidget* parent = nullptr);
  ~COrvButton() override;

  // Forgets the pictures and their size.
  virtual void ResetImages();
  // The size that shows the caption and the picture; resizes the button unless `keepSize`.
  virtual QSize SizeToContent(bool keepSize);
  virtual void DrawFocus(QPainter& painter, const QRect& rect);
  virtual void DrawContent(QPainter& painter, const QRect& rect, bool disabled);

  // The normal picture and the one shown while hovered (may be null).
  void SetBitmaps(const QImage& normal, const QImage& hot = QImage());
  // Pictures by resource number (0: none); a button whose normal picture is missing hides.
  void LoadBitmaps(int normalId, int hotId);
  // An empty text switches the tool tip off.
  void SetTooltipText(const QString& text);
  void SetImageRight(bool right) { m_imageRight = right; }

  bool IsHover() const { return m_hover; }
  QSize ImageSize() const { return m_normal.size(); }
  const QImage& NormalImage() const { return m_normal; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int m_look = kFlatLook;
  bool m_imageRight = false;
  bool m_hover = false;
  QImage m_normal;
  QImage m_hot;
  QPoint m_pressedOffset{2, 2};
};

}  // namespace controls
