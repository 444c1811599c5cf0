#pragma once
// CTabCtrl: the tab control that dialogs and property sheets place: a strip of tabs along the top
// and, below it, the display area in which the window shows the selected tab's controls or page.
// Each tab has a text, an image index (-1: none), a state and an item value. When the tabs do not
// fit, the strip shows its scroll arrows. Its style bits are the template's (item_style): with
// kOwnerDrawFixed a derived class paints the whole control itself.

#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QTabBar;
class QToolButton;

namespace controls {

namespace tab_state {
inline constexpr std::uint32_t kButtonPressed = 0x1;  // the selected tab
inline constexpr std::uint32_t kHighlighted = 0x2;
}  // namespace tab_state

struct TabItem {
  std::string text;
  int image = -1;
  std::uint32_t state = 0;
  std::intptr_t param = 0;
};

class CTabCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CTabCtrl(QWidget* parent = nullptr);
  ~CTabCtrl() override;

  // Creates the control by code: style (item_style bits), rectangle in the parent, parent and id;
  // then OnCreate runs (a control bound in a template control's place is not created again).
  bool Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id);

  int InsertItem(int index, const std::string& text, int image = -1, std::intptr_t param = 0);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  // Selects a tab without notifying; the previous selection, or -1.
  int SetCurSel(int index);
  // Text (at most `maxText` characters), image, state and value of a tab; false for a bad index.
  bool GetItem(int index, TabItem& item, int maxText = 127) const;
  bool SetItemText(int index, const std::string& text);
  bool SetItemImage(int index, int image);

  // The tab's rectangle in the control's coordinates; false for a bad index.
  bool ItemRect(int index, QRect& rect) const;
  // The tab under a point of the control, or -1.
  int TabAt(QPoint point) const;
  bool SetHighlight(int index, bool highlight);

  void SetImageList(std::vector<QPixmap> images);
  const std::vector<QPixmap>& ImageList() const { return m_images; }

  // The display area below the strip, in the control's coordinates.
  QRect DisplayRect() const;
  std::uint32_t Style() const;
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);

  QTabBar* Strip() const { return m_strip; }
  // The strip's scroll arrows (null while it has none).
  QToolButton* ArrowLeft() const;
  QToolButton* ArrowRight() const;

 Q_SIGNALS:
  // The user selected another tab.
  void selectionChanged(int index);

 protected:
  virtual int OnCreate();
  // The control's own painting of the display area's frame (the strip paints its tabs).
  void PaintDefault(QPainter& painter);
  bool OwnerDraws() const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Hooks for the derived controls, called from the events above.
  virtual void HandlePaint(QPainter& painter);
  virtual void HandleSize(int width, int height);
  // A press or release on the strip; true keeps it from the strip.
  virtual bool HandleStripMouse(QEvent* event);
  // The strip placed its scroll arrows anew.
  virtual void HandleArrowsPlaced();
  // The scroll arrows moved the tabs.
  virtual void HandleArrowScroll();
  // Moves the arrows without taking it for a placement of the strip's own.
  void MoveArrows(const QRect& leftArrow, const QRect& rightArrow);

 private:
  void LayoutStrip();
  bool m_movingArrows = false;

  QTabBar* m_strip = nullptr;
  std::vector<QPixmap> m_images;
  std::vector<std::intptr_t> m_params;
  std::vector<bool> m_highlights;
};

}  // namespace controls
