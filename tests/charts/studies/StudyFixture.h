#pragma once
// A figure of 241 points one unit apart over (10, 10)-(252, 210), value axis 10 to 20, in a view
// whose instrument is fixed, for the line-study tests.

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <memory>
#include <string>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "charts/studies/StudyFactory.h"
#include "foundation/CStockRecord.h"
#include "views/CZQBaseView.h"

namespace studytest {

inline foundation::CStockRecord TestStock() {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  return stock;
}

// A figure that can trade on the chart and has `bars` points with data.
class CTestFigure : public charts::CZQMinuteFigure {
 public:
  using charts::CZQMinuteFigure::CZQMinuteFigure;
  bool CanTradeOnChart() const override { return true; }
  void SetLast(int last) { m_lastPoint = last; }
};

template <class Figure = CTestFigure>
inline std::unique_ptr<Figure> MakeFigure(views::CZQView* view, int points = 241) {
  auto figure = std::make_unique<Figure>(QRect(10, 10, 242, 200), QMargins());
  std::vector<charts::PointRecord> records;
  std::vector<float> values;
  for (int index = 0; index < points; ++index) {
    records.push_back({static_cast<float>(10 + index), index});
    values.push_back(15.0f);
  }
  figure->SetPoints(std::move(records), std::move(values));
  figure->SetPointCount(points);
  figure->SetLast(points - 1);
  figure->SetAxisRange(20.0, 10.0);
  figure->SetView(view);
  figure->RestoreId(charts::kMainFigureId, charts::kDragFree);
  figure->AddStyle(views::kObjectResizable);
  // Alone in the view (not inside a cut), the figure takes the mouse itself.
  figure->RemoveStyle(charts::kStyleNoIntersect);
  return figure;
}

// An offscreen base view showing one figure, driven by synthetic mouse and key events.
class CStudyView : public views::CZQBaseView {
 public:
  CStudyView() {
    resize(300, 260);
    show();
    QApplication::setActiveWindow(this);
    figure = MakeFigure(this);
    AddObject(figure.get());
    OnActivateView(true);
  }
  ~CStudyView() override { RemoveObject(figure.get()); }
  // Shows another figure in place of the plain one.
  void UseFigure(std::unique_ptr<CTestFigure> other) {
    RemoveObject(figure.get());
    figure = std::move(other);
    AddObject(figure.get());
  }
  const foundation::CStockRecord* GetCurrentStock() override { return &stock; }
  void PassKeyToFrame(std::intptr_t, int key) override { passed.push_back(key); }

  QPoint Device(QPoint logical) {
    LogicalToDevice(logical);
    return logical;
  }
  void Mouse(QEvent::Type type, QPoint logical) {
    const QPoint device = Device(logical);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(device), QPointF(mapToGlobal(device)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(this, &event);
  }
  // Chooses the tool and drags from one point to another (a click when they are equal).
  void Draw(int tool, QPoint from, QPoint to) {
    OnLineStudyCommand(static_cast<std::uint32_t>(tool));
    Mouse(QEvent::MouseButtonPress, from);
    if (from != to) {
      Mouse(QEvent::MouseMove, (from + to) / 2);
      Mouse(QEvent::MouseMove, to);
    }
    Mouse(QEvent::MouseButtonRelease, to);
  }
  static void Key(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }
  // Nothing selected and inactive, so that no handle is drawn.
  QImage Picture() {
    figure->SelectStudy(nullptr, this, 99, 0);
    SelectObject(nullptr, false);
    OnActivateView(false);
    return grab().toImage();
  }

  foundation::CStockRecord stock = TestStock();
  std::unique_ptr<CTestFigure> figure;
  std::vector<int> passed;
};

// Whether the picture differs from its background at the logical point or a pixel beside it.
inline bool Inked(const QImage& picture, CStudyView& view, QPoint logical) {
  const QColor background = picture.pixelColor(view.Device({5, 250}));
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (picture.pixelColor(view.Device(logical) + QPoint(dx, dy)) != background) return true;
    }
  }
  return false;
}

// Installs the line-study tools while it lives.
class ScopedTools {
 public:
  ScopedTools() { charts::studies::InstallLineStudyTools(); }
  ~ScopedTools() { charts::InstallStudyMaker({}); }
  ScopedTools(const ScopedTools&) = delete;
  ScopedTools& operator=(const ScopedTools&) = delete;
};

}  // namespace studytest
