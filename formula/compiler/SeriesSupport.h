#pragma once
// Small functions that every built-in body uses: choosing the data source of a call, the
// 300-bar restart rule of partial calculations, and filling and scanning value arrays.

#include <cstdint>
#include <functional>
#include <span>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {

class CExpressionBase;
class FormulaArgList;

// The first index to calculate: endBar - 300 when target asks for a partial calculation
// (firstBar > 0, endBar > 0) over more than 300 bars, else fallback.
std::int32_t SeriesSkipCount(const SeriesBuffer* target, std::int32_t fallback, std::int32_t spare = 0);

// The data source of a call: the target's, else the formula's current one, else the default
// source's linked source of slot 1, of slot 2, else the default source itself (may be null).
CZQDataSource* ResolveDataSource(const CExpressionBase* formula, const FormulaArgList* args,
                                 const SeriesBuffer* target, const std::int32_t* status);

// Linked sources are the built-ins' business: formula/builtins installs this hook at start-up.
using LinkedSourceHook = std::function<CZQDataSource*(CZQDataSource* source, std::int32_t slot)>;
void InstallLinkedSourceHook(LinkedSourceHook hook);

// The default data source. SetDefaultDataSource sets the process-wide one (the configuration's);
// ExchangeDefaultDataSource replaces it for the calling thread only, so that a calculation on
// another source on one thread does not change what other threads calculate on. It returns the
// default in force before, which a caller hands back to restore it.
void SetDefaultDataSource(CZQDataSource* source);
CZQDataSource* ExchangeDefaultDataSource(CZQDataSource* source);
CZQDataSource* GetDefaultDataSource();

// Every entry takes fill's number; commands held before are not released.
void FillValues(FormulaValue* values, std::int32_t count, double fill);
// As FillValues, but every entry first releases its command.
void ResetValues(FormulaValue* values, std::int32_t count, double fill);
// to[i].CopyFrom(&from[i]) for the count values: numbers and deep copies of commands (or none). While
// no value of the process holds a command it is a plain copy of numbers.
void CopyValues(FormulaValue* to, const FormulaValue* from, std::int32_t count);
void FillInvalidInts(std::int32_t* ints, std::int32_t count);
// InvalidValue rounded to float (2147483648.0f).
void FillInvalidFloats(float* floats, std::int32_t count);
void SetIfZero(std::int32_t* target, std::int32_t value);
// The first of the first min(countA, countB) entries that is not InvalidValue, else InvalidValue.
double FirstValidValue(const FormulaValue* values, std::int32_t countA, std::int32_t countB);
// A negative infinity or a NaN with the sign bit set becomes 0 (returns true); anything else
// stays as it is (returns false).
bool ClearIndefinite(double& value);

// Binary search among the records first to count - 1 of an array of 40-byte (46-byte) records
// sorted ascending by the little-endian signed 32-bit key at their start. The index found, or -1
// (also when count - 1 < first or the records do not fit in the bytes given).
std::int32_t FindRecordByKey40(std::span<const std::byte> records, std::int32_t first, std::int32_t count,
                               std::int32_t key);
std::int32_t FindRecordByKey46(std::span<const std::byte> records, std::int32_t first, std::int32_t count,
                               std::int32_t key);

struct SevenFloatRecord {
  std::int32_t count = 0;
  float values[7] = {};
};
// 32 when a non-zero float is below 1e-7 (negative or tiny); else 1 when the number of non-zero
// floats differs from count; else 0.
std::int32_t CheckSevenFloats(const SevenFloatRecord& record);

}  // namespace formula
