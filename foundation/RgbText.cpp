#include "foundation/RgbText.h"

#include <string>
#include <vector>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"

namespace foundation {

std::uint32_t ParseRgbText(std::string_view text, std::uint32_t defaultColour) {
  if (text.empty()) return defaultColour;
  std::vector<std::string> parts;
  if (SplitString(text, ",", parts) < 1) return defaultColour;
  std::uint32_t rgb[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
    rgb[i] = static_cast<std::uint32_t>(ReadLeadingDecimal(parts[i])) & 0xFF;
  }
  return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
}

}  // namespace foundation
