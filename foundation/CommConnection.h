#pragma once
// One configured connection of the communication manager: its channel, its 1000 ms status and
// keep-alive timer, and its place in the rotation through the kind's server sites.
//
// A live link is probed every 11 ticks; while the link is down the timer goes through the kind's
// sites in turn, at most one attempt every 11 ticks and never while the library reports an
// attempt in progress. After three attempts in a row that brought no link up the spacing doubles
// with each further one, up to a minute, so that servers that keep failing are not hammered; a
// link that is up starts the count over. The connection never starts a worker thread.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CWorkThreadObj.h"
#include "foundation/CommChannel.h"
#include "platform/LiveTokens.h"
#include "platform/Messages.h"

class QTimer;

namespace foundation {

class CCommManager;

// The parts of another subsystem's site-override record that the manager reads.
struct CommSiteOverride {
  std::string text1;    // first site text
  std::string text2;    // second site text
  std::int32_t port = 0;
  std::string address;
  std::int32_t value = 0;  // copied to the parameters by SwitchSite
};

inline constexpr int kConnectionTimerMs = 1000;
// The longest spacing of the timer's attempts while the link stays down, in ticks.
inline constexpr int kMaxAttemptSpacingTicks = 60;

class CCommConnection : public CWorkThreadObj {
 public:
  CCommConnection(platform::WindowHandle window, int kind, std::int32_t serverType,
                  int prerequisiteKind, const CommSiteOverride* siteOverride,
                  CCommManager* manager, std::uint16_t value);
  // Stops the timer and destroys the channel, which disconnects a live handle.
  ~CCommConnection() override;

  // Kills the timer first.
  int StopThread() override;

  // Creates, initialises and loads the channel; see the manager's documentation.
  int Open(platform::WindowHandle window, std::int32_t serverType,
           const CommSiteOverride* siteOverride, std::uint16_t value);
  // Kills a running timer; with start sets the 1000 ms timer. On the global manager the kind's
  // status then follows the link.
  void SetReconnectTimer(bool start);
  // One tick of the timer (tests call it directly).
  void OnTimer();

  int Kind() const { return m_kind; }
  std::int32_t ServerType() const { return m_serverType; }
  int PrerequisiteKind() const { return m_prerequisiteKind; }
  CCommChannel* Channel() const { return m_channel.get(); }
  void DestroyChannel() { m_channel.reset(); }
  platform::WindowHandle OwnerWindow() const { return m_window; }
  // The timer's id (the connection's live token) while it runs, else 0.
  platform::LiveToken TimerId() const { return m_timerId; }

  bool m_initialAttempt = true;
  bool m_pending = true;
  std::string m_siteName;
  bool m_startSiteChosen = false;
  int m_countdown = 0;
  std::string m_errorText;
  std::int32_t m_loginFlags = 0;
  // Attempts of the timer since the link was last seen up.
  int m_failedAttempts = 0;

 private:
  bool IsConnectedNow();
  void SetStatus(int value);
  void Rotate();
  // The countdown after an attempt: `usual` while few attempts failed in a row, then the spacing
  // doubled for each further one, at most kMaxAttemptSpacingTicks ticks. Counts the attempt.
  int CountdownAfterAttempt(int usual);

  platform::WindowHandle m_window = 0;
  int m_kind = 0;
  std::int32_t m_serverType = 0;
  int m_prerequisiteKind = -1;
  std::unique_ptr<CCommChannel> m_channel;
  platform::LiveToken m_timerId = 0;
  CCommManager* m_manager = nullptr;
  platform::ScopedLiveToken<CCommConnection> m_token{this};
  std::unique_ptr<QTimer> m_timer;
};

}  // namespace foundation
