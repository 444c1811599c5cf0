#pragma once
// The browser engine behind the terminal's own HTML pages, seen through one small interface: a
// host shows one page in a widget, tells its owner about navigations (which the owner may refuse),
// finished loads, titles, new windows and history changes, and runs page scripts. Scripts run
// asynchronously: a call returns at once and the optional completion receives the script's value
// later on the user-interface thread; nothing waits in a nested loop. User-interface thread only.

#include <functional>
#include <memory>
#include <string>

#include <QVariant>

class QWidget;

namespace html {

// One navigation the page is about to make.
struct NavigationRequest {
  std::string url;
  bool userClicked = false;   // a link the user clicked (else typed, reloaded, scripted)
  bool mainFrame = true;      // the top document, not a frame inside it
  bool postedForm = false;    // a form submission
};

// What a host tells its owner. Every member may be empty.
struct HtmlHostEvents {
  // true lets the navigation go on; false cancels it.
  std::function<bool(const NavigationRequest& request)> navigation;
  // The top document finished loading (ok false: the load failed), with its address.
  std::function<void(bool ok, const std::string& url)> loadFinished;
  std::function<void(const std::string& title)> titleChanged;
  // A page asked for a new window for the address; the new window is not opened by the host.
  std::function<void(const std::string& url)> newWindow;
  std::function<void(bool canGoBack, bool canGoForward)> historyChanged;
  // A text input of the page (in any frame) gained or lost the keyboard focus, as a script in the
  // page reports it; the owner keeps the last answer, so that its key decisions stay synchronous.
  std::function<void(bool focused)> textInputFocus;
};

class HtmlHost {
 public:
  virtual ~HtmlHost() = default;
  // The widget that shows the page (owned by the widget tree it was created in).
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const std::string& url) = 0;
  // Shows the html text as a document whose address is `baseUrl`.
  virtual void SetHtml(const std::string& htmlText, const std::string& baseUrl) = 0;
  // Runs a script in the top document; `done` gets its value (an invalid QVariant when the script
  // failed or answered nothing).
  virtual void RunScript(const std::string& script, std::function<void(const QVariant&)> done = {}) = 0;
  // Hands the page a key press (a Qt key code with its modifiers), as if typed.
  virtual void SendKey(int key, Qt::KeyboardModifiers modifiers) = 0;
  virtual void GoBack() = 0;
  virtual void Reload() = 0;
  virtual std::string Url() const = 0;
  virtual std::string Title() const = 0;
  // Whether the page may read files of this computer (off for pages that come from a server).
  virtual void SetLocalFileAccess(bool) {}

  // --- The browser page's commands (the other hosts do nothing) ---
  virtual void GoForward() {}
  virtual void Stop() {}
  // The page's zoom factor (1 the page's own size).
  virtual double ZoomFactor() const { return 1.0; }
  virtual void SetZoomFactor(double) {}
  // Copies the page's selection to the clipboard.
  virtual void Copy() {}
  // Prints the page after the desktop's print dialog (nothing when it is cancelled).
  virtual void Print() {}
  // Saves the page whole (its text and its pictures) into the file.
  virtual void SavePage(const std::string&) {}
};

// Makes a host whose widget is a child of `parent`.
using HtmlHostFactory = std::function<std::unique_ptr<HtmlHost>(QWidget* parent, HtmlHostEvents events)>;

// The engine's host (the default) unless a test put its own factory in place, or a blank host that
// shows no page where the engine cannot start in this process (platform::BrowserEngineProblem);
// answers the factory that was there before.
HtmlHostFactory SetHtmlHostFactory(HtmlHostFactory factory);
std::unique_ptr<HtmlHost> CreateHtmlHost(QWidget* parent, HtmlHostEvents events);

// The text as a script string literal (quotes, backslashes, line ends and "</" escaped).
std::string ScriptString(const std::string& text);

}  // namespace html
