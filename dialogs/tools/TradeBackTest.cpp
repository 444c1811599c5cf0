#include "dialogs/tools/TradeBackTest.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "charts/kline/CCutTechAnalysis.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "foundation/PackedDate.h"
#include "formula/builtins/time/DateTimeText.h"

namespace dialogs {
namespace {

struct SignalEntry {
  const CTradeBackTest* owner = nullptr;
  TradePointLists lists;
};

struct BackTestRegistry {
  std::map<std::string, CTradeBackTest*> engines;
  std::map<std::string, SignalEntry> signals;
};

BackTestRegistry& Registry() {
  static BackTestRegistry registry;
  return registry;
}

std::string UpperKey(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A number of the report: a value that is not finite is shown as 0, never as "nan" or "inf".
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Percent(double part, double whole) { return whole != 0.0 && std::isfinite(whole) ? part / whole * 100.0 : 0.0; }
double Ratio(double part, double whole) { return whole != 0.0 ? part / whole : 0.0; }

// Days between two date words of the form YYYYMMDD (0 for words that are not dates).
std::int32_t DaysBetween(std::int32_t newer, std::int32_t older) {
  const auto days = [](std::int32_t date) -> std::int64_t {
    const std::int64_t year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return -1;
    // Days from the civil date (proleptic Gregorian).
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
  };
  const std::int64_t a = days(newer), b = days(older);
  if (a < 0 || b < 0) return 0;
  return static_cast<std::int32_t>(a - b);
}

}  // namespace

std::string BackTestKey(const std::string& code, const std::string& periodName) { return UpperKey(code + periodName); }

std::string SignalListKey(const std::string& code, const std::string& periodName, std::uint32_t kind, int side) {
  std::string key = code + periodName;
  if (kind != 0) key += "," + std::to_string(static_cast<std::int32_t>(kind));
  if (side != 0) key += "," + std::to_string(side);
  return UpperKey(key);
}

bool HasBackTests() { return !Registry().engines.empty(); }

const TradePointList* GetSignalList(const std::string& code, const std::string& periodName, std::uint32_t kind,
                                    int side, std::uint16_t value) {
  const auto& signals = Registry().signals;
  const auto entry = signals.find(SignalListKey(code, periodName, kind, side));
  if (entry == signals.end()) return nullptr;
  const auto list = entry->second.lists.find(value);
  if (list == entry->second.lists.end() || list->second.empty()) return nullptr;
  return &list->second;
}

const TradePointList* FindBackTest(CTradeBackTest** outEngine, const std::string& code, const std::string& periodName,
                                   std::uint32_t kind, int side) {
  const auto& engines = Registry().engines;
  if (engines.empty()) return nullptr;
  const auto found = engines.find(BackTestKey(code, periodName));
  if (found == engines.end() || found->second == nullptr || found->second->IsActive() == 0) return nullptr;
  if (outEngine != nullptr) *outEngine = found->second;
  return found->second->WalkedList(kind, side);
}

CTradeBackTest::CTradeBackTest() = default;

CTradeBackTest::~CTradeBackTest() { Unregister(); }

void CTradeBackTest::Unregister() {
  BackTestRegistry& registry = Registry();
  std::erase_if(registry.engines, [this](const auto& entry) { return entry.second == this; });
  std::erase_if(registry.signals, [this](const auto& entry) { return entry.second.owner == this; });
}

// Each other engine gets its flag set directly: handing the call on to their own
// SetOthersActive would bounce between two engines for ever.
void CTradeBackTest::SetOthersActive(int /*value*/, int flag) {
  for (auto& [key, engine] : Registry().engines) {
    if (engine != nullptr && engine != this) engine->SetActive(flag == 0 ? 1 : 0);
  }
}

const TradePointList* CTradeBackTest::WalkedList(std::uint32_t kind, int side) const {
  const auto lists = m_lists.find({kind, side});
  if (lists == m_lists.end()) return nullptr;
  const auto list = lists->second.find(0);
  if (list == lists->second.end() || list->second.empty()) return nullptr;
  return &list->second;
}

std::string CTradeBackTest::TimeText(std::int32_t date) const {
  if (date == 0) return "系统自动";
  return formula::FormatDateTimeValue(static_cast<std::uint32_t>(date), m_period.period, 0);
}

int CTradeBackTest::Run(BackTestSettings* settings, foundation::CStockRecord* outStock,
                        const BackTestSignalSource* engine, const BackTestChartData* chart,
                        const BackTestOrderPlan* plan) {
  if (settings == nullptr || outStock == nullptr || engine == nullptr || !*engine || chart == nullptr ||
      plan == nullptr) {
    return kBackTestMissingArgument;
  }
  if (!chart->instruments) return kBackTestNoList;
  if (chart->instruments->empty()) return kBackTestEmptyList;
  if (settings->stockIndex < 0 || static_cast<std::size_t>(settings->stockIndex) >= chart->instruments->size()) {
    return kBackTestNoInstrument;
  }
  m_stock = (*chart->instruments)[static_cast<std::size_t>(settings->stockIndex)];
  *outStock = m_stock;
  m_period = chart->period;
  if (chart->fetchPeriodData && !chart->fetchPeriodData(m_stock, m_period)) return kBackTestNoPeriodData;

  const std::string code = TradeCodeText(m_stock.Code());
  const std::string name = m_stock.GetName();
  Unregister();
  Registry().engines[BackTestKey(code, m_period.name)] = this;

  m_rows.clear();
  m_trades.clear();
  m_statistics = BackTestStatistics{};
  m_title = "代码：" + code + " [" + name + "] 周期：" + m_period.name;
  m_statistics.description = code + "(" + name + ") [" + m_period.name + "] 类型 " +
                             (settings->lotsPerTrade > 0.0f ? "固定手数方式" : "全部资金买入");

  // The registry's copies and the test's own copies of every list.
  m_lists.clear();
  for (const std::uint32_t kind : {kSignalOpen, kSignalClose, kSignalAdd, kSignalReduce}) {
    for (const int side : {kSideLong, kSideShort}) {
      const TradePointLists* lists = (*engine)(kind, side);
      if (lists == nullptr) continue;
      Registry().signals[SignalListKey(code, m_period.name, kind, side)] = SignalEntry{this, *lists};
      m_lists[{kind, side}] = *lists;
    }
  }

  m_settings = settings;
  m_info = GetTradeCodeInfo(code, settings->useFeeTable != 0);
  const double latestPrice = std::fabs(chart->latestPrice);
  const bool reversal = plan->hasListA && plan->hasListB && (plan->listAFirstFlags & 0x10) != 0 &&
                        (plan->listBFirstFlags & 0x10) != 0;
  settings->initialCapital = settings->balance;

  const auto listOf = [this](std::uint32_t kind, int side) -> TradePointList* {
    const auto lists = m_lists.find({kind, side});
    if (lists == m_lists.end()) return nullptr;
    const auto list = lists->second.find(0);
    return list != lists->second.end() ? &list->second : nullptr;
  };
  TradePointList* longOpens = listOf(kSignalOpen, kSideLong);
  TradePointList* longCloses = listOf(kSignalClose, kSideLong);
  TradePointList* shortOpens = listOf(kSignalOpen, kSideShort);
  TradePointList* shortCloses = listOf(kSignalClose, kSideShort);
  int result = kBackTestOk;
  if (longOpens != nullptr && longCloses != nullptr) {
    WalkPass(true, *longOpens, *longCloses, reversal, latestPrice);
  } else if (shortOpens != nullptr && shortCloses != nullptr) {
    WalkPass(false, *shortOpens, *shortCloses, reversal, latestPrice);
  } else {
    result = kBackTestNoSignals;
  }
  if (result == kBackTestOk) {
    AddSummaryRow();
    ComputeFinalStatistics();
  }
  m_settings = nullptr;
  return result;
}

// The lists are this test's own copies: the walk stamps them (state 2 on an opening without close,
// the trade's values on its close).
void CTradeBackTest::WalkPass(bool longPass, TradePointList& opens, TradePointList& closes, bool reversal,
                              double latestPrice) {
  if (!opens.empty()) {
    const auto [oldest, newest] = std::minmax_element(
        opens.begin(), opens.end(), [](const TradePoint& a, const TradePoint& b) { return a.position < b.position; });
    m_statistics.testDays = DaysBetween(newest->date, oldest->date);
    m_statistics.testPositions = newest->position - oldest->position;
  }
  std::int64_t lastClose = INT64_MIN;
  std::optional<std::size_t> pending;
  bool traded = false;
  TradePoint* lastOpenWithoutClose = nullptr;
  for (std::size_t i = opens.size(); i-- > 0;) {
    TradePoint& open = opens[i];
    if (open.position < lastClose) continue;
    bool found = false;
    for (std::size_t j = closes.size(); j-- > 0;) {
      TradePoint& close = closes[j];
      if (close.position > open.position) {
        if (reversal) {
          if (pending) Trade(closes[*pending], open, !longPass);
          pending = j;
        }
        lastClose = close.position;
        Trade(open, close, longPass);
        traded = true;
        found = true;
        break;
      }
      if (!traded && reversal && !pending) pending = j;
    }
    if (!found) open.state = 2.0f;
    lastOpenWithoutClose = found ? nullptr : &open;
  }
  if (lastOpenWithoutClose != nullptr && latestPrice != 0.0) {
    TradePoint synthetic;
    synthetic.date = 0;
    synthetic.position = lastOpenWithoutClose->position;
    synthetic.price = static_cast<float>(latestPrice);
    Trade(*lastOpenWithoutClose, synthetic, longPass);
  }
}

void CTradeBackTest::Trade(TradePoint& open, TradePoint& close, bool longTrade) {
  BackTestSettings& s = *m_settings;
  if (s.startTime != 0) {
    const foundation::CalendarTime openTime =
        formula::PackedValueToDate(static_cast<std::uint32_t>(open.date), m_period.period, 0);
    if (openTime < s.startTime) return;
  }
  const double multiplier = m_info != nullptr && m_info->Multiplier() != 0 ? m_info->Multiplier() : 1.0;
  const double margin = ComputeMargin(m_info, open.price, longTrade ? '0' : '1');
  double lots = 0.0;
  if (s.mode == 2) {
    lots = s.lotsPerTrade;
    if (s.fixedCapital == 0.0f) s.fixedCapital = static_cast<float>(margin * lots);
  } else if (s.lotsPerTrade > 0.0f) {
    lots = s.lotsPerTrade;
  } else {
    // A zero or negative price (or margin) sizes no trade instead of dividing by zero.
    const double per = m_info == nullptr || margin == 0.0 ? static_cast<double>(open.price) : margin;
    lots = per > 0.0 ? std::floor(s.balance / per) : 0.0;
  }
  double openValue = lots * multiplier * open.price;
  double closeValue = lots * multiplier * close.price;
  double openFee = ComputeFee(m_info, kOrderOpen, open.price, lots);
  double closeFee = ComputeFee(m_info, kOrderClose, close.price, lots);
  // Fewer than one lot, or a trade whose sums the account's numbers cannot hold, trades nothing.
  const auto fits = [](double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; };
  if (!(lots >= 1.0) || !fits(lots) || !fits(openValue) || !fits(closeValue) || !fits(openFee) || !fits(closeFee) ||
      !fits(closeValue - openValue) || !fits(static_cast<double>(s.balance) + (closeValue - openValue) - openFee - closeFee) ||
      !fits(static_cast<double>(s.balance) - (closeValue - openValue) - openFee - closeFee)) {
    lots = openValue = closeValue = openFee = closeFee = 0.0;
  }
  const double profit = longTrade ? closeValue - openValue : openValue - closeValue;
  const int bars = static_cast<int>(std::min<std::int64_t>(
      std::llabs(static_cast<std::int64_t>(close.position) - open.position), INT_MAX));
  s.barsHeld = bars;

  s.balance = static_cast<float>(s.balance - openFee);
  WriteRow(open, true, longTrade, static_cast<float>(lots), open.price, static_cast<float>(openFee), std::nullopt);
  s.balance = static_cast<float>(s.balance + profit - closeFee);
  WriteRow(close, false, longTrade, static_cast<float>(lots), close.price, static_cast<float>(closeFee),
           static_cast<float>(profit));
  if (lots < 1.0) return;

  s.lastProfit = static_cast<float>(profit);
  s.lastFee = static_cast<float>(openFee + closeFee);
  s.totalLots = static_cast<float>(s.totalLots + lots);
  s.totalFees = static_cast<float>(s.totalFees + openFee + closeFee);
  s.totalProfit = static_cast<float>(s.totalProfit + profit);
  s.sumBalances = s.sumBalances + s.balance;

  close.state = 1.0f;
  close.profit = static_cast<float>(profit);
  close.tradeProfit = static_cast<float>(profit);
  close.fee = static_cast<float>(openFee + closeFee);
  close.balance = s.balance;
  close.lots = static_cast<float>(lots);

  BackTestTrade trade;
  trade.row = static_cast<int>(m_rows.size());
  trade.balance = s.balance;
  trade.price = close.price;
  trade.profit = static_cast<float>(profit);
  trade.timeText = TimeText(close.date);
  trade.description = "时间:" + trade.timeText + " 手数:" + Fixed(lots, 0) + " 价位:" + Fixed(close.price, 2) +
                      " 手续费:" + Fixed(openFee + closeFee, 2) + " 获利:" + Fixed(profit, 2) +
                      " 余额:" + Fixed(s.balance, 2) + " ";
  m_trades.push_back(std::move(trade));
  CountClose(static_cast<float>(profit), longTrade, bars);
}

void CTradeBackTest::WriteRow(const TradePoint& point, bool opening, bool longTrade, float lots, float price,
                              float fee, std::optional<float> profit) {
  BackTestRow row;
  row[0] = lots >= 1.0f ? std::to_string(m_rows.size() + 1) : "资金不足";
  row[1] = TimeText(point.date);
  row[2] = opening ? (longTrade ? "买-开仓" : "卖-开仓") : "   平仓";
  if (lots >= 1.0f) {
    row[3] = Fixed(lots, 0);
    row[4] = Fixed(price, 2);
    row[5] = Fixed(fee, 2);
    if (profit) row[6] = Fixed(*profit, 2);
    row[7] = Fixed(m_settings->balance, 2);
  }
  m_rows.push_back(std::move(row));
  m_statistics.reportRows = static_cast<int>(m_rows.size());
}

void CTradeBackTest::CountClose(float profit, bool longTrade, int bars) {
  BackTestStatistics& st = m_statistics;
  (longTrade ? st.closesLong : st.closesShort) += 1;
  if (profit > st.largestProfit) {
    st.largestProfit = profit;
    st.largestProfitBars = bars;
  }
  if (profit < st.largestLoss) {
    st.largestLoss = profit;
    st.largestLossBars = bars;
  }
  if (profit > 0.0f) {
    (longTrade ? st.winsLong : st.winsShort) += 1;
    ++st.wins;
    st.winSum += profit;
    st.winBars += bars;
    ++st.currentWinRun;
    st.currentWinRunSum += profit;
    st.currentLossRun = 0;
    st.currentLossRunSum = 0.0;
    st.longestWinRun = std::max(st.longestWinRun, st.currentWinRun);
    st.largestWinRunSum = std::max(st.largestWinRunSum, st.currentWinRunSum);
  } else {
    // A trade that made nothing counts as a loss.
    ++st.losses;
    st.lossSum += profit;
    st.lossBars += bars;
    ++st.currentLossRun;
    st.currentLossRunSum += profit;
    st.currentWinRun = 0;
    st.currentWinRunSum = 0.0;
    st.longestLossRun = std::max(st.longestLossRun, st.currentLossRun);
    st.largestLossRunSum = std::min(st.largestLossRunSum, st.currentLossRunSum);
  }
}

void CTradeBackTest::AddSummaryRow() {
  BackTestRow row;
  row[0] = "统计";
  row[3] = Fixed(m_settings->totalLots, 0);
  row[5] = Fixed(m_settings->totalFees, 2);
  row[6] = Fixed(m_settings->totalProfit, 2);
  m_rows.push_back(std::move(row));
}

void CTradeBackTest::ComputeFinalStatistics() {
  BackTestStatistics& st = m_statistics;
  const BackTestSettings& s = *m_settings;
  const double net = static_cast<double>(s.totalProfit) - s.totalFees;
  const double capital = s.initialCapital;
  const int closes = st.Closes();
  st.initialBalance = s.initialCapital;
  st.finalBalance = s.balance;
  st.netProfit = net;
  st.returnPercent = Percent(net, capital);
  st.positionsPerRow = Ratio(st.testPositions, st.reportRows);
  st.returnWithoutLargestWin = Percent(net - st.largestProfit, capital);
  st.returnWithoutLargestLoss = Percent(net - st.largestLoss, capital);
  st.averageWinBars = Ratio(st.winBars, st.wins);
  st.averageLossBars = Ratio(st.lossBars, st.losses);
  st.winRate = closes != 0 ? Percent(st.wins, closes) : 0.0;
  st.lossRate = closes != 0 ? Percent(st.losses, closes) : 0.0;
  st.averageNetPerClose = Ratio(net, closes);
  st.averageNetPerClosePercent = Percent(st.averageNetPerClose, capital);
  st.winShare = Percent(Ratio(st.winSum, st.wins), st.winSum);
  st.lossShare = -Percent(Ratio(st.lossSum, st.losses), st.lossSum);
}

std::vector<std::pair<std::string, std::string>> CTradeBackTest::StatisticsTable() const {
  const BackTestStatistics& st = m_statistics;
  return {
      {"测试说明", st.description},
      {"测试天数", std::to_string(st.testDays)},
      {"初始资金", Fixed(st.initialBalance, 2)},
      {"最终余额", Fixed(st.finalBalance, 2)},
      {"净利润", Fixed(st.netProfit, 2)},
      {"收益率(%)", Fixed(st.returnPercent, 2)},
      {"交易次数", std::to_string(st.Closes())},
      {"盈利次数", std::to_string(st.wins)},
      {"亏损次数", std::to_string(st.losses)},
      {"胜率(%)", Fixed(st.winRate, 2)},
      {"败率(%)", Fixed(st.lossRate, 2)},
      {"最大盈利", Fixed(st.largestProfit, 2)},
      {"最大盈利持仓周期", std::to_string(st.largestProfitBars)},
      {"最大亏损", Fixed(st.largestLoss, 2)},
      {"最大亏损持仓周期", std::to_string(st.largestLossBars)},
      {"最长连续盈利次数", std::to_string(st.longestWinRun)},
      {"最长连续亏损次数", std::to_string(st.longestLossRun)},
      {"去除最大盈利收益率(%)", Fixed(st.returnWithoutLargestWin, 2)},
      {"去除最大亏损收益率(%)", Fixed(st.returnWithoutLargestLoss, 2)},
      {"盈利平均持仓周期", Fixed(st.averageWinBars, 2)},
      {"亏损平均持仓周期", Fixed(st.averageLossBars, 2)},
      {"平均每次净利", Fixed(st.averageNetPerClose, 2)},
  };
}

}  // namespace dialogs

namespace dialogs {

std::optional<charts::BackTestMarks> BackTestMarksOf(const foundation::StockCode& code, const std::string& periodName) {
  CTradeBackTest* engine = nullptr;
  const std::string text = TradeCodeText(code);
  // The page's lists in its order: open long, open short, close long, close short.
  constexpr std::pair<std::uint32_t, int> kLists[] = {
      {kSignalOpen, kSideLong}, {kSignalOpen, kSideShort}, {kSignalClose, kSideLong}, {kSignalClose, kSideShort}};
  charts::BackTestMarks marks;
  bool any = false;
  for (std::size_t k = 0; k < std::size(kLists); ++k) {
    const TradePointList* list = FindBackTest(&engine, text, periodName, kLists[k].first, kLists[k].second);
    if (list == nullptr) continue;
    any = true;
    const std::string kind = formula::GetTradeSignalKindName(kLists[k].first);
    for (const TradePoint& point : *list) {
      marks.lists[k].push_back({static_cast<std::uint32_t>(point.date), kind + " 价位:" + Fixed(point.price, 2)});
      if (point.state == 1.0f) {
        marks.results.push_back(
            {static_cast<std::uint32_t>(point.date), 1.0f, point.tradeProfit, point.fee, point.balance, point.lots});
      }
    }
  }
  if (!any) return std::nullopt;
  return marks;
}

void InstallTradeBackTestMarks() { charts::InstallBackTestMarks(&BackTestMarksOf); }

}  // namespace dialogs
