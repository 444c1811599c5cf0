#pragma once
// The data source of a formula calculation as the compiler and the built-in bodies see it: the
// bars of one instrument in one period, one value array per field, and the switch of a source to
// another period or instrument. This is the smallest face the compiler needs; the full source
// (loading through the host, ex-rights, finance) fills these operations in. Every operation has
// a working default that answers "no data", so a source without bars is always safe to use.

#include <cstdint>
#include <memory>
#include <string>

#include "formula/compiler/FormulaValue.h"

namespace formula {

// Field ids of the value arrays of a source.
inline constexpr std::uint16_t kFieldOpen = 1;
inline constexpr std::uint16_t kFieldHigh = 2;
inline constexpr std::uint16_t kFieldLow = 3;
inline constexpr std::uint16_t kFieldClose = 4;
inline constexpr std::uint16_t kFieldVolume = 5;
inline constexpr std::uint16_t kFieldAmount = 6;
inline constexpr std::uint16_t kFieldDate = 7;  // the packed date of each bar
inline constexpr std::uint16_t kFieldNetValue = 8;

// The option word of the sources the compiler makes for references.
inline constexpr std::uint32_t kReferenceSourceOptions = 0x120000;

// The period of a source: the period type (1 to 10), the count of base units (or of custom
// units for type 9), the request mask of the base data and the custom unit (-1 for the standard
// periods, 0 days, 1 minutes, 2 seconds).
struct PeriodRecord {
  std::uint16_t periodCode = 0;
  std::uint16_t count = 0;
  std::uint16_t mask = 0;
  std::int32_t unit = -1;
};

// An instrument: its market type and six code characters.
struct StockCode {
  std::uint16_t marketType = 0;
  std::string code;  // at most six characters
};

class CZQDataSource {
 public:
  explicit CZQDataSource(std::uint32_t options = 0) : m_options(options) {}
  virtual ~CZQDataSource() = default;
  CZQDataSource(const CZQDataSource&) = delete;
  CZQDataSource& operator=(const CZQDataSource&) = delete;

  // The number of bars loaded.
  virtual std::int32_t GetBarCount() const { return 0; }
  // The first value of the field's array (GetBarCount values), or null without one.
  virtual FormulaValue* GetSeries(std::uint16_t fieldId) { return nullptr; }
  // Records host as the source whose instrument and bars this one follows.
  virtual void AttachHost(CZQDataSource* host) { m_host = host; }
  // Loads this source's bars: mode 1 for the host's current instrument in this source's own
  // period; mode 0 with an empty code keeps the instrument and fits the bars to the host's. A
  // negative answer means nothing could be loaded.
  virtual std::int32_t LoadBars(const std::string& code, std::int32_t mode) { return -1; }
  virtual void SetPeriodRecord(const PeriodRecord& record) { m_period = record; }
  // Makes the instrument and the period current.
  virtual void SetCurrentStock(const StockCode& stock, const PeriodRecord& period) {
    m_stock = stock;
    m_period = period;
  }

  CZQDataSource* GetHost() const { return m_host; }
  const PeriodRecord& GetPeriodRecord() const { return m_period; }
  const StockCode& GetStock() const { return m_stock; }
  // The period type (1 to 10; 0 when none is set) and the custom unit.
  std::int32_t GetPeriod() const { return m_period.periodCode; }
  std::int32_t GetUnit() const { return m_period.unit; }
  std::uint32_t GetOptions() const { return m_options; }

 protected:
  std::uint32_t m_options = 0;
  CZQDataSource* m_host = nullptr;
  PeriodRecord m_period;
  StockCode m_stock;
};

// The compiler makes sources for period and instrument references through this factory, which
// the runtime installs at start-up (tests install their own). Without one it makes the base
// source, which has no bars.
using DataSourceFactory = std::unique_ptr<CZQDataSource> (*)(std::uint32_t options);
void SetDataSourceFactory(DataSourceFactory factory);
std::unique_ptr<CZQDataSource> CreateDataSource(std::uint32_t options);

}  // namespace formula
