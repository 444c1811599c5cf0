#include "formula/builtins/market/OrderStatisticsBodies.h"

#include <optional>
#include <span>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "platform/ByteReader.h"

namespace formula {
namespace {

// One record as the bodies read it.
struct OrderRecord {
  std::uint32_t time = 0;
  float groups[2][3][4] = {};  // side, group, class value
  float averageVolume[2] = {};
  float averagePrice[2] = {};
};

OrderRecord ReadRecord(std::span<const std::byte> bytes) {
  OrderRecord record;
  platform::ByteReader reader(bytes);
  std::uint32_t word = 0;
  reader.ReadU32LE(record.time);
  reader.ReadU32LE(word);
  for (int side = 0; side < 2; ++side) {
    for (auto& group : record.groups[side]) {
      for (float& value : group) reader.ReadF32LE(value);
    }
    reader.ReadF32LE(record.averageVolume[side]);
    reader.ReadF32LE(record.averagePrice[side]);
  }
  return record;
}

double GroupSum(const float (&group)[4]) {
  return static_cast<double>(group[0]) + group[1] + group[2] + group[3];
}

// The class value that M (1, 2, 3 or 4) selects; none for another M.
std::optional<double> ClassValue(const float (&group)[4], double m) {
  if (m == 1.0) return group[1];
  if (m == 2.0) return group[2];
  if (m == 3.0) return group[3];
  if (m == 4.0) return group[0];
  return std::nullopt;
}

// The group N chooses: 1 first side group 2, 2 second side group 2, 3 first side group 3, 4 second
// side group 3.
const float (*ChosenGroup(const OrderRecord& record, double n))[4] {
  if (n == 1.0) return &record.groups[0][1];
  if (n == 2.0) return &record.groups[1][1];
  if (n == 3.0) return &record.groups[0][2];
  if (n == 4.0) return &record.groups[1][2];
  return nullptr;
}

enum class Statistic { kAllAsk, kAllBid, kOrder, kBigOrder, kOrderNum, kOrderVol, kAvgAskVol, kAvgBidVol, kAvgAskPrice, kAvgBidPrice };

// Finds the record of each bar while the bars are walked from the last one back.
class TimeMatcher {
 public:
  TimeMatcher(std::span<const OrderRecord> records, const FormulaValue* times, std::int32_t bars)
      : m_records(records), m_limit(static_cast<std::int64_t>(records.size())) {
    if (bars >= 2) SetPrevious(BarTime(times, bars - 2));
  }

  const OrderRecord* Next(std::uint32_t time) {
    if (m_limit <= 0) return nullptr;
    for (std::int64_t j = m_limit - 1; j >= 0; --j) {
      const std::uint32_t t = m_records[static_cast<std::size_t>(j)].time;
      const bool match = (m_hasPrevious && time < t && t <= m_previous) ||
                         (m_hasPrevious && m_previous < time && m_previous < t && t <= time) || t == time;
      if (!match) continue;
      m_limit = j;
      SetPrevious(time);
      return &m_records[static_cast<std::size_t>(j)];
    }
    SetPrevious(time);
    return nullptr;
  }

  static std::uint32_t BarTime(const FormulaValue* times, std::int64_t k) {
    return static_cast<std::uint32_t>(TruncatePeriod(times[k].GetValue()));
  }

 private:
  void SetPrevious(std::uint32_t time) {
    m_previous = time;
    m_hasPrevious = true;
  }

  std::span<const OrderRecord> m_records;
  std::int64_t m_limit;
  // The time of the bar matched before (none before the first), kept as a flag and a value.
  bool m_hasPrevious = false;
  std::uint32_t m_previous = 0;
};

FormulaValue* Statistics(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status, Statistic statistic, std::int32_t parameters) {
  BuiltinCall call(formula, args, target, status,
                   {.arguments = parameters, .nodes = parameters, .formula = parameters > 0});
  // A short list or a missing node answers 0; no data source or target answers nothing.
  if (call.ArgumentsMissing()) return Yield(result, 0.0);
  if (!call.Ready()) return Yield(result, InvalidValue);
  call.Evaluate(parameters);
  const double n = parameters > 0 ? call.Arg(0).Scalar() : 0.0;
  const double m = parameters > 1 ? call.Arg(1).Scalar() : 0.0;
  CZQDataSource* source = call.Source();
  const std::span<const std::byte> block = source->FindSeriesRecord(kOrderStatisticsKey);
  if (block.empty() || block.size() % kOrderStatisticsRecord != 0) return Yield(result, InvalidValue);
  std::vector<OrderRecord> records;
  for (std::size_t at = 0; at < block.size(); at += kOrderStatisticsRecord) {
    records.push_back(ReadRecord(block.subspan(at, kOrderStatisticsRecord)));
  }
  const std::int32_t bars = GetSourceBarCount(source);
  FormulaValue* out = ResetTarget(target, bars);
  if (bars == 0 || out == nullptr) return Yield(result, InvalidValue);
  const FormulaValue* times = GetSourceSeries(source, kFieldDate);
  if (times == nullptr) return Yield(result, InvalidValue);
  const FormulaValue* close = GetSourceSeries(source, kSeriesClose);
  std::int32_t first = -1;
  const bool positional = source->IsLinkMode(1) || (source->GetPeriodCode(&first, nullptr, nullptr) == 11 && first == 2);
  TimeMatcher matcher(records, times, bars);
  double fallback = 0.0;
  for (std::int64_t k = bars - 1; k >= 0; --k) {
    const OrderRecord* record = nullptr;
    if (positional) {
      record = k < static_cast<std::int64_t>(records.size()) ? &records[static_cast<std::size_t>(k)] : nullptr;
    } else {
      record = matcher.Next(TimeMatcher::BarTime(times, k));
    }
    if (record == nullptr) continue;
    std::optional<double> value;
    switch (statistic) {
      case Statistic::kAllAsk: value = GroupSum(record->groups[0][1]); break;
      case Statistic::kAllBid: value = GroupSum(record->groups[1][1]); break;
      case Statistic::kOrder:
        if (const auto* group = ChosenGroup(*record, n)) value = GroupSum(*group);
        break;
      case Statistic::kBigOrder:
        if (const auto* group = ChosenGroup(*record, n)) {
          const auto sum = static_cast<float>(GroupSum(*group));
          const std::optional<double> part = ClassValue(*group, m);
          if (sum != 0.0f && part) value = *part / sum * 100.0;
        }
        break;
      case Statistic::kOrderNum:
      case Statistic::kOrderVol: {
        const float(*group)[4] = statistic == Statistic::kOrderNum
                                     ? (n == 1.0 ? &record->groups[0][0] : &record->groups[1][0])
                                     : ChosenGroup(*record, n);
        if (group != nullptr) value = m == 0.0 ? std::optional<double>(GroupSum(*group)) : ClassValue(*group, m);
        break;
      }
      case Statistic::kAvgAskVol: value = record->averageVolume[1]; break;
      case Statistic::kAvgBidVol: value = record->averageVolume[0]; break;
      case Statistic::kAvgAskPrice:
      case Statistic::kAvgBidPrice: {
        double price = record->averagePrice[statistic == Statistic::kAvgAskPrice ? 1 : 0];
        if (positional) {
          // A bar without a price takes the price of the nearest later bar that had one, else
          // its close in thousandths.
          if (price == 0.0) {
            price = fallback;
          } else {
            fallback = price;
          }
          if (price == 0.0 && close != nullptr) price = close[k].GetValue() * 1000.0;
        }
        value = price;
        break;
      }
    }
    if (value) out[k].SetValue(*value);
  }
  return Yield(result, SeriesResult);
}

template <Statistic kStatistic, std::int32_t kParameters>
FormulaValue* StatisticBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return Statistics(result, formula, args, target, status, kStatistic, kParameters);
}

}  // namespace

void RegisterOrderStatisticsBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"ALLASKVOL", &StatisticBody<Statistic::kAllAsk, 0>},
      {"ALLBIDVOL", &StatisticBody<Statistic::kAllBid, 0>},
      {"ORDER", &StatisticBody<Statistic::kOrder, 1>},
      {"BIGORDER", &StatisticBody<Statistic::kBigOrder, 2>},
      {"ORDERNUM", &StatisticBody<Statistic::kOrderNum, 2>},
      {"ORDERVOL", &StatisticBody<Statistic::kOrderVol, 2>},
      {"AVGASKVOL", &StatisticBody<Statistic::kAvgAskVol, 0>},
      {"AVGBIDVOL", &StatisticBody<Statistic::kAvgBidVol, 0>},
      {"AVGASKPRICE", &StatisticBody<Statistic::kAvgAskPrice, 0>},
      {"AVGBIDPRICE", &StatisticBody<Statistic::kAvgBidPrice, 0>},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
