#pragma once
// The volume pane under an intraday price pane: one bar per minute point from zero up to the
// largest volume of the day, red where the price rose and cyan where it fell.

#include <cstdint>

#include "charts/cuts/CButtonStrip.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/trend/TrendData.h"

namespace charts {

class CDrawTVolume : public CDrawTechKLine {
 public:
  CDrawTVolume();
  CDrawTVolume(const QRect& rect, const QMargins& margins, std::uint32_t stateBits);
  ~CDrawTVolume() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Takes the volumes (block values) and, when the block carries price records, colours the bars
  // by them; a block at a later first index can only raise the axis top.
  void SetVolumeData(const TrendDataBlock& block, views::CZQView* view);
  void RecalAxisScalePos(int mode) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The record is a TrendScaleState; its last field carries the axis top.
  int ScaleState(void* record, bool set) override;
  bool Serialize(platform::Archive& archive) override { return true; }
  // "跳动量   " for a foreign-exchange instrument of the parent cut, else "成交量   ".
  std::string Title() const;

  int DataCount() const { return m_dataCount; }

  // --- Button strip ---
  // The pane's small buttons at the right of its title line (a full intraday cut gives its volume
  // pane the button that chooses the lower pane); null while it has none.
  CButtonStrip* GetButtonStrip() override { return m_buttonStrip.Buttons().empty() ? nullptr : &m_buttonStrip; }
  CButtonStrip& ButtonStrip() { return m_buttonStrip; }
  double Scale() const { return m_scale; }

 private:
  void DrawButtonStrip(CChartDC& dc);

  std::uint8_t m_drawEnabled = 1;
  int m_dataCount = 0;
  std::span<const std::int32_t> m_volumes;
  std::span<const MinuteRecord> m_colours;
  CButtonStrip m_buttonStrip;
};

}  // namespace charts
