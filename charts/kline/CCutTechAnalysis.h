#pragma once
// The cut of the K-line page: a vertical stack of K-line figures grouped into pane areas with a
// divider between neighbouring areas, the bar series of the page's instrument (then overlaid
// instruments and the index), the top tab buttons, a formula data source of its own and the page
// state (period, bar-width zoom, page mode). Panes are added, deleted, moved, dragged onto other
// areas and shown one area at a time; pane sets are built from definitions (a pane name with the
// names drawn over it) and the main chart takes its kind by name.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/figures/CDragObjManager.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechBars.h"
#include "charts/kline/TechPageCommands.h"
#include "charts/kline/TechPageRecord.h"
#include "charts/kline/TechRequests.h"
#include "charts/model/ChartTipInfo.h"
#include "childframe/RequestBatch.h"
#include "foundation/InfoFiles.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "views/FormulaGroup.h"
#include "formula/compiler/CZQDataSource.h"

namespace charts {

// The fixed ids of the standard panes.
inline constexpr std::uint32_t kPaneKLine = 0x20000;
inline constexpr std::uint32_t kPaneVolume = 0x20001;
inline constexpr std::uint32_t kPaneFirstIndicator = 0x20002;
inline constexpr std::uint32_t kPaneNetValue = 0x20003;
inline constexpr std::uint32_t kPaneIndex = 0x20004;
// Drop targets of a pane drag besides a group's first pane id.
inline constexpr std::int32_t kDropTop = -100;
inline constexpr std::int32_t kDropBottom = -200;
inline constexpr std::int32_t kDropNone = -1;
// The band at the top and bottom of a group that inserts instead of overlaying.
inline constexpr int kInsertBand = 20;
// The height shares of the pane areas.
inline constexpr int kPaneRatioCount = 36;
// The pane list of an analysis unit: a count, then runs of 36-byte names in a fixed area.
inline constexpr int kUnitPaneListBytes = 2048;
inline constexpr int kUnitPaneNameBytes = 36;
// Flags of DeletePane.
inline constexpr int kDeleteAsk = 1;
inline constexpr int kDeleteMainAllowed = 2;
// The cut's style bit that says it is linked to another page (the data window stays).
inline constexpr std::uint32_t kTechStyleLinked = 0x10000000;
// The style of a pane drawn over the first pane of its area, in that pane's frame (also the panes
// of overlaid instruments).
inline constexpr std::uint32_t kOverlayPaneStyle = 0x40000;

// One pane area's panes: the name of the area's own pane and the names drawn over it. A name may
// carry a parameter after ":". The pages' stored pane lists are read into the same record.
using PaneDefinition = views::FormulaGroup;

// What the cut takes from an analysis unit of a layout page: the flag byte, the period, the caption
// and the pane list (an i32 count of runs, each an i32 n and n names of 36 bytes).
struct TechUnitRecord {
  std::uint8_t flagByte = 0;
  std::int32_t period = 6;
  std::string caption;
  std::int32_t paneCount = 0;
  std::array<std::byte, kUnitPaneListBytes> paneList{};
};
// The pane definitions of a unit record; false (and nothing) when the count or a run does not fit
// the area.
bool ReadUnitPaneList(const TechUnitRecord& record, std::vector<PaneDefinition>& out);
// Writes the definitions into the record's zeroed area; false when they do not fit (the area is
// then empty, count 0).
bool WriteUnitPaneList(const std::vector<PaneDefinition>& defs, TechUnitRecord& record);

// The default height shares of `areas` pane areas: the first 2/(n+2) (3/(n+2) for more than two),
// the others 1/(n+2).
std::array<float, kPaneRatioCount> DefaultPaneRatios(int areas);
// The shares of a profile text "n,r0,r1,…" when n equals `areas`; false otherwise (out unchanged).
bool ParsePaneRatios(const std::string& text, int areas, std::array<float, kPaneRatioCount>& out);
// Splits "NAME:2" into the name and its parameter (1 without one).
void SplitPaneName(const std::string& text, std::string& name, int& parameter);

// The default heights of `areas` stacked pane areas sharing `height` pixels (5-pixel dividers
// between them): two areas 5/8 and the rest; three a unit of height/9 with 6 units, 1¼ units
// and the rest; more a unit of height/(n+4) with 5 units, one unit each and the rest. Each area
// after the first starts one pixel below the one above. {top offset, height} per area.
struct AreaSpan {
  int top = 0;
  int height = 0;
};
std::vector<AreaSpan> DefaultAreaSpans(int height, int areas);
// The range bar's thumb on a track of the time axis for the visible bars first .. end of
// `count`: at least 18 pixels wide and kept inside the track.
QRect RangeThumbRect(const QRect& track, int first, int end, int count);
// The data window's volume (above 999,999 in 万, above 999,999,999 in 亿) and amount (units of
// 1000 yuan: above 9 in 万, above 99,999 in 亿 and above 99,999,999 in 千亿 with the price
// decimals) texts, each with its direction character.
std::string BarVolumeText(std::int64_t volume);
std::string BarAmountText(std::int64_t amount, int decimals);
// The period F8 steps to: minutes 1→5→15→30→60→day, 180 minutes→day, day→week→month→
// multi-day→1 minute; other periods go to day.
int NextPeriodByKey(int period);
// The context menus of the K-line page.
inline constexpr int kMenuTechPage = 24400;
inline constexpr int kMenuTechPageLayout = 24410;
inline constexpr int kMenuTechPeriod = 26033;
inline constexpr int kMenuTechDerived = 26034;
inline constexpr int kMenuTechEmbedded = 31900;
// The key code that sets the number of indicator areas (the zoom records come as kZoomKeyStep
// and kZoomKeyRange).
inline constexpr int kTechCodePaneCount = 1026;

// What AddPane makes.
struct PaneRequest {
  std::string name;
  CKLineData* series = nullptr;
  std::uint32_t storedId = 0;
  bool divider = false;
  bool ownGroup = false;
  bool activate = false;
  formula::CExpression* formula = nullptr;
  // The kind of formula looked up by name (the parameter after ":"); 1 the indicator kind.
  int formulaKind = 1;
};

// The notice a cut sends itself when a main-chart kind finds no pane: a pane is to be made for
// the formula of the record. It shares its code with the drops a menu builds, so it is a drop item
// of kind 14 (with the kind's compiled formula, none for a kind that has none) that also names the
// kind's record; it is sent as a pointer to its drop item.
inline constexpr int kNoticeMakeFormulaPane = 4098;
struct FormulaPaneNotice : DropItem {
  FormulaPaneNotice() { kind = kDropFormula; }
  const ChartFormulaRecord* record = nullptr;
};
// The parameter block a new main-chart kind takes over from the kind it replaces: both texts, the
// flag word and the colour.
void CarryKindParameters(const ChartFormulaRecord& from, ChartFormulaRecord& to);

// Hands an instrument's raw bars of a period to the host's local store (never adjusted or converted
// bars) when the page closes. The program installs none, so nothing is stored: the store's one
// writer of bar files replaces a whole file, and a page may hold fewer bars than its file
// (tools/uninstalled-hooks.txt).
using RawBarStoreHook = std::function<void(const foundation::StockCode& code, std::span<const std::byte> periodBlock,
                                           std::span<const marketdata::DayRecord> rawBars)>;
void InstallRawBarStore(RawBarStoreHook hook);

// The answer of Enter that asked for a day bar's intraday trend.
inline constexpr int kEnterDayTrend = 40003;
// The main window's command that Shift+Enter sends.
inline constexpr int kEnterShiftCommand = 29875;
// A trading-system run's result at one bar: mode 1 shows the summary, any other does not.
struct BackTestResult {
  std::uint32_t date = 0;
  float mode = 0.0f;
  float profit = 0.0f;
  float fee = 0.0f;
  float funds = 0.0f;
  float lots = 0.0f;
};
// Signal flags of a bar that mark a trade (open long, open short, close long, close short).
inline constexpr std::uint32_t kBarTradeSignals = 0x4000 | 0x8000 | 0x10000 | 0x20000;
// What the page tells of the bar under a point: the bar, the instrument, the value of the value
// label and the period.
struct TechBarInfo {
  int index = -1;
  marketdata::DayRecord bar;
  foundation::StockCode code;
  std::string name;
  std::string pinyin;
  double value = 0.0;
  int period = 0;
};
// What the page asks of the windows above it. Each is installed by the start-up of the unit that
// owns the window; an empty one answers 0 and the key does nothing more.
struct TechPageServices {
  // The detail report of the page's bars (F1, F2); 1 when it opened.
  std::function<int(views::CZQView* view, const foundation::CStockRecord& stock,
                    std::span<const marketdata::DayRecord> bars)>
      detailReport;
  // The intraday trend of the instrument on a past day (Enter on a day bar); 1 when it opened.
  std::function<int(views::CZQView* view, const foundation::CStockRecord& stock, std::uint32_t date)> dayTrend;
  // The information browser on an item (null: none) of the instrument's after-close list.
  std::function<int(views::CZQView* view, const foundation::InfoRecord* item, const foundation::StockCode& code)>
      infoBrowser;
};
void InstallTechPageServices(TechPageServices services);
const TechPageServices& GetTechPageServices();
// One item of an outside marker list: its date (as the bars store it) and its text.
struct OutsideMarker {
  std::uint32_t date = 0;
  std::string text;
};
// The outside marker lists of an instrument and period: kind 0x10000 or 0x20000, variant 32 or 64,
// from source 1 or, when that has none, source 2. The system describes no source of these lists,
// so the program installs none: no outside marks (tools/uninstalled-hooks.txt).
using OutsideMarkerHook = std::function<std::vector<OutsideMarker>(
    const foundation::StockCode& code, const PeriodBlock& block, std::uint32_t kind, int variant, int source)>;
void InstallOutsideMarkers(OutsideMarkerHook hook);
// The marks of a back test that runs on an instrument and period (by the period's name): its
// trade points in the order open long, open short, close long, close short, and its results per
// bar. Nothing when no active test is registered there; empty until the back-test tools install it.
struct BackTestMarks {
  std::array<std::vector<OutsideMarker>, 4> lists;
  std::vector<BackTestResult> results;
};
using BackTestMarksHook =
    std::function<std::optional<BackTestMarks>(const foundation::StockCode& code, const std::string& periodName)>;
void InstallBackTestMarks(BackTestMarksHook hook);
// The trading module's trade points of an instrument and period (signal kind 0x10000, 0x20000,
// 0x40000 or 0x80000; side 32 long, 64 short): the first source of the page's outside marks. The
// trading module lives outside the program, so the list is empty unless a trading link has
// installed the outside marker lists (their first source).
std::vector<OutsideMarker> GetTradeSignalList(const foundation::StockCode& code, const PeriodBlock& block,
                                              std::uint32_t kind, int side);
// Decodes an information answer (the information connection's lists) into groups of items by date;
// false when it holds none. Start-up installs it (foundation::DecodeInfoAnswer); empty, such
// answers mark no bars.
using InfoAnswerDecoder =
    std::function<bool(std::span<const std::byte> answer, std::vector<foundation::InfoRecordGroup>& out)>;
void InstallInfoAnswerDecoder(InfoAnswerDecoder decoder);

class CCutTechAnalysis : public CCutBase, public KLinePage {
 public:
  CCutTechAnalysis();
  // The index form: the main price pane with the market index over it.
  CCutTechAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock, int paneCount,
                   int period, const foundation::CStockRecord* indexStock);
  // The standard form: panes by market class and count, or from the definitions (consumed).
  CCutTechAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock, int paneCount,
                   int period, std::uint8_t pageFlag, std::uint8_t pageMode, std::vector<PaneDefinition>* defs);
  ~CCutTechAnalysis() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Construction ---
  void InitMembers();
  // Builds the page from a unit record and its pane definitions; 1.
  int BuildFromUnit(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock,
                    const TechUnitRecord& unit, std::vector<PaneDefinition>* defs);
  // An empty name takes "主图类型" of the profile; still empty: nothing.
  void SetMainChartKindByName(const std::string& name);
  // Fills the area shares: the profile's "日线初始比例" when it names this area count, the areas'
  // heights with `fromAreas`, else the defaults.
  virtual void ResetPaneRatios(bool fromAreas);
  // Reads the instrument's bars of the page's period from the local day files into the page's own
  // series and hands them to its panes; false without local bars.
  bool LoadLocalBars();

  // --- Pane sets and main-chart kinds ---
  // Replaces every pane by the definitions' panes; 0 for null definitions, else 1.
  int BuildPaneSet(bool keepExtras, std::vector<PaneDefinition>* defs);
  void SetMainChartKind(const std::string& name, views::CZQView* view);
  int ApplyMainChartKind(std::unique_ptr<CTechAnalysisObj> kind, views::CZQView* view, CDrawTechKLine* pane);
  int AddIndicatorPanes(const std::vector<std::string>& names);
  // Page mode 1: the main bars are the dates of the first main kind's output.
  void BuildDerivedMainData();
  // {custom period, period}.
  std::array<std::uint16_t, 2> GetPeriodPair() const {
    return {static_cast<std::uint16_t>(m_nCustomPeriod), static_cast<std::uint16_t>(m_nPeriod)};
  }
  bool HasOverlays() const { return m_klineData.size() > 1; }
  double GetMaxValue() const override { return m_dMaxValue; }
  double GetMinValue() const override { return m_dMinValue; }

  // --- Pane areas ---
  CDrawTechKLine* AddPane(const PaneRequest& request);
  // 2 when deleted, else 0.
  int DeletePane(std::int32_t id, int flags);
  int MovePane(std::int32_t source, std::int32_t target, bool insert);
  std::int32_t FindDropTarget(int x, int y, std::int32_t dragged, bool& insert, Qt::CursorShape* cursor = nullptr) const;
  // The event-driven drag of a pane: begun by a press (the view's mouse is grabbed), fed with the
  // moves, ended by the release (moved: 1) or cancelled by Esc, the right button or a release
  // outside the view (the pane stays: 0).
  bool BeginPaneDrag(std::int32_t id, views::CZQView* view, int x, int y);
  void DragPaneMove(int x, int y);
  int EndPaneDrag(int x, int y, bool cancel);
  bool IsDraggingPane() const { return m_drag.id != 0; }
  // A new pane of the pane's formula (VOL for a pane without one), dropped with the code; 0 when
  // there is no formula to drop.
  int DuplicatePane(const CDrawTechKLine& pane, int code);
  void ToggleGroupView(CDrawTechKLine* figure);
  void UpdateGroupButtons();
  CDragObjManager* GetGroupOf(const CZQBase* figure) const;
  CDragObjManager* GetFirstGroup() const { return m_paneAreas.empty() ? nullptr : m_paneAreas.front().get(); }
  CDragObjManager* GetLastGroup() const { return m_paneAreas.empty() ? nullptr : m_paneAreas.back().get(); }
  bool IsInFirstGroup(const CZQBase* figure) const;
  // "name,name;name;" per group and pane; true when not empty.
  bool GetIndicatorNames(std::string& out) const;
  void RemoveOverlayPanes();
  CDrawTechKLine* FindPane(std::uint32_t id) const;
  int GroupIndexOf(const CDragObjManager* group) const;

  // --- State ---
  int PaneCount() const { return m_nPaneCount; }
  const std::vector<std::unique_ptr<CDragObjManager>>& PaneAreas() const { return m_paneAreas; }
  const std::vector<CDrawHorzSplitter*>& Dividers() const { return m_dividers; }
  const std::array<float, kPaneRatioCount>& PaneRatios() const { return m_paneRatio; }
  CDrawTechKLine* GetMainPane() const { return m_pMainPane; }
  CDrawTechKLine* GetSecondPane() const { return m_pSecondPane; }
  CKLineData* MainData() const { return m_pData; }
  // How often the memo book and the marker lists were read for the bars.
  int MarkListReads() const { return m_markListReads; }
  const std::vector<std::unique_ptr<CKLineData>>& Series() const { return m_klineData; }
  int PageMode() const { return m_nPageMode; }
  std::uint8_t PageFlag() const { return m_bytePageFlag; }
  const std::string& PeriodName() const { return m_strPeriodName; }
  formula::CZQDataSource& DataSource() { return m_dataSource; }
  const formula::CZQDataSource& DataSource() const { return m_dataSource; }
  bool HasRememberedLayout() const { return !m_rememberedLayout.empty(); }

  // --- The series' page ---
  int PeriodType() const override { return m_nPeriod; }
  std::uint32_t DataSourceFlags() const override;
  void TakeBars(CKLineData& series, std::span<const marketdata::DayRecord> bars) override;
  void InvalidatePage() override;
  int NextTimeLabel(int from, int end) const override;
  // The first bar at or after start that begins a new section of the time axis (a new month of
  // day bars, a new year of longer bars), with its label; -1 for none.
  int NextTimeLabel(int start, std::string* text) const;
  // --- The period area (CCutTechAnalysisPeriodArea.cpp) ---
  // The strip of the time axis under the lowest pane: from the bottom of its rectangle up by its
  // painter's bottom margin.
  bool InPeriodArea(int x, int y) const override;
  // The cut draws the time axis in the bottom band of its lowest pane.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  void DrawTimeAxis(CChartDC& dc) const;

  // --- Layout and mouse ---
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // The user's top tab buttons as the top tab-button settings now keep them.
  void ReloadTopButtons() override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  int OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The right button's menu: the pane under the point is offered it first, then every shown pane.
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  CZQMinuteFigure* GetCursorPane() const override { return m_pMainPane; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_pSecondPane; }

  // ------------------------------------------------------------------------------------------
  // Periods, instruments, answers and requests
  // ------------------------------------------------------------------------------------------

  // Sets the period (-1 keeps it) and loads the instrument again (the cut's own for null); the
  // result of ChangeStock. Period 9 keeps its caption and unit kind; unknown periods show "日线".
  int SetPeriod(int period, const foundation::CStockRecord* stock, views::CZQView* view, bool reloadAll);
  // Shows another instrument: series, panes and view state reset. 0 when nothing was loaded.
  int ChangeStock(const foundation::CStockRecord* stock);
  void SetCutStock(const foundation::CStockRecord* stock) override;
  // The view's period switch: the period, the instrument loaded again and its bars asked for.
  void SetCutPeriod(int period, const foundation::CStockRecord* stock) override;
  // Hands the valid entries of the instrument's order-line file to the pane; the number handed.
  int LoadOrderLines(const foundation::CStockRecord& stock, CDrawTechKLine* pane);
  // The user-defined period: its unit kind (0 days, 1 minutes, 2 seconds) and length.
  void SetCustomPeriod(int unitKind, int length);
  TechPeriod CurrentPeriod() const;
  bool IsSecondsPeriod() const { return CurrentPeriod().IsCustomSeconds(); }
  // Futures on a minute-type period: their quotes come as 0x0A10 lists.
  bool IsFuturesMinutePeriod() const;
  // Whether the funds' "净值" pane is shown for the instrument.
  static bool IsFundInstrument(foundation::MarketType type);

  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void OnInfoData(const CommEvent* event, views::CZQView* view) override;
  // Whether any series of the cut shows the answer's instrument.
  bool IsAnswerForStock(AnswerBytes answer, const foundation::CStockRecord* stock) const override;

  // Merges received bars into the series' bars as read and recalculates.
  void MergeBars(CKLineData* data, std::span<const marketdata::DayRecord> bars, views::CZQView* view, bool incremental);
  // The real-time update of the series' last bar from a quote.
  LiveApply UpdateFromQuote(CKLineData* data, const LiveQuote& quote, views::CZQView* view);
  // Rebuilds the shown bars (with `prepare`) and hands them to every pane of the series; `live` is
  // the bar a quote changed.
  void Recalculate(CKLineData* data, views::CZQView* view, bool prepare, const marketdata::DayRecord* live);
  // While the window shows the last bar, every pane's window ends the option "K线右边边界宽度"
  // pixels after the last bar; a window moved back through the history stays.
  void KeepRightMargin(views::CZQView* view);
  static constexpr std::uint32_t kOptionRightMargin = 26179;
  // The shown bars made from the bars as read (marks cleared, trend runs in trend mode) and the
  // data source loaded with them.
  void PrepareDataSource(CKLineData* data);
  // After a caller changed the shown bars of a series itself (a forecast bar put in): the data
  // source takes the bars as they are now, every pane of the series recalculates over them and
  // follows the last bar, and the cut is redrawn. The bars as read stay as they were, so the
  // next reload or quote gives the series its real bars back.
  void RecalcKLineData(CKLineData* data, views::CZQView* view);
  const LiveBaseline& BaselineOf(const CKLineData* data) { return m_liveBaselines[data]; }

  void RequestData() override;
  // New code tables were built: a page that asked while the tables named an earlier trading day
  // takes its instrument's new previous close and asks again, so that today's quote comes for the
  // new day and makes its bar (a quote taken under the old day went into that day's bar).
  void OnCodeTablesBuilt() override;
  // The trading day the code tables named when the page last asked (0: none, or no table).
  std::int32_t RequestedDate() const { return m_requestedDate; }
  // Builds the batch (kind 1: the K-line requests only) and hands it over; tag -1 takes the next.
  void SendDataRequest(int kind, int tag);
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // The K-line request of a code; with `main` the page's own with its count rules.
  childframe::RequestBuffer BuildKLineRequest(const foundation::StockCode& code, std::int8_t tag, bool main);
  PeriodBlock GetPeriodBlock() const;
  void SetPeriodBlock(const PeriodBlock& block);
  bool IsRequested() const { return m_bRequested != 0; }
  // Real-time rows of the page's instrument taken so far.
  int RowsTaken() const { return m_nRowsTaken; }
  // Bars the answers of the store have brought since the bars were first read.
  int ReceivedCount() const { return m_nReceivedCount; }
  // Hands the answer to OnCommData as a complete event (tests and the local store's answers).
  void TakeAnswer(std::span<const std::byte> answer, views::CZQView* view);

 private:
  void TakeKLineAnswer(std::span<const std::byte> answer, bool local, views::CZQView* view);
  void TakeRealtimeRow(std::span<const std::byte> row, views::CZQView* view);
  // Whether the page's period takes real-time rows as quotes (not the 180-minute bars, inverse
  // prices or the futures' minute periods, which take their list quotes).
  bool TakesRealtimeRows() const;
  void TakeListQuotes(std::span<const std::byte> answer, views::CZQView* view);
  void TakeBaseData(std::span<const std::byte> answer);
  LiveMarket MarketOfPage() const;
  CKLineData* SeriesOfCode(const foundation::StockCode& code) const;
  void RedrawCut(views::CZQView* view);

  std::unordered_map<const CKLineData*, LiveBaseline> m_liveBaselines;
  std::int32_t m_nCustomLength = 1;
  std::int32_t m_nReceivedCount = 0;
  std::int32_t m_nRowsTaken = 0;
  std::int8_t m_requestTag = 0;
  std::int32_t m_requestedDate = 0;
  std::uint8_t m_bReloadAll = 0;
  std::uint8_t m_bRequested = 0;
  std::uint8_t m_bIncremental = 0;
  std::uint8_t m_bFirstRequest = 1;

 public:
  // ------------------------------------------------------------------------------------------
  // Commands, drops and overlays, the page record and the text export
  // ------------------------------------------------------------------------------------------

  // The page's commands (main-chart kinds, axes, panes, shifts, frequent indicators, marks); 1
  // when handled as the command says, 0 otherwise. `data` is a menu, an out pointer or null.
  int OnCommand(int id, void* data);
  // Marks the main chart's kind and the price scale's kind in the page menu.
  int UpdateMenuChecks(QMenu* menu) override;
  // Takes the configuration's adjustment (forward, backward or none) into the page's data source;
  // whether it changed.
  bool SyncExRightsOptions();
  int OnCutCommand(std::uint32_t command) override { return OnCommand(static_cast<int>(command), nullptr); }
  // The pane under the point where the page's last context menu opened; null for none.
  CDrawTechKLine* PaneAtContextPoint() const;
  // The active pane other than the price pane, else the first visible one other than it.
  CDrawTechKLine* CurrentPane() const;
  bool IsReciprocal() const { return m_bInversePrice != 0; }
  int DataMode() const { return m_nBarMode; }

  // Service codes and drops of the view; the answer to the view.
  int OnViewNotify(int code, std::intptr_t data) override;
  // --- Items handed on by the page view (charts/kline/CCutTechAnalysisDragItems.cpp) ---
  // Service codes as they are; an object request record of the page (a formula by name, an
  // instrument) becomes a drop item of the page's drop handling.
  int OnPageNotify(int code, std::intptr_t data) override;
  // The outline of the drop target over the page's picture while an item is dragged over it.
  void DrawDropOutline(QPainter& painter);
  // The pane outlined as the target of the item dragged over the page, -1 for none.
  std::int32_t DropOutline() const { return m_dropOutline; }
  // The drop target under the cursor (a pane id, -100 top band, -200 bottom band, -1 none).
  std::int32_t TrackDropTarget(bool show, std::int32_t last) override;
  // 0 when the instrument was overlaid and its bars asked for, -1 otherwise.
  int AddOverlay(const OverlayRequest& request);
  CKLineData* FindSeriesByCode(const foundation::StockCode& code) const;
  bool IsOverlaid(const foundation::CStockRecord& stock) const;
  bool IsSeriesNumberUsed(int number) const;
  // The instrument the page compares with; an overlay of it is not counted against the limit.
  void SetReferenceInstrument(const foundation::StockCode& code) { m_referenceCode = code; }

  // The page in a page file; a record that does not fit is refused and the page stays as it was.
  bool Serialize(platform::Archive& archive) override;
  // The record of the page's own panes, and the page rebuilt from one.
  TechPageRecord MakePageRecord() const;
  bool ApplyPageRecord(const TechPageRecord& record);
  // Why the last page record was refused.
  const std::string& PageRecordError() const { return m_recordError; }
  void ExportLayout(TechUnitLayout& out, bool skip) const;

  // Mode 2 saves a picture; any other the visible bars as tab-separated GBK text. 1 or -1.
  int SaveDataAsText(const std::string& fileName, int kind, platform::Window* window = nullptr) override;
  // The text export in the program's own (UTF-8) text; false without an instrument or bars.
  bool BuildExportText(std::string& out) const;

 private:
  int DropFormula(int code, const DropItem& item);
  int DropOnTarget(std::int32_t target, int kind, const DropItem& item);
  // The pane shows the formula in place of its own; false when the formula is refused.
  bool ReplacePaneFormula(CDrawTechKLine* onto, formula::CExpression* expression, views::CZQView* view);
  CDrawTechKLine* AddFormulaPane(const std::string& name, formula::CExpression* formula, bool activate);
  int OnAxisCommand(int id);
  void ShiftByQuarter(bool right);
  void ToggleIndicatorPanes();
  // The panes that show a signal formula (删除指示 takes them away), and the indicator panes of the
  // first area (隐藏指标 / 显示指标 hides or shows them together).
  std::vector<CDrawTechKLine*> SignalPanes() const;
  std::vector<CDrawTechKLine*> FirstAreaIndicatorPanes() const;
  void ToggleReciprocal();
  int OfferToPanes(int id, void* data);
  void RefreshPanes();

  foundation::StockCode m_referenceCode{};
  std::string m_recordError;
  std::int32_t m_dropOutline = kDropNone;

 public:
  // ------------------------------------------------------------------------------------------

  // --- Local bars of the period and the local provider's answers ---
  // The multiple and base kind of the page's period; false for the user-defined seconds.
  bool PeriodBase(int& units, int& kind) const;
  // Puts the instrument's local bars of the page's period (the store's file of the period, else
  // the base bars folded into it) into the series as read and shows them with the page's
  // ex-rights adjustment; false (series unchanged) without local bars.
  bool LoadLocalPeriodBars(CKLineData& data);
  // Answers of the local provider on a period folded from a base kind (15, 30, 60 and 180 minutes,
  // several days or minutes) are dropped unless the store keeps the multiple of the period
  // block's base kind itself.
  bool DropsLocalAnswer() const;

  // --- Referenced instruments ---
  // The instruments the panes' formulas read: another instrument by its code (a zero code when the
  // code tables do not know it), another period of the page's own; each with its period word.
  std::vector<ReferencedEntry> ListReferencedStocks() const;
  // The code list of the referenced instruments and the reference-data request; none when the
  // formulas refer to nothing.
  childframe::RequestList BuildReferencedRequests(std::int8_t tag) const;

  // --- Bar marks ---
  // Clears every bar's marks and sets them again: the information items of the list (a new list
  // replaces the held one; null keeps it) by date, and on day-type periods the ex-rights events
  // (the bars adjusted as the data source asks). Marker words hold tokens of the cut's lists.
  void MarkBars(const std::vector<foundation::InfoRecordGroup>* list, std::span<marketdata::DayRecord> bars);
  // The titles of the information items of a bar's date.
  std::vector<std::string> InformationTitles(std::uint32_t date) const;
  // The first information item of the list with the title; null when none has it.
  const foundation::InfoRecord* FindInformationItem(const std::string& title) const;
  // An after-close information list of the page's instrument marks the bars; false for any other
  // answer (nothing changed).
  bool TakeInfoList(std::span<const std::byte> answer, views::CZQView* view);
  const std::vector<foundation::InfoRecordGroup>& InfoList() const { return m_infoGroups; }

  // --- The market index of the index form ---
  // The built-in index of an instrument's market: the Shanghai composite for Shanghai shares,
  // else the Shenzhen one; null without code tables.
  static const foundation::CStockRecord* MarketIndexOf(const foundation::StockCode& code);
  // The index (the instrument's market index without one) as a series in a pane area of its own
  // (id 0x20004), which becomes the second pane; null without an index record.
  CDrawTechKLine* AddIndexPane(const foundation::CStockRecord* indexStock);
  // In the index form the index series follows the market of the instrument shown.
  void FollowMarketIndex(const foundation::StockCode& code);

 private:
  std::vector<foundation::InfoRecordGroup> m_infoGroups;
  marketdata::ExRightsNotes m_exRightsNotes;

 public:

 protected:
  // Makes a series for the instrument and appends it; the first becomes the page's own.
  CKLineData* AddSeries(const foundation::StockCode& code);
  // The panes of the standard form by market class and count.
  void CreateStandardPanes(int paneCount, std::uint32_t marketClass);
  void AddTopButtons(views::CZQView* view);
  // Joins the pane into the area of the target pane (its own area, left empty, goes away).
  void JoinArea(CDrawTechKLine* pane, std::uint32_t targetId);
  // Marks every group's first member and its overlaid ones and tells each figure its group.
  void RelinkGroups();
  // Gives the panes of each area the value range of the whole area.
  void AlignGroupRanges();
  // The page pans its panes together: every other pane takes the leader's window of bars and
  // its own value range over them (nothing while bars are being handed out).
  void FollowPaneWindow(CDrawTechKLine& leader);
  // Every pane takes the window of the price pane.
  void FollowMainWindow();
  // Removes a group from the areas (and deletes it).
  void RemoveGroup(CDragObjManager* group);
  // Deletes every pane, every area and every divider.
  void DeleteAllPanes();
  void HandBarsToPanes();
  // Gives the cut's formula data source the page's own bars.
  void PrepareSourceForBars();
  // The price unit and decimals of the instrument, handed to every pane that shows prices.
  void TakeInstrumentUnits(const foundation::StockCode& code);
  std::uint32_t MarketClass() const;
  // The cut less the strip of top buttons: what the pane areas share.
  QRect PaneArea() const;
  CDrawHorzSplitter* AddDivider(std::uint32_t ownerId);
  void RemoveDivider(std::size_t index);
  // Clears every pointer to a pane that is going away.
  void ForgetPane(const CDrawTechKLine* pane);
  // The name of the area's first pane and the names of the others.
  PaneDefinition NamesOfGroup(const CDragObjManager& group) const;
  // Where a drag may end: the view's drawing area, else the cut.
  QRect DragClientRect() const;

  // The state of a pane drag between its press and its release.
  struct PaneDrag {
    std::int32_t id = 0;
    views::CZQView* view = nullptr;
    QPoint press;
    bool moved = false;
    std::int32_t target = kDropNone;
    bool insert = false;
    Qt::CursorShape cursor = Qt::SizeAllCursor;
  };

  std::int32_t m_nPeriod = 6;
  std::int32_t m_nVolumeUnit = 1;
  std::int32_t m_nPriceUnit = 1000;
  std::int16_t m_nPriceDecimals = 3;
  std::int32_t m_nZoomLevel = -1;
  // The pane the user last pressed (its id; 0 for none): typed and chosen indicators go there.
  std::uint32_t m_chosenPaneId = 0;
  std::string m_strPeriodName = "日线";
  std::int32_t m_nCustomPeriod = 0;
  CDrawTechKLine* m_pHotPane = nullptr;
  CDrawTechKLine* m_pRightClickedPane = nullptr;
  std::array<float, kPaneRatioCount> m_paneRatio{};
  // The period block of the K-line request: u16 multiple, u16 received, i32 start, u16 count,
  // u16 base kind, the code.
  std::array<std::byte, 20> m_periodBlock{};
  std::uint8_t m_bytePageFlag = 0;
  std::int16_t m_nPaneCount = 0;
  std::vector<std::unique_ptr<CDragObjManager>> m_paneAreas;
  // The dividers between the areas, owned by the cut base's object list, and the id of the pane
  // each came with (0 for one the layout added).
  std::vector<CDrawHorzSplitter*> m_dividers;
  std::vector<std::uint32_t> m_dividerOwners;
  // The area count the shares were worked out for.
  int m_ratioAreaCount = 0;
  std::int32_t m_nBarMode = 28748;
  std::vector<std::unique_ptr<CKLineData>> m_klineData;
  CKLineData* m_pData = nullptr;
  CDrawTechKLine* m_pMainPane = nullptr;
  // Set while panes take bars one by one or while they follow a leader's window.
  bool m_windowsHeld = false;
  CDrawTechKLine* m_pSecondPane = nullptr;
  formula::CZQDataSource m_dataSource{0x120000};
  double m_dMaxValue = 50.0;
  double m_dMinValue = -50.0;
  std::uint8_t m_nPageMode = 0;
  std::uint8_t m_bInversePrice = 0;
  std::uint8_t m_bIndexVariant = 0;
  // The layout ToggleGroupView remembers: per group its first pane's name, then the others'.
  std::vector<PaneDefinition> m_rememberedLayout;
  PaneDrag m_drag;

  // ------------------------------------------------------------------------------------------
  // Page navigation: layout heights, bar-width zoom and its stack, cursor keys, cursor values,
  // time axis with its range bar and caption box, page keys, menus and the range-bar drag
  // ------------------------------------------------------------------------------------------
 public:
  // Sets the zoom level by step (the newest saved state first when going back); 0 when refused.
  int StepZoom(int step, views::CZQView* view, bool force);
  // Cancels pending page scrolls, else pops one saved zoom state, else hides the cursor.
  int ZoomBack(views::CZQView* view);
  // The page's Esc: one step of ZoomBack; false when there was nothing to undo.
  static constexpr int kEscapeKey = 27;
  // A shown cross cursor takes the key too (the chart's own Esc), so the page stays.
  bool HandlesGoBack() override { return ZoomBack(OwnView()) != 0 || OnCursorKey(kEscapeKey, 1, 0, OwnView()) != 0; }
  // Pages every pane by `step` (only cancels pending page scrolls with cancelOnly).
  int PanAllPanes(int step, bool cancelOnly);
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // The zoom records of the panes (codes 1024 and 1025) and the pane count (1026) arrive here.
  void OnViewHook(std::intptr_t code, std::intptr_t record) override;
  int OnZoomRecord(int code, const ZoomRequest* request, views::CZQView* view);
  int SetIndicatorPaneCount(int n, const std::vector<std::string>& favourites);
  int ZoomLevel() const { return m_nZoomLevel; }
  std::size_t ZoomStackDepth() const { return m_zoomStack.size(); }

  // The cursor bar of every pane, its values in the data window and the cross cursor's labels.
  void SetCursorBar(int index, int y, views::CZQView* view);
  void UpdateCursorValues(views::CZQView* view);
  // The kind of the small quote box that floats over the chart while the cross cursor moves: the
  // bar layout with the market's bits; 0 where the page shows no box (linked and derived pages).
  std::uint32_t SmallQuoteKind() const;
  // Shows the box beside the price pane with the cursor bar's values, or hides it without the
  // cross cursor.
  void ShowSmallQuote(views::CZQView* view);
  // --- The moving cost distribution (CCutTechAnalysisCost.cpp) ---
  // Computes the distribution of a series (null: the page's own) at a bar (-1 the cursor bar;
  // outside the bars the last one): inside the price figure (display option 0x200000), else in the
  // view's cost-distribution pane, which is handed the price figure's window and scale and redrawn.
  void UpdateCostDistribution(CKLineData* data, int index, views::CZQView* view);
  // The same at the cursor bar once the events of the moment are handled (nothing when the page is
  // gone by then).
  void FeedCostPaneLater();
  // The value texts of the data window for a bar (volume already in the page's volume unit) and
  // the close before it (0 for the first bar).
  std::vector<std::string> BarValueTexts(const marketdata::DayRecord& bar, std::int32_t previousClose) const;
  // The bar count of the page's own series.
  int GetBarCount() const;
  void DrawDirect(QPainter& painter, const QRect& rect) override;
  const std::vector<std::string>& CursorValues() const { return m_cursorValues; }
  int GetCursorBar() const { return m_cursorBar; }
  // The date text of a bar's packed date for the page's period.
  std::string FormatTipDate(std::uint32_t date) const;
  std::string FormatAxisText(std::string& out, int position, double value, int kind) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // Moves the cross cursor onto a bar (its x, the given y) over the view's back buffer.
  void MoveCrossCursor(int bar, int y, views::CZQView* view);
  void ToggleCrossCursor(views::CZQView* view);
  void OnHandleDoubleClick(int handle, views::CZQView* view) override;

  // The time axis: range bar (thumb), labels and the period caption box.
  QRect GetThumbRect() const;
  QRect GetCaptionRect() const;
  void DrawThumb(CChartDC& dc) const;
  void DrawCaption(CChartDC& dc) const;
  // The rectangle of the time axis under the lowest pane; empty without one.
  QRect TimeAxisRect() const;
  QRect ThumbTrack() const;

  // Menus of a right click and the text of the back item.
  int GetContextMenuId(int x, int y, views::CZQView* view) const;
  std::string GetMenuBackText() const { return m_zoomStack.empty() ? "返回(&B)" : "取消放大(&B)"; }
  // The page's own keys (Page Up/Down, zoom by Up/Down, F8); 1 when taken.
  int OnPageKey(int key, int flags, views::CZQView* view);

  // The range bar under the lowest pane: its edges zoom, its body scrolls.
  int OnSetCursor(int flag, QPoint point) override;
  enum class RangeDragMode { kNone, kLeftEdge, kRightEdge, kBody };
  RangeDragMode RangeModeAt(QPoint point) const;
  bool BeginRangeDrag(QPoint point, views::CZQView* view);
  void DragRangeMove(QPoint point);
  bool EndRangeDrag(bool cancel);
  bool IsDraggingRange() const { return m_rangeDrag.mode != RangeDragMode::kNone; }

  // The percent axis limits over the price charts of the first area; 0 when they stay at ±50.
  int CalcPercentRange();

  // --- The page's menu (CCutTechAnalysisPageMenu.cpp) ---
  int GetPageMenuId(QPoint point, views::CZQView* view) override;
  std::string GetPageMenuBackText() const override;
  // A visible pane whose main chart draws the formula of that name (case ignored).
  bool ShowsFormulaNamed(const std::string& name) const override;
  // 28748/28749 by the bar mode, 28731 with the trend bars, 28750 with signals to delete, 28751
  // "隐藏指标" or "显示指标" with indicators of the first area.
  bool UpdatePageCommandState(frame::CommandUi& ui) const override;

 private:
  struct RangeDrag {
    RangeDragMode mode = RangeDragMode::kNone;
    views::CZQView* view = nullptr;
    int lastX = 0;
    int startFirst = 0;
    int pressX = 0;
    bool moved = false;
  };
  void ApplySavedZoom(const ZoomRequest& state);
  // Every pane takes the bar width of the level; the most bars any pane lacks.
  int SetZoomLevel(int level, views::CZQView* view);
  // The level of a bar width of the zoom table (-1 for none), or with `atMost` the widest level
  // not wider than it.
  int ZoomLevelOfWidth(float width, bool atMost) const;
  // Whether the area shares are the defaults (no profile, no divider moved).
  bool UsesDefaultShares() const;
  void HideKeyCursor(views::CZQView* view);
  bool AxisOnRight() const;
  std::vector<ZoomRequest> m_zoomStack;
  std::vector<std::string> m_cursorValues;
  RangeDrag m_rangeDrag;
  RangeDragMode m_rangeHover = RangeDragMode::kNone;
  bool m_bKeyCursor = false;
  int m_cursorHeight = -1;

  // ------------------------------------------------------------------------------------------
  // Enter, Delete and "/" on the page, its detail-report keys, the hover and marker tips, the
  // right press handed to the panes, the back-test summary, the bar under a point and the
  // period and adjustment tests (CCutTechAnalysisKeys.cpp)
  // ------------------------------------------------------------------------------------------
 public:
  // Enter: with Shift the main window's command 29875; with Ctrl the information browser on the
  // cursor bar's items (2); a typed formula shown on the page, a day bar's intraday trend
  // (kEnterDayTrend) or a typed instrument shown (1); 0 when nothing fitted.
  int OnEnterKey(std::uint32_t flags, views::CZQView* view);
  // Delete: overlaid instruments, the signal panes and the pane of the selected line go; 1.
  int OnDeleteKey();
  // "/": the selected lower pane shows the indicator before its own in the published list; 0 when
  // there is no such pane or formula.
  int OnSlashKey(views::CZQView* view);
  // F1 and F2: the page is asked for the detail report of the bars; 1.
  int OnDetailReportKey(views::CZQView* view);
  // The tip of what lies under the mouse (a marker's items, a line's values) beside the mouse;
  // 1 when one shows.
  int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) override;
  const ChartTipInfo& HoverTip() const { return m_hoverTip; }
  // The back-test results of the page's bars by date, as a trading-system run hands them; the
  // bars themselves carry no reference to them.
  void SetBackTestResults(std::vector<BackTestResult> results);
  // The summary text of the cursor bar's back-test result; empty when none is shown for it.
  std::string BackTestSummaryText() const;
  const QRect& BackTestRect() const { return m_backTestRect; }
  // The bar under a point with the instrument and the period; 0 outside the page's bars.
  int GetBarInfo(int x, int y, TechBarInfo& out);
  int GetPointInfo(std::uint32_t flags, int x, int y, void* record) override;
  // The percent-axis limits worked out again.
  CZQBase* CalcValueRange() override;
  // Periods counted in minutes (1 to 5, the user-defined minutes) and the ex-rights modes shown.
  bool IsMinutePeriod() const;
  bool IsForwardAdjusted() const;
  bool IsBackwardAdjusted() const;
  std::uint32_t AnchorDate() const { return m_anchorDate; }

 private:
  // Draws the summary over the main pane's plot and keeps its rectangle; nothing without one.
  void DrawBackTestSummary(CChartDC& dc);
  // The rectangle the summary text takes in the main pane's plot.
  QRect BackTestTextRect(const std::string& text) const;
  void RefreshBackTestSummary(views::CZQView* view);
  ChartTipInfo m_hoverTip;
  std::vector<BackTestResult> m_backTests;
  QRect m_backTestRect;
  std::uint32_t m_anchorDate = 0;

  // ------------------------------------------------------------------------------------------
  // Ticks, data-source feeds, memo and outside marks, information answers
  // (CCutTechAnalysisTicks.cpp, CCutTechAnalysisMemoMarks.cpp)
  // ------------------------------------------------------------------------------------------
 public:
  // What a series has taken of ticks and feeds: the bars its tick list covers and the time of the
  // last tick or feed taken (0: none).
  struct TickState {
    std::int32_t updatedBars = 0;
    std::int64_t lastTick = 0;
  };
  const TickState& TickStateOf(const CKLineData* data) { return m_tickStates[data]; }
  // Pushed ticks (0x0A11) of the page's instrument: each record not older than the last one taken
  // updates the tick list of the cut's data source; false when the answer was not taken.
  bool TakeTicks(std::span<const std::byte> answer, views::CZQView* view);
  // Whether a tick record (its time, seconds since 1970) starts a new entry of the tick list after
  // `last` (the list's last record, empty for none) for the series.
  bool IsNewBar(const CKLineData& data, std::span<const std::byte> last, std::int64_t recordTime) const;
  // One 124-byte tick record applied to the tick list: a new entry or the last one replaced; the
  // entry's time word is the series' last bar date (the record's date key without bars).
  bool UpdateTickList(CKLineData* data, std::span<const std::byte> record);
  // A data-source feed (0x0509 or 0x0B0B of kind 'g', 'h' or 'i'): its block goes to the cut's data
  // source and the panes calculate again; false when the answer was not taken.
  bool OnDataSourceAnswer(std::span<const std::byte> answer, views::CZQView* view);
  // The marks of the memo book (the instrument's ".idx" records) and of the outside marker lists
  // set on the bars, after the other marks.
  void MarkMemosAndOutside(std::span<marketdata::DayRecord> bars);
  // The titles of the instrument's memos of a bar's date.
  std::vector<std::string> MemoTitles(std::uint32_t date) const;
  // The outside marker of a bar's token; null for none.
  const OutsideMarker* OutsideMarkerOfBar(const marketdata::DayRecord& bar) const;
  // An information answer decoded by the information library marks the bars; false when it was
  // not taken (no library yet, another tag, an embedded view, another type).
  bool TakeInfoAnswer(std::span<const std::byte> answer, views::CZQView* view);
  // Hands a decoded information list to the bars and the panes' tips, and redraws.
  void ApplyInfoGroups(std::vector<foundation::InfoRecordGroup> groups, views::CZQView* view);

 private:
  std::unordered_map<const CKLineData*, TickState> m_tickStates;
  std::vector<std::vector<std::byte>> m_memoRecords;
  std::array<std::vector<OutsideMarker>, 4> m_outsideLists;
  // The memos by date (date, record number from 1), sorted.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_memoDates;
  // The instrument and period block the lists above were read for: they are read again when either
  // changes or when the page is told its data was edited elsewhere, not at every bar update.
  bool m_markListsRead = false;
  int m_markListReads = 0;  // how often they were read, for the probe
  foundation::StockCode m_markListsCode;
  std::array<std::byte, 20> m_markListsBlock{};
  // Reads the memo book's records and the outside marker lists of the instrument and period.
  void ReadMarkLists(const foundation::StockCode& code);

  // ------------------------------------------------------------------------------------------
  // Data changed elsewhere: the page's series prepared again after an edit of their ex-rights
  // records or memos, or a changed formula (CCutTechAnalysisUpdate.cpp)
  // ------------------------------------------------------------------------------------------
 public:
  // "Compile Update Data" (or the number below it): the cut base's handling with the page's own
  // formula data source as the default one for the call; 0 for any other message.
  int OnRegisteredMessage(views::CZQView* view, std::uint32_t message, std::intptr_t value) override;
  // On the update notice, with a main series: the page's own series and then every overlay are
  // prepared again from their bars as read and handed to their panes; then, and for any other code
  // alone, the cut base's notice to every pane and the redraw.
  int OnFormulaChanged(views::CZQView* view, int code, std::intptr_t data) override;
  // The page's own series prepared again (marks and ex-rights read anew) and handed to its panes as
  // bars of a live update; every overlay prepared again and realigned to it. A series with no bars
  // as read keeps the bars it has.
  void PrepareSeriesAgain(views::CZQView* view);
  // The refresh after the page's settings changed: the series prepared again and the pane (null:
  // the first one) redrawn at the bar (-1: the current one; a bar beyond the series is ignored).
  void RefreshPaneAtBar(CDrawTechKLine* pane, int bar);
};

}  // namespace charts
