#pragma once
// The data source of a formula calculation as the compiler and the built-in bodies see it: the
// bars of one instrument in one period, one value array per field, and the switch of a source to
// another period or instrument. This is the smallest face the compiler needs; the full source
// (loading through the host, ex-rights, finance) fills these operations in. Every operation has
// a working default that answers "no data", so a source without bars is always safe to use.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

// Option bits of a source that the built-ins test.
inline constexpr std::uint32_t kSourceForwardAdjust = 0x20000;   // forward ex-rights adjustment
inline constexpr std::uint32_t kSourceBackwardAdjust = 0x40000;  // backward ex-rights adjustment

// The bar range and pane of the chart that calculates, set before it calculates. Bars are
// indexes into the source's bars (rangeEnd exclusive); the pane is in the chart's pixels.
struct HostContext {
  std::int32_t rangeStart = 0;
  std::int32_t rangeEnd = 0;
  std::int32_t currentBar = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The largest raw block a chart may hand to a source.
inline constexpr std::int32_t kMaxSeriesRecordBytes = 64 * 1024 * 1024;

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

  // Services of the built-in functions beyond the bars. Each answers "no data" until the full
  // source fills it in: no flags of a chain, no link mode, no finance (LowestValue), no sector.
  //
  // The option bits tested through the chain; here the source's own.
  virtual std::uint32_t TestFlag(std::uint32_t bits) const { return m_options & bits; }
  // Chained to its parent in link mode `mode` (0 or 1).
  virtual bool IsLinkMode(std::int32_t mode) const { return false; }
  // Fetches the finance block of the current instrument.
  virtual void FetchFinance() {}
  // Circulating capital of the current instrument, in shares; LowestValue without finance data.
  virtual double GetCapital() { return LowestValue; }
  // A finance column (11151 total capital in ten thousands, 11195 earnings per share ...) of the
  // current instrument; LowestValue without finance data.
  virtual double GetFinanceField(std::int32_t column) { return LowestValue; }
  // True when the host's sector lists put the code in the sector.
  virtual bool IsInBlock(const std::string& code, const std::string& sector) { return false; }

  // Raw per-id blocks that charts hand in (server data 1 and 2, order statistics 103). Null data
  // clears every block; a negative size or one above kMaxSeriesRecordBytes is refused (false).
  bool SetSeriesRecord(std::uint16_t id, const void* data, std::int32_t size);
  // The bytes of the id's block; empty when there is none.
  std::span<const std::byte> FindSeriesRecord(std::uint16_t id) const;
  void SetHostContext(const HostContext& context) { m_hostContext = context; }
  const HostContext& GetHostContext() const { return m_hostContext; }
  // True when an instrument is current (its code is not empty).
  bool HasStock() const { return !m_stock.code.empty(); }
  // The code text of the current instrument ("" without one).
  std::string GetCodeText() const { return m_stock.code; }
  // The kind of market of the current instrument: -1 without one; stocks 0 (an index) to 5,
  // Hong Kong 8, futures 7, class 0x5000 9, foreign exchange 6, any other class the type itself.
  std::int32_t GetMarketKind() const;
  // Writes the period type to *period (when given); for the custom period 9 also writes the
  // custom unit to *first and the count to *second and returns 11; returns 3 to 10
  // for the types 1 to 8, -1 for any other.
  std::int32_t GetPeriodCode(std::int32_t* first, std::int32_t* second, std::int32_t* period) const;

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
  HostContext m_hostContext;
  std::map<std::uint16_t, std::vector<std::byte>> m_seriesRecords;
};

// The compiler makes sources for period and instrument references through this factory, which
// the runtime installs at start-up (tests install their own). Without one it makes the base
// source, which has no bars.
using DataSourceFactory = std::unique_ptr<CZQDataSource> (*)(std::uint32_t options);
void SetDataSourceFactory(DataSourceFactory factory);
std::unique_ptr<CZQDataSource> CreateDataSource(std::uint32_t options);

}  // namespace formula
