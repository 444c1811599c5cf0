#pragma once
// COrvSystemTray: the holder of the program's notification-area entry (one instance for the whole
// program). It keeps whether the entry was added, the entry's data and the window that a click on
// the entry brings back. The program adds no entry, so icon changes asked of it change nothing.

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <cstdint>

#include "platform/Window.h"

namespace controls {

class COrvSystemTray : public platform::Window {
  Q_OBJECT
 public:
  // The entry's data, as the notification area keeps it.
  struct NotifyData {
    std::uint32_t iconId = 0;
    std::uint32_t flags = 0;
    platform::MessageId callbackMessage = 0;
    QIcon icon;
  };
  static constexpr std::uint32_t kFlagIcon = 0x2;

  COrvSystemTray();
  ~COrvSystemTray() override;

  // The program's one instance, made on first use.
  static COrvSystemTray& Instance();

  // Changes the entry's icon; false, and nothing changed, while no entry was added.
  bool SetIcon(const QIcon& icon);
  bool IsAdded() const { return m_added; }
  const NotifyData& Data() const { return m_data; }
  QWidget* Target() const { return m_target; }

  // A mouse message of the entry (`mouseMessage` in its low word): a press, a double click or a
  // right release brings the target window (the main window unless one is set) back to the front.
  // 0 for another entry's id, else 1.
  virtual platform::LResult OnTrayNotification(platform::WParam id, platform::LParam mouseMessage);

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  bool m_added = false;
  NotifyData m_data;
  QPointer<QWidget> m_target;
};

}  // namespace controls
