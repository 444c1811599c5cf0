#pragma once
// The start-up and shutdown of the terminal, one stage after another in the order the program
// depends on. Every hook that a lower library declares is installed by one of these stages, or
// its header says what installs it and what happens without it.
//
//   StartApplication   profile and program folder, command-line words, process services, the
//                      handling of a missing essential library, the control library's services
//   LoadConfiguration  the configuration's defaults, ex-rights mode, page style and schemes
//   InstallDataHooks   what the market-data layer hands on: code-table worker, saved answers,
//                      received files, finance access, the release of the shared stores
//   InstallFormulaEngine  built-in bodies, host allocator, data source, formula-map look-ups
//   CreateMainFrame    the main frame and what it installs (byte blocks, main window, the
//                      request road of the configuration, the connection indicator)
//   OpenFirstPage      the start pages of "FilterMenu.cfg" through the document manager (an empty
//                      page for a kind that cannot be opened), the first frame's data
//                      start-up, then the formula library
//   ShowFirstPage      the window shown, its layout restored, connecting begun
//   Shutdown           timers, leftover temporary files, the code-table worker, the connections,
//                      the page frame's clean-up, the ex-rights mode written back

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>

class CMainFrame;
class QApplication;

namespace foundation {
class CWindowRecordPublisher;
}  // namespace foundation

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CFrameCodeList;
}  // namespace views

namespace pages {
class CZQDocManager;
}  // namespace pages

namespace probe {
class CStartupProbe;
}  // namespace probe

namespace startup {


class CTerminalStartup {
 public:
  explicit CTerminalStartup(QApplication& app);
  ~CTerminalStartup();
  CTerminalStartup(const CTerminalStartup&) = delete;
  CTerminalStartup& operator=(const CTerminalStartup&) = delete;

  // Starts the terminal, runs it until the main frame closes and shuts it down; the exit code.
  int Run();

 private:
  bool StartApplication();
  void LoadConfiguration();
  void InstallDataHooks();
  void CreateMainFrame();
  void OpenFirstPage();
  // The page frame's commands that act on the active page's table.
  void InstallTableCommands();
  // The page shown when no start page could be opened: a frame with an empty view.
  void OpenEmptyPage();
  void ShowFirstPage();
  void Shutdown();

  QApplication& m_app;
  QElapsedTimer m_clock;
  // When the run started, in seconds since 1970: temporary files older than it are leftovers.
  std::int64_t m_runStart = 0;
  QStringList m_words;  // command-line words beginning with '-' or '/', without it
  bool m_probe = false;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<pages::CZQDocManager> m_docManager;
  std::unique_ptr<foundation::CWindowRecordPublisher> m_publisher;
  std::unique_ptr<probe::CStartupProbe> m_probeDriver;
  childframe::CZQChildFrame* m_firstPage = nullptr;
  // The instrument lists of the first page for its view.
  std::unique_ptr<views::CFrameCodeList> m_codeList;
};

// The work of the user's entries that the program itself gives (StartupEntries.cpp): the tool-bar
// toggles, the right-hand information bar and the windows of the program's own commands.
void InstallUserEntries();

// The formula engine's stage (StartupFormula.cpp) and its release at shutdown.
void InstallFormulaEngine();
void ReleaseFormulaEngine();

// Turns the profile value system/"除权设置" into the display flags of the ex-rights adjustment
// (0 none, 1 forward, 2 backward) and writes it back from them.
void LoadExRightsMode();
void SaveExRightsMode();

}  // namespace startup
