#pragma once
// The data source of a formula calculation: the bars of one instrument in one period, turned into
// one value array per field, with the instrument, the period, a word of option flags, a chain to
// the source that receives its state, and the market services built on the host query (ex-rights
// adjustment, index bars aligned to the instrument's bars, finance and real-time quote fields).
//
// Arrays are lent to calculations (bar-field built-ins hand out GetSeries without copying). A lent
// array stays readable until the source is cleared or destroyed: preparing the source again fills
// the same storage, and storage that is too small is retired, not freed. A source is used by one
// thread at a time and holds no lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/HostRecords.h"
#include "formula/compiler/ValueArray.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"

namespace formula {

struct SeriesBuffer;

// Field ids of the value arrays of a source.
inline constexpr std::uint16_t kFieldOpen = 1;
inline constexpr std::uint16_t kFieldHigh = 2;
inline constexpr std::uint16_t kFieldLow = 3;
inline constexpr std::uint16_t kFieldClose = 4;
inline constexpr std::uint16_t kFieldVolume = 5;
inline constexpr std::uint16_t kFieldAmount = 6;
inline constexpr std::uint16_t kFieldDate = 7;  // the packed date of each bar
inline constexpr std::uint16_t kFieldNetValue = 8;

// The option word of the sources the compiler makes for references (finance, forward adjustment).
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

// The tick list of a source: its series id, the bytes of one record and the room reserved at once.
inline constexpr std::uint16_t kTickListId = 103;
inline constexpr std::size_t kTickRecordBytes = 120;
inline constexpr std::size_t kTickListReserve = 43200;

// Option bits of a source.
inline constexpr std::uint32_t kSourceForwardAdjust = 0x20000;   // forward ex-rights adjustment
inline constexpr std::uint32_t kSourceBackwardAdjust = 0x40000;  // backward ex-rights adjustment
inline constexpr std::uint32_t kSourceEitherAdjust = 0x60000;
inline constexpr std::uint32_t kSourceFetchFinance = 0x100000;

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

// The host's answer to the data source's queries (the child frame installs it at start-up). It is
// called on the calling thread, so it must be safe to call from calculation workers.
using FormulaHostCallback = std::function<std::intptr_t(std::int32_t command, std::intptr_t argument)>;
void InstallFormulaHostCallback(FormulaHostCallback callback);
// The window that answers the registered message "Compile Data" when no callback is installed
// (0: none). A worker's query is then run on the user-interface thread, which keeps serving such
// queries while it waits for workers, so the wait never deadlocks.
void SetFormulaHostWindow(std::uint32_t windowHandle);

class CZQDataSource {
 public:
  explicit CZQDataSource(std::uint32_t options = 0);
  CZQDataSource(const StockCode& stock, std::uint32_t options);
  virtual ~CZQDataSource();
  CZQDataSource(const CZQDataSource&) = delete;
  CZQDataSource& operator=(const CZQDataSource&) = delete;

  // ---- Series -------------------------------------------------------------------------------
  // Fills the series from bars (which stay the caller's): every field for fieldId 0, else that
  // field alone; units that are 0 (decimals, auxiliary: negative) keep the stored ones; with
  // append set only the bars beyond the stored count are converted. Returns 1.
  std::int32_t Prepare(const marketdata::DayRecord* bars, std::int32_t count, std::int32_t volumeUnit,
                       std::int32_t amountUnit, std::int16_t auxiliary, std::int32_t priceUnit,
                       std::int16_t decimals, std::uint16_t fieldId = 0, bool append = false);
  // Prepare with every field and no append, unless requestNumber is the one of the last call (0).
  std::int32_t PrepareOnce(std::int32_t requestNumber, const marketdata::DayRecord* bars, std::int32_t count,
                           std::int32_t volumeUnit, std::int32_t amountUnit, std::int16_t auxiliary,
                           std::int32_t priceUnit, std::int16_t decimals);
  // Prepare of every field that borrows the caller's bars instead of copying them, within a
  // BorrowedBarsScope of this source on the calling thread (elsewhere it is Prepare): the caller
  // keeps the bars as they are until it releases them (ReleaseBorrowedBars) or prepares the source
  // again. Before any host query on the thread, which may read bars into the caller's buffer, the
  // source copies them.
  std::int32_t PrepareBorrowed(const marketdata::DayRecord* bars, std::int32_t count, std::int32_t volumeUnit,
                               std::int32_t amountUnit, std::int16_t auxiliary, std::int32_t priceUnit,
                               std::int16_t decimals);
  // Forgets borrowed bars without reading them: a field that still waits for them is made missing.
  void ReleaseBorrowedBars();
  // Copies borrowed bars, so that the caller's may change.
  void KeepOwnBars();
  // Prepare again with the stored units when an adjustment bit is set (0 otherwise).
  std::int32_t Reprepare(const marketdata::DayRecord* bars, std::int32_t count);
  // Deletes every array (retired ones too); views lent before are gone.
  virtual void ClearSeries();
  bool IsEmpty() const { return m_series.empty(); }

  // The number of bars prepared.
  virtual std::int32_t GetBarCount() const { return m_barCount; }
  // The first value of the field's array (GetBarCount values), or null without one.
  virtual FormulaValue* GetSeries(std::uint16_t fieldId);
  // GetSeries(fieldId)[bar] for a bar of the last Prepare, without making the whole of a field that
  // waits for its first reader; false when GetSeries lends no array.
  bool ReadBarValue(std::uint16_t fieldId, std::int32_t bar, double* value);
  // Whether values is the array of one of this source's fields (as GetSeries lends it).
  bool IsOwnSeries(const FormulaValue* values) const;
  // The bars of the last Prepare (the caller's; null after a load, whose bars were the host's).
  const marketdata::DayRecord* GetBars() const { return m_bars; }

  // The calendar time of every bar (seconds since 1970-01-01 UTC, composed in local time;
  // InvalidValue for a bar without a date, 0 for one that cannot be decoded) with its local date
  // (yyyymmdd), time of day (hhmmss) and weekday (0 Sunday). Kept until the dates, the count or
  // the period change.
  struct BarTime {
    double time = InvalidValue;
    std::int32_t date = 0;
    std::int32_t clock = 0;
    std::int32_t weekday = 0;
  };
  const std::vector<BarTime>& GetBarTimes();

  double GetPriceUnit() const { return m_priceUnit; }
  double GetVolumeUnit() const { return m_volumeUnit; }
  double GetAmountUnit() const { return m_amountUnit; }
  std::int16_t GetPriceDecimals() const { return m_decimals; }

  // ---- Instrument and period ---------------------------------------------------------------
  // Makes the instrument and the period current, here and along the chain.
  virtual void SetCurrentStock(const StockCode& stock, const PeriodRecord& period);
  virtual void SetPeriodRecord(const PeriodRecord& record) { m_period = record; }
  void SetBarRequest(const BarRequestBlock& request) { m_barRequest = request; }
  const BarRequestBlock& GetBarRequest() const { return m_barRequest; }
  // True when an instrument is current (its code is not empty).
  bool HasStock() const { return !m_stock.code.empty(); }
  // The code text of the current instrument ("" without one).
  std::string GetCodeText() const { return m_stock.code; }
  // The current instrument as the host's code record.
  foundation::StockCode GetStockCode() const;
  // The kind of market of the current instrument: -1 without one; stocks 0 (an index) to 5,
  // Hong Kong 8, futures 7, class 0x5000 9, foreign exchange 6, any other class the type itself.
  std::int32_t GetMarketKind() const;
  // Writes the period type to *period (when given); for the custom period 9 also writes the
  // custom unit to *first and the count to *second and returns 11; returns 3 to 10
  // for the types 1 to 8, -1 for any other.
  std::int32_t GetPeriodCode(std::int32_t* first, std::int32_t* second, std::int32_t* period) const;
  const PeriodRecord& GetPeriodRecord() const { return m_period; }
  const StockCode& GetStock() const { return m_stock; }
  // The period type (1 to 10; 0 when none is set) and the custom unit.
  std::int32_t GetPeriod() const { return m_period.periodCode; }
  std::int32_t GetUnit() const { return m_period.unit; }

  // ---- Flags and chain ---------------------------------------------------------------------
  // The option bits, answered by the last source of the chain.
  virtual std::uint32_t TestFlag(std::uint32_t bits) const;
  void SetFlag(std::uint32_t bits);
  void ClearFlag(std::uint32_t bits);
  void SetFlags(std::uint32_t word);
  std::uint32_t GetOptions() const { return m_options; }
  // The source that receives this one's state (never this source itself).
  void SetChainedSource(CZQDataSource* source) { m_chained = source != this ? source : nullptr; }
  CZQDataSource* GetChainedSource() const { return m_chained; }
  // Linked slots: 0 the instrument source of index loading, 1 and 2 back-links of DataSourceLink.
  CZQDataSource* GetLinkedSource(std::int32_t slot) const;
  void SetLinkedSlot1(CZQDataSource* source) { m_linked[1] = source; }
  void SetLinkedSlot2(CZQDataSource* source) { m_linked[2] = source; }
  void SetLinkMode(std::int32_t mode) { m_linkMode = mode; }
  virtual bool IsLinkMode(std::int32_t mode) const { return m_linkMode == mode; }
  // The source whose instrument and bars this one follows (period and instrument references).
  virtual void AttachHost(CZQDataSource* host) { m_host = host; }
  CZQDataSource* GetHost() const { return m_host; }

  // ---- Host query and loading --------------------------------------------------------------
  // The host callback's answer, else the host window's answer to "Compile Data", else 0.
  static std::intptr_t Query(const void* argument, std::int32_t code);
  // True when a callback or a live host window can answer queries.
  static bool HasHost();
  // Loads bars through the host for the host source (AttachHost): mode 1 the host's instrument
  // in this source's period, as they are; mode 0 this source's instrument (or code) aligned to
  // the host's bars. The answer of LoadIndexBars.
  virtual std::int32_t LoadBars(const std::string& code, std::int32_t mode);

  // ---- Market services ---------------------------------------------------------------------
  void FetchExRights();
  virtual void FetchFinance();
  // Ex-rights adjustment of one bar in place: forward mode applies the events after the bar,
  // backward mode undoes the events up to the bar; prices are rounded to whole units. 1 when an
  // adjustment bit is set, else 0.
  std::int32_t AdjustBar(marketdata::DayRecord& bar) const;
  std::int32_t AdjustBars(std::span<marketdata::DayRecord> bars) const;
  std::size_t GetExRightsCount() const { return m_exRights.size(); }
  // A finance column (11151 to 11159, 11172 to 11199) or item (-1 to 37) of the current
  // instrument; LowestValue without finance data or for another number.
  virtual double GetFinanceField(std::int32_t column);
  double GetFinanceItem(std::int32_t item);
  // Circulating capital in shares: 0 without an instrument or for an index, LowestValue without
  // finance data.
  virtual double GetCapital();
  // A numbered field of the host's real-time record of the code (the current one when empty);
  // LowestValue without a record.
  double GetDynaValue(std::int32_t field, const std::string& code = std::string());
  // True when the host's sector lists put the code in the sector.
  virtual bool IsInBlock(const std::string& code, const std::string& sector);
  // The trading link's answer for the current instrument (0 without one); block is 64 bytes.
  std::intptr_t GetStockInfo(std::span<std::byte, 64> block) const;
  // Makes instrumentSource linked slot 0 and moves this index source to the index of the
  // instrument's exchange ("1A0001" Shanghai, "2A01" Shenzhen).
  void SetIndexSource(CZQDataSource* instrumentSource);
  // Loads this source's instrument (or code) and prepares it aligned to the instrument source's
  // bars (mode 0) or as it is (mode 1); copy receives the instrument's bars. 1 on success, -1
  // without instrument bars or host, -2 without an instrument, 0 for an unknown code.
  std::int32_t LoadIndexBars(const std::string& code, std::int32_t mode,
                             std::vector<marketdata::DayRecord>* copy = nullptr);
  // The index of this instrument's exchange aligned to this source's bars: loaded once and kept
  // until the bars, the instrument or the period change; null when it has no bars.
  CZQDataSource* GetAlignedIndexSource();
  // One field (a finance field code or a number 0 to 999) of the code's historical finance records
  // (the current code when empty) into target: one value per element of dates that carries a
  // date attachment (its date plus yearShift years, found exactly), else one value per record of
  // the range from..to; each value carries the record's date as its attachment. An unknown field
  // text becomes ":Cann't know ID!". Returns SeriesResult.
  double GetHisFinanceSeries(std::string& field, std::int32_t from, std::int32_t to, const SeriesBuffer* dates,
                             std::int32_t yearShift, const std::string& code, SeriesBuffer* target);
  // The same field of the averages of the sector's members, over the dates of dates (its first
  // and last attached date, each plus yearShift years) or the range from..to. Returns SeriesResult;
  // the target stays empty when the sector has no member with records.
  double GetBlockHisFinanceSeries(std::string& field, const std::string& sector, std::int32_t from, std::int32_t to,
                                  const SeriesBuffer* dates, std::int32_t yearShift, SeriesBuffer* target);
  // Fills store (the source's own store when null) with the history of code (the current code
  // when empty); the reader's result (1 loaded, 0 not).
  std::int32_t LoadHisFinance(const std::string& code, marketdata::HisFinanceSet* store = nullptr);
  // The averages of the sector's members by report date in the range from..to into out: a date
  // that several members report holds the mean of their values, one that a single member reports
  // holds that member's. A store that already holds the sector up to the same date is kept. The
  // number of records; 0 without members or records.
  std::int32_t LoadBlockHisFinance(const std::string& sector, std::int32_t from, std::int32_t to,
                                   marketdata::HisFinanceSet* out);
  // The answer of the finance functions that lay no series: SeriesResult (read as missing by the
  // call node, since no series is laid).
  static double NoFinanceSeries();
  void ClearHisFinance();
  // price := (addend + price) / ratio, or price + addend for a ratio of 0; nothing without item.
  static void AdjustPrice(const marketdata::ExRightsItem* item, double* price);
  // value := whole part of ((value + count × addend) / ratio × count), or of (value + count ×
  // addend) for a ratio of 0. 0 without item (value unchanged), else 1.
  static std::int32_t AdjustScaled(const marketdata::ExRightsItem* item, std::int32_t* value, std::int32_t count);
  // The screening engine's record of the code (the current code when null), kept as this source's
  // screening record; null until the screening engine installs its resolver.
  void* ResolveScreeningRecord(const StockCode* code = nullptr);
  void* GetScreeningRecord() const { return m_screeningRecord; }

  // ---- Signals, listed names, context and raw records --------------------------------------
  // 1 the first time a key of (a, b) is seen on this source, 0 after.
  std::int32_t RegisterSignalKey(std::int32_t a, std::int32_t b);
  std::string BuildSignalKey(std::int32_t a, std::int32_t b) const;
  void AddListedName(const std::string& entry);
  void ClearListedNames();
  // True when an entry "name" or "name:yyyymmdd" (valid through that date) names it.
  bool IsNameListed(const std::string& name) const;

  // Raw per-id blocks that charts hand in (server data 1 and 2, order statistics 103). Null data
  // clears every block; a negative size or one above kMaxSeriesRecordBytes is refused (false).
  bool SetSeriesRecord(std::uint16_t id, const void* data, std::int32_t size);
  // The bytes of the id's block; empty when there is none.
  std::span<const std::byte> FindSeriesRecord(std::uint16_t id) const;
  void SetHostContext(const HostContext& context) { m_hostContext = context; }
  const HostContext& GetHostContext() const { return m_hostContext; }

  // ---- Tick list (CZQDataSourceTicks.cpp) ---------------------------------------------------
  // The list of kTickListId holds fixed kTickRecordBytes records, the time word first, one per
  // bar of the chart that feeds it; the order-statistics functions read it. A list exists from
  // OpenTickList on (empty at first) until the blocks are cleared.
  bool HasTickList() const;
  void OpenTickList();
  std::int32_t GetTickCount() const;
  // Copies the last record into out; false without one.
  bool GetLastTick(std::span<std::byte> out) const;
  // Appends the record, or replaces the last one (appends to an empty list); false without a list
  // or for a record of another size.
  bool PutTick(std::span<const std::byte> tick, bool append);

 protected:
  // The array of a field sized for count bars; storage too small for them is retired and a
  // larger array made, so views lent before stay readable. Values not kept become InvalidValue
  // unless fill is false (the caller writes every value).
  FormulaValue* SizeSeries(std::uint16_t fieldId, std::int32_t count, bool keep, bool fill = true);
  // Takes the field's array out of the series (null left in its slot) and keeps its storage.
  void RetireSeries(std::uint16_t fieldId);
  void InvalidateBarTimes() {
    m_barTimesKey.valid = false;
    ++m_generation;
  }

  std::uint32_t m_options = 0;
  CZQDataSource* m_host = nullptr;
  PeriodRecord m_period;
  StockCode m_stock;
  BarRequestBlock m_barRequest;
  HostContext m_hostContext;
  std::map<std::uint16_t, std::vector<std::byte>> m_seriesRecords;

 private:
  struct BarTimesKey {
    bool valid = false;
    const FormulaValue* dates = nullptr;
    std::int32_t period = 0;
    std::int32_t unit = -1;
  };

  double m_volumeUnit = 1.0;
  double m_amountUnit = 1.0;
  double m_priceUnit = 1.0;
  double m_netValueUnit = 1000.0;
  std::int16_t m_auxiliary = 0;
  std::int16_t m_decimals = 0;
  // The fields of the last Prepare of every field are made when they are first read (GetSeries),
  // from the source's own copy of the bars and with the units of that Prepare: a calculation
  // reads a few of the fields. Any other Prepare makes the waiting fields first.
  struct PendingFields {
    std::uint32_t mask = 0;  // bit fieldId: the field's values are still to be made
    std::int32_t count = 0;
    double priceUnit = 1.0;
    double amountUnit = 1.0;
    double volumeUnit = 1.0;
    double netValueUnit = 1.0;
  };
  void ConvertPendingField(std::uint16_t fieldId);
  void ConvertPendingFields();
  // The bars the waiting fields are made from: the source's copy, the caller's (borrowed), or none
  // (released: the fields are missing).
  const marketdata::DayRecord* PendingBars() const;
  std::int32_t PendingBarCount() const;
  enum class PendingOwner { kCopy, kBorrowed, kReleased };
  PendingOwner m_pendingOwner = PendingOwner::kCopy;
  const marketdata::DayRecord* m_borrowedBars = nullptr;
  bool m_borrowNext = false;  // the Prepare under way borrows

  std::map<std::uint16_t, std::unique_ptr<ValueArray>> m_series;
  std::vector<std::unique_ptr<ValueArray>> m_retired;
  PendingFields m_pending;
  std::vector<marketdata::DayRecord> m_barCopy;  // grows to the most bars prepared, never shrinks
  std::int32_t m_barCount = 0;
  const marketdata::DayRecord* m_bars = nullptr;
  std::int32_t m_requestNumber = 0;
  CZQDataSource* m_linked[3] = {nullptr, nullptr, nullptr};
  CZQDataSource* m_chained = nullptr;
  std::int32_t m_linkMode = 0;
  std::vector<marketdata::ExRightsItem> m_exRights;
  marketdata::FinanceRecord m_finance{0, {}};
  std::set<std::string> m_signalKeys;
  std::vector<std::string> m_listedNames;
  BarTimesKey m_barTimesKey;
  std::vector<double> m_barDates;  // the packed words the times were made from
  std::vector<BarTime> m_barTimes;
  std::uint64_t m_generation = 0;  // counts changes of bars, instrument and period
  std::unique_ptr<CZQDataSource> m_indexSource;
  std::uint64_t m_indexGeneration = 0;
  std::vector<double> m_indexDates;
  marketdata::HisFinanceSet m_hisFinance;
  marketdata::HisFinanceSet m_blockFinance;  // sector averages, apart from the instrument's own
  void* m_screeningRecord = nullptr;
};

// While it lives, the source may borrow bars on the thread that made it (PrepareBorrowed); at its end
// the source releases them. One source at a time per thread; the source outlives the scope.
class BorrowedBarsScope {
 public:
  explicit BorrowedBarsScope(CZQDataSource& source);
  ~BorrowedBarsScope();
  BorrowedBarsScope(const BorrowedBarsScope&) = delete;
  BorrowedBarsScope& operator=(const BorrowedBarsScope&) = delete;
  // The source of the scope on the calling thread, or null.
  static CZQDataSource* Current();

 private:
  CZQDataSource& m_source;
  CZQDataSource* m_previous;
};

// Links a chart's source to the shared one for the span of a calculation: the first source
// becomes the chained source of the second, and the second a back-link of the first (slot 1 in
// mode 1, slot 2 in mode 0). Unlinking clears the back-links; the chain stays set.
class DataSourceLink {
 public:
  DataSourceLink() = default;
  ~DataSourceLink() { Unlink(); }
  DataSourceLink(const DataSourceLink&) = delete;
  DataSourceLink& operator=(const DataSourceLink&) = delete;

  void Link(CZQDataSource* first, CZQDataSource* second, std::int32_t mode);
  void Unlink();

 private:
  CZQDataSource* m_first = nullptr;
};

// The compiler makes sources for period and instrument references through this factory (tests
// install their own). Without one it makes the base source, which the program uses: it reads its
// bars and figures through the host queries.
using DataSourceFactory = std::function<std::unique_ptr<CZQDataSource>(std::uint32_t options)>;
void InstallDataSourceFactory(DataSourceFactory factory);
std::unique_ptr<CZQDataSource> CreateDataSource(std::uint32_t options);

// The member codes of a named sector (start-up installs the reader over the sector tables; until
// then a sector has no members). False when the sector cannot be read.
using SectorCodeReader = std::function<bool(const std::string& sector, std::vector<std::string>& codes)>;
void InstallSectorCodeReader(SectorCodeReader reader);
bool ReadSectorCodes(const std::string& sector, std::vector<std::string>& codes);

// The screening engine's per-instrument record of a code: the instrument's hits of the last
// conditional selection, a std::vector<foundation::ConditionHit> (foundation/CalcResults.h),
// newest first, valid until the next selection starts; installed by the screening engine (no
// resolver: no record).
using ScreeningRecordResolver = std::function<void*(const StockCode& code)>;
void InstallScreeningRecordResolver(ScreeningRecordResolver resolver);

// word ÷ unit as a plain value.
FormulaValue DivideToValue(std::int32_t word, const FormulaValue& unit);

}  // namespace formula
