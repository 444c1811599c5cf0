#pragma once
// The trading line "画线交易": a level line on a K-line figure that carries an order plan through
// the chart-line order panel of the trading tools, which it opens beside itself. A line with an
// order placed from it is locked; the line is never kept in the drawing file.

#include "charts/studies/StudyLines.h"

namespace charts::studies {

class CDrawLTrade : public CDrawLLevel {
 public:
  CDrawLTrade(const QRect& rect, CZQMinuteFigure* figure);
  ~CDrawLTrade() override;

  // The panel, made through the view's property request (kind 80) on first use; null without a
  // view, a figure or a panel maker.
  views::CChartOrderPanel* EnsurePanel();
  // Moves the panel window beside the line and shows it.
  void PositionPanel();
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  // As the level line, without saving the drawing file.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void DrawShape(CChartDC& dc) override;
  void BeginEdit(views::CZQView* view) override;
  std::unique_ptr<CLineStudy> Clone() const override { return nullptr; }
  views::CChartOrderPanel* Panel() const { return m_panel; }
  bool OrderPlaced() const { return (m_extraFlags & kIgnoresKeys) != 0; }

 private:
  void HidePanel();
  views::CChartOrderPanel* m_panel = nullptr;
};

}  // namespace charts::studies
