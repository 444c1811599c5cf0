#pragma once
// The cut of the two main market indices in one: the Shanghai index trend and volume above the
// Shenzhen index trend and volume, each trend titled with the index name, its last value and its
// change in the index's own price unit.

#include <array>
#include <cstdint>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/MinuteDay.h"

namespace charts {

// The built-in index kinds of the two indices.
inline constexpr int kShanghaiIndexKind = 17;
inline constexpr int kShenzhenIndexKind = 27;

class CCutSHSZIndex : public CCutBase, public CTrendTitleSource {
 public:
  CCutSHSZIndex();
  CCutSHSZIndex(const QRect& rect, views::CZQView* view);
  ~CCutSHSZIndex() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Looks both index records up (none: empty panes and no requests) and sets the axes up.
  void FindIndexRecords();
  void SetupAxes();
  void SetCutStock(const foundation::CStockRecord* stock) override;
  void RequestData() override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // The name, last value and change of the pane's index.
  int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) override;
  CZQMinuteFigure* GetCursorPane() const override { return m_trend[0]; }
  CZQMinuteFigure* GetSecondCursorPane() const override { return m_volume[1]; }
  int GetLastPoint() const override { return m_days[0].DataCount() - 1; }
  bool Serialize(platform::Archive& archive) override;

  // The title texts of an index: value and change, each with two decimals of the price unit.
  struct TitleValues {
    std::string value;
    std::string change;
    // 10 down, 11 flat, 9 up: the colour item.
    int colourItem = 11;
  };
  bool IndexTitle(int index, TitleValues& out) const;
  void MoveCursor(int index, views::CZQView* view);

  bool RecordsFound() const { return m_recordsFound; }
  const MinuteDay& Day(int index) const { return m_days[static_cast<std::size_t>(index)]; }
  CDrawTMajorIndexTrend* TrendPane(int index) const { return m_trend[static_cast<std::size_t>(index)]; }
  CDrawTVolume* VolumePane(int index) const { return m_volume[static_cast<std::size_t>(index)]; }
  const foundation::CStockRecord* IndexRecord(int index) const { return m_records[static_cast<std::size_t>(index)].get(); }
  int CursorIndex() const { return m_cursor; }
  CDrawHorzSplitter* Divider(int n) const { return n >= 0 && n < 3 ? m_dividers[static_cast<std::size_t>(n)] : nullptr; }

 private:
  void CreatePanes();
  void FeedPanes(int index, int firstIndex, views::CZQView* view);
  int UnitOf(int index) const;

  std::array<CDrawTMajorIndexTrend*, 2> m_trend{};
  std::array<CDrawTVolume*, 2> m_volume{};
  std::array<MinuteDay, 2> m_days;
  std::array<std::int32_t, 2> m_preClose{};
  std::array<std::unique_ptr<foundation::CStockRecord>, 2> m_records;
  bool m_recordsFound = false;
  int m_zoomLevel = 0;
  int m_cursor = -1;
  std::array<CDrawHorzSplitter*, 3> m_dividers{};
};

}  // namespace charts
