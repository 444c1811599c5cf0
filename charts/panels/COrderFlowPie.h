#pragma once
// The pie chart of the order-size flow picture: a child window of the page's view that shows the
// eight order-size amounts of the instrument (super-large to small, buy then sell) as the slices
// of one pie in their "龙虎榜颜色" colours, with a legend of amounts and shares. It takes its
// data as the order-size panel's sink and lies over the panel's rectangle.

#include <QtCore/QRect>
#include <cstdint>

#include "charts/panels/CDrawOrderFlow.h"
#include "platform/Window.h"

class QPainter;

namespace charts {

// Draws the pie and its legend into the rectangle; amounts below zero count as none. With no
// amount at all the pie is an empty outline with the text "暂无数据".
void PaintOrderFlowPie(QPainter& painter, const QRect& rect, const OrderFlowData& data);
// The share of one amount in the eight, in per mille (0 when there is no amount at all).
int OrderFlowShare(const OrderFlowData& data, int category);

class COrderFlowPieWindow : public platform::Window {
 public:
  explicit COrderFlowPieWindow(QWidget* parent);
  // The answer type (0 after a change of instrument) and the values; repaints.
  void SetData(std::uint16_t type, const OrderFlowData& data);
  const OrderFlowData& Data() const { return m_data; }
  std::uint16_t LastType() const { return m_type; }

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;

 private:
  OrderFlowData m_data;
  std::uint16_t m_type = 0;
};

// The pie-chart window of a view: made (hidden) as a child of the view's window when `create` is
// set; null without a view window.
COrderFlowPieWindow* OrderFlowPieOf(views::CZQView* view, bool create);
// Moves the view's pie-chart window over the rectangle (logical units of the view) and shows it,
// or hides it; nothing when the view has no window yet.
void PlaceOrderFlowPie(views::CZQView* view, const QRect& rect, bool shown);
// Installs the pie charts as the order-size panels' sink.
void InstallOrderFlowPieChart();

}  // namespace charts
