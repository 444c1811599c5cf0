#pragma once
// The main frame: an MDI frame with its menu bar and status bar. It owns the MDI area in which
// every page frame opens; later parts of the shell wire their bars and commands into it.

#include <QtWidgets/QMainWindow>

class QMdiArea;
class QLabel;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  QMdiArea* MdiArea() const { return m_mdiArea; }
  // Shows a text in the status bar's message pane.
  void SetStatusText(const QString& text);

 private:
  void BuildMenus();

  QMdiArea* m_mdiArea = nullptr;
  QLabel* m_statusPane = nullptr;
};
