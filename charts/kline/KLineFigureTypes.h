#pragma once
// The records the K-line figure exchanges with its page: the zoom request it sends, the bar-data
// update it takes, the replay time of a bar, the interval statistics record, the texts of the
// period statistics dialog, the markers of a bar and the hooks through which the figure's menus
// and commands reach the page and the later subsystems.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace charts {

class CDrawTechKLine;

// What the figure asks of its page when the user zooms: kind 1 a range of a bars ending at bar b,
// 2 a bar width a with cursor b, 3 and 4 a step zoom by a anchored at b, 5 undo, 0x403 and 0x404
// proportional zooms anchored right and left.
struct ZoomRequest {
  std::int32_t kind = 0;
  float a = 0.0f;
  float b = 0.0f;
};
// The key codes of the key-down message that carries a zoom request to the view's window.
inline constexpr int kZoomKeyRange = 0x401;
inline constexpr int kZoomKeyStep = 0x400;

// The figure's actions (one byte) that the page passes to its panes.
inline constexpr int kScrollNone = 0xFF;
inline constexpr int kScrollWindow = 17;

// A bar-data update: kind 0x0A01 for a live update of the latest bars, anything else a full set.
inline constexpr std::uint16_t kLiveBarUpdate = 0x0A01;
struct BarDataUpdate {
  std::uint16_t kind = 0;
  std::int32_t count = 0;
  std::int32_t firstNew = 0;
  const marketdata::DayRecord* bars = nullptr;
};

// A bar's date and time as the replay bar shows it.
struct ReplayTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayOfWeek = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
};

// The statistics of a range of bars for the interval statistics tool. Dates YYYYMMDD (-1 for
// both: the range chosen with the mouse; below 19900101: from the first bar of the range).
struct IntervalRecord {
  std::int32_t startDate = -1;
  std::int32_t endDate = -1;
  std::int64_t toolOwn = 0;  // the tool's own; never written by the figure
  std::int32_t first = 0;
  std::int32_t end = 0;  // exclusive
  std::uint8_t useVisibleWindow = 0;
  foundation::StockCode code{};
  std::int32_t count = 0;
  std::int32_t firstOpen = 0;
  std::int64_t firstTime = 0;
  std::int32_t highest = 0;
  std::int64_t highestTime = 0;
  std::int32_t lowest = 0;
  std::int64_t lowestTime = 0;
  std::int32_t lastClose = 0;
  std::int64_t lastTime = 0;
  std::int32_t reference = 0;
  double amountSum = 0.0;
  double volumeSum = 0.0;
  double closeSum = 0.0;
  double capital = 0.0;
};

// The controls of the period statistics dialog by index (0 to 21): texts, and the dates of the
// two date pickers (20 the first, 21 the last bar) as YYYYMMDD.
inline constexpr int kStatisticsControls = 22;
struct StatisticsControls {
  std::array<std::string, kStatisticsControls> texts;
  std::int32_t firstDate = 0;
  std::int32_t lastDate = 0;
};

// Marker bits of a bar's flag word.
inline constexpr std::uint32_t kMarkerInformation = 0x1;
inline constexpr std::uint32_t kMarkerExRights = 0x80;
inline constexpr std::uint32_t kMarkerScreening = 0x100;
inline constexpr std::uint32_t kMarkerMemo = 0x400;

// The ex-rights event of a bar, per share.
struct ExRightsMarker {
  std::int32_t date = 0;
  float bonus = 0.0f;
  float rights = 0.0f;
  float rightsPrice = 0.0f;
  float dividend = 0.0f;
};

// What the figure's page knows about the markers of its bars and the instrument. Each member may
// be empty: the markers it answers are then missing (no tip, no double-click action).
struct KLineMarkerSource {
  // The ex-rights event of the bar at its date; false when none.
  std::function<bool(const marketdata::DayRecord& bar, ExRightsMarker& out)> exRights;
  // The date of the screening hit on the bar and the name of the current screening; false for none.
  std::function<bool(const marketdata::DayRecord& bar, std::int32_t& date, std::string& name)> screening;
  // The titles of the information entries of the bar.
  std::function<std::vector<std::string>(const marketdata::DayRecord& bar)> information;
  // The texts of the memo entries of the date (as the bar stores it).
  std::function<std::vector<std::string>(std::uint32_t date)> memos;
  // The circulating capital of the instrument; 0 when not known.
  std::function<double()> capital;
};

// What the figure's menus and double clicks ask of higher layers. The K-line cut makers install
// the menu commands, the ex-rights commands and the settings dialogs the page commands, the memo
// book the memo window and the information browser (info::InstallInfoBrowser) the browser on a
// marker's item. An empty member leaves the request undone (the figure still reports it handled,
// as the click was on a marker).
struct KLineFigureHooks {
  // A command chosen in one of the figure's menus (menu number, command number), carried out by
  // the technical-analysis page.
  std::function<void(CDrawTechKLine* figure, int menu, int command)> menuCommand;
  // A page command the figure asks for: 30019 finance and ex-rights data, 28741 a title item.
  std::function<void(CDrawTechKLine* figure, int command, int argument)> pageCommand;
  // The memo window of the instrument (command 29804).
  std::function<void(CDrawTechKLine* figure)> memo;
  // The information browser on the entry of the bar with the title.
  std::function<void(CDrawTechKLine* figure, const std::string& title)> informationBrowser;
};
void InstallKLineFigureHooks(KLineFigureHooks hooks);
const KLineFigureHooks& GetKLineFigureHooks();

}  // namespace charts
