#pragma once
// The records a batch calculation hands to its result window with "Compile Data": the progress
// event of every instrument (4 one result, 99 an instrument without hit), the result item with the
// instrument and the rows of its values, the summary of the bar of the first hit, and the holder
// of one result row with its keyed columns. The result windows of the formula library and of the
// report tables read them; the records handed with a message are valid while it is handled.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"

namespace foundation {

// "Compile Data" codes of the calculation engine to its result window.
namespace calc_message {
inline constexpr std::uintptr_t kResult = 4;         // lParam: CalcProgressEvent
inline constexpr std::uintptr_t kRunEnded = 5;       // lParam: the request's kind word
inline constexpr std::uintptr_t kListRow = 15;       // lParam: a condition-list row
inline constexpr std::uintptr_t kColumnsAdded = 30;  // lParam: CalcProgressEvent (keys, holder)
inline constexpr std::uintptr_t kNoHit = 99;         // lParam: CalcProgressEvent
}  // namespace calc_message

// The value of a result cell that holds nothing.
inline constexpr double kCalcNoValue = 2147483647.0;

// One hit of a screening condition: the bar's date (yyyymmdd, -1 for none), its index (-1 for
// none), its close and two values. The stock hit cache keeps them per instrument, newest first,
// and the charts mark the bars of their dates.
struct ConditionHit {
  std::int32_t date = -1;
  std::int32_t bar = -1;
  float close = 0.0F;
  float value1 = 0.0F;
  float value2 = 0.0F;
  std::array<std::byte, 20> spare{};
};
static_assert(sizeof(ConditionHit) == 40);

// One result row: the columns a run registered (key and title), the values and the texts of the
// current instrument by column key.
class CalcResultHolder {
 public:
  struct Column {
    std::int32_t key = 0;
    std::string title;
  };

  const Column& AddColumn(std::int32_t key, const std::string& title) {
    m_columns.push_back({key, title});
    return m_columns.back();
  }
  void Clear() {
    m_columns.clear();
    m_values.clear();
    m_texts.clear();
  }
  // Every value becomes kCalcNoValue and every text empty; the keys stay.
  void ResetValues() {
    for (auto& [key, value] : m_values) value = kCalcNoValue;
    for (auto& [key, text] : m_texts) text.clear();
  }
  const double* FindValue(std::int32_t key) const {
    const auto found = m_values.find(key);
    return found != m_values.end() ? &found->second : nullptr;
  }
  const std::string* FindText(std::int32_t key) const {
    const auto found = m_texts.find(key);
    return found != m_texts.end() ? &found->second : nullptr;
  }
  void SetValue(std::int32_t key, double value) { m_values[key] = value; }
  void SetText(std::int32_t key, const std::string& text) { m_texts[key] = text; }
  const std::vector<Column>& Columns() const { return m_columns; }
  const std::map<std::int32_t, double>& Values() const { return m_values; }
  const std::map<std::int32_t, std::string>& Texts() const { return m_texts; }

 private:
  std::vector<Column> m_columns;
  std::map<std::int32_t, double> m_values;
  std::map<std::int32_t, std::string> m_texts;
};

// The bar of a hit: date, prices, amount and volume, and the close and high of the bar before.
struct QuoteSummary {
  std::int32_t date = 0;
  float open = 0.0F;
  float high = 0.0F;
  float low = 0.0F;
  float close = 0.0F;
  float amount = 0.0F;
  float volume = 0.0F;
  float previousClose = 0.0F;
  float previousHigh = 0.0F;
};

// One result of a run: the instrument with its row of values, every instrument of the run that
// matched so far, and the summary of the instrument's first hit (null when none).
struct CalcResultItem {
  double value = 0.0;
  const std::vector<CalcResultHolder>* holders = nullptr;
  const CStockRecord* instrument = nullptr;
  const std::vector<CStockRecord>* matched = nullptr;
  const QuoteSummary* summary = nullptr;
};

// The progress of a run: the number of instruments reported with a result so far, the instrument
// (results) or its number of bars read (no hit), the run's total and the index of the instrument.
struct CalcProgressEvent {
  std::int32_t answerState = 0;
  const CStockRecord* stock = nullptr;
  std::int32_t barCount = 0;
  std::int32_t totalLength = 0;
  std::int32_t receivedLength = 0;
  // Code 4 and 99: the result item; code 30: the holder whose columns were added.
  const CalcResultItem* item = nullptr;
  const CalcResultHolder* holder = nullptr;
  // The hits of the instrument (code 4): count, and the date of the latest hit.
  std::int32_t hitCount = 0;
};

}  // namespace foundation
