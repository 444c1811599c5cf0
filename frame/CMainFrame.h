#pragma once
// The main frame: an MDI frame with its menu bar and status bar. It owns the MDI area in which
// every page frame opens, and a hidden message window whose handle is the program's main window
// handle: the communication library reports to it, and it relays the page frames' registered
// messages unchanged to the active page frame.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPoint>
#include <QtWidgets/QMainWindow>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/GlobalHotKey.h"
#include "platform/Window.h"
#include "frame/MenuCommands.h"

class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QMenu;

namespace frame {
class CAnimatedPictureCtrl;
class CChildFrameBase;

// The page-file commands of the menu (57600 new, 57601 open, 57602 close, 57603 save, 57604 save
// as) reach the pages through this hook, which the start-up installs; without it they answer that
// pages are not available.
using PageCommandHook = std::function<bool(std::uint32_t command, QWidget* parent)>;
void InstallPageCommandHook(PageCommandHook hook);
bool RunPageCommand(std::uint32_t command, QWidget* parent);
// A right click on the menu bar shows the active page's menu at the screen point through this
// hook, which the start-up installs; true when a menu was shown.
using MenuBarMenuHook = std::function<bool(QPoint screen)>;
void InstallMenuBarMenuHook(MenuBarMenuHook hook);
bool ShowMenuBarMenu(QPoint screen);
}  // namespace frame
namespace controls {
class CPPTooltip;
class CFlatToolBar;
}  // namespace controls

// One item of the main window's menus: its text and command (MainMenus.cpp).
struct MainMenuItem {
  const char* text;  // null: a separator
  std::uint32_t command;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The main frame created last that still lives; null before.
  static CMainFrame* Instance();

 Q_SIGNALS:
  // The user closed the main frame and said yes: the program ends. A window shown after it (a
  // signal's pop-up queued before the close) must not keep the program running.
  void Closed();

 public:

  QMdiArea* MdiArea() const { return m_mdiArea; }
  // The window that receives the registered messages; its handle is the main window handle.
  platform::Window* MessageWindow() const { return m_messageWindow; }
  platform::WindowHandle MessageHandle() const;

  // Opens a page frame in the MDI area and makes it current.
  QMdiSubWindow* AddPageFrame(frame::CChildFrameBase* frame);

  // Shows a text in the status bar's message pane.
  void SetStatusText(const QString& text);
  // The connection's progress in the message pane (value < 0 failed, 0 sent, 1 done, between them
  // the share received). A prompt shown there (a job's report, a server's notice) stands for
  // kPromptHoldMs before the progress takes the pane again; a failure takes it at once.
  void ShowConnectionProgress(double value);
  static constexpr qint64 kPromptHoldMs = 10000;
  // The caption: the program's title, followed by the page's title when it has one.
  void UpdateMainTitle(const std::string& pageTitle);
  QString StatusText() const;
  // Shows which source answers the requests (a server or the local data).
  void SetSourceText(const QString& text);
  QString SourceText() const;
  // Told of every change of the source text (the start-up probe listens).
  void SetSourceTextListener(std::function<void(const QString&)> listener);

  // The host commands of the formula library: command 0 answers the formula host table of the
  // configuration, every other command goes to the active page frame; 0 without one.
  std::intptr_t OnFormulaHostCommand(std::int32_t command, std::intptr_t argument);

  // Closing asks "是否退出系统？" while this switch is on and the option "关闭系统时候显示提示" is set.
  void SetExitConfirmation(bool on) { m_confirmExit = on; }
  // The window layout in the UI-state file "Fenno.UIstate" of the settings folder: written when
  // the frame closes, read back when the first page is shown.
  bool SaveLayout() const;
  bool RestoreLayout();
  static std::string LayoutFilePath();

  // The rich tip that windows fill through "ORV_GET_ORVMAIN" (wParam = its number + 500).
  controls::CPPTooltip* RichTip() const { return m_richTip; }

  // The main tool bar (resource 30859) and the line-study tool bar (30860, "画线工具条"): shown or
  // hidden by the window menu and Ctrl+X; their buttons send their commands to the active page.
  // The line-study bar is made hidden; both are loaded when the frame is made.
  void ToggleMainToolBar();
  void ToggleDrawToolBar();
  bool IsMainToolBarShown() const;
  bool IsDrawToolBarShown() const;
  controls::CFlatToolBar* DrawToolBar() const { return m_drawToolBar; }

  // The picture at the right end of the status bar: "home.gif" of the settings folder, loaded and
  // played at start-up; hidden when the file is missing or is no picture. false then.
  bool ShowHomePicture();
  frame::CAnimatedPictureCtrl* HomePicture() const { return m_homePicture; }

  // Binds the quick-hide chord of the option "快速隐藏热键" again: desktop-wide where the desktop
  // lets a program bind one, else while a window of the program has the focus.
  void RegisterHotKeys();
  bool QuickHideActsEverywhere() const;
  // The quick-hide chord: hides the main window (minimises it where the chord acts only while the
  // program has the focus, so that the window stays reachable), with the prompt of the option
  // "快速隐藏时候显示提示"; pressed again, shows it as it was.
  void ToggleQuickHide();
  // The icon of the program's windows (and of the main window) from the program's icon file, the
  // one the user changed when there is one.
  static void ApplyProgramIcon();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A key that reaches the main window itself (no page has the keyboard focus, as after a dialog
  // closed) goes on to the active page frame, which hands it to its page: no typed key is lost.
  void keyPressEvent(QKeyEvent* event) override;
  // Activated with no widget holding the focus, the main window gives it to the active page frame.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  // Adds items that send their commands to the active page frame (MainMenus.cpp).
  void AddCommandItems(QMenu* menu, std::span<const MainMenuItem> items);
  void AddAccelerators();
  void CreateRichTip();
  void CreateToolBars();
  // Registers the rich tip of the quote-source pane of the status bar (its text and place).
  void UpdateSourceTip();
  void SendToActivePage(std::uint32_t command);

  QMdiArea* m_mdiArea = nullptr;
  QLabel* m_statusPane = nullptr;
  // When the pane last took a text other than the connection's progress.
  QElapsedTimer m_promptShown;
  QLabel* m_sourcePane = nullptr;
  frame::CAnimatedPictureCtrl* m_homePicture = nullptr;
  controls::CFlatToolBar* m_mainToolBar = nullptr;
  controls::CFlatToolBar* m_drawToolBar = nullptr;
  platform::Window* m_messageWindow = nullptr;
  controls::CPPTooltip* m_richTip = nullptr;
  std::function<void(const QString&)> m_sourceListener;
  bool m_confirmExit = true;
  platform::GlobalHotKey* m_quickHideKey = nullptr;
  Qt::WindowStates m_stateBeforeHide;
};
