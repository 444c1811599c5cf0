#pragma once
// CMainStatusWnd: the index cells of the main window's status bar. Each shown group of the index
// bar (groups one and two always, three and four by their show flags) has a cell; every interval
// all cells step on to the next filled slot of their group. The settings come from the index
// bar's file (IndexBarSettings.h); EditIndexBarSettings opens the settings dialog through the
// installed editor and applies what it returns. User-interface thread only.

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <array>
#include <functional>
#include <string>

class QLabel;

namespace frame {

struct IndexBarSettings;

// The dialog "指数条设置": edits the global record's slots and show flags in place on OK and
// returns true; the interval in seconds goes in and comes back. The settings dialogs install it
// at start-up; without it the command says that the dialog is not available.
struct IndexBarDialogValues {
  int seconds = 0;
  bool showGroup3 = false;
  bool showGroup4 = false;
};
using IndexBarEditorHook = std::function<bool(QWidget* parent, IndexBarDialogValues& values)>;
IndexBarEditorHook InstallIndexBarEditor(IndexBarEditorHook hook);

class CMainStatusWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CMainStatusWnd(QWidget* parent = nullptr);
  ~CMainStatusWnd() override;

  // The status window of the main frame, or null.
  static CMainStatusWnd* Instance();

  // Opens the settings dialog with the bar's interval and show flags; after OK stores them, saves
  // the file, goes back to the first slot and steps again when the interval is above 0. False when
  // the dialog was cancelled or is not there.
  bool EditIndexBarSettings();
  // The connections menu at the screen point: every connection with its sites, "断开所有",
  // "通讯设置..." and "全部重新连接..." (the last two greyed without a page frame), and the choice
  // carried out.
  void ShowConnectMenu(QPoint screenPoint);
  // Shows the settings' current state again (the cells of the shown groups at the current step).
  void Refresh();
  // One step on, as the interval's timer does.
  void Step();
  // Stops stepping, then starts again with the settings' interval when it is above 0.
  void RestartTimer();

  bool IsStepping() const { return m_timer.isActive(); }
  int CellCount() const;
  // The text of a cell: "" for a cell that is hidden.
  std::string CellText(int cell) const;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The text of a group's slot at the current step: the next filled slot from there on.
  std::string GroupText(const IndexBarSettings& settings, int group);

  std::array<QLabel*, 4> m_cells{};
  QTimer m_timer;
  QTimer m_nameRetry;
  bool m_namesMissing = false;
};

}  // namespace frame
