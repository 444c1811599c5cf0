#include "charts/panels/COrderFlowPie.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <algorithm>
#include <map>

#include "charts/draw/CChartDC.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr int kPieLegendRow = 16;
constexpr int kPieMargin = 4;
// A whole circle in the painter's sixteenths of a degree.
constexpr int kPieFullCircle = 360 * 16;
const QColor kPieTextColour(192, 192, 192);
const QColor kPieOutlineColour(96, 96, 96);

std::int64_t PieAmount(const OrderFlowData& data, int category) {
  const std::int32_t value = category < 4 ? data.buy[static_cast<std::size_t>(category)]
                                          : data.sell[static_cast<std::size_t>(category - 4)];
  return std::max<std::int64_t>(value, 0);
}

settings::ColorRef PieColour(const OrderFlowData& data, int category) {
  return category < 4 ? data.buyColours[static_cast<std::size_t>(category)]
                      : data.sellColours[static_cast<std::size_t>(category - 4)];
}

std::int64_t PieTotal(const OrderFlowData& data) {
  std::int64_t total = 0;
  for (int n = 0; n < 8; ++n) total += PieAmount(data, n);
  return total;
}

std::map<const views::CZQView*, QPointer<COrderFlowPieWindow>>& PieWindows() {
  static std::map<const views::CZQView*, QPointer<COrderFlowPieWindow>> windows;
  return windows;
}

}  // namespace

int OrderFlowShare(const OrderFlowData& data, int category) {
  const std::int64_t total = PieTotal(data);
  if (total <= 0 || category < 0 || category >= 8) return 0;
  return static_cast<int>((PieAmount(data, category) * 1000 + total / 2) / total);
}

void PaintOrderFlowPie(QPainter& painter, const QRect& rect, const OrderFlowData& data) {
  if (rect.width() <= 2 * kPieMargin || rect.height() <= 2 * kPieMargin) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  // The legend takes eight rows under the pie when there is room, the pie the rest.
  const int legendHeight = std::min(8 * kPieLegendRow, rect.height() / 2);
  const QRect area = rect.adjusted(kPieMargin, kPieMargin, -kPieMargin, -kPieMargin - legendHeight);
  const int side = std::max(0, std::min(area.width(), area.height()));
  const QRect circle(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side, side);
  const std::int64_t total = PieTotal(data);
  painter.setPen(QPen(kPieOutlineColour, 1));
  if (total <= 0) {
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.setPen(kPieTextColour);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("暂无数据"));
  } else {
    // From twelve o'clock clockwise; the last slice closes the circle so that no gap remains.
    int start = 90 * 16;
    int drawn = 0;
    int last = 7;
    while (last > 0 && PieAmount(data, last) == 0) --last;
    for (int n = 0; n <= last; ++n) {
      const std::int64_t amount = PieAmount(data, n);
      if (amount == 0) continue;
      const int span = n == last ? kPieFullCircle - drawn : static_cast<int>(amount * kPieFullCircle / total);
      painter.setBrush(ColourOf(PieColour(data, n)));
      painter.drawPie(circle, start, -span);
      start -= span;
      drawn += span;
    }
  }
  // Legend: colour box, category, amount and share.
  const int rows = legendHeight / kPieLegendRow;
  for (int n = 0; n < std::min(rows, 8); ++n) {
    const QRect row(rect.left() + kPieMargin, rect.bottom() - legendHeight + n * kPieLegendRow + 1,
                    rect.width() - 2 * kPieMargin, kPieLegendRow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColourOf(PieColour(data, n)));
    painter.drawRect(QRect(row.left(), row.top() + 3, 10, 10));
    painter.setPen(kPieTextColour);
    const int share = OrderFlowShare(data, n);
    painter.drawText(row.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(kOrderFlowCategories[static_cast<std::size_t>(n)]));
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1  %2.%3%").arg(PieAmount(data, n)).arg(share / 10).arg(share % 10));
  }
  painter.restore();
}

COrderFlowPieWindow::COrderFlowPieWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void COrderFlowPieWindow::SetData(std::uint16_t type, const OrderFlowData& data) {
  m_type = type;
  m_data = data;
  update();
}

void COrderFlowPieWindow::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(rect(), Qt::black);
  PaintOrderFlowPie(painter, rect(), m_data);
}

COrderFlowPieWindow* OrderFlowPieOf(views::CZQView* view, bool create) {
  if (view == nullptr) return nullptr;
  QPointer<COrderFlowPieWindow>& slot = PieWindows()[view];
  if (slot.isNull() && create) {
    if (platform::Window* parent = view->ViewWindow()) {
      slot = new COrderFlowPieWindow(parent);
      slot->hide();
    }
  }
  if (slot.isNull()) PieWindows().erase(view);
  return PieWindows().contains(view) ? PieWindows()[view].data() : nullptr;
}

void PlaceOrderFlowPie(views::CZQView* view, const QRect& rect, bool shown) {
  COrderFlowPieWindow* window = OrderFlowPieOf(view, false);
  if (window == nullptr) return;
  if (!shown || rect.isEmpty()) {
    window->hide();
    return;
  }
  QRect device = rect.normalized();
  view->LogicalToDeviceRect(device);
  if (window->geometry() != device) window->setGeometry(device);
  if (window->isHidden()) window->show();
}

void InstallOrderFlowPieChart() {
  InstallOrderFlowSink([](views::CZQView* view, std::uint16_t type, const OrderFlowData& data) {
    if (COrderFlowPieWindow* window = OrderFlowPieOf(view, true)) window->SetData(type, data);
  });
}

}  // namespace charts
