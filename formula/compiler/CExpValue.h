#pragma once
// The value node of a definition: it wraps the sub-formula that computes one variable, output
// line or line attribute, keeps the line's values as last calculated through it (the stored
// series that later statements read by name) and the line's drawing attributes. Earlier
// definitions of the same name are its children (CValue).

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/FormulaValue.h"

namespace formula {

// A range of bars: first index and end index (exclusive).
struct BarRange {
  std::int32_t first = 0;
  std::int32_t end = 0;
};

class CExpValue : public CValue {
 public:
  CExpValue();
  ~CExpValue() override;

  const char* GetRuntimeClassName() const override { return "CExpValue"; }
  // The target's value: its scalar, or its value at series' bar when it yields a series.
  double GetValue(SeriesBuffer* series) override;
  // Calculates the line through the target sub-formula (CalculateLine).
  std::int32_t Calculate(FormulaLine* line, std::int32_t first, std::int32_t end, SeriesBuffer* series,
                         void* range) override;
  void Rebuild() override;
  CExpression* GetFormula() override;
  // The target when it is compiled or compiles now without error; else null.
  CExpression* GetReadyFormula() override;
  FormulaObject* GetTarget() const override { return TargetObject(); }
  void ReleaseCompiled() override;
  std::string GetName() const override;

  // Calculates the target's output line for bars from to to (0, 0: every bar, also into a line
  // kept from an earlier calculation); the values end in line and, when given, in out. The line's
  // values become the stored series: the line and the variable hold one array (a copy of the
  // numbers only when the line carries drawing commands). 0 when nothing was calculated (no target,
  // or no right to the owning formula).
  std::int32_t CalculateLine(FormulaLine* line, std::int32_t from, std::int32_t to, SeriesBuffer* out,
                             const BarRange* window);

  // Stores an attribute under "PARAM<count>"; the value belongs to the node from then on.
  void AddAttribute(std::unique_ptr<CValue> value);
  const CFormulaNameMap* GetAttributes() const { return m_attributes.get(); }
  std::int32_t GetAttributeCount() const { return m_attributes ? m_attributes->GetCount() : 0; }

  // The line's values as last calculated: read only, since the output line may hold the same array.
  const FormulaValue* GetStoredValues() const { return m_storedCount == 0 ? nullptr : m_stored.get(); }
  std::int32_t GetStoredCount() const { return m_storedCount; }
  // The stored values to write into: the node's own array from now on (a copy when others hold it),
  // and nothing made ahead from them counts any more (stamp 0).
  FormulaValue* EditStoredValues();
  // A copy of the numbers of values becomes the stored series (stamp 0).
  void SetStoredValues(const FormulaValue* values, std::int32_t count);
  // The first count values of an array others may hold too become the stored series, with the stamp
  // of what made them (SeriesBuffer::stamp).
  void ShareStoredValues(const SharedValues& values, std::int32_t count, std::uint64_t stamp);
  std::uint64_t GetStoredStamp() const { return m_storedStamp; }
  // The last calculation range and the thread that asked for it.
  const BarRange& GetRange() const { return m_range; }
  std::thread::id GetCallingThread() const { return m_thread; }

 private:
  std::unique_ptr<CFormulaNameMap> m_attributes;
  // Copies go into an array of the node's own, which only grows while the node lives: calculations
  // over instruments with more and fewer bars reuse it without making or destroying values.
  SharedValues m_stored;
  std::int32_t m_storedCapacity = 0;
  std::int32_t m_storedCount = 0;
  std::uint64_t m_storedStamp = 0;
  BarRange m_range;
  std::thread::id m_thread;
};

// The value node as an expression value, or null.
CExpValue* AsExpValue(FormulaObject* object);

}  // namespace formula
