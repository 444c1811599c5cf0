#include "screening/HQAlarmManager.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/AtomicFile.h"
#include "foundation/DamagedFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace screening {
namespace {

constexpr std::array<double, kAlarmThresholdCount> kDefaults = {5.0, 5.0, 5.0, 0.1, 50.0, 0.1, 50.0, 500.0};
constexpr std::size_t kCodeTextMax = 6;
// The bytes of one stored stock: a length byte, the code, the market type, two doubles, three words.
constexpr std::size_t kMinItemBytes = 1 + 2 + 8 + 8 + 12;
constexpr std::size_t kMaxStoreBytes = std::size_t{16} << 20;
// The answer's record count and first record.
constexpr std::size_t kAnswerCountAt = 16;
constexpr std::size_t kAnswerRecordsAt = 20;
// Now data offsets inside a record.
constexpr std::size_t kTimeIndexAt = 8;
constexpr std::size_t kLatestVolumeAt = 12;
constexpr std::size_t kNowDataAt = 32;
constexpr std::size_t kBookAt = kNowDataAt + 24;
constexpr std::size_t kHandSizeAt = kNowDataAt + 104;
constexpr std::size_t kStockTailBytes = 112;
constexpr int kDefaultHand = 100;

std::atomic<std::int32_t> g_runState{-1};
std::atomic<std::int32_t> g_popupOnHit{0};

void Append(std::string& reasons, std::string_view text) {
  if (!reasons.empty()) reasons += '|';
  reasons += text;
}

std::int32_t ReadI32At(std::span<const std::byte> bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(at);
  reader.ReadI32LE(value);
  return value;
}

}  // namespace

double DefaultAlarmThreshold(AlarmThreshold which) { return kDefaults[static_cast<std::size_t>(which)]; }

int AlarmPriceDivisor(foundation::MarketType type) {
  const int unit = marketdata::GetPriceUnit(type);
  return unit > 0 ? unit : 1000;
}

HQAlarmStockItem HQAlarmStockItem::Make(const foundation::StockCode& code, std::int32_t startVolume, double price,
                                        double fraction, int priceDivisor) {
  HQAlarmStockItem item;
  item.code = code;
  item.upper = price + price * fraction;
  item.lower = price - price * fraction;
  const double units = price * static_cast<double>(priceDivisor > 0 ? priceDivisor : 1);
  item.highest = item.lowest = std::isfinite(units) && std::fabs(units) < 2e9 ? static_cast<std::int32_t>(units) : 0;
  item.lastVolume = startVolume;
  return item;
}

bool AlarmQuote::Read(std::span<const std::byte> record) {
  const std::size_t tail = marketdata::RealtimeRecordTailSize(record);
  if (tail == 0 || record.size() < marketdata::RealtimeRecordHeadSize() + tail) return false;
  platform::ByteReader reader(record);
  foundation::ReadStockCode(reader, code);
  reader.Seek(kTimeIndexAt);
  reader.ReadU16LE(timeIndex);
  reader.Seek(kLatestVolumeAt);
  reader.ReadI32LE(latestVolume);
  // Every class's now data begins with open, high, low, new price, volume and amount.
  reader.Seek(kNowDataAt);
  std::int32_t high = 0;
  reader.ReadI32LE(open);
  reader.ReadI32LE(high);
  reader.ReadI32LE(low);
  reader.ReadI32LE(newPrice);
  reader.ReadU32LE(totalVolume);
  reader.ReadF32LE(amount);
  bidVolume = askVolume = 0;
  handSize = 0;
  if (tail == kStockTailBytes) {
    for (int i = 0; i < 5; ++i) bidVolume += static_cast<std::uint32_t>(ReadI32At(record, kBookAt + 8 * i + 4));
    for (int i = 0; i < 5; ++i) askVolume += static_cast<std::uint32_t>(ReadI32At(record, kBookAt + 40 + 8 * i + 4));
    handSize = ReadI32At(record, kHandSizeAt);
  }
  return reader.Ok();
}

AlarmStockFacts LookUpAlarmFacts(const foundation::StockCode& code, int timeIndex) {
  AlarmStockFacts facts;
  facts.priceDivisor = AlarmPriceDivisor(code.marketType);
  facts.tradingMinutes = marketdata::GetTrendPointCount(code.marketType);
  const int minute = marketdata::TrendIndexToTime(code.marketType, timeIndex, nullptr);
  facts.hitTime = (minute / 60) * 100 + minute % 60;
  if (const foundation::CStockRecord* stock = marketdata::FindStock(&code, false)) {
    facts.found = true;
    facts.previousClose = stock->PreviousClose();
    facts.fiveDayVolume = static_cast<std::uint32_t>(stock->BaseVolume());
  }
  return facts;
}

bool IsDecimalText(std::string_view text) {
  int points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i == 0) continue;
    if (c == '.') {
      if (++points > 1) return false;
      continue;
    }
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::int32_t AlarmRunState() { return g_runState.load(); }
void SetAlarmRunState(std::int32_t state) { g_runState.store(state); }
bool IsAlarmRunning() { return g_runState.load() == 1; }
std::int32_t AlarmPopupOnHit() { return g_popupOnHit.load(); }
void SetAlarmPopupOnHit(std::int32_t value) { g_popupOnHit.store(value); }

std::string AlarmStorePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "HqAlarm.Dat";
}

CHQAlarmManager::CHQAlarmManager(std::string path) : m_path(std::move(path)), m_thresholds(kDefaults) {
  m_facts = LookUpAlarmFacts;
  if (m_path.empty() || Load(m_path) != 0 || !platform::IsRegularFile(m_path)) return;
  // A store that does not read whole is kept aside (the close would write over it) and the alarms
  // start from the defaults, which the user is told.
  m_items.clear();
  m_thresholds = kDefaults;
  m_spare = {};
  m_mask = kDefaultAlarmKindMask;
  SetAlarmPopupOnHit(0);
  if (foundation::KeepDamagedCopy(m_path, false)) {
    foundation::TellDamagedFile(m_path, "预警设置文件 HqAlarm.Dat 已损坏，已另存为 HqAlarm.Dat.damaged；"
                                        "预警股票和预警条件已恢复为默认值。");
  }
}

CHQAlarmManager::~CHQAlarmManager() {
  if (!m_path.empty()) Save(m_path);
}

int CHQAlarmManager::Load(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxStoreBytes) != platform::FileReadResult::kOk) return 0;
  platform::ByteReader reader(bytes);
  std::array<double, kAlarmThresholdCount> thresholds{};
  for (double& value : thresholds) {
    if (!reader.ReadF64LE(value)) return 0;
  }
  m_thresholds = thresholds;
  for (double& value : m_spare) {
    if (!reader.ReadF64LE(value)) return 0;
  }
  std::uint32_t count = 0;
  std::uint32_t mask = 0;
  std::uint32_t reserved = 0;
  if (!reader.ReadU32LE(count)) return 0;
  if (!reader.ReadU32LE(mask)) return 0;
  m_mask = mask;
  if (!reader.ReadU32LE(reserved)) return 0;
  // A count beyond what the bytes can hold is damage, found before anything is allocated.
  if (count > reader.Remaining() / kMinItemBytes) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t length = 0;
    if (!reader.ReadU8(length) || length > kCodeTextMax) return 0;
    std::string text;
    if (!reader.ReadBytes(length, text)) return 0;
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    HQAlarmStockItem item;
    std::uint16_t type = 0;
    if (!reader.ReadU16LE(type) || !reader.ReadF64LE(item.upper) || !reader.ReadF64LE(item.lower) ||
        !reader.ReadI32LE(item.highest) || !reader.ReadI32LE(item.lowest) || !reader.ReadI32LE(item.lastVolume)) {
      return 0;
    }
    item.code = foundation::StockCode(type, text);
    m_items.push_back(std::make_unique<HQAlarmStockItem>(item));
  }
  std::int32_t popup = 0;
  if (!reader.ReadI32LE(popup)) return 0;
  SetAlarmPopupOnHit(popup);
  return 1;
}

std::string CHQAlarmManager::Serialize() const {
  platform::ByteWriter writer;
  for (double value : m_thresholds) writer.WriteF64LE(value);
  for (double value : m_spare) writer.WriteF64LE(value);
  writer.WriteU32LE(static_cast<std::uint32_t>(m_items.size()));
  writer.WriteU32LE(m_mask);
  writer.WriteU32LE(0);
  for (const auto& item : m_items) {
    std::string text = item->code.GetCodeText();
    if (text.size() > kCodeTextMax) text.resize(kCodeTextMax);
    writer.WriteU8(static_cast<std::uint8_t>(text.size()));
    writer.WriteBytes(text);
    writer.WriteU16LE(item->code.marketType);
    writer.WriteF64LE(item->upper);
    writer.WriteF64LE(item->lower);
    writer.WriteI32LE(item->highest);
    writer.WriteI32LE(item->lowest);
    writer.WriteI32LE(item->lastVolume);
  }
  writer.WriteI32LE(AlarmPopupOnHit());
  return writer.ToString();
}

int CHQAlarmManager::Save(const std::string& path) const {
  return platform::WriteFileAtomically(path, Serialize()) ? 1 : 0;
}

HQAlarmStockItem* CHQAlarmManager::FindItem(const foundation::StockCode& code) {
  const int index = IndexOf(code);
  return index >= 0 ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

HQAlarmStockItem* CHQAlarmManager::ItemAt(int index) {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return m_items[static_cast<std::size_t>(index)].get();
}

int CHQAlarmManager::IndexOf(const foundation::StockCode& code) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->code == code) return static_cast<int>(i);
  }
  return -1;
}

void CHQAlarmManager::AddItem(const HQAlarmStockItem& item) { m_items.push_back(std::make_unique<HQAlarmStockItem>(item)); }

void CHQAlarmManager::DeleteAllItems() { m_items.clear(); }

int CHQAlarmManager::Evaluate(const AlarmQuote& quote, AlarmHit& hit) {
  HQAlarmStockItem* item = FindItem(quote.code);
  if (item == nullptr) return 0;
  const AlarmStockFacts facts = m_facts ? m_facts(quote.code, quote.timeIndex) : AlarmStockFacts{};
  const double divisor = facts.priceDivisor > 0 ? facts.priceDivisor : 1000;
  const std::int64_t hand = quote.handSize > 0 ? quote.handSize : kDefaultHand;
  const std::int64_t latestHands = quote.latestVolume / hand;
  const std::int32_t n = quote.newPrice;
  std::string reasons;
  const bool suspended = quote.open == 0 && quote.low == 0 && n == 0 && quote.totalVolume == 0 && quote.amount == 0.0F;
  if (TestKind(alarm_kind::kSuspension) != 0 && suspended) {
    reasons = "停板预警";
  } else if (n > 0) {
    // A quote without a price (before the open, a suspended stock) raises nothing and leaves the
    // highest and lowest prices seen as they were.
    const double price = n / divisor;
    const std::int64_t p = facts.previousClose;
    const bool up = n >= p;
    // A stock without a previous close has no rise or fall.
    const double change = p > 0 ? static_cast<double>(std::llabs(n - p)) * 100.0 / static_cast<double>(p) : 0.0;
    double volumeRatio = 0.0;
    if (facts.found && facts.fiveDayVolume != 0) {
      volumeRatio = std::floor(static_cast<double>(quote.totalVolume) * 100.0 * facts.tradingMinutes /
                               (static_cast<double>(facts.fiveDayVolume) * (quote.timeIndex + 1)));
    }
    const std::int64_t b = quote.bidVolume;
    const std::int64_t a = quote.askVolume;
    const double bidRatio = b + a > 0 ? static_cast<double>(b - a) * 100.0 / static_cast<double>(b + a) : 0.0;
    const double bidAskDifference = static_cast<double>(b - a) / static_cast<double>(hand);
    const std::int64_t dayHands = static_cast<std::int64_t>(quote.totalVolume) / hand;
    const double share = latestHands > 0 && dayHands > 0 ? latestHands * 100.0 / static_cast<double>(dayHands) : 0.0;
    const double bigAmount =
        latestHands > 0 ? static_cast<double>(latestHands) * n / divisor / 10000.0 * static_cast<double>(hand) : 0.0;
    if (price > item->upper) Append(reasons, "冲破上破价预警");
    else if (price < item->lower) Append(reasons, "冲破下破价预警");
    if (TestKind(alarm_kind::kBigTradeAmount) && bigAmount > Threshold(AlarmThreshold::kBigTradeAmount)) {
      Append(reasons, "大笔限值预警");
    }
    if (TestKind(alarm_kind::kBigTradeShare) && share > Threshold(AlarmThreshold::kBigTradeShare)) {
      Append(reasons, "大笔份额预警");
    }
    if (TestKind(alarm_kind::kBigTrade) && volumeRatio > Threshold(AlarmThreshold::kBigTradeRatio) &&
        bigAmount > Threshold(AlarmThreshold::kBigTradeAmount)) {
      Append(reasons, "单笔升跌预警");
    }
    if (TestKind(alarm_kind::kBidAskDifference) && bidAskDifference > Threshold(AlarmThreshold::kBidAskDifference)) {
      Append(reasons, "委差预警");
    }
    if (TestKind(alarm_kind::kBidRatio) && bidRatio > Threshold(AlarmThreshold::kBidRatio)) Append(reasons, "委比预警");
    if (TestKind(alarm_kind::kVolumeRatio) && volumeRatio > Threshold(AlarmThreshold::kVolumeRatio)) {
      Append(reasons, "量比预警");
    }
    if (TestKind(alarm_kind::kRise) && up && change > Threshold(AlarmThreshold::kRise)) Append(reasons, "涨幅预警");
    if (TestKind(alarm_kind::kFall) && !up && change > Threshold(AlarmThreshold::kFall)) Append(reasons, "跌幅预警");
    if (TestKind(alarm_kind::kNewHigh) && n > item->highest) {
      Append(reasons, "创新高预警");
      item->highest = n;
    }
    if (TestKind(alarm_kind::kNewLow) && n < item->lowest) {
      Append(reasons, "创新低预警");
      item->lowest = n;
    }
  }
  item->lastVolume = static_cast<std::int32_t>(quote.totalVolume);
  if (reasons.empty()) return 0;
  hit.code = quote.code;
  hit.time = facts.hitTime;
  hit.price = n / divisor;
  hit.hands = static_cast<std::int32_t>(latestHands);
  hit.reasons = std::move(reasons);
  return 1;
}

int CHQAlarmManager::EvaluateAnswer(std::span<const std::byte> answer) {
  if (answer.size() < kAnswerRecordsAt) return 0;
  std::uint32_t count = 0;
  platform::ByteReader reader(answer);
  reader.Seek(kAnswerCountAt);
  if (!reader.ReadU32LE(count)) return 0;
  int added = 0;
  std::size_t position = kAnswerRecordsAt;
  for (std::uint32_t i = 0; i < count && position < answer.size(); ++i) {
    const std::size_t next = marketdata::NextRealtimeRecord(answer, position);
    // A record of an unknown class or one past the answer's end ends the walk.
    if (next == position || next > answer.size()) break;
    AlarmQuote quote;
    if (quote.Read(answer.subspan(position, next - position))) {
      AlarmHit hit;
      if (Evaluate(quote, hit) != 0 && AddHit(hit) != 0) added = 1;
    }
    position = next;
  }
  return added;
}

int CHQAlarmManager::AddHit(const AlarmHit& hit) {
  for (const AlarmHit& listed : m_hits) {
    if (listed == hit) return 0;
  }
  m_hits.push_back(hit);
  return 1;
}

int CHQAlarmManager::CopyItemsTo(std::vector<HQAlarmStockItem*>& items) {
  if (!IsAlarmRunning()) return 0;
  for (const auto& item : m_items) items.push_back(item.get());
  return ItemCount();
}

}  // namespace screening
