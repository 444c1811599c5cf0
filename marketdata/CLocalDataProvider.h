#pragma once
// CLocalDataProvider: answers request packets from the local store (bar files, the market
// snapshot stores, the indexed tick and trend files, the OTHER folder, finance files) with answers
// of the servers' own shapes, so that nothing downstream can tell a local answer from a server's.
// Each answer echoes the request's first 16 bytes and is delivered synchronously as two
// "ORV Comm Data" events (answer state 1, then 4). It also saves server answers into the store
// (AnswerSaver.cpp) and reads bars for callers that only want bars.
//
// Requests are untrusted: every body field is read only after the packet has been checked to hold
// it, and a code that cannot name a plain file never reaches a path. Nothing is kept between
// requests apart from the owner and its message.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/PacketTypes.h"
#include "marketdata/CBarSource.h"
#include "marketdata/DayRecord.h"
#include "foundation/OutsideRecords.h"
#include "platform/LiveTokens.h"
#include "platform/Messages.h"

namespace marketdata {

// The record of a store command (0x0C11) as the local communication library receives it.
struct StoreCommand {
  std::uint32_t tradingDate = 0;
  const std::byte* answer = nullptr;
  std::int32_t receivedLength = 0;
  std::int32_t totalLength = 0;
};

class CLocalDataProvider : public CBarSource {
 public:
  // Receives each answer event where there is no owner window (the test quote server).
  using AnswerSink = std::function<void(const CommEvent& event)>;

  // A provider only for reading bars: no owner, the store's paths not initialised.
  CLocalDataProvider();
  // A provider that answers requests to the owner window with the message.
  CLocalDataProvider(platform::WindowHandle owner, platform::MessageId message);
  ~CLocalDataProvider() override;
  CLocalDataProvider(const CLocalDataProvider&) = delete;
  CLocalDataProvider& operator=(const CLocalDataProvider&) = delete;

  // The 32-bit handle that names this provider in events and in the local library.
  std::int32_t Handle() const { return static_cast<std::int32_t>(m_token.Token()); }
  void SetAnswerSink(AnswerSink sink) { m_sink = std::move(sink); }

  // Answers a request; a combined packet (0x8FFE) part by part. 1, or 0 when a combined packet is
  // shorter than its parts (nothing answered then). Answers are delivered during the call.
  int HandleRequest(std::span<const std::byte> packet, int answerAll);
  // Answers one packet: 0 handled or dropped, -2 when it is shorter than its head states.
  int HandleOne(std::span<const std::byte> packet, int answerAll);
  // The answer of one packet without delivering it (empty: no answer). The same checks apply.
  std::vector<std::byte> BuildAnswer(std::span<const std::byte> packet, int answerAll) const;

  // Saves a complete answer (received length positive and equal to the total) into the store.
  void StoreAnswer(const StoreCommand& command);
  // Writes an answer into the store by its type. tradingDate is not used.
  static void SaveAnswer(std::span<const std::byte> answer, std::uint32_t tradingDate);
  // Writes a whole bar series as the bar file of the period key (20 bytes: units i16 at 0, kind
  // i16 at 10, StockCode at 12). 1 when written.
  static int SaveBarsAfterClose(std::span<const std::byte> periodKey, std::span<const DayRecord> bars);

  // The bars of a bar request (head and 24-byte body), in the calling thread's compressor: mode 0
  // the bars selected by skip and wanted, mode 1 the whole file compressed to the period, mode 2
  // the whole file as stored (skip must be 0). Null on failure. Valid until the next read in the
  // same mode on this thread.
  static const std::vector<DayRecord>* ReadDayData(std::span<const std::byte> request,
                                                   const foundation::BarRequestBody& body, int mode,
                                                   int adjust);
  // The whole day file of the StockCode at byte 20 of the record.
  static const std::vector<DayRecord>* ReadAllDayBars(std::span<const std::byte> record);

  // CBarSource: the day-bar file of the code below the folder being installed (set here); the
  // path given to Open is not used.
  bool Open(const std::string& path, const std::atomic<int>* keepRunning) override;
  bool ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) override;
  void SetInstallFolder(std::string folder) { m_installFolder = std::move(folder); }

  // Answers 0x0101 (or a null packet) with the index overview (type 0x0A02). true when sent.
  bool AnswerIndexOverview(std::span<const std::byte> packet);

 private:
  void DeliverAnswer(std::span<const std::byte> bytes);
  void SendToOwner(platform::WParam wParam, const CommEvent& event);

  platform::WindowHandle m_owner = 0;
  platform::MessageId m_message = 0;
  AnswerSink m_sink;
  std::string m_installFolder;
  platform::ScopedLiveToken<CLocalDataProvider> m_token{this};
};

// The answer builders, one per request group. Each returns the answer bytes, or nothing.
namespace local_answers {
using Answer = std::vector<std::byte>;
Answer AnswerBars(std::span<const std::byte> packet);
// The monitor engines' requests, several answers each: the series of every instrument and period
// of a bar request (0x1400: 16 echoed bytes, the 24-byte bar body whose first 20 bytes are the
// series key, the count at 40, the 40-byte bars), and the latest quote of every instrument of a
// quote request (0x0A10 or 0x0A0F, answered as 0x0A10: the code at 8, the count 1 at 16, one
// 20-byte record). Empty for a short request or counts the bytes do not hold.
std::vector<Answer> AnswerMonitorBars(std::span<const std::byte> packet);
std::vector<Answer> AnswerMonitorQuotes(std::span<const std::byte> packet);
// Either of the two by the request's type; empty for any other type.
std::vector<Answer> AnswerMonitorRequest(std::span<const std::byte> packet);
Answer AnswerTicks(std::span<const std::byte> packet);
// The order-size flow of the day (0x0B07 for the instrument at byte 8, 0x0A0E for the count at 16
// of instruments from byte 20) from the stored trades of the table's day: an instrument without
// trades has a record of zeros, one the code tables lack none.
Answer AnswerOrderFlow(std::span<const std::byte> packet);
// The bid/ask trades of a day from the instrument's stored book records ("tend/" ".bso", the
// 0x0602 record of 96 bytes: time, shares per lot, the day's volume, price, a futures record's
// open interest in bytes 12-15, five bid and five ask levels): 0x0602 as stored, 0x0607 as the
// 84-byte Hong Kong record and 0x0608 as the 58-byte futures record. The body names the code,
// the records skipped from the newest, the count (0: all) and the day (0: the table's date).
Answer AnswerHistoryTrend(std::span<const std::byte> packet);
// The limit prices (0x0207) of an instrument of the code tables, from its previous close: the
// count 1 at 16, the code at 20, the upper limit at 28 and the lower at 32 (0 and 0 for an
// instrument without limits).
Answer AnswerLimitPrices(std::span<const std::byte> packet);
// The day's statistics (0x0606, 68 bytes) of an instrument from its snapshot and day bars: the
// minutes traded at 16, the day's volume, amount (float) and latest price, the trades, the 10-,
// 20- and 50-day average closes, the one-month and one-year highs and lows; zeros for an
// instrument the store does not hold.
Answer AnswerDayStatistics(std::span<const std::byte> packet);
inline constexpr std::size_t kDayStatisticsAnswerBytes = 68;
inline constexpr std::size_t kBookRecordBytes = 96;
inline constexpr std::size_t kHongKongBookRecordBytes = 84;
inline constexpr std::size_t kFuturesBookRecordBytes = 58;
inline constexpr std::size_t kLimitPriceAnswerBytes = 36;
Answer AnswerDayRecords16(std::span<const std::byte> packet);
Answer AnswerGenFile(std::span<const std::byte> packet);
// The trend of a day (0x0304, and 0x0309 of the two leading indices) as the last such answer was
// kept ("tend/" ".ten3"); today's (day 0) without that file from the snapshot store.
Answer AnswerTendFile(std::span<const std::byte> packet);
// Today's trend of an instrument in the day-trend layout, from its snapshot record and its
// stored minute points: the market's date at 16, the previous close at 20, the now-data at 24,
// the point count at 136 and from 140 one 20-byte point a minute (price, cumulative volume and
// the running average's distance from the previous close in ten-thousandths, as a float).
Answer AnswerDayTrendOfStore(std::span<const std::byte> packet);
inline constexpr std::size_t kDayTrendPointsAt = 140;
inline constexpr std::size_t kDayTrendPointBytes = 20;
Answer AnswerFinance(std::span<const std::byte> packet);
Answer AnswerMss(std::span<const std::byte> packet);
// Information text files (0x0501 to 0x0504).
Answer AnswerTextFile(std::span<const std::byte> packet);
// From the snapshot stores.
Answer AnswerIndexOverview(std::span<const std::byte> packet);
Answer AnswerRealTime(std::span<const std::byte> packet);
Answer AnswerFieldRows(std::span<const std::byte> packet);
Answer AnswerSortedPage(std::span<const std::byte> packet);
// A sector index's members ranked by one kind (0x020E), from the stocks of the stores.
Answer AnswerBlockRanking(std::span<const std::byte> packet);
// The N-minute ranking of a market (0x020D), and the comprehensive rankings (0x0205) where no
// answer of the server was kept, from the stocks of the stores and their rows.
Answer AnswerMinuteRanking(std::span<const std::byte> packet);
Answer AnswerRanking(std::span<const std::byte> packet);
Answer AnswerTrend(std::span<const std::byte> packet);
Answer AnswerTrendVolumes(std::span<const std::byte> packet);
Answer AnswerTrendValues(std::span<const std::byte> packet);
Answer AnswerTickHead(std::span<const std::byte> packet);
Answer AnswerDetailItems(std::span<const std::byte> packet);

// Whether the packet is of the expected type (0: any) and holds a request head and at least
// `minimum` body bytes, both by its stated count and by the bytes actually present.
bool ValidateRequest(std::span<const std::byte> packet, std::size_t minimum, std::uint16_t expectedType);
// The packet's body (from byte 20) as far as the packet holds it.
std::span<const std::byte> RequestBody(std::span<const std::byte> packet);
// A zeroed answer of `length` bytes whose first 16 bytes echo the request.
Answer EchoedAnswer(std::span<const std::byte> request, std::size_t length);
}  // namespace local_answers

}  // namespace marketdata
