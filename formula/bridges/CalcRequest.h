#pragma once
// The calculation request of screening, alarms and batch calculations, as far as the formula
// side handles it: what to compute (one condition or a condition list, by the kind bits), the
// task's name, and the range of instruments to compute it for. The request owns its name,
// condition and list; clearing it frees them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/ConditionList.h"

namespace platform {
class Archive;
}

namespace formula {

class CExpressionBase;

// Kind bits of a request.
inline constexpr std::uint16_t kRequestOneCondition = 0x100;
inline constexpr std::uint16_t kRequestConditionList = 0x200;
inline constexpr std::uint16_t kRequestListTask = 0x4000;
// The further kind bits the calculation engine reads.
inline constexpr std::uint16_t kRequestIntelligent = 0x8000;
inline constexpr std::uint16_t kRequestSectorStatistics = 0x2000;
inline constexpr std::uint16_t kRequestCountEveryBar = 0x1000;
inline constexpr std::uint16_t kRequestRanking = 0x0400;
inline constexpr std::uint16_t kRequestRankFromEnd = 0x0080;
inline constexpr std::uint16_t kRequestKeepHits = 0x0040;
inline constexpr std::uint16_t kRequestAdjusted = 0x0020;
// Bit of the option word: the caller stays silent when the stock range is empty.
inline constexpr std::int16_t kRequestSilentOnEmptyRange = 0x0001;

// A result column that a request brings: its key (given by the engine), its name, the argument
// values, and the callback that evaluates it. The callback takes the calculation context, the
// arguments, the bar (or -1 for a list), the instruments of a list (null for a bar) and the
// status (preset to 1, the callback may change it), and answers the value.
struct ColumnEvaluator {
  using Callback = std::function<double(CExpressionBase* context, const std::vector<double>* arguments,
                                        std::int32_t bar, const std::vector<foundation::CStockRecord>* list,
                                        std::int32_t* status)>;
  std::int32_t key = 0;
  std::string name;
  std::unique_ptr<std::vector<double>> arguments;
  Callback callback;

  // Key, name and callback; the arguments as a list of their own (none when the source has none).
  void CopyFrom(const ColumnEvaluator& source);
};

// The instruments a request is computed for, with the range's settings.
class InstrumentRange {
 public:
  static constexpr std::size_t kTextBytes = 256;
  static constexpr std::size_t kBlockBytes = 4096;
  // Most instruments a stored range may bring.
  static constexpr std::uint32_t kMaxInstruments = 200000;

  InstrumentRange() = default;
  InstrumentRange(const InstrumentRange&) = delete;
  InstrumentRange& operator=(const InstrumentRange&) = delete;

  // Zeroes every field and removes the instruments, then sets the defaults: the first two values
  // 1 and the first 32-bit word of the block 65.
  void Reset();
  // Frees every instrument copy.
  void ClearInstruments() { m_instruments.clear(); }
  // Appends a copy of the record unless its code text is in seen (which then receives it; with
  // no seen set every record is appended). The number of instruments; 0 for a null record.
  std::int32_t AddInstrument(const foundation::CStockRecord* record, std::set<std::string>* seen);
  // Kind, text bytes, six values, block bytes, instrument count, then per instrument its market
  // type, 6 code bytes and 16 name bytes. Loading appends the instruments read and changes
  // nothing unless the whole range could be read.
  bool Serialize(platform::Archive& archive);

  std::int32_t GetKind() const { return m_kind; }
  void SetKind(std::int32_t kind) { m_kind = kind; }
  std::array<std::byte, kTextBytes>& Text() { return m_text; }
  const std::array<std::byte, kTextBytes>& Text() const { return m_text; }
  std::array<std::int32_t, 6>& Values() { return m_values; }
  const std::array<std::int32_t, 6>& Values() const { return m_values; }
  std::array<std::byte, kBlockBytes>& Block() { return m_block; }
  const std::array<std::byte, kBlockBytes>& Block() const { return m_block; }
  const std::vector<foundation::CStockRecord>& GetInstruments() const { return m_instruments; }

 private:
  std::int32_t m_kind = 0;
  std::array<std::byte, kTextBytes> m_text{};
  std::array<std::int32_t, 6> m_values{};
  std::array<std::byte, kBlockBytes> m_block{};
  std::vector<foundation::CStockRecord> m_instruments;
};

// A sector of a sector-statistics request: its name and the code texts of its members.
struct CalcSector {
  std::string name;
  std::vector<std::string> members;
};

// The ranking set of an indicator-ranking request: the indicators whose drawn lines are ranked
// (the column formulas are the request's columns).
struct RankingSet {
  std::vector<CFormulaCondition> indicators;
};

class CalcRequest {
 public:
  static constexpr std::size_t kBlockBytes = 201;

  CalcRequest() { m_range.Reset(); }
  CalcRequest(const CalcRequest&) = delete;
  CalcRequest& operator=(const CalcRequest&) = delete;

  // Frees the name, condition and list, zeroes every other field and resets the range.
  void Clear();
  // Frees the name, condition, list and the range's instruments.
  void FreeOwned();
  // The period details of what the request computes, in order: its condition's (kind bit 0x100),
  // or each condition's of every group of its list (kind bit 0x200). A condition's detail is its
  // own for period 9, else its period's standard one; a listed condition without one is skipped,
  // a single one without one gives 0. Each 16-bit period goes to periods when given. Returns the
  // number of details.
  std::int32_t CollectPeriodDetails(std::vector<PeriodDetail>* details, std::vector<std::int16_t>* periods) const;
  // The last collected detail and its period, and 1; 0 (nothing written) when none was collected.
  std::int32_t GetLastPeriod(PeriodDetail* detail, std::int16_t* period) const;

  std::uint16_t GetKind() const { return m_kind; }
  void SetKind(std::uint16_t kind) { m_kind = kind; }
  std::int16_t GetTrailingWord() const { return m_trailing; }
  void SetTrailingWord(std::int16_t word) { m_trailing = word; }
  std::string* GetName() const { return m_name.get(); }
  void SetName(std::unique_ptr<std::string> name) { m_name = std::move(name); }
  CFormulaCondition* GetCondition() const { return m_condition.get(); }
  void SetCondition(std::unique_ptr<CFormulaCondition> condition) { m_condition = std::move(condition); }
  ConditionList* GetList() const { return m_list.get(); }
  void SetList(std::unique_ptr<ConditionList> list) { m_list = std::move(list); }
  InstrumentRange& GetRange() { return m_range; }
  const InstrumentRange& GetRange() const { return m_range; }
  std::array<std::byte, kBlockBytes>& Block() { return m_block; }
  // End and start date as yyyymmdd (start 0: none).
  std::int32_t GetEndDate() const { return m_endDate; }
  void SetEndDate(std::int32_t date) { m_endDate = date; }
  std::int32_t GetStartDate() const { return m_startDate; }
  void SetStartDate(std::int32_t date) { m_startDate = date; }
  // The result columns the request brings (sector statistics, ranking, selection).
  std::vector<ColumnEvaluator>& Columns() { return m_columns; }
  const std::vector<ColumnEvaluator>& Columns() const { return m_columns; }
  // Sector statistics: the sectors, and the map from code text to the instrument handed to the
  // column evaluators (a member whose code is not in it is left out).
  std::vector<CalcSector>& Sectors() { return m_sectors; }
  const std::vector<CalcSector>& Sectors() const { return m_sectors; }
  std::map<std::string, foundation::CStockRecord>& CodeMap() { return m_codeMap; }
  const std::map<std::string, foundation::CStockRecord>& CodeMap() const { return m_codeMap; }
  // Indicator ranking: the ranking set; null when the request brings none.
  const RankingSet* GetRankingSet() const { return m_ranking.get(); }
  void SetRankingSet(std::unique_ptr<RankingSet> set) { m_ranking = std::move(set); }
  // Intelligent selection reads the start-date field as its number of bars (0: no limit).
  std::int32_t GetBarLimit() const { return m_startDate; }
  bool IsSilentOnEmptyRange() const { return (m_trailing & kRequestSilentOnEmptyRange) != 0; }
  // A copy of what a calculation reads: kind, name, condition, list, dates, columns, option word
  // and the range's settings (not its instruments).
  std::unique_ptr<CalcRequest> CloneForCalculation() const;

 private:
  std::uint16_t m_kind = 0;
  std::unique_ptr<std::string> m_name;
  std::unique_ptr<CFormulaCondition> m_condition;
  std::unique_ptr<ConditionList> m_list;
  InstrumentRange m_range;
  std::array<std::byte, kBlockBytes> m_block{};
  std::int16_t m_trailing = 0;
  std::int32_t m_endDate = 0;
  std::int32_t m_startDate = 0;
  std::vector<ColumnEvaluator> m_columns;
  std::vector<CalcSector> m_sectors;
  std::map<std::string, foundation::CStockRecord> m_codeMap;
  std::unique_ptr<RankingSet> m_ranking;
};

}  // namespace formula
