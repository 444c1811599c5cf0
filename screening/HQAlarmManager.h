#pragma once
// The price alarms' store and evaluation. CHQAlarmManager keeps the alarm stocks with their break
// prices and the highest and lowest prices seen, the mask of enabled alarm kinds, the eight
// thresholds and the hits found so far, tests every real-time quote of a listed stock against
// them and keeps everything but the hits in "Setting/HqAlarm.Dat". User-interface thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

namespace screening {

// Bits of AlarmKindMask, each with the reason text it adds to a hit.
namespace alarm_kind {
inline constexpr std::uint32_t kNewHigh = 1;            // "创新高预警"
inline constexpr std::uint32_t kNewLow = 2;             // "创新低预警"
inline constexpr std::uint32_t kSuspension = 4;         // "停板预警"
inline constexpr std::uint32_t kRise = 8;               // "涨幅预警"
inline constexpr std::uint32_t kVolumeRatio = 16;       // "量比预警"
inline constexpr std::uint32_t kBigTrade = 32;          // "单笔升跌预警"
inline constexpr std::uint32_t kBigTradeAmount = 64;    // "大笔限值预警"
inline constexpr std::uint32_t kBigTradeShare = 128;    // "大笔份额预警"
inline constexpr std::uint32_t kBidAskDifference = 256; // "委差预警"
inline constexpr std::uint32_t kFall = 512;             // "跌幅预警"
inline constexpr std::uint32_t kBidRatio = 1024;        // "委比预警"
}  // namespace alarm_kind

// Every kind but suspension.
inline constexpr std::uint32_t kDefaultAlarmKindMask = 2043;

// The thresholds, in the order of the file and of the settings page.
enum class AlarmThreshold {
  kRise,              // percent
  kFall,              // percent
  kVolumeRatio,       // ratio
  kBigTradeRatio,     // volume ratio of a single big trade
  kBigTradeAmount,    // 10,000 yuan
  kBigTradeShare,     // percent of the day's volume
  kBidRatio,          // percent
  kBidAskDifference,  // hands
};
inline constexpr int kAlarmThresholdCount = 8;
double DefaultAlarmThreshold(AlarmThreshold which);

// One alarm stock. Prices seen are in the quote's integer price units.
struct HQAlarmStockItem {
  foundation::StockCode code;
  double upper = 0.0;  // break prices, currency units
  double lower = 0.0;
  std::int32_t highest = 0;
  std::int32_t lowest = 0;
  std::int32_t lastVolume = -1;  // -1 until the first quote
  std::int32_t reserved = -1;    // not stored

  // upper/lower = price ± price × fraction; highest = lowest = the price in price units (price ×
  // priceDivisor, the integer part).
  static HQAlarmStockItem Make(const foundation::StockCode& code, std::int32_t startVolume, double price,
                               double fraction, int priceDivisor);
};

// One hit: the stock, its time HHMM, price, the latest trade's hands and the "|"-joined reasons.
struct AlarmHit {
  foundation::StockCode code;
  std::int32_t time = 0;
  double price = 0.0;
  std::int32_t hands = 0;
  std::string reasons;
  bool operator==(const AlarmHit&) const = default;
};

// The values of one real-time record that the alarms test.
struct AlarmQuote {
  foundation::StockCode code;
  std::uint16_t timeIndex = 0;    // minutes since the open
  std::int32_t latestVolume = 0;  // shares of the latest trade
  std::int32_t open = 0;
  std::int32_t low = 0;
  std::int32_t newPrice = 0;
  std::uint32_t totalVolume = 0;  // shares
  float amount = 0.0F;
  std::int64_t bidVolume = 0;  // the five bid volumes added
  std::int64_t askVolume = 0;
  std::int32_t handSize = 0;   // shares per hand, 0 for the default 100

  // Reads the record at the start of `record` (32-byte head, then the now data of its market
  // class); bid, ask and hand size only where the class's layout carries them. false when the
  // bytes are too short for the record.
  bool Read(std::span<const std::byte> record);
};

// What the evaluation needs to know of a stock besides its quote.
struct AlarmStockFacts {
  std::int32_t previousClose = 0;     // price units
  std::uint32_t fiveDayVolume = 0;    // the five-day volume figure
  int priceDivisor = 1000;            // price units per currency unit
  int tradingMinutes = 0;             // of the market's day
  int hitTime = 0;                    // HHMM of the quote's time index
  bool found = false;                 // the stock is in the code tables
};
using AlarmFactsLookup = std::function<AlarmStockFacts(const foundation::StockCode& code, int timeIndex)>;
// The facts from the code tables and the market type entries.
AlarmStockFacts LookUpAlarmFacts(const foundation::StockCode& code, int timeIndex);

// The price divisor of a market type: its price unit, 1000 without one.
int AlarmPriceDivisor(foundation::MarketType type);

// Digits with at most one ".", "-" only as the first character; an empty text passes.
bool IsDecimalText(std::string_view text);

// Whether the price alarms run (1) or stand (-1); -1 at program start.
std::int32_t AlarmRunState();
void SetAlarmRunState(std::int32_t state);
bool IsAlarmRunning();
// Non-zero: a new hit shows the alarm list. 0 until the store is loaded; kept in the store.
std::int32_t AlarmPopupOnHit();
void SetAlarmPopupOnHit(std::int32_t value);

// "Setting/HqAlarm.Dat" below the program folder.
std::string AlarmStorePath();

class CHQAlarmManager {
 public:
  // Defaults; with a path the store is loaded from it now and saved to it when destroyed.
  explicit CHQAlarmManager(std::string path = {});
  ~CHQAlarmManager();
  CHQAlarmManager(const CHQAlarmManager&) = delete;
  CHQAlarmManager& operator=(const CHQAlarmManager&) = delete;

  // 1 when the file was read whole; 0 otherwise (a missing, short or damaged file), keeping what
  // was read before the damage and the defaults for the rest. The file itself is left alone.
  int Load(const std::string& path);
  // Writes the whole store to a temporary file renamed into place: 1, or 0 when it cannot be written.
  int Save(const std::string& path) const;
  // The store's bytes as Save writes them.
  std::string Serialize() const;

  HQAlarmStockItem* FindItem(const foundation::StockCode& code);
  HQAlarmStockItem* ItemAt(int index);
  int IndexOf(const foundation::StockCode& code) const;
  void AddItem(const HQAlarmStockItem& item);
  void DeleteAllItems();
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  const std::vector<std::unique_ptr<HQAlarmStockItem>>& Items() const { return m_items; }

  std::uint32_t KindMask() const { return m_mask; }
  void SetKindMask(std::uint32_t mask) { m_mask = mask; }
  std::uint32_t TestKind(std::uint32_t bit) const { return m_mask & bit; }
  double Threshold(AlarmThreshold which) const { return m_thresholds[static_cast<std::size_t>(which)]; }
  void SetThreshold(AlarmThreshold which, double value) { m_thresholds[static_cast<std::size_t>(which)] = value; }

  // 1 when the quote of a listed stock raised a hit (filled into `hit`), else 0.
  int Evaluate(const AlarmQuote& quote, AlarmHit& hit);
  // Every record of a 0x0201 or 0x0A03 answer: 1 when a new hit was added, else 0.
  int EvaluateAnswer(std::span<const std::byte> answer);
  // 1 appended; 0 when an equal hit is listed.
  int AddHit(const AlarmHit& hit);
  void ClearHits() { m_hits.clear(); }
  const std::vector<AlarmHit>& Hits() const { return m_hits; }
  // While the alarms run, appends every item to `items` and returns their count; else 0.
  int CopyItemsTo(std::vector<HQAlarmStockItem*>& items);

  void SetFactsLookup(AlarmFactsLookup lookup) { m_facts = std::move(lookup); }

 private:
  std::string m_path;
  std::vector<std::unique_ptr<HQAlarmStockItem>> m_items;
  std::uint32_t m_mask = kDefaultAlarmKindMask;
  std::array<double, kAlarmThresholdCount> m_thresholds{};
  // Two more doubles follow the thresholds in the file; kept as read.
  std::array<double, 2> m_spare{};
  std::vector<AlarmHit> m_hits;
  AlarmFactsLookup m_facts;
};

}  // namespace screening
