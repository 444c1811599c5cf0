#pragma once
// The colours of the report list kit: scheme colours (0x00BBGGRR) as Qt colours.

#include <QtGui/QColor>
#include <cstdint>

namespace listkits {

inline QColor ReportColour(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

inline std::uint32_t ReportColourRef(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

}  // namespace listkits
