#include "info/newsbar/NewsBarFeeds.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "marketdata/RealTimeRows.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/ValueFormat.h"

namespace newsbar {
namespace {

constexpr std::size_t kAnswerHeadBytes = 32;
constexpr std::size_t kPathEntryBytes = 256;
constexpr std::size_t kQuoteHeadBytes = 32;
constexpr std::size_t kQuoteBodyMax = 112;
constexpr std::size_t kQuoteCountOffset = 16;
constexpr std::size_t kQuoteFirstRecord = 20;
constexpr std::size_t kMaxRequestCodes = 0x7FFF;

std::uint32_t NewsBarReadU32(std::span<const std::byte> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

std::int32_t NewsBarReadI32(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::int32_t>(NewsBarReadU32(bytes, at));
}

void NewsBarWriteU32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

std::int32_t SaturateToI32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

std::string SignedText(std::int32_t value, std::int32_t reference, std::int32_t divisor, int decimals) {
  char text[settings::kValueTextSize];
  settings::FormatSignedValue(value, reference, divisor == 0 ? 1 : divisor, static_cast<std::int16_t>(decimals), text,
                              0);
  return text;
}

std::string SignedDoubleText(double value, std::int32_t reference, std::int32_t divisor, int decimals) {
  char text[settings::kValueTextSize];
  settings::FormatSignedDouble(value, reference, divisor == 0 ? 1 : divisor, static_cast<std::int16_t>(decimals), text,
                               0);
  return text;
}

std::map<int, NewsCallback>& NewsCallbacks() {
  static std::map<int, NewsCallback> callbacks;
  return callbacks;
}

// The decimal number at the start of the text (an optional sign and digits); 0 without digits.
int LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  int value = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return 0;
  return negative ? -value : value;
}

}  // namespace

std::vector<NewsLine> ReadNewsLines(const std::string& path) {
  std::vector<NewsLine> lines;
  for (const std::string& section : platform::ReadProfileSectionNames(path)) {
    const auto values = platform::ReadProfileSection(path, section);
    if (values.size() < 2) continue;
    NewsLine line;
    line.text = values[0].second + " " + values[1].second;
    if (values.size() > 2) line.command = values[2].second;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string NoticeTitle(const NoticeRecord& record) {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(record).subspan(kNoticeTitleOffset, kNoticeTitleBytes));
}

bool HasNoticeTitle(const NoticeRecord& record) { return record[kNoticeTitleOffset] != std::byte{0}; }

std::string NoticeFilePath() {
  const std::string folder = foundation::GetInfoFavoritesPath("实时解盘");
  return folder.empty() ? std::string() : folder + "当前实时公告.fav";
}

std::vector<NoticeRecord> ReadNoticeFile(const std::string& path, std::size_t most) {
  const std::vector<NoticeRecord> all = foundation::LoadFixedRecords520(path);
  const std::size_t first = all.size() > most ? all.size() - most : 0;
  std::vector<NoticeRecord> kept;
  for (std::size_t i = first; i < all.size(); ++i) {
    if (HasNoticeTitle(all[i])) kept.push_back(all[i]);
  }
  return kept;
}

bool WriteNoticeFile(const std::string& path, std::span<const NoticeRecord> records) {
  std::vector<std::byte> bytes;
  bytes.reserve(records.size() * kNoticeRecordBytes);
  for (const NoticeRecord& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  return platform::WriteFileAtomically(path, std::span<const std::byte>(bytes));
}

bool IsNoticeAnswer(std::span<const std::byte> answer) {
  if (answer.size() < 8) return false;
  const auto type = static_cast<std::uint16_t>(static_cast<unsigned>(answer[0]) | (static_cast<unsigned>(answer[1]) << 8));
  return type == kNoticeAnswerType && NewsBarReadU32(answer, 4) == kNoticeAnswerKey;
}

std::vector<NoticeRecord> ReadNoticeAnswer(std::span<const std::byte> answer) {
  if (!IsNoticeAnswer(answer) || answer.size() < kAnswerHeadBytes + kPathEntryBytes) return {};
  std::vector<foundation::InfoRecord> items;
  if (foundation::ReadInfoIndexAnswer(kNoticeInfoCommand, answer, &items, nullptr) == 0 || items.empty()) return {};
  // Newest first by date and time; ties keep the answer's order.
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::int64_t key = static_cast<std::int64_t>(foundation::InfoRecordDate(items[i])) * 1000000 +
                             static_cast<std::int64_t>(foundation::InfoRecordStamp(items[i]));
    order.emplace_back(key, i);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (order.size() > kMaxNotices) order.resize(kMaxNotices);
  std::vector<NoticeRecord> notices;
  for (const auto& [key, index] : order) {
    const foundation::InfoRecord& item = items[index];
    if (item[kNoticeTitleOffset] == std::byte{0}) continue;
    NoticeRecord record{};
    std::copy(item.begin(), item.end(), record.begin());
    std::copy_n(answer.begin() + 8, 8, record.begin() + foundation::kInfoRecordBytes);
    std::copy_n(answer.begin() + kAnswerHeadBytes, kPathEntryBytes, record.begin() + foundation::kInfoRecordBytes + 8);
    notices.push_back(record);
  }
  return notices;
}

std::string FormatAlarmText(std::string_view condition, int hour, int minute, int second) {
  char time[32];
  std::snprintf(time, sizeof time, " %02d:%02d:%02d)", hour, minute, second);
  return "(预警 " + std::string(condition) + time;
}

void AddAlarmLineTo(AlarmLines& lines, const foundation::CStockRecord& stock, std::string text) {
  if (lines.stocks.size() >= kMaxAlarmLines && !lines.stocks.empty()) {
    lines.stocks.erase(lines.stocks.begin());
    if (!lines.texts.empty()) lines.texts.erase(lines.texts.begin());
  }
  lines.stocks.push_back(stock);
  lines.texts.push_back(std::move(text));
}

std::vector<std::byte> BuildQuoteListRequest(std::span<const foundation::CStockRecord> stocks, std::uint8_t tag,
                                             std::uint32_t key) {
  const std::size_t count = std::min(stocks.size(), kMaxRequestCodes);
  std::vector<std::byte> request(count * foundation::StockCode::kSize + 28, std::byte{0});
  request[0] = static_cast<std::byte>(kQuoteListType & 0xFF);
  request[1] = static_cast<std::byte>(kQuoteListType >> 8);
  request[2] = static_cast<std::byte>(tag);
  NewsBarWriteU32(request, 4, key);
  request[16] = static_cast<std::byte>(count & 0xFF);
  request[17] = static_cast<std::byte>(count >> 8);
  for (std::size_t i = 0; i < count; ++i) {
    const auto bytes = stocks[i].Code().ToBytes();
    std::copy(bytes.begin(), bytes.end(), request.begin() + static_cast<std::ptrdiff_t>(20 + i * bytes.size()));
  }
  return request;
}

std::size_t ForEachQuoteRecord(std::span<const std::byte> answer, const std::function<void(const QuoteRecord&)>& visit) {
  if (answer.size() < kQuoteFirstRecord) return 0;
  const std::int32_t count = NewsBarReadI32(answer, kQuoteCountOffset);
  if (count < 1) return 0;
  std::size_t at = kQuoteFirstRecord;
  std::size_t visited = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (answer.size() - at < kQuoteHeadBytes) break;
    const foundation::StockCode code =
        foundation::StockCode::FromBytes(answer.subspan(at).first<foundation::StockCode::kSize>());
    const std::size_t body = marketdata::GetRealTimeTypeSize(code);
    if (body == 0) break;
    // A record cut short ends the walk: only whole records are read.
    if (answer.size() - at - kQuoteHeadBytes < body) break;
    QuoteRecord record{};
    std::copy_n(answer.begin() + static_cast<std::ptrdiff_t>(at), kQuoteHeadBytes + std::min(body, kQuoteBodyMax),
                record.begin());
    visit(record);
    ++visited;
    at += kQuoteHeadBytes + body;
  }
  return visited;
}

foundation::StockCode QuoteRecordCode(const QuoteRecord& record) {
  return foundation::StockCode::FromBytes(std::span<const std::byte>(record).first<foundation::StockCode::kSize>());
}

std::vector<std::pair<FieldId, std::string>> MakeQuoteTexts(const QuoteRecord& record, const QuoteContext& context) {
  const std::span<const std::byte> r(record);
  const std::int32_t u = context.priceUnit;
  const int d = context.priceDecimals;
  const std::int32_t p = context.previousClose;
  const std::int32_t lastVolume = NewsBarReadI32(r, 12);
  const std::int32_t outer = NewsBarReadI32(r, 16);
  const std::int32_t inner = NewsBarReadI32(r, 20);
  const std::size_t body = kQuoteHeadBytes;
  const std::int32_t open = NewsBarReadI32(r, body + 0);
  const std::int32_t high = NewsBarReadI32(r, body + 4);
  const std::int32_t low = NewsBarReadI32(r, body + 8);
  const std::int32_t price = NewsBarReadI32(r, body + 12);
  const std::uint32_t totalVolume = NewsBarReadU32(r, body + 16);
  float amount = 0;
  const std::uint32_t amountBits = NewsBarReadU32(r, body + 20);
  std::memcpy(&amount, &amountBits, sizeof amount);
  std::int64_t bids = 0;
  std::int64_t asks = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    bids += NewsBarReadI32(r, body + 28 + 8 * k);
    asks += NewsBarReadI32(r, body + 68 + 8 * k);
  }
  const std::int32_t bid1 = NewsBarReadI32(r, body + 24);
  const std::int32_t bidVolume1 = NewsBarReadI32(r, body + 28);
  const std::int32_t ask1 = NewsBarReadI32(r, body + 64);
  const std::int32_t askVolume1 = NewsBarReadI32(r, body + 68);
  std::int32_t lot = NewsBarReadI32(r, body + 104);
  if (lot == 0) lot = 100;

  const std::int32_t change = price == 0 ? 0 : SaturateToI32(static_cast<std::int64_t>(price) - p);
  const std::int32_t changePercent = price == 0 ? 0 : SaturateToI32((static_cast<std::int64_t>(price) - p) * 100);
  std::int32_t volumeRatio = 0;
  if (context.baseVolume != 0) {
    const double denominator = (static_cast<double>(context.minutesElapsed) + 1.0) * context.baseVolume;
    const double ratio = static_cast<double>(totalVolume) * 100.0 * context.dayMinutes / denominator;
    volumeRatio = SaturateToI32(static_cast<std::int64_t>(std::clamp(ratio, -2147483648.0, 2147483647.0)));
  }
  const std::int32_t average =
      totalVolume == 0
          ? 0
          : SaturateToI32(static_cast<std::int64_t>(std::clamp(static_cast<double>(amount) * (u == 0 ? 1 : u) / totalVolume,
                                                               -2147483648.0, 2147483647.0)));
  const std::int32_t range = SaturateToI32((static_cast<std::int64_t>(high) - low) * 100);
  const std::int32_t orderRatio =
      (bids + asks != 0 && bids - asks != 0) ? SaturateToI32((bids - asks) * 10000 / (bids + asks)) : 0;
  const std::int32_t orderDiff = SaturateToI32(bids - asks);

  return {
      {10048, SignedText(open, p, u, d)},
      {10049, SignedText(price, p, u, d)},
      {10050, SignedText(change, 0, u, d)},
      {10051, SignedDoubleText(totalVolume, 0, lot, 0)},
      {10052, SignedText(lastVolume, 0, lot, 0)},
      {10053, SignedText(high, p, u, d)},
      {10054, SignedText(low, p, u, d)},
      {10055, SignedText(bid1, p, u, d)},
      {10056, SignedText(ask1, p, u, d)},
      {10057, SignedText(changePercent, 0, p, d)},
      {10059, SignedText(p, p, u, d)},
      {10060, SignedText(volumeRatio, 0, 100, 2)},
      {10062, SignedText(bidVolume1, 0, lot, 0)},
      {10061, SignedText(bid1, p, u, d)},
      {10063, SignedText(ask1, p, u, d)},
      {10064, SignedText(askVolume1, 0, lot, 0)},
      {10065, SignedText(inner, 0, lot, 0)},
      {10066, SignedText(outer, 0, lot, 0)},
      {10067, SignedDoubleText(static_cast<double>(amount) * 100.0, 0, 10000, 2)},
      {10069, SignedText(average, p, u, d)},
      {10070, SignedText(range, 0, p, 2)},
      {10071, SignedText(orderRatio, 0, 100, 2)},
      {10072, SignedText(orderDiff, 0, lot, 2)},
  };
}

void RegisterNewsCallback(int number, NewsCallback callback) {
  if (callback) {
    NewsCallbacks()[number] = std::move(callback);
  } else {
    NewsCallbacks().erase(number);
  }
}

std::pair<std::string, int> ParseHashCommand(std::string_view command) {
  if (command.empty() || command.front() != '#') return {std::string(), 0};
  const std::string_view rest = command.substr(1);
  const std::size_t second = rest.find('#');
  if (second == std::string_view::npos) return {std::string(), LeadingNumber(rest)};
  return {std::string(rest.substr(0, second)), LeadingNumber(rest.substr(second + 1))};
}

bool RunHashCommand(std::string_view command) {
  const auto [argument, number] = ParseHashCommand(command);
  if (number == 0) return false;
  const auto found = NewsCallbacks().find(number);
  if (found == NewsCallbacks().end() || !found->second) return false;
  // A copy: the callback may change the table.
  const NewsCallback callback = found->second;
  callback(argument);
  return true;
}

}  // namespace newsbar
