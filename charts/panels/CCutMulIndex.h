#pragma once
// The cut of the classification indices of one market: six index minute trends side by side, in
// two rows of three, each titled with the index name, its last value and its change against the
// previous close. The six indices come from the market's code table (the fourth record of the
// index type onwards); their days come from one minute answer each (0x0703) and grow with the
// real-time rows pushed for them. A divider between the rows and one between each two columns let
// the user resize the panes.

#include <array>
#include <cstdint>
#include <string>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/cuts/CDrawVertSplitter.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/MinuteDay.h"
#include "childframe/RequestBatch.h"
#include "foundation/CStockRecord.h"

namespace charts {

// The page kinds that show the cut.
inline constexpr int kMultiIndexPageA = 24;
inline constexpr int kMultiIndexPageB = 33;

class CCutMulIndex : public CCutBase, public CTrendTitleSource {
 public:
  static constexpr int kPaneCount = 6;

  CCutMulIndex();
  // Picks the six indices of the instrument's market and prepares their panes.
  CCutMulIndex(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutMulIndex() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Object overrides ---
  bool Serialize(platform::Archive& archive) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // Up and Down zoom all six panes; every key answers 0.
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  void RequestData() override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // The six indices stay whatever the instrument: only their panes are prepared again.
  void SetCutStock(const foundation::CStockRecord* stock) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) override;
  CZQMinuteFigure* GetCursorPane() const override { return m_panes[0]; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_panes[3]; }
  int GetLastPoint() const override { return m_days[0].DataCount() - 1; }

  // --- The cut's own operations ---
  // The six panes and the dividers (made once).
  void CreateLayout(views::CZQView* view);
  // The six indices: the records of the market's index type from its fourth on, without empty
  // names and without "2D01"; false (and no indices) without a code table.
  bool PickIndices(const foundation::CStockRecord* stock);
  // Sizes each day to its market's trading day and hands the panes their empty days.
  void InitPanes();
  // Moves the bar-width step of every pane by the delta (0 .. 7).
  void Zoom(int delta, views::CZQView* view);
  // Moves the cursor of every pane.
  void SetCursorPos(int index, views::CZQView* view);
  // The 0x0703 requests of the six indices (one per index that has a code).
  childframe::RequestList BuildTrendRequests(std::int8_t tag, childframe::StockItemList* items) const;

  // The texts of a title: the value and the change (empty for 0) and the colour item.
  struct TitleValues {
    std::string value;
    std::string change;
    int colourItem = 11;
  };
  // False when the index has no points.
  bool IndexTitle(int index, TitleValues& out) const;

  bool Listed() const { return m_listed; }
  int ZoomStep() const { return m_zoomStep; }
  int CursorIndex() const { return m_cursor; }
  const MinuteDay& Day(int index) const { return m_days[static_cast<std::size_t>(index)]; }
  const foundation::CStockRecord& IndexRecord(int index) const { return m_records[static_cast<std::size_t>(index)]; }
  CDrawTMajorIndexTrend* Pane(int index) const { return m_panes[static_cast<std::size_t>(index)]; }
  CDrawHorzSplitter* RowDivider() const { return m_rowDivider; }
  CDrawVertSplitter* ColumnDivider(int n) const { return m_columnDividers[static_cast<std::size_t>(n)]; }

 private:
  void FeedPane(int index, int firstIndex, views::CZQView* view);
  bool TakeRealTimeRows(AnswerBytes answer, views::CZQView* view);
  bool TakeTrendAnswer(AnswerBytes answer, views::CZQView* view);
  int UnitOf(int index) const;

  std::array<CDrawTMajorIndexTrend*, kPaneCount> m_panes{};
  std::array<MinuteDay, kPaneCount> m_days;
  std::array<foundation::CStockRecord, kPaneCount> m_records;
  CDrawHorzSplitter* m_rowDivider = nullptr;
  std::array<CDrawVertSplitter*, 2> m_columnDividers{};
  bool m_listed = false;
  int m_zoomStep = -1;
  int m_cursor = -1;
};

}  // namespace charts
