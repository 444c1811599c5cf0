#pragma once
// The fetch job of the news panel: turns the panel's request and instrument into a feed address,
// fetches and reads the feed on a thread of its own and reports to its listener (IRSSNewsPanel).
// The job's lock guards the listener: the thread holds it while it calls the listener, and
// DetachListener takes it, so a listener that detaches waits for a call in progress and hears
// nothing afterwards. Jobs are shared: the thread keeps its job alive to the end, and whoever
// still holds the job may detach it at any time.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/HttpDownloader.h"
#include "news/RSSFeedReader.h"
#include "platform/Messages.h"

namespace foundation {
class CStockRecord;
}

namespace news {

class IRSSNewsPanel;

// The message the progress sink sends its window (WM_USER + 2), with an RSSProgressInfo in lParam.
inline constexpr platform::MessageId kRSSProgressMessage = 1026;

// What a progress message carries.
struct RSSProgressInfo {
  std::int32_t progress = 0;
  std::int32_t progressMax = 0;
  std::int32_t statusCode = 0;
  const char* statusText = nullptr;
};

// What the panel hands to CRSSNewsSearch::Start.
struct RSSFetchRequest {
  int sequence = 0;              // the panel's running count; nothing reads it
  std::string address;           // always empty
  std::string word;              // the market type as "%x" gives it
  platform::WindowHandle window = 0;
  platform::MessageId message = 0;  // "ORV Comm Data"; carried along
  IRSSNewsPanel* listener = nullptr;
};

// The request the last three bytes of an instrument's second name carry.
struct RSSInstrumentRequest {
  std::int8_t barCount = 0;  // used when above 0
  std::uint8_t period = 0;   // 1 to 5
  char kind = 0;             // 'T' news feed, 'L' chart page
};
RSSInstrumentRequest ReadRSSRequest(const foundation::CStockRecord& instrument);
// Writes the three bytes at the end of the 16-byte second name (its first 13 bytes stay); a bar
// count not above 0 is written as 0.
void WriteRSSRequest(foundation::CStockRecord& instrument, const RSSInstrumentRequest& request);

// The feed address of a request ('T': the default feed by the market class digit of the word; 'L':
// the chart page by period and hour), or empty when the request gives no job. Kind 'L' for market
// type 0x5600 changes the instrument to 0x5606. `hour` is the local hour, 0 to 23.
std::string RSSFeedAddressOf(const RSSFetchRequest& request, foundation::CStockRecord& instrument, int hour);

// The progress sink of one download: reports each step to its window and, with the abort flag set,
// stops the transfer. It lives on the job thread's stack.
class CRSSBindCallback : public foundation::DownloadProgressSink {
 public:
  CRSSBindCallback(platform::WindowHandle window, int abortFlag) : m_window(window), m_abort(abortFlag) {}

  int OnProgress(std::int64_t received, std::int64_t total, int code, int extra) override;
  // The status code a progress message carries: 0 and codes above 24 become 25.
  static int ReportedStatus(int code) { return code == 0 || code > 24 ? 25 : code; }

  int Result() const { return m_result; }
  void SetBufferSize(std::int32_t bytes) { expectedSize = bytes; }
  std::int32_t BufferSize() const { return expectedSize; }
  static constexpr int kAborted = -1;

 private:
  platform::WindowHandle m_window = 0;
  int m_abort = 0;
  int m_result = 0;
};

class CRSSNewsSearch : public std::enable_shared_from_this<CRSSNewsSearch> {
 public:
  using FeedMap = std::vector<std::pair<std::unique_ptr<CRSSOptions>, std::unique_ptr<CRSSOptions>>>;

  // States of the job.
  static constexpr int kStateCreated = 0;
  static constexpr int kStateCancel = 1;
  static constexpr int kStateEnded = 2;
  static constexpr int kStateRunning = 3;

  ~CRSSNewsSearch();

  // A job for the request's feed, its thread started; null when the request gives no job.
  static std::shared_ptr<CRSSNewsSearch> Start(const RSSFetchRequest& request, foundation::CStockRecord& instrument);
  // A job over the feeds, its thread started; null for an empty map.
  static std::shared_ptr<CRSSNewsSearch> Launch(std::unique_ptr<FeedMap> feeds, const RSSFetchRequest& request);
  // From now on the job reports nothing; waits for a report in progress. 0 for a null job.
  static int DetachListener(CRSSNewsSearch* job);

  // The thread body.
  void Run();

  int State() const { return m_state.load(); }
  void RequestCancel() { m_state.store(kStateCancel); }
  const std::string& FeedAddress() const { return m_feed.Text(CRSSOptions::kXmlUrl); }
  platform::MessageId Message() const { return m_message; }
  // Nonzero while the thread works.
  int Running() const { return m_running.load(); }

 private:
  CRSSNewsSearch() = default;

  std::unique_ptr<FeedMap> m_feeds;
  std::atomic<int> m_state{kStateCreated};
  std::atomic<int> m_running{0};
  platform::WindowHandle m_window = 0;
  platform::MessageId m_message = 0;
  IRSSNewsPanel* m_listener = nullptr;
  CRSSOptions m_feed;
  std::mutex m_lock;
};

}  // namespace news
