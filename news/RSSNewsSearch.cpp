#include "news/RSSNewsSearch.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "news/RSSFeedHosts.h"
#include "news/RSSNewsPanel.h"
#include "platform/Threads.h"

namespace news {
namespace {

constexpr std::size_t kRssSecondNameBytes = 16;
constexpr std::uint16_t kRssGoldMarket = 0x5600;
constexpr std::uint16_t kRssGoldMarketShown = 0x5606;

int RssLocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

// The default feed (0-based) of a market class digit.
int RssFeedIndexOfWord(const std::string& word) {
  const char digit = word.empty() ? 0 : word[0];
  switch (digit) {
    case '1':
    case '2': return 1;
    case '4': return 2;
    case '5': return 3;
    case '8': return 4;
    default: return 0;
  }
}

}  // namespace

RSSInstrumentRequest ReadRSSRequest(const foundation::CStockRecord& instrument) {
  std::string name = instrument.GetSecondName();
  name.resize(kRssSecondNameBytes, '\0');
  RSSInstrumentRequest request;
  request.barCount = static_cast<std::int8_t>(name[13]);
  request.period = static_cast<std::uint8_t>(name[14]);
  request.kind = name[15];
  return request;
}

void WriteRSSRequest(foundation::CStockRecord& instrument, const RSSInstrumentRequest& request) {
  std::string name = instrument.GetSecondName();
  name.resize(kRssSecondNameBytes, '\0');
  // A count not above 0 is not used: it is written as 0, which the name's text keeps.
  name[13] = static_cast<char>(request.barCount > 0 ? request.barCount : 0);
  name[14] = static_cast<char>(request.period);
  name[15] = request.kind;
  instrument.SetSecondName(name);
}

std::string RSSFeedAddressOf(const RSSFetchRequest& request, foundation::CStockRecord& instrument, int hour) {
  const RSSInstrumentRequest wanted = ReadRSSRequest(instrument);
  if (wanted.kind == 'T') return DefaultRSSFeeds()[static_cast<std::size_t>(RssFeedIndexOfWord(request.word))];
  if (wanted.kind != 'L') return {};
  const char* period = nullptr;
  int count = 0;
  switch (wanted.period) {
    case 1: period = "1m"; count = (hour + 1) * 60; break;
    case 2: period = "5m"; count = (hour + 1) * 12; break;
    case 3: period = "15m"; count = (hour + 1) * 4; break;
    case 4: period = "30m"; count = (hour + 1) * 2; break;
    case 5: period = "60m"; count = hour + 1; break;
    default: return {};
  }
  if (wanted.barCount > 0) count = wanted.barCount;
  foundation::StockCode code = instrument.Code();
  if (code.marketType == kRssGoldMarket) {
    code.marketType = kRssGoldMarketShown;
    instrument.SetCode(code);
  }
  return FormatRSSChartAddress(code.marketType, code.GetCodeText(), period, count);
}

int CRSSBindCallback::OnProgress(std::int64_t received, std::int64_t total, int code, int) {
  RSSProgressInfo info;
  info.progress = static_cast<std::int32_t>(received);
  info.progressMax = static_cast<std::int32_t>(total);
  info.statusCode = ReportedStatus(code);
  if (m_window != 0 && platform::IsWindowAlive(m_window)) {
    platform::SendMessage(m_window, kRSSProgressMessage, 0, reinterpret_cast<platform::LParam>(&info));
  }
  if (m_abort == 1) {
    m_result = kAborted;
    return 1;
  }
  return 0;
}

CRSSNewsSearch::~CRSSNewsSearch() = default;

std::shared_ptr<CRSSNewsSearch> CRSSNewsSearch::Start(const RSSFetchRequest& request,
                                                      foundation::CStockRecord& instrument) {
  const std::string address = RSSFeedAddressOf(request, instrument, RssLocalHour());
  if (address.empty()) return nullptr;
  auto feeds = std::make_unique<FeedMap>();
  auto feed = std::make_unique<CRSSOptions>(address);
  feed->Text(CRSSOptions::kTitle) = request.word;
  auto value = std::make_unique<CRSSOptions>();
  value->CopyFrom(*feed);
  feeds->emplace_back(std::move(feed), std::move(value));
  return Launch(std::move(feeds), request);
}

std::shared_ptr<CRSSNewsSearch> CRSSNewsSearch::Launch(std::unique_ptr<FeedMap> feeds, const RSSFetchRequest& request) {
  if (feeds == nullptr || feeds->empty()) return nullptr;
  std::shared_ptr<CRSSNewsSearch> job(new CRSSNewsSearch());
  job->m_feeds = std::move(feeds);
  job->m_window = request.window;
  job->m_message = request.message;
  job->m_listener = request.listener;
  job->m_feed.CopyFrom(*job->m_feeds->front().second);
  job->m_state.store(kStateCreated);
  job->m_running.store(1);
  if (!platform::StartDetachedThread([job] { job->Run(); })) {
    // No thread: the job ends here, telling its listener as a finished job would.
    std::lock_guard<std::mutex> hold(job->m_lock);
    job->m_listener = nullptr;
    return nullptr;
  }
  return job;
}

int CRSSNewsSearch::DetachListener(CRSSNewsSearch* job) {
  if (job == nullptr) return 0;
  std::lock_guard<std::mutex> hold(job->m_lock);
  job->m_listener = nullptr;
  return 1;
}

void CRSSNewsSearch::Run() {
  CRSSBindCallback sink(m_window, m_state.load());
  m_state.store(kStateRunning);
  bool stoppedEarly = false;
  for (auto& [key, feed] : *m_feeds) {
    if (m_state.load() == kStateCancel) {
      stoppedEarly = true;
      break;
    }
    const std::string& url = feed->Text(CRSSOptions::kXmlUrl);
    if (url.empty()) continue;
    sink.SetBufferSize(static_cast<std::int32_t>(kRSSFeedByteLimit));
    auto reader = std::make_unique<CRSSFeedReader>(url, feed.get(), &sink);
    if (sink.Result() == CRSSBindCallback::kAborted) {
      stoppedEarly = true;
      break;
    }
    reader->Channel().link = url;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_listener != nullptr) {
      m_listener->DeliverItems(reader->Items());
      m_listener->JobFinished(this);
    }
  }
  if (stoppedEarly) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_listener != nullptr) m_listener->JobFinished(this);
  }
  m_running.store(0);
  m_state.store(kStateEnded);
}

}  // namespace news
