#pragma once
// The arbitrage lines an exchange-traded fund's intraday page can lay over its trend panes: the
// fixed table of the 29 line styles (name and colour by line id), one line of values per point
// (`CEtfLine`) and the set of lines a trend pane draws (`CEtfLineSet`). A line id comes from the
// user's menu or a page file; ids outside the table name no style and are never made into lines.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "settings/CColorItem.h"

namespace charts {

inline constexpr int kEtfLineStyleCount = 29;
// Line ids the cut uses itself.
inline constexpr std::int16_t kEtfLinePrice = 0;
inline constexpr std::int16_t kEtfLineVolume = 1;
inline constexpr std::int16_t kEtfLineIopv = 26;
inline constexpr std::int16_t kEtfLineCost1 = 27;

// The style (id 0, solid pen of width 1, the line's colour and name) of a line id; null for an id
// outside 0 .. 28. The table is made once, on first use.
const settings::CColorItem* GetEtfLineStyle(int id);

// The values of one line, one per point of its cut.
struct CEtfLine {
  std::vector<std::int32_t> values;
  const settings::CColorItem* style = nullptr;
};

class CEtfLineSet {
 public:
  CEtfLineSet() = default;

  // Adds a line for every id not held yet; ids held keep their line and values, ids outside the
  // style table are skipped. The number of lines added.
  int AddLines(std::span<const int> ids);
  int AddLines(std::initializer_list<int> ids) { return AddLines(std::span<const int>(ids.begin(), ids.size())); }
  // Removes and deletes the line of the id; false when there is none.
  bool RemoveLine(int id);
  bool HasLine(int id) const { return m_lines.count(static_cast<std::int16_t>(id)) != 0; }
  const CEtfLine* Line(int id) const;
  // The ids of the lines held except 0 and 1, in id order, at most `maximum` (at least 1) of them.
  std::vector<std::int16_t> ListLineIds(int maximum) const;
  // Every line gets room for n values: a line that has n keeps them, others get n zeros; n <= 0
  // leaves the lines empty.
  void SetCapacity(int n);
  void ClearValues();
  const std::array<std::int16_t, 4>& RequestedIds() const { return m_requested; }
  void SetRequestedIds(const std::array<std::int16_t, 4>& ids) { m_requested = ids; }
  const std::map<std::int16_t, std::unique_ptr<CEtfLine>>& Lines() const { return m_lines; }
  int Size() const { return static_cast<int>(m_lines.size()); }

 private:
  std::map<std::int16_t, std::unique_ptr<CEtfLine>> m_lines;
  std::array<std::int16_t, 4> m_requested{0, 0, 0, 0};
};

}  // namespace charts
