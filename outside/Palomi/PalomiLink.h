#pragma once
// One connection of the communication library: a TCP socket to a quote server, worked by its own
// thread. The thread connects, signs in, reads frames and reports every change to the owner
// window as "ORV Comm Data" events; the owner's calls (send, keep-alive, status) only queue work
// for it, so they never wait on the network.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "foundation/OutsideRecords.h"
#include "outside/Palomi/WireFrame.h"

namespace palomi {

// Link states as OrvGetConnectStatus reports them.
enum class LinkState : int { kClosed = 0, kConnecting = 1, kSigningIn = 2, kUp = 3 };

inline constexpr int kDefaultLinkTimeoutSeconds = 30;
inline constexpr int kConnectTimeoutMs = 10000;
inline constexpr int kLoginTimeoutMs = 15000;
// Queued outgoing bytes beyond this are refused.
inline constexpr std::size_t kMaxQueuedBytes = 64u * 1024 * 1024;

class Link {
 public:
  Link(std::int32_t handle, const CommParams& params);
  ~Link();  // stops and joins the thread
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  bool Start();
  // Stops the thread and waits for it; no event is reported after it returns. On the owner's
  // user-interface thread the wait keeps serving the events the thread sends meanwhile.
  void Stop();

  LinkState State() const { return m_state.load(); }
  // Queues one request packet; false unless the link is up and the queue has room.
  bool SendPacket(const void* data, std::size_t length);
  // The keep-alive probe: false when the link is not up or no whole frame (answer or keep-alive
  // answer) has arrived for too long (the link is then dropped).
  bool KeepAlive();
  int LastError() const { return m_lastError.load(); }

 private:
  void Run();
  bool ConnectSocket();
  bool SignIn();
  void Serve();
  bool ReadSome(std::string& reason);
  bool HandleFrames(std::string& reason);
  bool WriteAll(const std::string& bytes, int timeoutMs);
  bool WaitReadable(int timeoutMs);
  bool FlushQueue();
  void Close(const std::string& reason, bool failedAttempt, bool final);
  void DeliverNotice(std::span<const std::byte> payload);
  void Deliver(CommEvent& event);
  void DeliverStatus(const std::string& text);
  void Wake();

  const std::int32_t m_handle;
  const std::string m_address;
  const std::uint16_t m_port;
  const std::int32_t m_serverType;
  const std::string m_user;
  const std::string m_terminal;
  const std::uint32_t m_window;
  const CommWindowHost* const m_host;
  const int m_timeoutSeconds;
  std::uint32_t m_message = 0;

  std::thread m_thread;
  std::atomic<bool> m_closing{false};
  std::atomic<bool> m_ended{false};
  std::atomic<LinkState> m_state{LinkState::kClosed};
  std::atomic<int> m_lastError{0};
  std::atomic<std::int64_t> m_lastFrameMs{0};  // when the last whole frame arrived
  std::atomic<bool> m_dropRequested{false};
  FrameDecoder m_decoder;
  bool m_announced = false;  // the answer being received has had its part event
  int m_socket = -1;
  int m_wake[2] = {-1, -1};

  std::mutex m_queueMutex;
  std::deque<std::string> m_queue;  // whole frames
  std::size_t m_queuedBytes = 0;
  std::string m_sending;            // the frame being written
  std::size_t m_sent = 0;
};

std::int64_t NowMs();

}  // namespace palomi
