#include "tools/quoteserver/QuoteAnswers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "platform/ByteReader.h"
#include "marketdata/RankingAnswers.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/AttachmentAnswers.h"
#include "tools/quoteserver/DataMaintainAnswers.h"
#include "tools/quoteserver/DepthAnswers.h"
#include "tools/quoteserver/FoldedBars.h"
#include "tools/quoteserver/FundFlowFeed.h"
#include "tools/quoteserver/HongKongAnswers.h"
#include "tools/quoteserver/PastDayTrend.h"
#include "tools/quoteserver/MovementFeed.h"
#include "tools/quoteserver/PickAndCommentaryFeed.h"

namespace quoteserver {
namespace {

constexpr std::size_t kHeadBytes = 20;
constexpr std::size_t kEchoBytes = 16;
// The condition answer: the codes' length L at 48, (L - 4) / 8 codes from 56.
constexpr std::size_t kConditionNameOffset = 24;
constexpr std::size_t kConditionNameBytes = 32;
constexpr std::size_t kConditionLengthOffset = 48;
constexpr std::size_t kConditionCodesOffset = 56;
constexpr std::size_t kMaxConditionCodes = 8;
// A stock-pool request (a condition request with the key 27190) is answered with the pool as a
// sector file: its name at 16, the file's length at 48 and the file from 52, a code-form sector
// file (the tag 888, then the 8-byte codes).
constexpr std::uint32_t kStockPoolKey = 27190;
constexpr std::size_t kConditionKeyOffset = 4;
constexpr std::size_t kPoolNameOffset = 16;
constexpr std::size_t kPoolLengthOffset = 48;
constexpr std::int32_t kSectorCodesTag = 888;
// The most codes a code list may name.
constexpr int kMaxWatchedCodes = 4096;
constexpr std::uint16_t kRealTimeRowsType = 0x0201;
// The pushed prices walk in steps that repeat after this many pushes.
constexpr std::int32_t kWalkPeriod = 41;
constexpr foundation::MarketType kBondSubType = 3;

// The price step of a security, in thousandths of a yuan: a cent for shares and bonds, a
// thousandth for B shares (sub-type 2) and funds (sub-type 4).
std::int32_t WalkTickOf(foundation::MarketType type) {
  const auto subType = type & 0x000F;
  return subType == 2 || subType == 4 ? 1 : 10;
}

// An answer head: the request's first 16 bytes with the answer's type, then 4 bytes.
platform::ByteWriter AnswerHead(std::span<const std::byte> request, std::uint16_t type) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(std::min(request.size(), kEchoBytes)));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kEchoBytes);
  return writer;
}

}  // namespace

QuoteAnswers::QuoteAnswers() { SetMarkets(SampleMarkets(kSampleDate)); }

RequestAnswerer LocalStoreAnswerer() {
  auto provider = std::make_shared<marketdata::CLocalDataProvider>(platform::WindowHandle{0}, platform::MessageId{0});
  return [provider](std::span<const std::byte> request) -> std::vector<std::string> {
    // The store's trend file holds only the last day: a past day comes from its minute bars.
    if (std::optional<std::string> past = AnswerPastDayTrend(request)) return {std::move(*past)};
    // The store keeps the base bars of a period: a server folds them into the period asked for.
    if (std::optional<std::string> folded = AnswerFoldedBars(request)) return {std::move(*folded)};
    // The monitor engines' requests bring one answer per instrument (and period).
    if (const auto monitor = marketdata::local_answers::AnswerMonitorRequest(request); !monitor.empty()) {
      std::vector<std::string> answers;
      for (const auto& answer : monitor) answers.emplace_back(reinterpret_cast<const char*>(answer.data()), answer.size());
      return answers;
    }
    const std::vector<std::byte> answer = provider->BuildAnswer(request, 1);
    if (answer.empty()) return {};
    std::string bars(reinterpret_cast<const char*>(answer.data()), answer.size());
    // Day bars come with the fund-flow feed of their dates.
    if (std::optional<std::string> feed = FundFlowFeedFor(request, bars)) return {std::move(bars), std::move(*feed)};
    return {std::move(bars)};
  };
}

std::size_t RealTimeRowBytes(foundation::MarketType type) {
  std::size_t block = 112;
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassHongKong: block = 108; break;
    case foundation::kMarketClassFutures:
    case foundation::kMarketClassForeign: block = 96; break;
    case foundation::kMarketClassForex: block = 24; break;
    default: block = foundation::IsIndexOrOtherStock(type) ? 80 : 112; break;
  }
  return 8 + 24 + block;
}

std::vector<marketdata::CodeTableMarket> SampleMarkets(int date) {
  using foundation::StockCode;
  marketdata::CodeTableMarket shanghai;
  shanghai.name = "上海证券交易所";
  shanghai.marketType = 0x1100;
  shanghai.date = date;
  shanghai.entries = {marketdata::MakeTypeEntry("上证指数", 0x1100),
                      marketdata::MakeTypeEntry("上证A股", 0x1101)};
  shanghai.instruments = {
      {StockCode(0x1100, "000001"), "上证指数", 3000000, 0},
      {StockCode(0x1101, "600000"), "浦发银行", 7100, 0},
      {StockCode(0x1101, "600036"), "招商银行", 30500, 0},
      {StockCode(0x1101, "600519"), "贵州茅台", 1700000, 0},
  };
  shanghai.FillEntryRanges();
  marketdata::CodeTableMarket shenzhen;
  shenzhen.name = "深圳证券交易所";
  shenzhen.marketType = 0x1200;
  shenzhen.date = date;
  shenzhen.entries = {marketdata::MakeTypeEntry("深证指数", 0x1200),
                      marketdata::MakeTypeEntry("深证A股", 0x1201)};
  shenzhen.instruments = {
      {StockCode(0x1200, "399001"), "深证成指", 10000000, 0},
      {StockCode(0x1201, "000001"), "平安银行", 10500, 0},
      {StockCode(0x1201, "000002"), "万科Ａ", 9800, 0},
  };
  shenzhen.FillEntryRanges();
  return {shanghai, shenzhen};
}

void QuoteAnswers::SetMarkets(const std::vector<marketdata::CodeTableMarket>& markets) {
  m_codeTable = marketdata::WriteCodeTablePacket(markets);
  m_instruments.clear();
  m_maintained.clear();
  for (const marketdata::CodeTableMarket& market : markets) {
    MaintainedMarket& maintained = m_maintained.emplace_back();
    maintained.type = market.marketType;
    maintained.name = market.name;
    for (const marketdata::CodeTableInstrument& instrument : market.instruments) maintained.instruments.push_back(instrument.code);
    for (const marketdata::CodeTableInstrument& instrument : market.instruments) {
      m_instruments.push_back({instrument.code, instrument.previousClose});
    }
  }
}

std::string QuoteAnswers::AnswerCondition(std::span<const std::byte> request) const {
  // The stocks of a condition: every third one of the served stocks (indices aside), from a start
  // that the condition's name decides, at most eight.
  std::uint32_t start = 0;
  for (std::size_t i = kConditionNameOffset; i < std::min(request.size(), kConditionNameOffset + kConditionNameBytes); ++i) {
    start += static_cast<std::uint8_t>(request[i]);
  }
  std::vector<foundation::StockCode> codes;
  std::uint32_t position = 0;
  for (const ServedInstrument& instrument : m_instruments) {
    if (foundation::IsIndexOrOtherStock(instrument.code.marketType) ||
        foundation::GetMarketClass(instrument.code.marketType) != foundation::kMarketClassStock) {
      continue;
    }
    if ((position++ + start) % 3 == 0 && codes.size() < kMaxConditionCodes) codes.push_back(instrument.code);
  }
  platform::ByteReader key(request);
  std::uint32_t keyValue = 0;
  if (key.Seek(kConditionKeyOffset) && key.ReadU32LE(keyValue) && keyValue == kStockPoolKey) {
    platform::ByteWriter pool = AnswerHead(request, kConditionType);
    const std::size_t named = std::min(request.size(), kConditionNameOffset + kConditionNameBytes);
    const std::span<const std::byte> name =
        named > kConditionNameOffset ? request.subspan(kConditionNameOffset, named - kConditionNameOffset)
                                     : std::span<const std::byte>();
    pool.WriteBytes(name);
    pool.WriteZeros(kPoolLengthOffset - kPoolNameOffset - name.size());
    pool.WriteU32LE(static_cast<std::uint32_t>(4 + 8 * codes.size()));
    pool.WriteI32LE(kSectorCodesTag);
    for (const foundation::StockCode& code : codes) foundation::WriteStockCode(pool, code);
    return pool.ToString();
  }
  platform::ByteWriter answer = AnswerHead(request, kConditionType);
  answer.WriteZeros(kConditionLengthOffset - kEchoBytes);
  answer.WriteI32LE(static_cast<std::int32_t>(4 + 8 * codes.size()));
  answer.WriteZeros(kConditionCodesOffset - kConditionLengthOffset - 4);
  for (const foundation::StockCode& code : codes) foundation::WriteStockCode(answer, code);
  return answer.ToString();
}

std::string QuoteAnswers::MovementPush(std::uint32_t mask, int first) const {
  return MovementAnswer({}, m_instruments, mask, first, kPushedMovements);
}

RowSource QuoteAnswers::Rows() const {
  if (!m_answerer) return {};
  return [this](const foundation::StockCode& code) -> std::optional<std::string> {
    // The row a real-time request (0x0201) of the one code gets.
    platform::ByteWriter request;
    request.WriteU16LE(kRealTimeRowsType);
    request.WriteZeros(6);
    foundation::WriteStockCode(request, code);
    request.WriteI16LE(1);
    request.WriteZeros(2);
    foundation::WriteStockCode(request, code);
    const std::vector<std::string> answers = m_answerer(request.Bytes());
    const std::size_t length = RealTimeRowBytes(code.marketType);
    if (answers.size() != 1 || answers[0].size() < kHeadBytes + length) return std::nullopt;
    return answers[0].substr(kHeadBytes, length);
  };
}

const ServedInstrument* QuoteAnswers::FindInstrument(const foundation::StockCode& code) const {
  for (const ServedInstrument& instrument : m_instruments) {
    if (instrument.code == code) return &instrument;
  }
  return nullptr;
}

std::vector<std::string> QuoteAnswers::Answer(std::span<const std::byte> request,
                                              std::vector<foundation::StockCode>& watch,
                                              int depth) const {
  std::vector<std::string> answers = AnswerRequest(request, watch, depth);
  if (!m_unpriced.empty()) {
    for (std::string& answer : answers) ClearUnpricedRows(answer);
  }
  return answers;
}

void QuoteAnswers::ClearUnpricedRows(std::string& answer) const {
  if (answer.size() < kHeadBytes) return;
  const auto* head = reinterpret_cast<const std::byte*>(answer.data());
  const std::uint16_t type = foundation::PacketTypeOf(std::span<const std::byte>(head, answer.size()));
  if (type != kRealTimeRowsType && type != kAlarmQuotesType && type != kCodeListType) return;
  if (type == kCodeListType && foundation::PacketKeyOf(std::span<const std::byte>(head, answer.size())) == kTradeStreamKey) {
    return;
  }
  auto* bytes = reinterpret_cast<std::byte*>(answer.data());
  std::size_t at = kHeadBytes;
  while (at + 8 <= answer.size()) {
    platform::ByteReader reader(std::span<const std::byte>(bytes + at, answer.size() - at));
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    const std::size_t length = RealTimeRowBytes(code.marketType);
    if (length < 56 || at + length > answer.size()) break;
    if (std::find(m_unpriced.begin(), m_unpriced.end(), code.GetCodeText()) != m_unpriced.end()) {
      // Open, high, low, new price, volume and amount (32 to 56).
      std::fill(bytes + at + 32, bytes + at + 56, std::byte{0});
    }
    at += length;
  }
}

std::vector<std::string> QuoteAnswers::AnswerRequest(std::span<const std::byte> request,
                                                     std::vector<foundation::StockCode>& watch,
                                                     int depth) const {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  // The 4-byte marker that closes a batch of an auxiliary connection comes back as it went.
  if (request.size() == 4 && reader.ReadU16LE(type) && type == kSyncMarkerType) return {std::string("\x05\x19\0\0", 4)};
  reader = platform::ByteReader(request);
  type = 0;
  if (request.size() < kEchoBytes || !reader.ReadU16LE(type)) return {};
  if (m_infoTap && m_infoTap(request)) return {};
  if (m_publish) {
    if (auto published = m_publish->Answer(request)) return std::move(*published);
  }
  switch (type) {
    case kCombinedType:
      return AnswerCombined(request, watch, depth);
    case kMarketInitType: {
      if (m_codeTable.size() < kHeadBytes) {
        // No markets: the head, a market count of 0 and the answer (not pushed) flag.
        platform::ByteWriter head = AnswerHead(request, kMarketInitType);
        head.WriteZeros(kHeadBytes - kEchoBytes);
        return {head.ToString()};
      }
      std::string answer = m_codeTable;
      // The answer echoes the request's head after its type.
      std::memcpy(answer.data() + 2, request.data() + 2, kEchoBytes - 2);
      return {answer};
    }
    case kCodeListType:
      return {AnswerCodeList(request, watch)};
    case kConditionType:
      return {AnswerCondition(request)};
    case kAlarmQuotesType:
      return AnswerAlarmQuotes(request);
    case kDataMaintainType:
      return AnswerDataMaintain(request, m_maintained);
    case kPushedDataType:
      return AnswerPushedData(request);
    case kIndexPushType:
      return {AnswerIndexPush(request)};
    case kStockPickType:
      if (auto answer = AnswerStockPick(request)) return {std::move(*answer)};
      return {};
    case kMovementListType: {
      const std::optional<std::uint32_t> mask = MovementMaskOf(request);
      if (!mask) return {};
      return {MovementAnswer(request, m_instruments, *mask, 0, kListedMovements)};
    }
    default:
      break;
  }
  if (type == kBrokerQueueType || type == kHKStatisticsType || type == kAveragePriceType) {
    foundation::StockCode code;
    if (request.size() >= 16) code = foundation::StockCode::FromBytes(request.subspan(8).first<8>());
    const ServedInstrument* instrument = FindInstrument(code);
    if (auto answer = AnswerHongKongRequest(request, instrument != nullptr ? instrument->previousClose : 0)) {
      return {std::move(*answer)};
    }
  }
  if (type == marketdata::kRankingType || type == marketdata::kMinuteRankingType ||
      type == marketdata::kBlockRankingType) {
    std::vector<marketdata::RankedInstrument> members;
    members.reserve(m_instruments.size());
    // With a data store behind it the rankings rank the served rows' own quotes, so a ranked price
    // and rise are those the lists show.
    const RowSource rows = Rows();
    for (const ServedInstrument& instrument : m_instruments) {
      marketdata::RankedInstrument member{instrument.code, instrument.previousClose};
      if (const std::optional<std::string> row = rows ? rows(instrument.code) : std::nullopt; row && row->size() >= 56) {
        platform::ByteReader values(std::as_bytes(std::span<const char>(row->data(), row->size())));
        std::int32_t close = 0;
        float amount = 0.0F;
        values.Seek(24);
        values.ReadI32LE(close);
        values.Seek(36);
        values.ReadI32LE(member.high);
        values.ReadI32LE(member.low);
        values.ReadI32LE(member.price);
        values.Seek(52);
        values.ReadF32LE(amount);
        if (close > 0) member.previousClose = close;
        member.amount = amount;
        // The book's five levels of each side, as the panel's 委比 counts them.
        for (std::size_t side = 0; side < 2 && row->size() >= 136; ++side) {
          double& volume = side == 0 ? member.bidVolume : member.askVolume;
          for (std::size_t level = 0; level < 5; ++level) {
            std::int32_t levelVolume = 0;
            values.Seek(56 + 40 * side + 8 * level + 4);
            values.ReadI32LE(levelVolume);
            volume += std::max(levelVolume, 0);
          }
        }
      }
      members.push_back(member);
    }
    // Each answer moves the prices one step on.
    const int step = m_rankingStep++;
    std::string answer = type == marketdata::kRankingType         ? marketdata::AnswerRanking(request, members, step)
                         : type == marketdata::kMinuteRankingType ? marketdata::AnswerMinuteRanking(request, members, step)
                                                                  : marketdata::AnswerBlockRanking(request, members, step);
    if (!answer.empty()) return {std::move(answer)};
  }
  if (type == kBrokerSeatType) {
    std::vector<foundation::StockCode> hongKong;
    for (const ServedInstrument& instrument : m_instruments) {
      if (foundation::GetMarketClass(instrument.code.marketType) == foundation::kMarketClassHongKong) {
        hongKong.push_back(instrument.code);
      }
    }
    if (auto answer = AnswerBrokerSeatRequest(request, hongKong)) return {std::move(*answer)};
  }
  if (type == kLevel2QuoteType || type == kLevel2CodeListType) {
    if (auto answer = AnswerLevel2Request(request, Rows())) return {std::move(*answer)};
  }
  if (type == kFuturesDepthType) {
    if (auto answer = AnswerFuturesDepth(request, Rows())) return {std::move(*answer)};
  }
  if (m_info && type == foundation::kInfoForwardType) return m_info->Answer(request);
  if (auto startup = AnswerStartupRequest(request, m_startup)) return *startup;
  // The attachments of the sample information item.
  if (auto attachment = AnswerAttachmentRequest(request)) return *attachment;
  if (m_answerer) return m_answerer(request);
  platform::ByteWriter head = AnswerHead(request, type);
  head.WriteZeros(kHeadBytes - kEchoBytes);
  return {head.ToString()};
}

std::vector<std::string> QuoteAnswers::AnswerCombined(std::span<const std::byte> request,
                                                      std::vector<foundation::StockCode>& watch,
                                                      int depth) const {
  if (depth >= kMaxCombinedDepth) return {};
  platform::ByteReader reader(request);
  std::int16_t count = 0;
  reader.Seek(16);
  if (!reader.ReadI16LE(count) || count <= 0) return {};
  std::vector<std::uint16_t> lengths(static_cast<std::size_t>(count));
  for (auto& length : lengths) {
    std::int16_t value = 0;
    if (!reader.ReadI16LE(value) || value < 0) return {};
    length = static_cast<std::uint16_t>(value);
  }
  std::vector<std::string> answers;
  for (std::uint16_t length : lengths) {
    std::span<const std::byte> part;
    if (!reader.ReadBytes(length, part)) break;  // a part beyond the packet ends the walk
    for (std::string& a : Answer(part, watch, depth + 1)) answers.push_back(std::move(a));
  }
  // The answers go back in one combined answer; any that does not fit a 16-bit length goes alone.
  std::vector<std::string> alone;
  std::vector<std::string> joined;
  for (std::string& a : answers) {
    (a.size() <= 0x7FFF && joined.size() < 0x7FFF ? joined : alone).push_back(std::move(a));
  }
  if (!joined.empty()) {
    platform::ByteWriter writer = AnswerHead(request, kCombinedType);
    writer.WriteI16LE(static_cast<std::int16_t>(joined.size()));
    for (const std::string& a : joined) writer.WriteI16LE(static_cast<std::int16_t>(a.size()));
    for (const std::string& a : joined) writer.WriteBytes(a);
    alone.insert(alone.begin(), writer.ToString());
  }
  return alone;
}

std::string QuoteAnswers::AnswerCodeList(std::span<const std::byte> request,
                                         std::vector<foundation::StockCode>& watch) const {
  platform::ByteReader reader(request);
  std::int16_t count = 0;
  reader.Seek(16);
  reader.ReadI16LE(count);
  reader.Seek(kHeadBytes);
  watch.clear();
  for (int i = 0; i < std::min<int>(count, kMaxWatchedCodes); ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    watch.push_back(code);
  }
  if (m_answerer && m_codeListRowsFromAnswerer) {
    // With a data store behind it the rows are the instruments' real-time rows, as a request of
    // type 0x0201 for the same codes gets them (its 16-bit count with two zero bytes reads as
    // the code list's 32-bit count).
    std::vector<std::byte> rowsRequest(request.begin(), request.end());
    platform::ByteWriter type{std::span<std::byte>(rowsRequest)};
    type.WriteU16LE(kRealTimeRowsType);
    std::vector<std::string> rows = m_answerer(rowsRequest);
    if (rows.size() == 1 && rows[0].size() >= kHeadBytes) {
      platform::ByteWriter patch{std::span<std::byte>(reinterpret_cast<std::byte*>(rows[0].data()), rows[0].size())};
      patch.WriteU16LE(kCodeListType);
      return rows[0];
    }
  }
  platform::ByteWriter writer = AnswerHead(request, kCodeListType);
  writer.WriteI32LE(static_cast<std::int32_t>(watch.size()));
  for (const foundation::StockCode& code : watch) {
    const std::size_t start = writer.Size();
    foundation::WriteStockCode(writer, code);
    const ServedInstrument* instrument = FindInstrument(code);
    writer.WriteZeros(16);
    writer.WriteI32LE(instrument ? instrument->previousClose : 0);  // previous close at 24
    writer.WriteZeros(RealTimeRowBytes(code.marketType) - (writer.Size() - start));
  }
  return writer.ToString();
}

std::string QuoteAnswers::AnswerIndexPush(std::span<const std::byte> request) const {
  // Records of 32 bytes from byte 20: the code, the price, the volume, the amount (f32) and six
  // 16-bit words, with the count at byte 16.
  constexpr std::size_t kIndexRecordBytes = 32;
  constexpr float kAmount = 1.2345e11F;
  platform::ByteReader reader(request);
  std::int16_t count = 0;
  reader.Seek(16);
  reader.ReadI16LE(count);
  reader.Seek(kHeadBytes);
  std::vector<const ServedInstrument*> served;
  for (int i = 0; i < std::min<int>(count, kMaxWatchedCodes); ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    if (const ServedInstrument* instrument = FindInstrument(code)) served.push_back(instrument);
  }
  platform::ByteWriter writer = AnswerHead(request, kIndexPushType);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(served.size()));
  writer.WriteZeros(2);
  // With a data store behind it an index's price and amount are those of its real-time row (the
  // latest price at 44, the amount at 52), so the index bar and the lists show the same numbers.
  constexpr std::size_t kRowLatestAt = 44;
  constexpr std::size_t kRowAmountAt = 52;
  const RowSource rows = Rows();
  for (const ServedInstrument* instrument : served) {
    std::int32_t price = instrument->previousClose + instrument->previousClose / 200;
    float amount = kAmount;
    if (const std::optional<std::string> row = rows ? rows(instrument->code) : std::nullopt;
        row.has_value() && row->size() >= kRowAmountAt + 4) {
      platform::ByteReader values(std::as_bytes(std::span<const char>(row->data(), row->size())));
      std::int32_t latest = 0;
      float rowAmount = 0.0F;
      values.Seek(kRowLatestAt);
      values.ReadI32LE(latest);
      values.Seek(kRowAmountAt);
      values.ReadF32LE(rowAmount);
      if (latest > 0) {
        price = latest;
        amount = rowAmount;
      }
    }
    const std::size_t start = writer.Size();
    foundation::WriteStockCode(writer, instrument->code);
    writer.WriteI32LE(price);
    writer.WriteI32LE(0);
    writer.WriteF32LE(amount);
    writer.WriteZeros(kIndexRecordBytes - (writer.Size() - start));
  }
  return writer.ToString();
}

std::vector<std::string> QuoteAnswers::AnswerAlarmQuotes(std::span<const std::byte> request) const {
  if (!m_answerer) return {};
  std::vector<std::byte> rowsRequest(request.begin(), request.end());
  platform::ByteWriter type{std::span<std::byte>(rowsRequest)};
  type.WriteU16LE(kRealTimeRowsType);
  std::vector<std::string> rows = m_answerer(rowsRequest);
  if (rows.size() != 1 || rows[0].size() < kHeadBytes) return {};
  std::string& answer = rows[0];
  platform::ByteWriter patch{std::span<std::byte>(reinterpret_cast<std::byte*>(answer.data()), answer.size())};
  patch.WriteU16LE(kAlarmQuotesType);
  // The stocks' prices walk as the pushed rows do, one step at each request.
  WalkRows(answer, ++m_alarmSequence);
  return rows;
}

std::string QuoteAnswers::Push(const std::vector<foundation::StockCode>& watch,
                               std::int32_t sequence) const {
  return PushOf(kPushSubKind, watch, sequence);
}

std::string QuoteAnswers::PushOf(std::int16_t subKind, const std::vector<foundation::StockCode>& watch,
                                 std::int32_t sequence) const {
  platform::ByteWriter writer;
  writer.WriteU16LE(kPushType);
  writer.WriteZeros(14);
  writer.WriteI16LE(subKind);
  writer.WriteZeros(2);
  writer.WriteI32LE(sequence);  // time
  writer.WriteZeros(8);
  writer.WriteI32LE(static_cast<std::int32_t>(watch.size()));
  std::int32_t i = 0;
  for (const foundation::StockCode& code : watch) {
    foundation::WriteStockCode(writer, code);
    const std::int32_t step = sequence + i++;
    switch (subKind) {
      case 'e':
        // Arrows, blocks and the three kinds of buyers: each sign in turn.
        for (int k = 0; k < 5; ++k) writer.WriteI16LE(static_cast<std::int16_t>(((step + k) % 7) - 3));
        break;
      case 'j':
      case 'k':
        for (int k = 0; k < 12; ++k) writer.WriteF32LE(static_cast<float>(((step * 13 + k * 7) % 200) - 100) / 8.0F);
        break;
      case 'l':
        for (int k = 0; k < 9; ++k) writer.WriteF32LE(static_cast<float>(((step * 11 + k * 5) % 160) - 80) / 4.0F);
        break;
      default:
        writer.WriteI32LE(sequence);
        writer.WriteI32LE(sequence % 7);
        writer.WriteI32LE(-(sequence % 5));
        break;
    }
  }
  return writer.ToString();
}

std::string QuoteAnswers::DataList(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const {
  if (watch.empty()) return {};
  // The rows of a code-list answer for the watched codes, with prices and volumes moved on.
  platform::ByteWriter request;
  request.WriteU16LE(kCodeListType);
  request.WriteZeros(14);
  request.WriteI16LE(static_cast<std::int16_t>(std::min<std::size_t>(watch.size(), 0x7FFF)));
  request.WriteZeros(2);
  for (const foundation::StockCode& code : watch) foundation::WriteStockCode(request, code);
  std::vector<foundation::StockCode> ignored;
  std::string answer = AnswerCodeList(request.Bytes(), ignored);
  if (answer.size() < kHeadBytes) return {};
  WalkRows(answer, sequence);
  ClearUnpricedRows(answer);
  return answer;
}

void QuoteAnswers::WalkRows(std::string& answer, std::int32_t sequence) const {
  auto* bytes = reinterpret_cast<std::byte*>(answer.data());
  std::size_t at = kHeadBytes;
  std::int32_t i = 0;
  while (at + 8 <= answer.size()) {
    platform::ByteReader reader(std::span<const std::byte>(bytes + at, answer.size() - at));
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    const std::size_t length = RealTimeRowBytes(code.marketType);
    if (length == 0 || at + length > answer.size()) break;
    if (!foundation::IsIndexOrOtherStock(code.marketType) &&
        foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock && length >= 52) {
      platform::ByteReader row(std::span<const std::byte>(bytes + at, length));
      std::int32_t base = 0;
      row.Seek(24);
      row.ReadI32LE(base);
      if (base <= 0) {
        row.Seek(44);
        row.ReadI32LE(base);
      }
      // The price walks within 2 % of the previous close, on the tick of the instrument; the day's
      // volume grows by each step and its amount by what that volume cost. The day's open, high
      // and low take in every price the walk has reached so far (it repeats after 41 steps).
      std::int32_t open = 0;
      std::int32_t high = 0;
      std::int32_t low = 0;
      std::uint32_t volume = 0;
      float amount = 0;
      row.Seek(32);
      row.ReadI32LE(open);
      row.ReadI32LE(high);
      row.ReadI32LE(low);
      row.Seek(48);
      row.ReadU32LE(volume);
      row.ReadF32LE(amount);
      const std::int32_t tick = WalkTickOf(code.marketType);
      const auto walked = [&](std::int32_t step) {
        const std::int32_t permille = 1000 + ((step * 7 + i * 3) % 41) - 20;
        const std::int64_t raw = static_cast<std::int64_t>(base) * permille;
        const std::int64_t units = std::int64_t{1000} * tick;
        return static_cast<std::int32_t>((raw + units / 2) / units * tick);
      };
      const std::int32_t price = walked(sequence);
      if (open <= 0) open = walked(1);
      for (std::int32_t step = std::max(sequence - kWalkPeriod + 1, 1); step <= sequence; ++step) {
        const std::int32_t reached = walked(step);
        high = high <= 0 ? reached : std::max(high, reached);
        low = low <= 0 ? reached : std::min(low, reached);
      }
      high = std::max({high, price, open});
      low = low <= 0 ? std::min(price, open) : std::min({low, price, open});
      const std::int64_t grown = std::int64_t{volume} + std::int64_t{100} * std::max(sequence, 0) * (i + 1);
      const std::uint32_t newVolume = static_cast<std::uint32_t>(std::min<std::int64_t>(grown, 0xFFFFFFFFLL));
      // Each step adds the same volume at that step's price. A bond's volume counts lots of ten
      // bonds; every other security's counts shares.
      const double perUnit = (code.marketType & 0x000F) == kBondSubType ? 10.0 : 1.0;
      const std::int32_t steps = std::max(sequence, 0);
      std::int64_t periodSum = 0;
      std::int64_t restSum = 0;
      for (std::int32_t step = 1; step <= kWalkPeriod; ++step) {
        periodSum += walked(step);
        if (step <= steps % kWalkPeriod) restSum += walked(step);
      }
      const double priceSum = static_cast<double>(steps / kWalkPeriod) * static_cast<double>(periodSum) +
                              static_cast<double>(restSum);
      if (newVolume > volume) {
        amount += static_cast<float>(100.0 * (i + 1) * perUnit * priceSum / 1000.0);
      }
      platform::ByteWriter write{std::span<std::byte>(bytes + at, length)};
      // The current volume is what this step traded, not the stored day's last minute.
      if (sequence > 0) {
        write.Seek(12);
        write.WriteU32LE(static_cast<std::uint32_t>(100 * (i + 1)));
      }
      write.Seek(32);
      write.WriteI32LE(open);
      write.WriteI32LE(high);
      write.WriteI32LE(low);
      write.WriteI32LE(price);
      write.WriteU32LE(newVolume);
      write.WriteF32LE(amount);
    }
    at += length;
    ++i;
  }
}

std::string QuoteAnswers::TradeStream(const std::vector<foundation::StockCode>& watch, std::int32_t sequence) const {
  // The stocks of the watched markets: the watched ones first, then the served ones of those
  // markets (a watch list may hold only an index), at most eight.
  constexpr std::size_t kTradedStocks = 8;
  const auto isStock = [](const foundation::StockCode& code) {
    return !foundation::IsIndexOrOtherStock(code.marketType) &&
           foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock;
  };
  std::vector<foundation::StockCode> traded;
  for (const foundation::StockCode& code : watch) {
    if (isStock(code) && traded.size() < kTradedStocks) traded.push_back(code);
  }
  for (const ServedInstrument& instrument : m_instruments) {
    if (traded.size() >= kTradedStocks) break;
    const bool watchedMarket = std::any_of(watch.begin(), watch.end(), [&](const foundation::StockCode& code) {
      return (code.marketType & 0xFF00) == (instrument.code.marketType & 0xFF00);
    });
    if (watchedMarket && isStock(instrument.code) &&
        std::find(traded.begin(), traded.end(), instrument.code) == traded.end()) {
      traded.push_back(instrument.code);
    }
  }
  const std::string list = DataList(traded, sequence);
  if (list.size() < kHeadBytes) return {};
  // One trade per stock at its moved price, 350 to 849 lots, in the minute the sequence has
  // reached.
  const auto* bytes = reinterpret_cast<const std::byte*>(list.data());
  platform::ByteWriter records;
  std::int16_t count = 0;
  std::size_t at = kHeadBytes;
  std::int32_t i = 0;
  while (at + 8 <= list.size() && count < 0x7FFF) {
    platform::ByteReader reader(std::span<const std::byte>(bytes + at, list.size() - at));
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    const std::size_t length = RealTimeRowBytes(code.marketType);
    if (length == 0 || at + length > list.size()) break;
    if (!foundation::IsIndexOrOtherStock(code.marketType) &&
        foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock && length >= 52) {
      platform::ByteReader row(std::span<const std::byte>(bytes + at, length));
      std::int32_t price = 0;
      row.Seek(44);
      row.ReadI32LE(price);
      const std::int32_t lots = 350 + (std::max(sequence, 0) * 53 + i * 97) % 500;
      foundation::WriteStockCode(records, code);
      records.WriteU16LE(0);
      records.WriteI16LE(static_cast<std::int16_t>(std::clamp(sequence, 0, 240)));
      records.WriteI32LE(price);
      records.WriteU32LE(static_cast<std::uint32_t>(lots) * 100);
      ++count;
    }
    at += length;
    ++i;
  }
  if (count == 0) return {};
  platform::ByteWriter packet;
  packet.WriteU16LE(kCodeListType);
  packet.WriteU16LE(0);
  packet.WriteU32LE(kTradeStreamKey);
  packet.WriteZeros(8);
  packet.WriteI16LE(count);
  packet.WriteBytes(records.Bytes());
  return packet.ToString();
}

std::vector<std::string> QuoteAnswers::Pushes(const std::vector<foundation::StockCode>& watch,
                                              std::int32_t sequence) const {
  std::vector<std::string> out;
  if (std::string list = DataList(watch, sequence); !list.empty()) out.push_back(std::move(list));
  if (std::string books = DepthRefresh(watch, sequence, Rows()); !books.empty()) out.push_back(std::move(books));
  for (const std::int16_t subKind : {kPushSubKind, std::int16_t{'e'}, std::int16_t{'j'}, std::int16_t{'k'},
                                     std::int16_t{'l'}}) {
    out.push_back(PushOf(subKind, watch, sequence));
  }
  if (std::string level2 = Level2Push(watch, Rows()); !level2.empty()) out.push_back(std::move(level2));
  return out;
}

std::string CompressAnswer(std::string_view answer) {
  // One deflate state per thread, reset for each answer: setting one up costs more than
  // compressing a typical answer.
  struct Deflater {
    Deflater() { ok = deflateInit(&stream, Z_BEST_SPEED) == Z_OK; }
    ~Deflater() {
      if (ok) deflateEnd(&stream);
    }
    z_stream stream{};
    bool ok = false;
  };
  thread_local Deflater deflater;
  if (!deflater.ok || deflateReset(&deflater.stream) != Z_OK) return std::string(answer);
  z_stream& z = deflater.stream;
  const uLong bound = deflateBound(&z, static_cast<uLong>(answer.size()));
  platform::ByteWriter writer;
  writer.WriteU16LE(kCompressedType);
  writer.WriteZeros(10);
  std::string carrier = writer.ToString();
  carrier.resize(12 + bound);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(answer.data()));
  z.avail_in = static_cast<uInt>(answer.size());
  z.next_out = reinterpret_cast<Bytef*>(carrier.data() + 12);
  z.avail_out = static_cast<uInt>(bound);
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) return std::string(answer);
  const auto compressed = static_cast<std::int32_t>(z.total_out);
  carrier.resize(12 + static_cast<std::size_t>(compressed));
  carrier.push_back('\0');  // the carrier is C + 13 bytes long
  platform::ByteWriter lengths{std::span<std::byte>(reinterpret_cast<std::byte*>(carrier.data()) + 4, 8)};
  lengths.WriteI32LE(compressed);
  lengths.WriteI32LE(static_cast<std::int32_t>(answer.size()));
  return carrier;
}

}  // namespace quoteserver
