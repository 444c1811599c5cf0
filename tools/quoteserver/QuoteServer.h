#pragma once
// The test quote server: serves quote requests over the communication library's framing on a
// loopback port, on its own thread. It signs clients in with a login answer of their server
// type, answers requests through QuoteAnswers, compresses large answers, pushes updates for the
// codes of each client's last code list, and can be told to drop or stall its connections.
// Test and demonstration equipment: it listens on 127.0.0.1 only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/StockCode.h"
#include "outside/Palomi/WireFrame.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {

struct ServerOptions {
  std::uint16_t port = 0;  // 0: any free port
  std::int16_t serverId = 1;
  std::int32_t loginFlags = 0x01;  // the kinds a client of this server may have served here
  std::uint16_t capability = 0;
  std::string requiredUser;        // when set, other user names are refused
  // When set, every sign-in is refused with this reason (fault tests: an empty or a huge reason).
  std::optional<std::string> refusal;
  std::size_t compressAbove = 4096;  // answers longer than this go compressed; 0: never
  int pushIntervalMs = 1000;         // 0: no pushed updates
  int commentaryIntervalMs = 0;      // pushed real-time commentary to signed-in clients; 0: none
  // The server also plays the information site: the intraday information lists go out on the
  // information connections (InfoConnectionLists.h) instead of the quote connection.
  bool informationSite = false;
  // The connections the login answer reports (current and most, with flag 0x800 at byte 10 and
  // the six status words after a variable part that takes the rest of the answer: its length
  // overlays the id and capability words, which then read 18 and 0); none: no load reported.
  std::optional<std::pair<std::int32_t, std::int32_t>> load;
};

class QuoteServer {
 public:
  explicit QuoteServer(ServerOptions options = {});
  ~QuoteServer();
  QuoteServer(const QuoteServer&) = delete;
  QuoteServer& operator=(const QuoteServer&) = delete;

  // Binds 127.0.0.1 and starts serving; false with the reason when it cannot.
  bool Start(std::string* error = nullptr);
  void Stop();
  std::uint16_t Port() const { return m_port; }

  // Closes every client connection at once (the clients see the link break).
  void DropConnections();
  // A stalled server keeps its connections but reads, answers and pushes nothing.
  void SetStalled(bool stalled);
  // Sends `bytes` raw on every connection (fault tests: garbage, oversized heads).
  void SendRaw(std::string bytes);
  // Sends every client a file answer (0x0505) of that name and content, as a server
  // pushes a settings file.
  void SendFile(const std::string& name, const std::string& content);
  // Sends every client a server text message (0x0104) marked for the pop-up message page; the
  // text in UTF-8.
  void SendPopupText(const std::string& text);
  // Sends every client a server text message (0x0104) for the notice window; the text in UTF-8.
  void SendNoticeText(const std::string& text);
  // Sends every client an information prompt (0x0906, 340 bytes): the item's index in its list,
  // its file path and its title (UTF-8), dated 2026-12-17 09:30:00.
  void SendInfoPrompt(const std::string& title, const std::string& path, std::int32_t index);
  // Sends every client an alarm notice (notice 1032) with an alarm item per code: the condition
  // and the price text of each, the extra value its position.
  struct AlarmItem {
    foundation::StockCode code;
    std::string condition;  // UTF-8
    std::string price;      // UTF-8
  };
  void SendAlarmNotice(const std::vector<AlarmItem>& items);

  // Set before Start.
  QuoteAnswers& Answers() { return m_answers; }

  // The connections accepted since the start.
  int ConnectionCount() const { return m_connections.load(); }
  int RequestCount() const { return m_requests.load(); }
  int LoginCount() const { return m_logins.load(); }
  // Every request received, the parts of combined ones one by one, in the order they came.
  std::vector<std::string> ReceivedRequests() const;

 private:
  struct Client;
  void Run();
  void Wake();
  bool Handle(Client& client, const palomi::Frame& frame);
  void Queue(Client& client, const std::string& packet);

  ServerOptions m_options;
  QuoteAnswers m_answers;
  std::uint16_t m_port = 0;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_drop{false};
  std::atomic<bool> m_stalled{false};
  std::atomic<int> m_connections{0};
  std::atomic<int> m_requests{0};
  std::atomic<int> m_logins{0};
  // The information connections' lists still to send (the server's thread only).
  std::vector<std::string> m_infoLists;
  std::mutex m_rawMutex;
  std::string m_raw;
  mutable std::mutex m_logMutex;
  std::vector<std::string> m_received;
};

}  // namespace quoteserver
