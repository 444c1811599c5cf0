#pragma once
// The intraday cut of a market index: the index trend on top, the minute volume in the middle and
// one breadth indicator at the bottom, chosen by the page code (ADL, long/short or buy/sell
// force). It asks the server for the whole day of the indicator's minute answer, takes each
// minute of the code-list answers as it comes, and moves a cursor over the points with the keys.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/MinuteDay.h"

namespace charts {

class CCutMajorIndexADLBBI : public CCutBase, public CTrendTitleSource {
 public:
  CCutMajorIndexADLBBI();
  CCutMajorIndexADLBBI(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock, int pageCode);
  ~CCutMajorIndexADLBBI() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Keeps a copy, sets the panes' units and the time axis of the index's market, and restarts the
  // day with empty panes.
  void SetStockRecord(const foundation::CStockRecord* record) override;
  void SetCutStock(const foundation::CStockRecord* stock) override;
  void SetTimeAxis(int points);
  // The cut's 28-byte minute request.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void RequestData() override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // A pinned floating box that is shown keeps the top of the rectangle; the panes lie below it.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // The title mode: on, the trend pane shows its left scale and a fixed title band (painter state
  // 0x20020); the panes are laid out again keeping their shares.
  void SetDisplayMode(int value) override;
  // The base refresh; then the trend pane's title is highlighted while the cut's view is an
  // embedded view that is active, and not otherwise.
  void Refresh(views::CZQView* view, int a, int b) override;
  // Dividers and line-study edits first; otherwise the pane under the point becomes the active
  // pane and, while the cross cursor is on, the cursor moves to its point there.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  // A negative handle goes to the active pane; otherwise the cursor moves to the point under the
  // position (within the data).
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) override;
  std::string GetNameAt(QPoint point) const override;
  bool Serialize(platform::Archive& archive) override;
  CZQMinuteFigure* GetCursorPane() const override { return m_trend; }
  CZQMinuteFigure* GetSecondCursorPane() const override;
  int GetLastPoint() const override { return m_day.DataCount() - 1; }

  // Moves the cursor of every pane to the point (-1 hides it) and shows the point's values in the
  // view's data window.
  void MoveCursor(int index, views::CZQView* view);
  // The texts of the point for the data window: time, price, change against the previous close,
  // volume. Empty outside the data.
  std::vector<std::string> CursorValues(int index);
  CDrawTechKLine* ActivePane() const { return m_activePane; }
  bool TitleMode() const { return m_titleMode != 0; }
  CDrawHorzSplitter* Divider(int n) const { return n >= 0 && n < 2 ? m_dividers[n] : nullptr; }
  int CursorIndex() const { return m_cursor; }
  int PageCode() const { return m_pageCode; }
  std::uint16_t RequestType() const { return m_requestType; }
  int ZoomLevel() const { return m_zoomLevel; }
  const MinuteDay& Day() const { return m_day; }
  CDrawTMajorIndexTrend* TrendPane() const { return m_trend; }
  CDrawTVolume* VolumePane() const { return m_volume; }
  CMinuteIndicatorPane* IndicatorPane() const { return m_indicator; }

 private:
  void CreatePanes();
  // Hands the day's blocks from the point given to every pane.
  void FeedPanes(int firstIndex, views::CZQView* view);
  bool TakeCodeListUpdate(AnswerBytes answer);

  CDrawTMajorIndexTrend* m_trend = nullptr;
  CDrawTVolume* m_volume = nullptr;
  CMinuteIndicatorPane* m_indicator = nullptr;
  MinuteDay m_day;
  std::int32_t m_preClose = 0;
  int m_zoomLevel = 0;
  int m_pageCode = 0;
  int m_cursor = -1;
  std::uint16_t m_requestType = kMinuteAnswerPrices;
  CDrawTechKLine* m_activePane = nullptr;
  std::uint8_t m_titleMode = 0;
  CDrawHorzSplitter* m_dividers[2] = {nullptr, nullptr};
};

// The page code of the breadth cut as the table of page codes knows it: 30 to 32 behave as 21 to 23.
int BreadthPageKind(int pageCode);

}  // namespace charts
