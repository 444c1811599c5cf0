#pragma once
// The window that holds the browser engine of a main HTML view and receives the engine's
// navigation events before the view does: the process's very first navigation passes unchecked
// (the first page the first HTML view opens), every later navigation of every view runs the view's
// navigation hook once. User-interface thread only.

#include <functional>
#include <string>

#include <QWidget>

#include "html/HtmlHost.h"

namespace html {

class CZQBrowseWnd : public QWidget {
  Q_OBJECT
 public:
  // The hook of the hosting view: (address, flags, target frame, posted bytes, headers, cancel).
  using NavigateHook = std::function<void(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                          const std::string& postData, const std::string& headers, bool& cancel)>;

  explicit CZQBrowseWnd(QWidget* parent = nullptr);
  ~CZQBrowseWnd() override;

  // The events for the engine made inside this window: `events` with its navigation check
  // replaced by the gate, which runs `hook`.
  HtmlHostEvents GateEvents(HtmlHostEvents events, NavigateHook hook);

  // The navigation event: true lets the navigation go on.
  bool BeforeNavigate2(const NavigationRequest& request);

  // The process-wide gate and the last address it saw.
  static bool FirstNavigationSeen();
  static const std::string& LastAddress();
  // Opens the gate again, as at start-up (tests).
  static void ResetNavigationGate();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  NavigateHook m_hook;
};

}  // namespace html
