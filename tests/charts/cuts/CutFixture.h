#pragma once
// A cut of two panes on a base view for the tests of cuts: a price pane (the main figure, which
// keeps the drawn lines) over a volume pane, each drawing a frame and its values, with the view
// noting what it repaints from its back buffer and what it draws anew.

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"
#include "views/CZQBaseView.h"

namespace cutfixture {

inline constexpr int kPointCount = 241;

// A pane that draws its frame and a line through its values.
class CLinePane : public charts::CZQMinuteFigure {
 public:
  CLinePane(const QRect& rect, QColor colour) : charts::CZQMinuteFigure(rect, QMargins()), colour(colour) {
    Painter()->SetMargins(QMargins(40, 10, 60, 20));
    const QRect area = Painter()->DrawingRect();
    std::vector<charts::PointRecord> points;
    std::vector<float> values;
    for (int index = 0; index < kPointCount; ++index) {
      points.push_back({static_cast<float>(area.x() + index * (area.width() - 1) / (kPointCount - 1)), index});
      values.push_back(static_cast<float>(10 + 5 * ((index * 7) % 23) / 23.0));
    }
    SetPoints(std::move(points), std::move(values));
    SetAxisRange(15.0, 10.0);
  }
  void OnDraw(charts::CChartDC& dc, const QRect&) override {
    QPainter& painter = *dc.Painter();
    const QRect area = Painter()->DrawingRect();
    painter.save();
    painter.setPen(QPen(Qt::darkRed, 0));
    painter.drawRect(area);
    painter.setPen(QPen(colour, 0));
    QPoint previous;
    for (int index = 0; index <= LastPoint(); ++index) {
      const double value = GetPointValue(index);
      const QPoint point(static_cast<int>(GetPointX(index)),
                         static_cast<int>(area.y() + area.height() - (value - AxisBottom()) / (AxisTop() - AxisBottom()) * area.height()));
      if (index > 0) painter.drawLine(previous, point);
      previous = point;
    }
    painter.restore();
  }
  QColor colour;
};

// Price pane over volume pane; the time axis counts minutes from 09:30.
class CTwoPaneCut : public charts::CCutBase {
 public:
  explicit CTwoPaneCut(const QRect& rect) : charts::CCutBase(rect) {
    const int split = rect.y() + rect.height() * 2 / 3;
    auto price = std::make_unique<CLinePane>(QRect(rect.x(), rect.y(), rect.width(), split - rect.y()), Qt::darkCyan);
    price->RestoreId(charts::kMainFigureId, charts::kDragFree);
    auto volume = std::make_unique<CLinePane>(QRect(rect.x(), split, rect.width(), rect.y() + rect.height() - split), Qt::yellow);
    m_price = price.get();
    m_volume = volume.get();
    AddPane(std::move(price));
    AddPane(std::move(volume));
  }
  charts::CZQMinuteFigure* GetCursorPane() const override { return m_price; }
  charts::CZQMinuteFigure* GetSecondCursorPane() const override { return m_volume; }
  int GetLastPoint() const override { return kPointCount - 1; }
  std::string FormatAxisText(std::string& out, int position, double, int) override {
    out.clear();
    if (position < 0) return out;
    char text[16];
    const int minutes = 9 * 60 + 30 + position;
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    out = text;
    return out;
  }
  CLinePane* Price() const { return static_cast<CLinePane*>(m_price); }

 private:
  charts::CZQMinuteFigure* m_price = nullptr;
  charts::CZQMinuteFigure* m_volume = nullptr;
};

// A base view that notes the window areas it repaints from its back buffer and every request to
// draw objects anew.
class CRecordingView : public views::CZQBaseView {
 public:
  void RestoreFromBitmap(const QRect& rect) override {
    restored.push_back(rect);
    views::CZQBaseView::RestoreFromBitmap(rect);
  }
  void RedrawRect(const QRect& rect) override {
    ++sceneRedraws;
    views::CZQBaseView::RedrawRect(rect);
  }
  void InvalidateObject(views::CViewObject* object) override {
    ++sceneRedraws;
    views::CZQBaseView::InvalidateObject(object);
  }
  void Forget() {
    restored.clear();
    sceneRedraws = 0;
  }
  std::vector<QRect> restored;
  int sceneRedraws = 0;
};

class CutViewFixture {
 public:
  CutViewFixture() {
    // The cross cursor is a program-wide setting: every test starts with it off.
    settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
    view.resize(640, 440);
    view.show();
    view.OnActivateView(true);
    stock.SetCode(foundation::StockCode(0x1101, "600000"));
    cut.SetStockRecord(&stock);
    cut.AttachToView(&view, true);
    view.SetMainObject(&cut);
  }
  QPoint Device(QPoint logical) {
    view.LogicalToDevice(logical);
    return logical;
  }
  QPoint Logical(QPoint device) {
    view.DeviceToLogical(device);
    return device;
  }
  void Mouse(QEvent::Type type, QPoint device, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(device), QPointF(view.mapToGlobal(device)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
  }
  QImage Picture() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  CRecordingView view;
  foundation::CStockRecord stock;
  CTwoPaneCut cut{QRect(0, 0, 600, 400)};
};

}  // namespace cutfixture
