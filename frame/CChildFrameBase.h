#pragma once
// What the main frame knows of a page frame: a window in its MDI area that takes the registered
// messages the main frame relays, and the order in which page frames were last activated. The
// page frame itself lives in a higher library and derives from this class.

#include "platform/Window.h"

class CMainFrame;

namespace frame {

class CChildFrameBase : public platform::Window {
  Q_OBJECT
 public:
  // Becomes the most recently activated page frame.
  explicit CChildFrameBase(QWidget* parent = nullptr);
  ~CChildFrameBase() override;

  // Moves the frame to the front of the activation order.
  void NoteActivated();
};

// The active page frame of the main frame (of the process's main frame for null), else the page
// frame activated last that is still a window; null when there is none.
CChildFrameBase* GetActiveChildFrame(const CMainFrame* frame = nullptr);

}  // namespace frame
