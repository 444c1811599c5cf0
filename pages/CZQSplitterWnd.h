#pragma once
// CZQSplitterWnd: the window that holds the panes of a page's unit grid (the multi-chart page's
// charts or rankings) in rows and columns. A pane's table offers it the keys first: Down on the
// last row of a ranking table, or Up on its first, moves the focus into the next or the previous
// ranking table of the grid, which becomes its frame's current view.

#include "platform/RuntimeClass.h"
#include "platform/Window.h"

namespace pages {

class CZQSplitterWnd : public platform::Window, public platform::CObject {
  Q_OBJECT
 public:
  explicit CZQSplitterWnd(QWidget* parent = nullptr);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  // The key a pane offers (its identity, the key code); 1 when the focus moved to another pane.
  int OnPaneKey(platform::WParam pane, std::uint32_t key);
};

}  // namespace pages
