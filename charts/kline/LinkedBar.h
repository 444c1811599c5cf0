#pragma once
// What a K-line chart hands the units linked to its page about one of its bars: on every new bar
// under its cursor, and after new data for its last bar. The page layer installs the receiver.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace marketdata {
struct DayRecord;
}  // namespace marketdata
namespace views {
class CZQView;
class CViewObject;
}  // namespace views

namespace charts {

class CCutTechAnalysis;

// The chart object, the byte blocks of its formula data source by id (empty for none) and the
// bar's 40-byte day record.
struct LinkedBarRecord {
  const views::CViewObject* cut = nullptr;
  std::function<std::span<const std::byte>(std::uint16_t id)> findSeries;
  const marketdata::DayRecord* bar = nullptr;
};

// Receives the bar with the view of the chart; the fund-flow page's registration installs it
// (pages::RegisterFundFlowPageView).
using LinkedBarHook = std::function<void(views::CZQView* view, const LinkedBarRecord& record)>;
void InstallLinkedBarHook(LinkedBarHook hook);

// Hands the bar (the last one for a negative index) of the cut's main series to the installed
// receiver; nothing without a view, the bar or a receiver.
void NotifyLinkedBar(const CCutTechAnalysis& cut, int index, views::CZQView* view);

}  // namespace charts
