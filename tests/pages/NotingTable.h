#pragma once
// A table window for the page tests: its window keeps the left presses and the keys it receives,
// and its point query writes the point into the caller's int as -(x * 1000 + y).

#include <QtCore/QPoint>

#include <vector>

#include "pages/PageViewServices.h"
#include "platform/Window.h"

namespace pagetests {

class NotingTableWindow : public platform::Window {
 public:
  using platform::Window::Window;
  std::vector<QPoint> presses;
  std::vector<int> keys;

 protected:
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) override {
    if (button == Qt::LeftButton) presses.push_back(point);
  }
  void OnKeyDown(int key, Qt::KeyboardModifiers, bool) override { keys.push_back(key); }
};

class NotingTable : public pages::CPageTableWindow {
 public:
  explicit NotingTable(QWidget* parent) : window(new NotingTableWindow(parent)) {}
  platform::Window* Window() override { return window; }
  int OnCommData(platform::WParam, const CommEvent*) override { return 0; }
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(std::int8_t, int, childframe::StockItemList&) override { return {}; }
  std::string Title() const override { return {}; }
  bool Export(const std::string&, int, QWidget*) override { return false; }
  void Print(QPainter&, const QRect&) override {}
  int GetPointInfo(int x, int y, void* record) override {
    *static_cast<int*>(record) = -(x * 1000 + y);
    return 1;
  }
  NotingTableWindow* window;
};

}  // namespace pagetests
