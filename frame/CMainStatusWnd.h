#pragma once
// CMainStatusWnd: the index cells of the main window's status bar. Each shown group of the index
// bar (groups one and two always, three and four by their show flags) has a cell; every interval
// all cells step on to the next filled slot of their group. The settings come from the index
// bar's file (IndexBarSettings.h); EditIndexBarSettings opens the settings dialog through the
// installed editor and applies what it returns. A cell shows its instrument's price, change and
// amount from the instrument's summary, overridden by the pushed index quotes handed in.
// User-interface thread only.

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"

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

// The values part of a cell: the price, the change ("+" or "-" first for a rise or a fall) and the
// amount in hundred millions, e.g. "3065.43 +15.25 1234.5亿". `priceUnit` ≤ 0 counts as 1; "" while
// neither a price nor a previous close is known.
std::string IndexBarValueText(std::int32_t last, std::int32_t previousClose, double amount, int priceUnit);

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

  // A pushed quote of an instrument (its last price and amount): the cells show it from now on.
  void TakeIndexQuote(const foundation::StockCode& code, std::int32_t last, double amount);
  // The known instruments of the filled slots of the shown groups, each once: the codes whose
  // quotes the bar asks to be pushed.
  std::vector<const foundation::CStockRecord*> ShownInstruments() const;

  bool IsStepping() const { return m_timer.isActive(); }
  int CellCount() const;
  // The text of a cell: "" for a cell that is hidden.
  std::string CellText(int cell) const;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The text of a group's slot at the current step: the next filled slot from there on.
  std::string GroupText(const IndexBarSettings& settings, int group);
  // The values part of a known instrument's cell.
  std::string ValueText(const foundation::CStockRecord& stock) const;

  struct PushedIndexQuote {
    std::int32_t last = 0;
    double amount = 0;
  };

  std::array<QLabel*, 4> m_cells{};
  QTimer m_timer;
  QTimer m_nameRetry;
  // Looks every second whether the cells' figures changed (a previous close that came after the
  // pushed price).
  QTimer m_figures;
  bool m_namesMissing = false;
  std::map<std::string, PushedIndexQuote> m_pushed;  // by trimmed code text
};

}  // namespace frame
