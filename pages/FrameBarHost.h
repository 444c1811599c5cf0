#pragma once
// The docking area of a page frame: a frame whose page has docking bars of its own (the Level-2
// quote page) shows the page inside a bar host, a main-window-like area with the page in the
// middle and the bars docked at its edges. The bar factory is installed by the library of the bars;
// every page frame asks it for its bars once its page is in place.

#include <QtWidgets/QMainWindow>

#include <functional>

namespace childframe {
class CZQChildFrame;
}
namespace views {
class CZQBaseView;
}

namespace pages {

class CFrameBarHost : public QMainWindow {
  Q_OBJECT
 public:
  explicit CFrameBarHost(QWidget* parent);
  // The bars go in the reverse order of their making (the last one to go writes its settings last).
  ~CFrameBarHost() override;

  // Called after the user let go of a bar's edge or a bar he dragged (the end of his resize or
  // move), and after the frame's own resize.
  // The handler gets the point (host coordinates) where the user let go of the mouse.
  void SetResizeEndHandler(std::function<void(QPoint released)> handler) { m_resizeEnd = std::move(handler); }
  // Called after every resize of the host.
  void SetResizeHandler(std::function<void()> handler) { m_resized = std::move(handler); }

 protected:
  bool event(QEvent* event) override;

 private:
  std::function<void(QPoint)> m_resizeEnd;
  QPoint m_released;
  std::function<void()> m_resized;
};

// The frame's bar host, made around the frame's page view when `create` is set (null without a
// page view in the frame's column); null when there is none.
CFrameBarHost* FrameBarHost(childframe::CZQChildFrame& frame, bool create);
// Whether the widget is the bar host of a page frame (its page counts as the frame's own page).
bool IsFrameBarHost(const QWidget* widget);

// Makes the bars a page frame shows beside its page. Nothing until installed.
using ControlBarFactory = std::function<void(childframe::CZQChildFrame& frame, views::CZQBaseView& page)>;
void InstallControlBarFactory(ControlBarFactory factory);
void CreatePageControlBars(childframe::CZQChildFrame& frame, views::CZQBaseView& page);

}  // namespace pages
