#include "views/CViewObject.h"

#include <unordered_set>

namespace views {
namespace {

std::unordered_set<const CViewObject*>& LiveViewObjects() {
  static std::unordered_set<const CViewObject*> live;
  return live;
}

}  // namespace

CViewObject::CViewObject() { LiveViewObjects().insert(this); }

CViewObject::~CViewObject() { LiveViewObjects().erase(this); }

bool CViewObject::IsLive(const CViewObject* object) {
  return object != nullptr && LiveViewObjects().count(object) != 0;
}

bool CViewObject::IntersectsRect(const QRect& rect) const {
  return GetObjectRect().normalized().intersects(rect.normalized());
}

}  // namespace views
