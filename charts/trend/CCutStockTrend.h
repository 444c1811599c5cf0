#pragma once
// The intraday trend cut of one instrument: the price and average line on top and one lower pane
// chosen by the page (minute volume, buy/sell force, volume ratio, open interest, a second trend
// or the news list), with two dividers. It owns the day's series (one point per trading minute,
// per trade in tick mode, or several days side by side in multi-day mode), asks the server for
// them in the request set of its mode, fills them from the trend answers and keeps them current
// from the real-time rows and side answers, handing the panes new blocks after every change.
// A compact form sits inside the right-hand panel and the chart widgets; a history-day form shows
// one past day and takes only that day's answers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/trend/CDrawTTotalHold.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/CDrawTNewsList.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/CDrawTVolumeRatio.h"
#include "charts/trend/IntradayRequests.h"
#include "charts/trend/IntradaySeries.h"
#include "childframe/RequestBatch.h"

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

// Reads the information markers of the cut's instrument from an answer: `kind` 96 for the
// information index answers of the quote connection (0x0501, 0x0502), 257 for the answers of the
// information connection. Null when the answer carries none. Empty until the information client
// installs it: the cut then shows no markers.
using TrendInfoMarkerHook = std::function<std::shared_ptr<const void>(AnswerBytes answer, int kind)>;
void InstallTrendInfoMarkers(TrendInfoMarkerHook hook);

// Loads a bitmap file ("BM" head) for a button's second picture; false for a missing, short or
// malformed file.
bool LoadBitmapFile(QImage& bitmap, const std::string& path);

// The lower kind End (forward) or Home (back) steps to from `kind`; futures step through the open
// interest. The second trend (52) stays.
int NextLowerKind(int kind, bool forward, bool futures);

class CCutStockTrend : public CCutBase {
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
  // End and Home (and their keypad and punctuation twins) step the lower kind; Page Up and Down
  // show the previous or next instrument of the view's list.
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Check marks of the context menu: "总持指标" is removed for other than futures, the lower
  // kind and the day count carry the radio mark. Always 0.
  int UpdateMenuChecks(QMenu* menu);
  bool IsNewsPaneAllowed() const;
  CZQMinuteFigure* GetCursorPane() const override { return m_pTrendFigure; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_pLowerFigure; }
  int GetLastPoint() const override { return m_series.Count() - 1; }
  // The time text of a point by mode; kind 0 compact, 1 the cursor's label, 2 to 4 the axis.
  // Empty outside the series and for a minute the market does not know.
  std::string FormatAxisText(std::string& out, int position, double value, int kind) override;

  // --- State ---
  // The day a history-day cut shows (yyyymmdd; 0 today, negative counts trading days back).
  std::int32_t HistoryDay() const { return m_dayInfo.date; }
  void SetHistoryDay(std::int32_t date) { m_dayInfo.date = date; }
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
  bool HasInfoMarkers() const { return m_pInfoMineList != nullptr; }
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
  void AddTopButtons(views::CZQView* view);
  SeriesInstrument Instrument() const;
  // Hands every pane its block (after any change of the series).
  void HandOver(int firstIndex, std::int32_t high, std::int32_t low, views::CZQView* view);
  void TellPanesCapacity();
  void Redraw(views::CZQView* view);
  std::int32_t MarketDate() const;
  void SetDayTitle(std::int32_t date);
  void TakeUpdate(AnswerBytes answer, views::CZQView* view);
  void TakePerStockUpdate(AnswerBytes answer, views::CZQView* view);
  void TakeDayTrend(AnswerBytes answer, views::CZQView* view);
  void TakeSideAnswer(AnswerBytes answer, std::uint16_t type, views::CZQView* view);
  bool TakeInfoMarkers(AnswerBytes answer, int kind);
  void AddRequest(childframe::RequestList* requests, childframe::RequestBuffer request);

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
  std::shared_ptr<const void> m_pInfoMineList;
  std::uint8_t m_bAverageFromRatio = 0;
  int m_updatesTaken = 0;
};

}  // namespace charts
