#pragma once
// The wait cursor over the whole application while a long step of a table runs (a sort, a
// reload): shown for the lifetime of the object.

#include <QtGui/QGuiApplication>

namespace grids {

class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace grids
