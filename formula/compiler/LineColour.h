#pragma once
// The colour record of a formula's output line or pane title: id, colour, pen style, pen width and
// display name, in the same fields as the configuration's colour items (settings::CColorItem, a
// class of its own with its drawing objects). Output lines and title records embed one each.

#include <cstdint>
#include <string>

namespace formula {

struct LineColour {
  std::int16_t id = -1;
  std::uint32_t colour = 0xFFFFFF;  // red in the low byte, blue in the high byte
  std::int32_t penStyle = 0;        // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  std::int32_t penWidth = 0;
  std::string name;
};

}  // namespace formula
