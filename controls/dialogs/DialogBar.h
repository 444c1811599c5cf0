#pragma once
// Docking dialog bars. CDialogBar is a bar of controls made from a dialog template, docked at an
// edge of a main window (in a dock widget) or floating; the user drags it by its client area to
// float or dock it, and a double click toggles docked and floating. Commands of its controls that
// the bar does not handle go to the program's main window. A bar marked auto-delete deletes itself
// once its window is destroyed.
//
// CDialogBarBase is the base of the system's docking dialog bars (the dialog tool bars, the frame's
// title bar, the hypertext tool bar): the same bar without any painting around its client area (no
// caption strip, no gripper).

#include <QtCore/QPointer>
#include <QtWidgets/QDockWidget>
#include <optional>

#include "controls/dialogs/TemplateWnd.h"
#include "platform/RuntimeClass.h"

class QMainWindow;

namespace controls {

class CDialogBar : public CTemplateWnd {
  Q_OBJECT
 public:
  CDialogBar();
  ~CDialogBar() override;

  // Creates the bar from a numbered template (or one in memory) in `frame`, docked at `area`,
  // with the bar id. false without a template or a frame.
  bool Create(QMainWindow* frame, int templateId, Qt::DockWidgetArea area, int id);
  bool CreateIndirect(QMainWindow* frame, const DialogTemplate& dialogTemplate, Qt::DockWidgetArea area, int id);

  QDockWidget* DockWidget() const { return m_dock; }
  bool IsFloating() const;
  void SetFloating(bool floating);
  void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
  bool IsAutoDelete() const { return m_bAutoDelete; }
  // Whether a drag from the client area is under way.
  bool IsDragging() const { return m_dragFrom.has_value(); }

 protected:
  // The strip the dock widget shows above the bar; null gives the standard caption and gripper.
  virtual QWidget* CreateCaptionStrip(QDockWidget* dock);

  bool OnCommand(std::uint32_t id) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnDestroy() override;
  void OnPostDestroy() override;

  bool m_bAutoDelete = false;

 private:
  // The dock area whose edge of the frame the screen point is near, if any.
  std::optional<Qt::DockWidgetArea> DockAreaNear(QPoint screenPoint) const;

  QPointer<QMainWindow> m_frame;
  QPointer<QDockWidget> m_dock;
  std::optional<QPoint> m_dragFrom;  // screen point of the press
  bool m_dragMoved = false;
  QPoint m_grabOffset;  // from the floating window's corner to the cursor
};

class CDialogBarBase : public CDialogBar, public platform::CObject {
  Q_OBJECT
 public:
  CDialogBarBase();
  ~CDialogBarBase() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

 protected:
  QWidget* CreateCaptionStrip(QDockWidget* dock) override;
};

}  // namespace controls
