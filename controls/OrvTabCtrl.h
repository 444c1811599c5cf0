#pragma once
// The program's tab controls. COrvTabCtrl, which dialogs bind to their tab controls, turns the
// control's handlers into virtual operations, paints the strip's background in the shared tab
// background colour and repaints when the arrows scroll the tabs. COrvDrawTabCtrl draws its tabs
// itself when it has the owner-draw style: sheet-like trapezoids hanging from a line along the top,
// the selected one last and open towards the line, in colours, pen, font and images that a derived
// class supplies; it also moves the strip's scroll arrows.

#include <QtGui/QFont>
#include <QtGui/QPen>

#include "controls/TabCtrl.h"
#include "controls/skin/DrawGuards.h"
#include "platform/RuntimeClass.h"

namespace controls {

class COrvTabCtrl : public CTabCtrl, public platform::CObject {
  Q_OBJECT
 public:
  explicit COrvTabCtrl(QWidget* parent = nullptr);
  ~COrvTabCtrl() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The colour every COrvTabCtrl erases its background with.
  static ColorRef TabBackColour();

  virtual bool OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);  // true: handled
  virtual bool OnRButtonUp(QPoint point, Qt::KeyboardModifiers modifiers);    // true: handled
  int OnCreate() override;
  // Default painting: the frame of the display area (the strip paints the tabs).
  virtual void OnPaint(QPainter& painter);
  // Fills the client rectangle with the tab background colour.
  virtual bool OnEraseBkgnd(QPainter& painter);
  virtual void OnSize(int width, int height);
  // Added to the arrows' position.
  virtual QPoint GetArrowOffset() const;
  virtual bool GetItemRect(int index, QRect& rect) const;
  virtual int HitTest(QPoint point) const;
  virtual bool HighlightItem(int index, bool highlight);

 protected:
  void HandlePaint(QPainter& painter) override;
  void HandleSize(int width, int height) override;
  bool HandleStripMouse(QEvent* event) override;
  void HandleArrowScroll() override;
};

class COrvDrawTabCtrl : public COrvTabCtrl {
  Q_OBJECT
 public:
  explicit COrvDrawTabCtrl(QWidget* parent = nullptr);
  ~COrvDrawTabCtrl() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Adds the owner-draw style.
  int OnCreate() override;
  void OnPaint(QPainter& painter) override;
  void OnSize(int width, int height) override;
  // The selection changed; the base sets the result to 0.
  virtual void OnSelChange(int* result);
  // Draws one tab into its rectangle (top at the control's top).
  virtual void DrawTab(QPainter& painter, const TabItem& item, const QRect& rect);
  // Colours, pen, font and images of the tabs; null means the control's default.
  virtual const ColorRef* GetTextColor() const;
  virtual const ColorRef* GetTabColor() const;
  virtual const ColorRef* GetBackColor() const;
  virtual const ColorRef* GetSelTextColor() const;
  virtual const ColorRef* GetSelTabColor() const;
  virtual const ColorRef* GetHotTextColor() const;  // not used by the drawing
  virtual void InitBorderPen(QPen& pen) const;
  virtual const QFont* GetTabFont() const;
  virtual const std::vector<QPixmap>* GetTabImageList() const;

  // Moves the strip's scroll arrows: 16 pixels narrower at the left, 2 pixels lower at the top and
  // higher at the bottom, their right edge moved by the arrow offset.
  void PositionArrows();

 protected:
  void HandleArrowsPlaced() override;

 private:
  // The accessors' answers, with the defaults where a derived class gives none.
  ColorRef ColourOr(const ColorRef* colour, SysColor fallback) const;
  QPen BorderPen() const;
};

}  // namespace controls
