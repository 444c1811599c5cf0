#pragma once
// The intraday page of a major index: the index trend above the minute volume with a divider
// between them. On the two leading pages (page kinds 18 and 27) it asks for the index trend answer
// and draws the leading line and the long/short bars too; on any other page it asks for the plain
// trend. It keeps one day of minutes, takes pushed rows minute by minute, marks the minutes that
// carry information items ("信息地雷") with a hover tip and a double click into the information
// browser, and moves a cursor over the points with the keys and the mouse.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/MinuteDay.h"
#include "foundation/InfoFiles.h"

namespace charts {

// The page kinds of the leading pages.
inline constexpr int kLeadingPageShanghai = 18;
inline constexpr int kLeadingPageShenzhen = 27;
// The id of the cut's hover tip and the command of the information mines.
inline constexpr int kIndexInfoTipId = 30010;
inline constexpr int kIndexInfoCommand = 29875;
inline constexpr const char* kIndexInfoTipTitle = "大盘信息地雷";

// Opens the information browser on an item (null: none) of an instrument's intraday information;
// 1 when it opened. Installed by the information browsing start-up; empty until then, and a double
// click on a marker then does nothing.
using IndexInfoBrowserHook =
    std::function<int(const foundation::InfoRecord* item, const foundation::StockCode& code, views::CZQView* view)>;
void InstallIndexInfoBrowser(IndexInfoBrowserHook hook);
// Reads an answer of the information connection into the day's item groups; false when it holds
// none. Installed by the information client's start-up; empty until then, and those answers are
// dropped.
using IndexInfoConnectionHook =
    std::function<bool(AnswerBytes answer, std::vector<foundation::InfoRecordGroup>& groups)>;
void InstallIndexInfoConnectionReader(IndexInfoConnectionHook hook);

class CCutMajorIndexTrend : public CCutBase, public CTrendTitleSource {
 public:
  // No panes: every operation does nothing until a cut is built with a view.
  CCutMajorIndexTrend();
  CCutMajorIndexTrend(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutMajorIndexTrend() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Changes the instrument and empties the day; false when the instrument's market has no table.
  bool ChangeStock(const foundation::CStockRecord* stock);
  // A page that shows the cut again (F5 back from the K-line, a new instrument) empties the day:
  // the cut asks for the day of the instrument at once, in the form of the page it now serves.
  void SetCutStock(const foundation::CStockRecord* stock) override;
  // The 28-byte trend request (0x0702 on the leading pages, else 0x0703), after the view's
  // intraday information request until an information answer has come.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void RequestData() override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // A complete answer of the information connection to the cut's information request replaces the
  // item groups and marks the points again.
  void OnInfoData(const CommEvent* event, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // The scale mode: fixed on the leading pages; otherwise on, the trend pane shows its left scale
  // and a fixed title band (painter state 0x20020).
  int GetDisplayMode() const override;
  void SetDisplayMode(int value) override;
  void Refresh(views::CZQView* view, int a, int b) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) override;
  bool Serialize(platform::Archive& archive) override { return CCutBase::Serialize(archive); }
  CZQMinuteFigure* GetCursorPane() const override { return m_trend; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_volume; }
  int GetLastPoint() const override { return m_day.DataCount() - 1; }
  void SetCursorPoint(int index, int y, views::CZQView* view) override;

  // The data window texts of a point: time, price, change and volume; empty outside the data.
  std::vector<std::string> CursorValues(int index);
  // The hover tip text of the point nearest a (within three points) that carries items; empty
  // for none.
  std::string MarkerTipText(int a) const;
  // The marked point that a click or Ctrl+Enter at the point opens; -1 for none.
  int MarkedPointNear(int a) const;
  // The marker strip: the top 17 pixels of the trend pane's data.
  QRect MarkerStrip() const;
  // Takes an information list of the day's groups and marks the points (clearing old marks).
  void TakeInfoGroups(std::vector<foundation::InfoRecordGroup> groups);
  const std::vector<foundation::InfoRecordGroup>& InfoGroups() const { return m_info; }

  bool IsLeadingPage() const;
  int CursorIndex() const { return m_cursor; }
  int WidthStep() const { return m_widthStep; }
  bool InfoReceived() const { return m_infoReceived != 0; }
  const MinuteDay& Day() const { return m_day; }
  CDrawTMajorIndexTrend* TrendPane() const { return m_trend; }
  CDrawTVolume* VolumePane() const { return m_volume; }
  CDrawTechKLine* ActivePane() const { return m_activePane; }
  CDrawHorzSplitter* Divider() const { return m_divider; }
  const foundation::StockCode& InfoCode() const { return m_infoCode; }
  std::int32_t PreClose() const { return m_preClose; }

 private:
  void CreatePanes();
  // Keeps the instrument, its information code and the page's title.
  void KeepStock(const foundation::CStockRecord* stock);
  // The units and the day of the instrument's market; false when the market has no table.
  bool TakeMarket(const foundation::CStockRecord& stock);
  bool HasDay() const { return m_trend != nullptr && m_day.Capacity() > 0; }
  void FeedPanes(int firstIndex, views::CZQView* view);
  bool TakeTrendAnswer(AnswerBytes answer);
  bool TakePushedRow(AnswerBytes answer);
  bool TakeInfoAnswer(AnswerBytes answer);
  void MarkPoints();
  // The minute index of an item's time of day; -1 when it cannot be placed.
  int ItemPoint(const foundation::InfoRecord& item) const;
  int OpenInfoBrowser(int point, views::CZQView* view);
  void MoveCursorTo(int index, views::CZQView* view);

  CDrawTMajorIndexTrend* m_trend = nullptr;
  CDrawTVolume* m_volume = nullptr;
  CDrawHorzSplitter* m_divider = nullptr;
  MinuteDay m_day;
  std::int32_t m_preClose = 0;
  CDrawTechKLine* m_activePane = nullptr;
  int m_widthStep = 0;
  int m_cursor = -1;
  std::uint8_t m_infoReceived = 0;
  // The tag of the last request that asked for the day's information; none before the first.
  std::optional<std::int8_t> m_infoTag;
  std::vector<foundation::InfoRecordGroup> m_info;
  foundation::StockCode m_infoCode{};
  std::uint8_t m_titleMode = 0;
  bool m_cursorShown = false;
};

}  // namespace charts
