#pragma once
// The answers of the test quote server: what it sends for a request packet, independent of any
// socket. A code-table request (0x0101) is answered with the code tables of the server's markets
// (a small sample unless others are set), a code list (0x0A01) is
// answered with its real-time rows and becomes the connection's watch list for pushed updates
// (0x0509 of the sub-kinds 'd', 'e', 'j', 'k', 'l', after a data list 0x0A01 of the moved rows),
// a stock-selection condition (0x0408) with some of its served stocks (the stock pool, key 27190, as a sector file), combined requests (0x8FFE) are answered part by part in one combined answer, the
// start-up requests from the served files (StartupAnswers), the data-maintenance requests
// (0x0403) from the store (DataMaintainAnswers), and every other request goes to the
// installed answerer (the local data provider plugs in there), except the rankings (0x0205,
// 0x020D), worked out from the served instruments' moving prices;
// without one it is answered with its head and no records.

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CodeTablePacket.h"
#include "tools/quoteserver/DataMaintainAnswers.h"
#include "tools/quoteserver/DepthAnswers.h"
#include "tools/quoteserver/InfoAnswers.h"
#include "tools/quoteserver/PublishAnswers.h"
#include "tools/quoteserver/StartupAnswers.h"

namespace quoteserver {

// Maps one request packet to its answer packets; the answers echo the request's first 16 bytes.
using RequestAnswerer = std::function<std::vector<std::string>(std::span<const std::byte> request)>;

inline constexpr std::uint16_t kCombinedType = 0x8FFE;
inline constexpr std::uint16_t kSyncMarkerType = 0x1905;
inline constexpr std::uint16_t kCompressedType = 0x8001;
inline constexpr std::uint16_t kCodeListType = 0x0A01;
inline constexpr std::uint32_t kTradeStreamKey = 0x0A01;
inline constexpr std::uint16_t kPushType = 0x0509;
inline constexpr std::uint16_t kMarketInitType = 0x0101;
// The price alarms' live quotes: answered as 0x0201, with prices that move on each answer.
inline constexpr std::uint16_t kAlarmQuotesType = 0x0A03;
// The index quotes of the status bar: the request names the indices (as a code list does), the
// answer pushes their quotes at once, 0.5 % above their previous closes.
inline constexpr std::uint16_t kIndexPushType = 0x0A02;
// The stocks that meet a stock-selection condition named in the request.
inline constexpr std::uint16_t kConditionType = 0x0408;
inline constexpr std::int16_t kPushSubKind = 100;  // 'd': three 32-bit values per instrument
// Nesting of combined packets that is answered; deeper ones are ignored.
inline constexpr int kMaxCombinedDepth = 4;

// An instrument whose real-time row the server can give.
struct ServedInstrument {
  foundation::StockCode code;
  std::int32_t previousClose = 0;
};

class QuoteAnswers {
 public:
  QuoteAnswers();

  // The markets whose code tables the server sends, and whose instruments it gives rows of.
  void SetMarkets(const std::vector<marketdata::CodeTableMarket>& markets);
  // A whole code-table answer instead (type 0x0101); its head after the type is replaced by the
  // request's.
  void SetCodeTablePacket(std::string packet) { m_codeTable = std::move(packet); }
  void SetInstruments(std::vector<ServedInstrument> instruments) {
    m_instruments = std::move(instruments);
  }
  void SetAnswerer(RequestAnswerer answerer) { m_answerer = std::move(answerer); }
  // Code lists answered with the instruments' real-time rows as the answerer gives them (a store
  // with snapshots behind it), instead of rows that carry only the previous close.
  void SetCodeListRowsFromAnswerer(bool on) { m_codeListRowsFromAnswerer = on; }
  // The files and login reply with which the start-up requests are answered.
  void SetStartupFiles(StartupFiles files) { m_startup = std::move(files); }
  // The loopback information server: forward packets 0x0C0A are answered from its folder, and a
  // login answer is followed by the services announcement 0x0D04. None: both go unanswered.
  void SetInfoAnswers(std::shared_ptr<InfoAnswers> info) { m_info = std::move(info); }
  // The publishing side of the information server (its action texts, item lists, contents,
  // attachments, published and voided items). None: those requests go where the others go.
  void SetPublishAnswers(std::shared_ptr<PublishAnswers> publish) { m_publish = std::move(publish); }
  const PublishAnswers* Publishing() const { return m_publish.get(); }
  bool ServesInfo() const { return m_info != nullptr; }
  // The information site's share of the requests: a request the tap takes (it answers it on
  // another connection) gets no answer here. None: every request is answered here.
  using InformationTap = std::function<bool(std::span<const std::byte> request)>;
  void SetInformationTap(InformationTap tap) { m_infoTap = std::move(tap); }

  // Instruments (by code text) served without a price, as before the open or while suspended:
  // their real-time rows (0x0201, 0x0A01, 0x0A03 and the pushed data lists) carry 0 for the
  // open, high, low and new price, the volume and the amount.
  void SetUnpriced(std::vector<std::string> codes) { m_unpriced = std::move(codes); }

  // The answers to one request; `watch` receives the codes of a code-list request.
  std::vector<std::string> Answer(std::span<const std::byte> request,
                                  std::vector<foundation::StockCode>& watch, int depth = 0) const;
  // One pushed update ('d') for the watched codes (sequence makes the values move).
  std::string Push(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const;
  // A pushed update (0x0509) of a sub-kind: 'd' three 32-bit values, 'e' five 16-bit values of
  // both signs, 'j' and 'k' twelve floats, 'l' nine floats per instrument.
  std::string PushOf(std::int16_t subKind, const std::vector<foundation::StockCode>& watch,
                     std::int32_t sequence) const;
  // A data list (0x0A01) of the watched codes: their rows with the stocks' prices within 2 % of
  // the previous close and growing volumes; empty without codes.
  std::string DataList(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const;
  // Moves the stock rows of a real-time or code-list answer on to the walk's step `sequence`.
  void WalkRows(std::string& answer, std::int32_t sequence) const;
  // The trade stream of the watched markets (0x0A01 with the key 0x0A01): an i16 count at 16 and
  // from 18 one 20-byte trade per stock (code, 2 unused bytes, i16 minute of the day, i32 price, u32
  // shares) for the watched stocks and the served stocks of the watched markets, at most eight;
  // empty without any.
  std::string TradeStream(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const;
  // What the server pushes each interval besides the trade stream: the data list, the books of the watched instruments of
  // book markets (0x0A0A), the pushes 'd', 'e', 'j', 'k', 'l', then the Level-2 records of the watched
  // stocks (0x0A0B).
  std::vector<std::string> Pushes(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const;
  // New abnormal movements of the kinds of the mask (0x0A0C with a zero head), numbered from
  // `first` on, for a connection that keeps the movement list.
  std::string MovementPush(std::uint32_t mask, int first) const;

 private:
  std::vector<std::string> AnswerRequest(std::span<const std::byte> request,
                                         std::vector<foundation::StockCode>& watch, int depth) const;
  // Clears the prices of the unpriced instruments' rows in a real-time answer.
  void ClearUnpricedRows(std::string& answer) const;
  std::vector<std::string> AnswerCombined(std::span<const std::byte> request,
                                          std::vector<foundation::StockCode>& watch,
                                          int depth) const;
  std::string AnswerCodeList(std::span<const std::byte> request,
                             std::vector<foundation::StockCode>& watch) const;
  // The alarm quotes (0x0A03): the real-time rows of the codes, walked on a step per request.
  std::vector<std::string> AnswerAlarmQuotes(std::span<const std::byte> request) const;
  std::string AnswerIndexPush(std::span<const std::byte> request) const;
  std::string AnswerCondition(std::span<const std::byte> request) const;
  const ServedInstrument* FindInstrument(const foundation::StockCode& code) const;
  // The real-time rows of the answerer, one code at a time; none without an answerer.
  RowSource Rows() const;

  std::string m_codeTable;
  std::vector<ServedInstrument> m_instruments;
  // The markets of the code tables, for the data-maintenance requests.
  std::vector<MaintainedMarket> m_maintained;
  RequestAnswerer m_answerer;
  bool m_codeListRowsFromAnswerer = false;
  StartupFiles m_startup;
  std::shared_ptr<InfoAnswers> m_info;
  std::shared_ptr<PublishAnswers> m_publish;
  InformationTap m_infoTap;
  std::vector<std::string> m_unpriced;
  // Counts the alarm-quote answers: each moves the prices one step further.
  mutable std::atomic<int> m_alarmSequence{0};
  // Counts the ranking answers: each moves the ranked prices one step further.
  mutable std::atomic<int> m_rankingStep{0};
};

// Answers every request from the local store of the program folder through the system's own local
// data provider, as the terminal answers it without a server; no answer where the store has none.
// The code tables the provider looks instruments up in must be loaded first.
RequestAnswerer LocalStoreAnswerer();

// A small sample of Shanghai and Shenzhen markets (indices and A shares) of the date.
inline constexpr int kSampleDate = 20240102;
std::vector<marketdata::CodeTableMarket> SampleMarkets(int date);

// The compressed wrapper of an answer: type 0x8001, the compressed length C at 4, the
// uncompressed length at 8, the zlib stream from 12 and one closing zero byte (C + 13 bytes).
std::string CompressAnswer(std::string_view answer);

// The real-time row size of an instrument's market class (code, trade part and type block).
std::size_t RealTimeRowBytes(foundation::MarketType type);

}  // namespace quoteserver
