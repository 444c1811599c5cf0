#pragma once
// The send queue of the information-server requests. Requests leave at least 40 ms apart, as the
// information servers expect; a request that comes sooner waits here and a timer releases it, so
// the user-interface thread never sleeps for the spacing. User-interface thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QTimer;

namespace foundation {

class ZiXunSendQueue {
 public:
  static constexpr std::chrono::milliseconds kSpacing{40};
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Hands one forward packet to the connection (by default the channel of connection kind 1; a
  // request for which no channel exists when it is released is dropped).
  using Sender = std::function<void(std::span<const std::byte> forward)>;

  ZiXunSendQueue();
  ~ZiXunSendQueue();
  ZiXunSendQueue(const ZiXunSendQueue&) = delete;
  ZiXunSendQueue& operator=(const ZiXunSendQueue&) = delete;

  // The queue of the process, behind SendZiXunRequest.
  static ZiXunSendQueue& Process();

  // Queues the packet (nothing for an empty one) and sends what is due.
  void Push(std::vector<std::byte> forward);
  // Sends the waiting packet when its time has come; the time until the next one is due, or -1
  // when none waits. The timer calls it; tests may call it with their own clock.
  std::int64_t ReleaseDue();
  std::size_t Waiting() const { return m_waiting.size(); }

  // Tests replace the clock and the sender; an empty function restores the default.
  void SetClock(Clock clock);
  void SetSender(Sender sender);

 private:
  void Schedule(std::int64_t delayMs);

  std::deque<std::vector<std::byte>> m_waiting;
  std::chrono::steady_clock::time_point m_lastSent{};
  bool m_sentAny = false;
  Clock m_clock;
  Sender m_sender;
  std::unique_ptr<QTimer> m_timer;
};

}  // namespace foundation
