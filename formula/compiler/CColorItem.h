#pragma once
// The colour record of a line or a pane title: id, colour, pen style, pen width and display
// name. The configuration keeps its colour items in this form; output lines and title records
// embed one each.

#include <cstdint>
#include <string>

namespace formula {

struct CColorItem {
  std::int16_t id = -1;
  std::uint32_t colour = 0xFFFFFF;  // red in the low byte, blue in the high byte
  std::int32_t penStyle = 0;        // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  std::int32_t penWidth = 0;
  std::string name;
};

}  // namespace formula
