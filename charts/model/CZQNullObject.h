#pragma once
// A chart object that accepts the hook calls of its owner and does nothing with them: the K-line
// page's main-chart objects and some panel cuts send it the notifications that would otherwise go
// to a receiver of their own. It reports the class of CZQBase.

#include <map>
#include <string>
#include <vector>

#include "charts/model/CZQBase.h"

namespace charts {

class CZQNullObject : public CZQBase {
 public:
  CZQNullObject() = default;
  // The arguments are accepted and dropped.
  CZQNullObject(views::CZQView* view, int value, int flags) {}

  void SetRect(const QRect& rect) override {}
  // The owner's notification slot: takes any code and its data, changes nothing.
  int OnNotify(int code, void* data) { return 1; }
  // The panel cut's archive slot and the two hooks it calls after it at its construction.
  void SerializePanel(platform::Archive& archive) {}
  void OnPanelConstructed() {}
  void OnPanelReady() {}
  void OnCommData(const CommEvent* event, views::CZQView* view) override {}
  void OnInfoData(const CommEvent* event, views::CZQView* view) override {}

 private:
  // Kept for the owners' sake; nothing fills them.
  [[maybe_unused]] int m_value = 0;
  std::vector<CZQBase*> m_objects;
  std::map<std::string, void*> m_named;
};

}  // namespace charts
