#pragma once
// The price alarms as the rest of the program reaches them: InstallPriceAlarms (at start-up) gives
// the page frames their alarm host commands 40 (on 1 / off 0), 41 (show the list) and 42 (the
// settings sheet), the live-quote requests of the alarm stocks, and the status-bar cell "预警"
// that marks new hits while the list is hidden.

#include <string>

#include "platform/Window.h"

class QStatusBar;

namespace screening {

class CDlgHQAlarmList;

// The status-bar cell: "Compile Data" (0, 0) marks it (a hit the hidden list did not show),
// (1, any) clears it.
class AlarmNoticeWindow : public platform::Window {
  Q_OBJECT
 public:
  explicit AlarmNoticeWindow(QWidget* parent = nullptr);
  bool Marked() const { return m_marked; }
  QSize sizeHint() const override;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;

 private:
  bool m_marked = false;
};

// Installs the hook and the quote requests; the store is "Setting/HqAlarm.Dat" (or `storePath`).
void InstallPriceAlarms(std::string storePath = {});
// Places the notice cell in a status bar and enters it as the frame's alarm indicator.
AlarmNoticeWindow* AddAlarmNotice(QStatusBar* bar);
// The one list, created hidden on first use; null before.
CDlgHQAlarmList* AlarmListDialog();
CDlgHQAlarmList* EnsureAlarmListDialog();
// Destroys the list (its store is saved).
void ClosePriceAlarms();

}  // namespace screening
