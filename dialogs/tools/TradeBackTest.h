#pragma once
// CTradeBackTest: tests a trading system on one instrument and period. It pairs the system's
// opening and closing signals into round trips, sizes each trade from the account settings and
// the instrument's trading parameters, charges fees, keeps the balance, and writes a report table
// with a statistics record. Engines register under their instrument and period while they live,
// with copies of the signal lists, so that the K-line page can mark the trades of an active one.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "foundation/CStockRecord.h"

namespace dialogs {

class TradeCodeInfo;

// Signal kinds and sides of the trade points.
inline constexpr std::uint32_t kSignalOpen = 0x10000;
inline constexpr std::uint32_t kSignalClose = 0x20000;
inline constexpr std::uint32_t kSignalAdd = 0x40000;
inline constexpr std::uint32_t kSignalReduce = 0x80000;
inline constexpr int kSideLong = 32;
inline constexpr int kSideShort = 64;

// One signal of the system at a bar, with what a back test stamps on it.
struct TradePoint {
  std::int32_t date = 0;      // the bar's date word
  std::int32_t position = 0;  // the bar's index; orders the points
  float price = 0.0f;
  float state = 0.0f;  // 1 on the close of an executed trade, 2 on an opening left without close
  float profit = 0.0f;
  std::int32_t unused = 0;
  float tradeProfit = 0.0f;
  float fee = 0.0f;
  float balance = 0.0f;
  float lots = 0.0f;
};
using TradePointList = std::vector<TradePoint>;
// The lists of one signal kind and side by their value.
using TradePointLists = std::map<std::uint16_t, TradePointList>;

// The account of a test, updated by it.
struct BackTestSettings {
  std::int32_t mode = 0;  // 2: fixed lots with a fixed capital
  float initialCapital = 0.0f;
  float balance = 0.0f;
  float lotsPerTrade = 0.0f;  // > 0 fixed lots, else all funds
  float fixedCapital = 0.0f;
  float lastProfit = 0.0f;
  float lastFee = 0.0f;
  float totalLots = 0.0f;
  float totalFees = 0.0f;
  float totalProfit = 0.0f;
  float sumBalances = 0.0f;
  std::int32_t stockIndex = 0;
  std::int32_t startTime = 0;  // seconds since 1970; 0: none
  std::int32_t barsHeld = 0;
  std::int32_t useFeeTable = 0;
};

// The period of a test: its name (in keys and titles) and its period code (in time texts).
struct BackTestPeriod {
  std::string name;
  std::int32_t period = 6;
};

// What the test reads of the chart: the instrument list (none: no list), the period data and the
// instrument's latest price.
struct BackTestChartData {
  std::optional<std::vector<foundation::CStockRecord>> instruments;
  BackTestPeriod period;
  // False when the period data cannot be had; null: it is there.
  std::function<bool(const foundation::CStockRecord& stock, const BackTestPeriod& period)> fetchPeriodData;
  double latestPrice = 0.0;
};

// What the test takes of the calculation engine: the system's signal lists of a kind and side.
using BackTestSignalSource = std::function<const TradePointLists*(std::uint32_t kind, int side)>;

// The order plan's reversal flags: element 0 of its lists A and B.
struct BackTestOrderPlan {
  std::uint32_t listAFirstFlags = 0;
  std::uint32_t listBFirstFlags = 0;
  bool hasListA = false;
  bool hasListB = false;
};

// One closed trade of the report.
struct BackTestTrade {
  int row = 0;
  float balance = 0.0f;
  float price = 0.0f;
  float profit = 0.0f;
  std::string description;
  std::string timeText;
};

struct BackTestStatistics {
  std::string description;
  std::int32_t testDays = 0;
  std::int32_t testPositions = 0;
  int reportRows = 0;
  int closesLong = 0, closesShort = 0, winsLong = 0, winsShort = 0;
  double largestProfit = 0.0, largestLoss = 0.0;
  int largestProfitBars = 0, largestLossBars = 0;
  int wins = 0, losses = 0;
  double winSum = 0.0, lossSum = 0.0;
  int winBars = 0, lossBars = 0;
  int longestWinRun = 0, longestLossRun = 0;
  double largestWinRunSum = 0.0, largestLossRunSum = 0.0;
  int currentWinRun = 0, currentLossRun = 0;
  double currentWinRunSum = 0.0, currentLossRunSum = 0.0;
  // The final values.
  double initialBalance = 0.0, finalBalance = 0.0, netProfit = 0.0, returnPercent = 0.0;
  double positionsPerRow = 0.0, returnWithoutLargestWin = 0.0, returnWithoutLargestLoss = 0.0;
  double averageWinBars = 0.0, averageLossBars = 0.0, winRate = 0.0, lossRate = 0.0;
  double averageNetPerClose = 0.0, averageNetPerClosePercent = 0.0;
  double winShare = 0.0, lossShare = 0.0;
  int Closes() const { return closesLong + closesShort; }
};

// Results of Run.
inline constexpr int kBackTestOk = 0;
inline constexpr int kBackTestMissingArgument = -1;
inline constexpr int kBackTestNoList = -2;
inline constexpr int kBackTestEmptyList = -3;
inline constexpr int kBackTestNoInstrument = -4;
inline constexpr int kBackTestNoPeriodData = -5;
inline constexpr int kBackTestNoSignals = -7;

inline constexpr int kBackTestColumns = 8;
using BackTestRow = std::array<std::string, kBackTestColumns>;

class CTradeBackTest {
 public:
  CTradeBackTest();
  // Unregisters first, then lets the lists go.
  virtual ~CTradeBackTest();
  CTradeBackTest(const CTradeBackTest&) = delete;
  CTradeBackTest& operator=(const CTradeBackTest&) = delete;

  virtual int Run(BackTestSettings* settings, foundation::CStockRecord* outStock, const BackTestSignalSource* engine,
                  const BackTestChartData* chart, const BackTestOrderPlan* plan);
  virtual int IsActive() const { return m_active; }
  // Sets every other registered engine's active flag to the negation of the flag.
  virtual void SetOthersActive(int value, int flag);
  // Removes every registry entry of this engine.
  virtual void Unregister();

  void SetActive(int active) { m_active = active; }
  const std::string& Title() const { return m_title; }
  const std::vector<BackTestRow>& Rows() const { return m_rows; }
  const BackTestStatistics& Statistics() const { return m_statistics; }
  const std::vector<BackTestTrade>& Trades() const { return m_trades; }
  const foundation::CStockRecord& Stock() const { return m_stock; }
  const BackTestPeriod& Period() const { return m_period; }
  // The final statistics as labelled texts, in the report's order.
  std::vector<std::pair<std::string, std::string>> StatisticsTable() const;
  // The walked lists of a kind and side (value 0), stamped by the test; none when missing.
  const TradePointList* WalkedList(std::uint32_t kind, int side) const;

 private:
  void WalkPass(bool longPass, TradePointList& opens, TradePointList& closes, bool reversal, double latestPrice);
  void Trade(TradePoint& open, TradePoint& close, bool longTrade);
  void WriteRow(const TradePoint& point, bool opening, bool longTrade, float lots, float price, float fee,
                std::optional<float> profit);
  void CountClose(float profit, bool longTrade, int bars);
  void AddSummaryRow();
  void ComputeFinalStatistics();
  std::string TimeText(std::int32_t date) const;

  std::vector<BackTestRow> m_rows;
  std::string m_title;
  int m_active = 0;
  foundation::CStockRecord m_stock;
  BackTestPeriod m_period;
  BackTestStatistics m_statistics;
  std::vector<BackTestTrade> m_trades;
  // This test's own copies of the system's lists, by kind and side.
  std::map<std::pair<std::uint32_t, int>, TradePointLists> m_lists;
  BackTestSettings* m_settings = nullptr;
  const TradeCodeInfo* m_info = nullptr;
};

// The registry's key of an engine ("%s%s", upper case) and of a signal list ("%s%s%s%s").
std::string BackTestKey(const std::string& code, const std::string& periodName);
std::string SignalListKey(const std::string& code, const std::string& periodName, std::uint32_t kind, int side);

// The list of kind and side (value 0) of the active engine of an instrument and period; none when
// no engine is registered there or it is not active. `outEngine` receives the engine.
const TradePointList* FindBackTest(CTradeBackTest** outEngine, const std::string& code, const std::string& periodName,
                                   std::uint32_t kind, int side);
// A stored signal list; none when missing or empty.
const TradePointList* GetSignalList(const std::string& code, const std::string& periodName, std::uint32_t kind,
                                    int side, std::uint16_t value);
// Whether any engine is registered.
bool HasBackTests();

// The marks of the active back test of an instrument and period, as the K-line page draws them:
// each trade point with its kind and price, and the result of every executed trade at its close.
// None when no active test is registered there.
std::optional<charts::BackTestMarks> BackTestMarksOf(const foundation::StockCode& code, const std::string& periodName);
// Lets the K-line page mark the trades of the active back test of its instrument and period.
void InstallTradeBackTestMarks();

}  // namespace dialogs
