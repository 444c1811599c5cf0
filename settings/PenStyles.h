#pragma once
// The pen styles that colour items, line studies and settings files store, as Qt draws them.

#include <QtCore/Qt>
#include <cstdint>

namespace settings {

// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none; any other value solid.
Qt::PenStyle ToQtPenStyle(std::int32_t style);

}  // namespace settings
