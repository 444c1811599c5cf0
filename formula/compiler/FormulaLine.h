#pragma once
// One output line of a calculated formula: its values by bar, name, colour and pen, display
// flags, optional value format, running minimum and maximum for scaling, and sparse per-bar
// annotations. The calculating object (a chart's painter, a screening run) owns it; values and
// format are host blocks (HostAllocator.h). The value array may be held together with the variable
// whose stored series it is (CExpValue): the line then reads it like anyone else, and a line that
// is to write into an array someone else holds takes one of its own first. The last holder gives the
// array back.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "formula/compiler/LineColour.h"
#include "formula/compiler/FormulaValue.h"

namespace formula {

class CZQDataSource;

inline constexpr std::uint32_t kLineFlagDrawing = 0x100;   // the values carry drawing commands
inline constexpr std::uint32_t kLineFlagCurve = 0x200000;  // the line is drawn as a curve
inline constexpr std::int32_t kLineReserve = 1000;

// A value array with its holders: output lines and the stored series of variables.
using SharedValues = std::shared_ptr<FormulaValue[]>;
// Holds a value array made by the host allocator; the last holder keeps it for the thread's next
// array of its size (ThreadSeriesCache) or frees it. Null values give an empty holder.
SharedValues ShareHostValues(FormulaValue* values);

struct LineAnnotation {
  std::int32_t bar = 0;
  double value = 0.0;
};

class FormulaLine {
 public:
  FormulaLine() = default;
  ~FormulaLine();
  FormulaLine(const FormulaLine&) = delete;
  FormulaLine& operator=(const FormulaLine&) = delete;

  bool IsEmpty() const { return m_values == nullptr; }
  // Makes room for count values: shrinking or a same-size call keeps the array; otherwise a new
  // array of count + 1000 InvalidValues. count < 1 frees the values. The array is the line's own
  // afterwards (one held by others too is copied first).
  void Resize(std::int32_t count, std::int32_t oldCount);
  // Room for count values that the caller writes every one of next: the array kept when it is the
  // line's own and large enough, else a fresh one whose numbers are undefined. Null without storage.
  FormulaValue* PrepareForWrite(std::int32_t count);
  // Takes an array of count values that the host allocator made in place of the line's array; the
  // line holds it from now on (null or no count: the line is left without values).
  void AdoptValues(FormulaValue* values, std::int32_t count);
  // The line's array for another holder (empty without values).
  const SharedValues& ShareValues() const { return m_storage; }
  // The stamp of the values as a calculation handed them over whole (SeriesBuffer::stamp); 0 once
  // the line made or took other storage.
  std::uint64_t GetStamp() const { return m_stamp; }
  void SetStamp(std::uint64_t stamp) { m_stamp = stamp; }
  void FreeValues();
  // The value at index truncated toward zero; 0 when it is InvalidValue or out of range.
  std::int32_t GetIntAt(std::int32_t index) const;
  void ResetRange();

  std::uint32_t TestFlags(std::uint32_t mask) const { return m_flags & mask; }
  void SetFlags(std::uint32_t mask) { m_flags |= mask; }
  void ClearFlags(std::uint32_t mask) { m_flags &= ~mask; }
  void AssignFlags(std::uint32_t word) { m_flags = word; }
  std::uint32_t GetFlags() const { return m_flags; }
  std::uint16_t TestOptions(std::uint16_t mask) const { return static_cast<std::uint16_t>(m_options & mask); }
  void SetOptions(std::uint16_t word) { m_options = word; }

  void SetFormat(const std::string& text);
  void FreeFormat();
  const std::string* GetFormat() const { return m_format; }
  // The display text of one value: its command's text, else the number in the line's format
  // (one numeric conversion only), else "%.3f"; InvalidValue shows as an empty text.
  std::string FormatValue(const FormulaValue& value) const;
  // Percent changes from the first valid value at or after first (below end) to the highest and
  // lowest valid values. False when nothing can be computed.
  bool GetRangeChange(std::int32_t first, std::int32_t end, double& up, double& down) const;

  LineAnnotation* SetAnnotation(std::int32_t bar, double number);
  LineAnnotation* SetAnnotationRecord(std::int32_t bar, const LineAnnotation& record);
  const LineAnnotation* GetAnnotation(std::int32_t bar) const;
  void FreeAnnotations();

  FormulaValue* GetValues() const { return m_values; }
  std::int32_t GetCount() const { return m_count; }
  std::int32_t GetCapacity() const { return m_capacity; }
  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  LineColour& Colour() { return m_colour; }
  const LineColour& Colour() const { return m_colour; }
  FormulaValue& MinValue() { return m_minValue; }
  FormulaValue& MaxValue() { return m_maxValue; }
  const FormulaValue& MinValue() const { return m_minValue; }
  const FormulaValue& MaxValue() const { return m_maxValue; }
  void* GetRequest() const { return m_request; }
  void SetRequest(void* request) { m_request = request; }
  CZQDataSource* GetDataSource() const { return m_dataSource; }
  void SetDataSource(CZQDataSource* source) { m_dataSource = source; }
  void* GetLink() const { return m_link; }
  void SetLink(void* link) { m_link = link; }
  std::int32_t GetTag() const { return m_tag; }
  void SetTag(std::int32_t tag) { m_tag = tag; }

 private:
  void* m_request = nullptr;
  std::string m_name;
  SharedValues m_storage;
  std::uint64_t m_stamp = 0;
  FormulaValue* m_values = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_capacity = 0;
  std::uint16_t m_options = 0;
  std::unique_ptr<std::unordered_map<std::int32_t, LineAnnotation>> m_annotations;
  std::uint32_t m_flags = 0;
  LineColour m_colour;
  FormulaValue m_minValue;
  FormulaValue m_maxValue;
  void* m_link = nullptr;
  CZQDataSource* m_dataSource = nullptr;
  std::int32_t m_tag = -1;
  std::string* m_format = nullptr;
};

}  // namespace formula
