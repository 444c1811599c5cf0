#pragma once
// CToolBarCtrlEx: a tool bar built from a list of command ids and one picture strip, with tips from
// the string table and mouse handlers that a subclass can replace. A press on a button hands the
// command to OnButtonCommand at once (the main window by default); the release still triggers the
// button as usual, reported to the bar's parent window.

#include <QtGui/QImage>
#include <QtWidgets/QToolBar>
#include <cstdint>
#include <string>
#include <vector>

namespace controls {

class CToolBarCtrlEx : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int kMaxTipLength = 79;

  explicit CToolBarCtrlEx(QWidget* parent = nullptr);
  ~CToolBarCtrlEx() override;

  // Filled by the owner before Create.
  std::vector<std::uint32_t>& CommandIds() { return m_commandIds; }

  virtual void OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point);
  virtual void OnLButtonUp(Qt::KeyboardModifiers flags, QPoint point);
  virtual void OnRButtonDown(Qt::KeyboardModifiers flags, QPoint point);
  virtual void OnRButtonUp(Qt::KeyboardModifiers flags, QPoint point);
  // The tip of a button; the base gives the command's tip text.
  virtual std::string GetButtonTip(std::uint32_t commandId);
  // Sets the bar up with the picture strip `bitmapId` (one picture per command id).
  virtual bool Create(int controlId, int bitmapId, int imageWidth, int imageHeight, int buttonWidth, int buttonHeight);
  virtual bool SetupButtons(int bitmapId, int imageWidth, int imageHeight, int buttonWidth, int buttonHeight);
  virtual bool SetupButtons(const QImage& strip, int imageWidth, int imageHeight, int buttonWidth, int buttonHeight);
  // Called after each button is added; a subclass may add a separator (addSeparator) here.
  virtual int OnButtonAdded(int bitmapId, int index);
  // The command id of the button under a point of the bar; -1 when none.
  virtual int HitTest(QPoint point) const;
  // The base sends the command to the main window; 0 when there is none.
  virtual std::intptr_t OnButtonCommand(std::uint32_t commandId, int reserved);
  virtual void ReleaseButtons();

  // The command's tip text: its string before the first line break, at most 79 characters.
  static std::string CommandTipText(std::uint32_t commandId);

 private:
  friend class ToolBarButton;
  void RemoveButtons();

  std::vector<std::uint32_t> m_commandIds;
  std::vector<QAction*> m_made;  // the buttons' actions, in the order made
  QImage m_bitmap;
  int m_bitmapId = 0;
};

}  // namespace controls
