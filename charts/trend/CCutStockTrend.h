#pragma once
// The intraday trend cut of one instrument: the price and average line on top and one lower pane
// chosen by the page (minute volume, buy/sell force, volume ratio, open interest, a second trend
// or the news list), with two dividers. It owns the day's series (one point per trading minute,
// per trade in tick mode, or several days side by side in multi-day mode), asks the server for
// them in the request set of its mode, fills them from the trend answers and keeps them current
// from the real-time rows and side answers, handing the panes new blocks after every change.
// A compact form sits inside the right-hand panel and the chart widgets; a history-day form shows
// one past day and takes only that day's answers.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/trend/CDrawTTotalHold.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/CDrawTNewsList.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/CDrawTVolumeRatio.h"
#include "charts/trend/IntradayRequests.h"
#include "charts/trend/IntradaySeries.h"
#include "charts/trend/TrendCutHooks.h"
#include "charts/trend/TrendData.h"
#include "childframe/RequestBatch.h"
#include "formula/compiler/CZQDataSource.h"
#include "foundation/InfoFiles.h"
#include "marketdata/DayRecord.h"

class QMenu;

namespace charts {

// Style bits of the cut.
inline constexpr std::uint32_t kTrendStyleCompact = 0x4000;
inline constexpr std::uint32_t kTrendStyleCompactTitle = 0x80000;
inline constexpr std::uint32_t kTrendStyleMultiDay = 0x200000;
inline constexpr std::uint32_t kTrendStyleTick = 0x400000;
inline constexpr std::uint32_t kTrendStyleHistory = 0x800000;

// Lower-pane kinds and the context-menu commands that choose them.
inline constexpr int kLowerVolume = 48;
inline constexpr int kLowerBuySell = 49;
inline constexpr int kLowerVolumeRatio = 50;
inline constexpr int kLowerOpenInterest = 51;
inline constexpr int kLowerSecondTrend = 52;
inline constexpr int kLowerNewsList = 53;
inline constexpr std::uint32_t kCmdLowerVolume = 28403;
inline constexpr std::uint32_t kCmdLowerVolumeRatio = 28404;
inline constexpr std::uint32_t kCmdLowerBuySell = 28405;
inline constexpr std::uint32_t kCmdLowerOpenInterest = 28406;
inline constexpr std::uint32_t kCmdLowerNewsList = 28409;
inline constexpr std::uint32_t kCmdOneDay = 29858;
inline constexpr std::uint32_t kCmdDaysBase = 29936;
inline constexpr std::uint32_t kCmdDaysLast = 29947;
inline constexpr std::uint32_t kCmdPageForward = 28705;
inline constexpr std::uint32_t kCmdPageBack = 28706;
inline constexpr std::uint32_t kCmdRangeStatistics = 28716;
inline constexpr std::uint32_t kCmdRemoveOverlay = 28722;
inline constexpr std::uint32_t kCmdTenPercentScale = 29881;
// The line-set menu's items: the line id added to the first command.
inline constexpr std::uint32_t kCmdLineSetFirst = 10189;
// The context code of the interval menu the page asks for.
inline constexpr std::uint32_t kContextInterval = 38;
// Context menus of the page: the stock page's, an analysis unit's, a small embedded view's; a
// menu the cut ran itself.
inline constexpr int kMenuStockPage = 24300;
inline constexpr int kMenuEmbeddedUnit = 24310;
inline constexpr int kMenuEmbeddedSmall = 31901;
inline constexpr int kMenuAlreadyRun = -100;
// The panes whose indicators a page file keeps: trend, volume, volume ratio, buy/sell force and
// open interest, in that order.
inline constexpr int kSavedPaneCount = 5;
// At most this many instruments lie over the trend pane.
inline constexpr int kMaxOverlays = 3;
// The keys of RemoveOverlays besides an instrument record: every overlay, the selected one.
inline const void* const kAllOverlays = reinterpret_cast<const void*>(static_cast<std::intptr_t>(-1));
inline const void* const kSelectedOverlay = reinterpret_cast<const void*>(static_cast<std::intptr_t>(1));

// Loads a bitmap file ("BM" head) for a button's second picture; false for a missing, short or
// malformed file.
bool LoadBitmapFile(QImage& bitmap, const std::string& path);

// The lower kind End (forward) or Home (back) steps to from `kind`; futures step through the open
// interest. The second trend (52) stays.
int NextLowerKind(int kind, bool forward, bool futures);

// What GetStockAtPoint gives: the price at the point (in the instrument's price unit; 0 outside
// the series), the instrument's code, its two names, its previous close and its base volume.
struct TrendPointStock {
  double price = 0.0;
  foundation::StockCode code{};
  std::string name;
  std::string secondName;
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;
};

// The volume pane's one button, which chooses the lower pane.
inline constexpr const char* kVolumeButtonFile = "gggl.bmp";
inline constexpr const char* kVolumeButtonPicture = "gggl.bmp,0,1";
inline constexpr std::int32_t kVolumeButtonKey = 1;

class CCutStockTrend : public CCutBase, public CTrendTitleSource {
 public:
  CCutStockTrend();
  CCutStockTrend(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock, std::uint32_t style);
  ~CCutStockTrend() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Instrument ---
  // -1 for null, 0 when the instrument is the one shown (the view is told) or there is no main
  // host, else ResetForStock.
  int ChangeStock(const foundation::CStockRecord* record);
  // Empties every series for the cut's instrument: 1, or 0 without an instrument, main host or
  // code table of its market.
  int ResetForStock(const foundation::CStockRecord* record);
  void SetCutStock(const foundation::CStockRecord* stock) override;
  // The view's period byte of an intraday page is the lower-pane kind.
  void SetCutPeriod(int period, const foundation::CStockRecord* stock) override;
  void ClearHistoryFlag() override;
  // Shows another lower pane (48 to 53); with `request` asks for its data.
  void SetLowerKind(int kind, bool request);

  // --- Series ---
  void SetCapacity(int n);
  void ResetCapacity(int n);
  void GrowCapacity(int n, int margin, int position);
  // Merges one day's block of a multi-day answer (date, previous close, now data, point count,
  // points of `stride` bytes); false when it was not merged.
  bool MergeDayAnswer(const TrendDayInfo& block, AnswerBytes points, std::size_t stride);
  // Keeps the newest `dayCount` earlier days and hands the panes the shorter series.
  bool TrimDays(int dayCount);

  // --- Requests ---
  void RequestData() override;
  // Asked while the code tables named another trading day, the chart takes the instrument's
  // record of the new tables (its previous close) and asks for the new day.
  void OnCodeTablesBuilt() override;
  // The mode's main request for `mode` 0, else the 28-byte request of that type.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // The same with lists that side requests go into.
  childframe::RequestBuffer BuildRequests(const foundation::CStockRecord* stock, std::int8_t tag, std::uint16_t type,
                                          childframe::RequestList* requests, childframe::StockItemList* items);
  // Asks again 150 ms from now; a newer call within that time replaces the older one.
  void RequestDataLater();

  // --- Answers ---
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void OnInfoData(const CommEvent* event, views::CZQView* view) override;
  // Called before a minute update; nothing here.
  virtual void OnMinuteUpdate(const TrendUpdate& update, int minute, int count) {}

  // --- Layout and menus ---
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // The user's top tab buttons as the top tab-button settings now keep them.
  void ReloadTopButtons() override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // True for a futures or foreign-market instrument (their open interest lies over the volume).
  bool IsFuturesOrForeign() const;

  // --- Cursor and keys ---
  // Moves the cursor to a point of the series (clamped to the last); negative removes it.
  void SetCursorPoint(int index, int y, views::CZQView* view) override;
  // The view position of a point's value in a pane: 1, or 0 outside the series, for a null pane
  // or without a view.
  int GetValuePoint(int position, QPoint& point, CZQMinuteFigure* pane) const;
  // The kind of the floating small quote box for the instrument: 2 (with open interest, 0x100,
  // for futures and foreign markets), 0x40 for foreign exchange; 0 for a compact cut.
  std::uint32_t SmallQuoteKind() const;
  // The value texts of a minute in the box's order: date, time, price, change, average price,
  // volume (tick count) and open interest; empty outside the data.
  std::vector<std::string> SmallQuoteValues(int index);
  // The cross cursor follows the mouse, and the small quote box the minute under it.
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int CursorBar() const { return m_cursorBar; }
  // Arrows, Home, End and Esc move or remove the cursor: 0 not taken, 1 taken.
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // The page's Esc: a shown cross cursor goes first (the key is then taken).
  bool HandlesGoBack() override { return OnCursorKey(kTrendKeyEscape, 1, 0, OwnView()) != 0; }
  // End and Home (and their keypad and punctuation twins) step the lower kind; Page Up and Down
  // show the previous or next instrument of the view's list.
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Check marks of the context menu: "总持指标" is removed for other than futures, the lower
  // kind and the day count carry the radio mark. Always 0.
  int UpdateMenuChecks(QMenu* menu) override;
  bool IsNewsPaneAllowed() const;
  CZQMinuteFigure* GetCursorPane() const override { return m_pTrendFigure; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_pLowerFigure; }
  int GetLastPoint() const override { return m_series.Count() - 1; }
  // The time text of a point by mode; kind 0 compact, 1 the cursor's label, 2 to 4 the axis.
  // Empty outside the series and for a minute the market does not know.
  std::string FormatAxisText(std::string& out, int position, double value, int kind) override;

  // --- Menus and commands ---
  // The page's context menu for the cut (-1 none); with the second trend pane the line-set menu
  // runs at once and the answer is kMenuAlreadyRun.
  int GetContextMenuId();
  // Context code 38: the interval menu with "阶段统计" alone; 1 when a menu ran.
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The line-set menu of the second trend pane: a chosen line is added or removed and the data
  // asked again; "返回" goes to the main window. The command chosen, 0 for none.
  std::uint32_t RunLineSetMenu(QPoint screen);
  // Paging (28705/28706), today alone (29858), the fixed 10 % scale (29881; with `extra` 29881
  // only whether it is on), the lower kinds and the day counts (29937 .. 29947): 1 handled.
  int OnCommand(std::uint32_t command, std::uint32_t extra);
  // The commands the page and the frame hand to the chart go to OnCommand.
  int OnMenuCommand(std::uint32_t command) override { return OnCommand(command, 0); }

  // --- Overlays ---
  // Lays the instrument over the trend pane: null for the cut's own instrument (silently) and,
  // after "超出最大叠加支数，不能再叠加！", beyond three overlays; an instrument laid over already
  // gives its overlay. The price panes then share one scale.
  CDrawTOverlayTrend* AddOverlay(const foundation::CStockRecord* record, views::CZQView* view);
  // Removes every overlay (kAllOverlays), the selected one (kSelectedOverlay) or that of an
  // instrument record; the others are numbered again with the colours of their new numbers.
  // With `request`, outside tick and multi-day mode, the data is asked again.
  void RemoveOverlays(const void* key, bool request);
  CDrawTOverlayTrend* FindOverlay(const foundation::CStockRecord* record) const;
  bool HasOverlays() const { return !m_mapOverlays.empty(); }
  // The overlays in map order (by code text).
  std::vector<CDrawTOverlayTrend*> Overlays() const;

  // --- Title strip, data window and saving ---
  // The title line over the trend pane: name and code, the mode (the day and "历史分时" of a
  // history-day cut), the captions of the lines and panes shown, then the values at the cursor
  // point (the last point without a cursor). Nothing (0) for another pane and for a compact cut;
  // else the width drawn, and the x where the strip ended is kept for the overlay labels.
  int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) override;
  int TitleRight() const { return m_nTitleRight; }
  // The page-file part: the base's, the ids of the first line set, then (page version 3 on) the
  // indicator names of the five panes. A count beyond the 29 line styles or the five panes
  // refuses the page; ids outside the styles are skipped; only a full one-day trend takes the
  // indicators back.
  bool Serialize(platform::Archive& archive) override;
  std::vector<std::int16_t> LineSetIds() const;
  // The indicator names the page file gave the five panes.
  const std::array<std::string, kSavedPaneCount>& PaneFormulas() const { return m_paneFormulas; }
  const std::array<std::uint8_t, kSavedPaneCount>& PaneFormulaKinds() const { return m_paneFormulaKinds; }
  // `kind` is the formula's kind byte (1 a technical indicator), kept with the name in the page.
  void SetPaneFormula(int pane, const std::string& name, std::uint8_t kind = 1) {
    if (pane < 0 || pane >= kSavedPaneCount) return;
    m_paneFormulas[static_cast<std::size_t>(pane)] = name;
    m_paneFormulaKinds[static_cast<std::size_t>(pane)] = kind;
  }
  // The minute series as tab-separated text (format 1 with tabs in the head line too): time,
  // price, change with its sign, average and volume per point.
  std::string ExportText(int format);
  // Formats 0 and 1 write ExportText whole (GBK) through a temporary file: 1, or -1 after
  // "保存失败"; format 2 saves the picture as every object does.
  int SaveDataAsText(const std::string& fileName, int kind, platform::Window* window = nullptr) override;

  // --- Mouse, markers, data window, time window, statistics and history day ---
  // (CCutStockTrendMouse.cpp, CCutStockTrendMarkers.cpp, CCutStockTrendDataWindow.cpp)
  // The pane under the mouse becomes the active pane; with the cross cursor on the cursor moves
  // to the point under the mouse (the same point a drag moves it to), and the cursor labels show
  // the point's time and the pane's value. In the marker strip the markers' tip shows.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  // A drag moves the cursor to the point under the mouse: always 1.
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  // The button strips and the base first; a press on an overlay's name selects it; the active
  // pane becomes the last clicked pane. A press that switches the cross cursor on puts it on the
  // point under the mouse.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // Offered to the panes under the mouse: 1 when one took it.
  int OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // A double click in the marker strip opens the information browser on the marked minute.
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The view's double click, at the point of the press before it.
  void OnHandleDoubleClick(int handle, views::CZQView* view) override;
  // The tip "个股信息地雷" of the marked minute within three points of the mouse; the view's answer,
  // or 0.
  int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) override;
  // The base's refresh; the trend pane's title is highlighted while its embedded view is active.
  void Refresh(views::CZQView* view, int a, int b) override;
  CDrawTechKLine* ActivePane() const { return m_pActivePane; }
  CDrawTechKLine* LastClickedPane() const { return m_pLastClickedPane; }
  // The number of the overlay whose name label in the title strip holds the point; -1 for none.
  int OverlayLabelAt(QPoint point) const;
  // The label of overlay n as the title strip last drew it (x and width; empty when not drawn).
  QRect OverlayLabelRect(int n) const;

  // Takes the day's information groups and marks the minutes that carry items.
  void TakeInfoGroups(std::vector<foundation::InfoRecordGroup> groups, views::CZQView* view);
  // Marks the points again from the groups held (after a new list or a new series).
  void MarkInfoMines();
  // The minute index of a time hhmm of the cut's market; 0 without an instrument.
  int InfoTimeToPosition(int hhmm) const;
  // The group of a marked point; -1 for none.
  int MarkGroup(int point) const;
  // The first marked point from a - 3 up to (not including) a + 3, else a.
  int MarkedPointNear(int a) const;
  // The lines "1、title" of the items of the marked point nearest a; empty for none.
  std::string MarkerTipText(int a) const;
  // The top 17 pixels of the trend pane's plot.
  QRect MarkerStrip() const;
  const std::vector<foundation::InfoRecordGroup>& InfoGroups() const { return m_infoGroups; }
  bool HasInfoMarkers() const { return !m_infoGroups.empty(); }

  // The time of a point (calendar seconds of the market's local time; 0 outside the series).
  std::int64_t GetPointTime(int position) const;
  // The data window's lines of a point and its kind word (1 index, 0x40 foreign exchange, 2 or
  // 0x102 with open interest); empty outside the series.
  std::vector<std::string> CursorDataValues(int position, int& kind);
  // Hands the cursor point's lines to the view's data window.
  void FillCursorData(views::CZQView* view);
  // Shows the window of points from `step` pages on (the page is the axis step); every caller
  // passes 0 after resetting the first page, so the whole axis shows.
  void ApplyTimeWindow(int step, views::CZQView* view);
  int FirstVisiblePage() const { return m_nFirstVisible; }
  // One bar per point from `first` up to `count` for the indicator formulas (date: the compact
  // time text as a number; open, high, low and close: the price; volume: the minute volume): 1,
  // or 0 without series.
  int BuildMinuteBars(int count, int first);
  const std::vector<marketdata::DayRecord>& MinuteBars() const { return m_minuteBars; }
  // The data source the panes' indicator formulas read: the minute bars and the formula data
  // blocks the server sends.
  formula::CZQDataSource& DataSource() { return m_dataSource; }
  // A formula data block (0x0B0A or 0x0509: i16 kind 'g', 'h' or 'i' at 16, i32 length L at 32,
  // the block from 36) goes into the data source under its kind; false for another answer, a
  // length the answer does not hold or a block the source refuses.
  bool TakeDataSourceBlock(AnswerBytes answer);
  // The statistics of an interval for "阶段统计": the active pane's visible window when both dates
  // are -1, else from the start to the end date and time (hhmm). 1, or 0 for an empty interval or
  // without an active pane.
  int CalcIntervalStats(IntervalRecord& record, std::int32_t startTime, std::int32_t endTime);
  // The title mode: a new value is kept, the trend pane shows its left scale and a fixed title
  // band (painter state 0x20020) while it is not 0, and the cut is laid out again.
  void SetDisplayMode(int value) override;
  // The view's notices, `data` a TrendViewNotice (or 0); 0 for every kind (4096: 1 with a notice).
  int OnViewNotify(int code, std::intptr_t data) override;
  // What the page hands on is its object request record (a formula dropped from the formula lists
  // by its name and kind, an instrument dropped or noticed by its record): it becomes the cut's own
  // notice here, never read as one.
  int OnPageNotify(int code, std::intptr_t data) override;
  int OnTrendNotice(int code, const TrendViewNotice* notice);
  // Enter after a typed indicator name: the indicator goes onto its pane; 0 when none was typed.
  int TakeTypedFormula();
  // The day a history-day cut shows: null clears it to the market's date; a day's record takes
  // its date (a negative date counts trading days back from the market's date), previous close,
  // now data and point count, titles the cut with the date and weekday and resets the series.
  void SetHistoryDay(const TrendDayInfo* day);

  // --- Cursor mode, line studies, names and the volume pane's button (CCutStockTrendCursor.cpp) ---
  // 0 removes the cursor point and tells the view that none is shown; another mode is kept as
  // mode + 1 (the view is told that none is shown while there is no cursor point). The new mode.
  int SetCursorMode(int mode);
  // Esc: a page scroll that still waits is finished (1); else the cross cursor is removed (1 when
  // one was shown).
  int CancelCursor();
  // A line-study command goes to the active pane when it is visible, else to the first visible
  // pane that takes it.
  int DoStudyCommand(views::CZQView* view, std::uint32_t command, int flag) override;
  void LineStudyAction(int action, views::CZQView* view) override;
  // The cut's name, or the active pane's name at the point when the cut has none.
  std::string GetNameAt(QPoint point) const override;
  // The instrument and the price of the point under (x, y) in the trend pane; always 0.
  int GetStockAtPoint(int x, int y, TrendPointStock& out) const;
  // `record` a TrendPointStock: GetStockAtPoint.
  int GetPointInfo(std::uint32_t flags, int x, int y, void* record) override;
  // With `flag` 0 the cut's style word goes into the page record's 32-bit style field `record`.
  void CopyStyleTo(void* record, int flag);
  void StoreSettings(void* record, int flag) override { CopyStyleTo(record, flag); }
  // The menu of lower panes that the volume pane's button opens; the command chosen (0 none).
  std::uint32_t RunVolumeButton(const ChartButton& button);

  // --- History-day page (CCutStockTrendHistory.cpp) ---
  // Shows one past day (yyyymmdd, or a negative count of trading days back) alone, with its date
  // in the title strip and no buttons, and asks for that day; 0 goes back to today. false for a
  // compact cut, or without an instrument or panes.
  bool SetCutHistoryDay(std::int32_t date) override;
  // "name code  yyyy/mm/dd weekday  历史分时" of a history-day cut; empty for another.
  std::string HistoryTitle() const;

  // --- State ---
  // The day a history-day cut shows (yyyymmdd; 0 today, negative counts trading days back).
  std::int32_t HistoryDay() const { return m_dayInfo.date; }
  const IntradaySeries& Series() const { return m_series; }
  const TrendDayInfo& DayInfo() const { return m_dayInfo; }
  const std::vector<TrendDayInfo>& Days() const { return m_arrDays; }
  int LowerKind() const { return m_nLowerKind; }
  int PointsPerDay() const { return m_nPointsPerDay; }
  int DayCount() const { return m_nDayCount; }
  void SetDayCount(int count) { m_nDayCount = count; }
  void SetRequestToday(bool on) { m_bRequestToday = on ? 1 : 0; }
  std::int32_t PrevClose() const { return m_nPrevClose; }
  bool AverageFromRatio() const { return m_bAverageFromRatio != 0; }
  // Real-time rows and per-instrument items taken since the cut was made.
  int UpdatesTaken() const { return m_updatesTaken; }
  const std::string& Title() const { return m_strTitle; }
  CDrawTStockTrend* TrendPane() const { return m_pTrendFigure; }
  CDrawTVolume* VolumePane() const { return m_pVolumeFigure; }
  CDrawTStockTrend* SecondTrendPane() const { return m_pSecondTrendFigure; }
  CDrawTVolumeRatio* VolumeRatioPane() const { return m_pVolumeRatioFigure; }
  CDrawTBuySellForce* BuySellPane() const { return m_pBuySellFigure; }
  CDrawTTotalHold* TotalHoldPane() const { return m_pTotalHoldFigure; }
  CDrawTNewsList* NewsListPane() const { return m_pNewsListFigure; }
  CZQMinuteFigure* LowerPane() const { return m_pLowerFigure; }
  CDrawHorzSplitter* Divider(int n) const { return n >= 0 && n < 2 ? m_dividers[n] : nullptr; }

 private:
  void CreatePanes(views::CZQView* view);
  // The pane that lower kind shows.
  CZQMinuteFigure* PaneOfKind(int kind) const;
  // The kind the layout places (the volume kind for one whose pane is missing).
  int LayoutKind() const;
  void ApplyPainterStates(int kind, views::CZQView* view);
  int PageToAdjacent(bool forward, views::CZQView* view);
  // Tab (ticks or minutes), the Alt day accelerators (`command` the day command), Up (a day
  // fewer) and Down (a day more); the key's result.
  int OnDayKey(int key, int command);
  void AddTopButtons(views::CZQView* view);
  // The volume pane's button, unless the cut is compact or shows a history day.
  void AddVolumeButton();
  // Finishes the page scrolls that still wait in the panes: true when there was one.
  bool FinishPageScrolls();
  SeriesInstrument Instrument() const;
  // A price in the price unit as text with the instrument's decimals.
  std::string PriceText(std::int32_t price) const;
  // Hands every pane its block (after any change of the series).
  void HandOver(int firstIndex, std::int32_t high, std::int32_t low, views::CZQView* view);
  void TellPanesCapacity();
  void Redraw(views::CZQView* view);
  std::int32_t MarketDate() const;
  void SetDayTitle(std::int32_t date);
  void TakeUpdate(AnswerBytes answer, views::CZQView* view);
  void TakePerStockUpdate(AnswerBytes answer, views::CZQView* view);
  void TakeDayTrend(AnswerBytes answer, views::CZQView* view);
  // Today's trend of this cut's own request and instrument that came after a newer batch went
  // out, while the chart holds no point yet.
  bool IsLateTodayTrend(AnswerBytes answer, std::uint16_t type) const;
  void TakeSideAnswer(AnswerBytes answer, std::uint16_t type, views::CZQView* view);
  bool TakeInfoMarkers(AnswerBytes answer);
  // A pushed real-time row of an overlay's instrument extends the overlay's series.
  void TakeOverlayPush(AnswerBytes answer, views::CZQView* view);
  void AddRequest(childframe::RequestList* requests, childframe::RequestBuffer request);
  // One minute request per overlay, keyed by the overlay; the overlays' instruments join the
  // pushed ones.
  void AddOverlayRequests(childframe::RequestList* requests, std::int8_t tag, childframe::StockItemList* items);
  // A minute answer of an overlay refills its series; false when the answer is no overlay's.
  bool TakeOverlayAnswer(AnswerBytes answer, views::CZQView* view);

  CDrawTStockTrend* m_pTrendFigure = nullptr;
  CDrawTVolume* m_pVolumeFigure = nullptr;
  CDrawTVolumeRatio* m_pVolumeRatioFigure = nullptr;
  // The open-interest pane comes with its own class later; until then kind 51 shows the volume.
  CDrawTTotalHold* m_pTotalHoldFigure = nullptr;
  CDrawTNewsList* m_pNewsListFigure = nullptr;
  CDrawTStockTrend* m_pSecondTrendFigure = nullptr;
  CDrawTBuySellForce* m_pBuySellFigure = nullptr;
  CZQMinuteFigure* m_pUpperFigure = nullptr;
  CZQMinuteFigure* m_pLowerFigure = nullptr;
  CDrawHorzSplitter* m_dividers[2] = {nullptr, nullptr};
  IntradaySeries m_series;
  TrendScaleShare m_scaleShare;
  std::int32_t m_nPrevClose = 0;
  int m_nFirstVisible = -1;
  int m_nPointsPerDay = 240;
  int m_nVolumeUnit = 100;
  float m_fPriceUnit = 1000.0f;
  int m_nPriceDecimals = 2;
  int m_nLowerKind = kLowerVolume;
  std::uint8_t m_bPaneRightMargin = 0;
  std::string m_strTitle;
  std::uint8_t m_bBuySellSent = 0;
  std::uint8_t m_bBuySellWanted = 0;
  std::uint8_t m_bHoldSent = 0;
  std::uint8_t m_bHoldWanted = 0;
  int m_nDayCount = 2;
  std::uint8_t m_bRequestToday = 0;
  TrendDayInfo m_dayInfo;
  std::vector<TrendDayInfo> m_arrDays;
  std::uint8_t m_bInfoReceived = 0;
  // The day's information groups (owned) and the group of each marked point (-1 none).
  std::vector<foundation::InfoRecordGroup> m_infoGroups;
  std::vector<int> m_markGroups;
  CDrawTechKLine* m_pActivePane = nullptr;
  CDrawTechKLine* m_pLastClickedPane = nullptr;
  QPoint m_lastPress{-1, -1};
  // The overlay labels the title strip last drew, by overlay number.
  std::vector<QRect> m_overlayLabels;
  std::vector<marketdata::DayRecord> m_minuteBars;
  formula::CZQDataSource m_dataSource;
  std::uint8_t m_bAverageFromRatio = 0;
  int m_updatesTaken = 0;
  // The trading day the code tables named at the last request (0: none yet).
  std::int32_t m_requestedDate = 0;
  int m_nTitleRight = 0;
  std::array<std::string, kSavedPaneCount> m_paneFormulas;
  std::array<std::uint8_t, kSavedPaneCount> m_paneFormulaKinds{};
  // By code text; the figures are panes of the cut.
  std::map<std::string, CDrawTOverlayTrend*> m_mapOverlays;

  // --- Indicators of the minute panes (CCutStockTrendIndicators.cpp) ---
 public:
  // Rebuilds the minute bars of the formulas (the points the day has so far) and hands them to every pane that shows an indicator
  // (the trend, volume, volume-ratio, buy/sell-force and open-interest panes); mode 2 after an
  // indicator was chosen. Nothing is rebuilt while no pane shows one. The number of panes fed.
  int FeedPaneIndicators(int mode, views::CZQView* view);

  // --- The page's menu (CCutStockTrendPageMenu.cpp) ---
  int GetPageMenuId(QPoint point, views::CZQView* view) override;
};

}  // namespace charts
