#pragma once
// CWndPieChart: the right-hand panel of kind 40035 (龙), made by class name. It owns no grid and
// paints nothing of its own: the order-size picture beneath it draws the pie, and mouse input
// passes through to it.

#include "pages/rightpanels/RightPanels.h"

namespace pages::rightpanels {

class CWndPieChart : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CWndPieChart();
  ~CWndPieChart() override;

  // No grid to delete, and none is ever made.
  void DeleteGrid() override {}
  grids::CZQGridTable* GetGrid() override { return nullptr; }
  void RecalcLayout(const QRect&) override {}

 protected:
  void OnPaint(QPainter&, const QRect&) override {}
};

}  // namespace pages::rightpanels
