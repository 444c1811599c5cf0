#pragma once
// What a chart object reaches of the view it draws in, and what a view asks of the objects in its
// object list: each object receives the server answers that the view is offered.

#include <QtCore/QRect>
#include <string>

#include "outside/OutsideRecords.h"

namespace platform {
class Window;
}  // namespace platform

namespace views {

class CZQView;

// The receiver side of every object a view feeds with answers.
class CDataReceiver {
 public:
  virtual ~CDataReceiver() = default;
  // The view the object draws in; null when it has none.
  virtual CZQView* GetView() const = 0;
  // Passes the answer to OnCommData; always -1.
  virtual int ForwardData(const CommEvent* event, CZQView* view) {
    OnCommData(event, view);
    return -1;
  }
  // A complete answer of a quote connection, offered with the view that received it.
  virtual void OnCommData(const CommEvent* event, CZQView* view) {}
  // A complete answer of the information connection.
  virtual void OnInfoData(const CommEvent* event, CZQView* view) {}
  // The view forgets the object, or goes away before it: the object no longer has this view.
  virtual void DetachView(CZQView* view) {}
};

class CZQView {
 public:
  virtual ~CZQView() = default;
  // The view's window.
  virtual platform::Window* ViewWindow() = 0;
  // Redraws a rectangle of the view (view coordinates).
  virtual void RedrawRect(const QRect& rect) = 0;
  // Writes a picture of the view's window to a file; false when it cannot be written.
  virtual bool SaveBitmap(const std::string& path) = 0;
  // Takes an object out of the view's object list (an object that is being deleted).
  virtual void RemoveObject(CDataReceiver* object) = 0;
};

}  // namespace views
