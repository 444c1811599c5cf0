#pragma once
// The main frame: an MDI frame with its menu bar and status bar. It owns the MDI area in which
// every page frame opens, and a hidden message window whose handle is the program's main window
// handle: the communication library reports to it, and it relays the page frames' registered
// messages unchanged to the active page frame.

#include <QtWidgets/QMainWindow>

#include "platform/Window.h"

class QMdiArea;
class QMdiSubWindow;
class QLabel;

namespace shell {
class CChildFrameBase;
}  // namespace shell
namespace controls {
class CPPTooltip;
}  // namespace controls

// Menu commands that the main frame hands to the active page frame.
inline constexpr std::uint32_t kCommandConnectMainSite = 30004;  // "连接主站(&C)..."
inline constexpr std::uint32_t kCommandDisconnectAll = 30005;    // "断开连接(&D)"
inline constexpr std::uint32_t kCommandWriteVersionList = 26106;  // Ctrl+Alt+Shift+F11

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The main frame created last that still lives; null before.
  static CMainFrame* Instance();

  QMdiArea* MdiArea() const { return m_mdiArea; }
  // The window that receives the registered messages; its handle is the main window handle.
  platform::Window* MessageWindow() const { return m_messageWindow; }
  platform::WindowHandle MessageHandle() const;

  // Opens a page frame in the MDI area and makes it current.
  QMdiSubWindow* AddPageFrame(shell::CChildFrameBase* frame);

  // Shows a text in the status bar's message pane.
  void SetStatusText(const QString& text);
  QString StatusText() const;
  // Shows which source answers the requests (a server or the local data).
  void SetSourceText(const QString& text);
  QString SourceText() const;

  // The rich tip that windows fill through "ORV_GET_ORVMAIN" (wParam = its number + 500).
  controls::CPPTooltip* RichTip() const { return m_richTip; }

 private:
  void BuildMenus();
  void CreateRichTip();
  void SendToActivePage(std::uint32_t command);

  QMdiArea* m_mdiArea = nullptr;
  QLabel* m_statusPane = nullptr;
  QLabel* m_sourcePane = nullptr;
  platform::Window* m_messageWindow = nullptr;
  controls::CPPTooltip* m_richTip = nullptr;
};
