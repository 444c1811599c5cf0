#pragma once
// The moving cost distribution of a daily price pane: for each pixel row of the plot, how much of
// the recent volume changed hands at that row's price, split into age groups (older than each
// days-ago span, younger than each days-within span, or five equal bands of the turnover period),
// with the summary of profitable and trapped volume at the cursor day. The settings record is
// kept in the application profile; the computed rows, summary and colour table are held once for
// the program, as only the main price pane of the K-line page shows them. User-interface thread.

#include <QtCore/QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"
#include "settings/CColorItem.h"

class QPaintDevice;

namespace charts {

class CChartDC;

// The settings record, 148 bytes as stored: the way one day's volume spreads over its range
// (1 triangle, 2 even), four unused words, ten unused periods, the days-ago spans of the flame
// mode, the days-within spans of the activity mode (ascending, -1 beyond the count) and the two
// counts.
struct MoveCostData {
  static constexpr std::size_t kSize = 148;
  static constexpr int kMaxSpans = 10;

  std::int32_t spread = 1;
  std::array<std::int32_t, 4> unused{};
  std::array<std::int32_t, 10> periods{};
  std::array<std::int32_t, 10> daysAgo{};
  std::array<std::int32_t, 10> daysWithin{};
  std::int32_t daysAgoCount = 10;
  std::int32_t daysWithinCount = 10;

  MoveCostData();
  // The 148 bytes in stored order (little-endian words).
  std::array<std::byte, kSize> ToBytes() const;
  // False (record unchanged) unless the input is exactly 148 bytes.
  bool FromBytes(std::span<const std::byte> bytes);
  // The counts as used for indexing: 0 to 10 whatever the record holds.
  int DaysAgoCount() const;
  int DaysWithinCount() const;
};

// The profile's section and key of the record.
inline constexpr char kCostDataSection[] = "UserData";
inline constexpr char kCostDataKey[] = "MoveCostData";

// The program's record (defaults until loaded).
MoveCostData& GetMoveCostData();
// Reads the record from the application profile: 1 when a value of exactly 148 bytes was read,
// 0 otherwise (a missing value, or one of another length, leaves the record as it was).
int LoadMoveCostData();
// Writes the record to the application profile; whether writing succeeded.
bool SaveMoveCostData();

// The three modes by their display options; none when no option is set.
enum class CostMode { kNone, kFlame, kActivity, kFiveBands };
inline constexpr std::uint32_t kCostRightEdgeOption = 0x200000;
inline constexpr std::uint32_t kCostFiveBandsOption = 0x800000;
inline constexpr std::uint32_t kCostFlameOption = 0x1000000;
inline constexpr std::uint32_t kCostActivityOption = 0x2000000;
// The mode of the age groups from the option bits: activity before five bands before flame.
CostMode CostModeOfOptions(std::uint32_t options);
// The option bits of the configuration object (0 without one).
std::uint32_t CurrentCostOptions();

// The colour table: a base colour item and eleven entries.
struct CostColourEntry {
  std::uint8_t index = 0;
  settings::ColorRef colour = 0;
};
struct CostColourTable {
  settings::CColorItem base;
  std::vector<CostColourEntry> entries;
};
CostColourTable& GetCostColourTable();
// Colours the table by the scheme of the current options (scheme item, then every entry).
void ApplyPainterColorScheme();
void ApplyPainterColorScheme(CostColourTable& table, std::uint32_t options);
// The colour of one entry from the components given, by the current options (or those given);
// an entry of no mode keeps its colour.
void SetCostEntryColor(CostColourEntry& entry, int r, int g, int b);
void SetCostEntryColor(CostColourEntry& entry, int r, int g, int b, std::uint32_t options);

// The cost state a K-line cut owns; the drawing reads the valid flag and the maximum.
struct CostDistributionRecord {
  std::uint8_t valid = 0;
  std::int32_t first = 1;
  std::int32_t defaultDays = 500;  // the turnover period when the capital is not known
  std::int32_t third = 0;
  double fourth = 0.0;
  double maximum = 0.0;            // the largest amount of any row, at least 1 once computed
};
inline bool IsCostStateValid(const CostDistributionRecord& state) { return state.valid != 0; }

// The rows, the summary and the mode of the last computation.
struct CostDistributionResult {
  static constexpr int kBands = 11;
  static constexpr int kRows = 1000;

  std::array<std::array<double, kRows>, kBands> bands{};
  std::uint32_t date = 0;
  float profitable = 0.0f;
  float closeRow = 0.0f;
  std::array<float, 10> flame{};     // groups 1 to 10
  std::array<float, 10> activity{};  // groups 0 to 9
  // What the computation used, so that a later settings change cannot mislead the drawing.
  CostMode mode = CostMode::kNone;
  int spanCount = 0;
  std::array<std::int32_t, 10> spans{};
  int rows = 0;

  void ClearSummary();
  void ClearBands();
};
CostDistributionResult& GetCostDistribution();
void ClearCostDistribution();
void ClearCostSummary();

// The price pane as the computation sees it: the plot height and its value range.
struct CostPlot {
  int height = 0;
  double max = 0.0;
  double min = 0.0;
};
// The marker of a missing finance value.
inline constexpr double kCostMissingValue = -2147483648.0;

// Computes the distribution of the cursor bar into `result`: capital is the circulating capital
// in shares (negative when not known: the state's default day count is the period). 1 when
// computed, 0 when not possible (the state is then left invalid).
int ComputeCostDistribution(std::span<const marketdata::DayRecord> bars, CostDistributionRecord& state,
                            const CostPlot& plot, double capital, int cursor, const MoveCostData& settings,
                            CostMode mode, CostDistributionResult& result);

// Draws the last computation over the plot and its boxes into the text rectangle; circulating is
// the circulating capital in hundreds of shares (kCostMissingValue when not known). 1 when drawn,
// 0 when the state is not valid.
int DrawCostDistribution(CChartDC& dc, const CostDistributionRecord& state, const CostColourTable& table,
                         const QRect& plot, const QRect& textRect, double circulating, std::uint32_t options,
                         const CostDistributionResult& result);

// The age group of bar i for cursor c and spans (the flame and activity rule); -1 when none.
int CostSpanGroup(int i, int c, int start, std::span<const std::int32_t> spans);
// The band of bar i in the five-band mode over a period of n bars.
int CostFiveBandGroup(int i, int c, int n);
// The summary lines of the drawing.
std::vector<std::string> CostSummaryLines(const CostDistributionResult& result, double circulating);
// The height the summary lines take under a plot, in the cost text font on the device (the
// screen without one): a picture keeps that much free below its plot.
int CostSummaryHeight(QPaintDevice* device);

}  // namespace charts
