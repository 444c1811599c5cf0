#pragma once
// The cursors of the configuration's 17 cursor slots: 0 arrow, 1 zoom out, 2 zoom in, 4 pointing
// hand, 7 to 10 arrows over a zig-zag line (plain, plus, asterisk) and over a crossed box, 12 and
// 13 open hand, 14 no entry, 15 arrow with a dotted box and a plus. Slot 16 and the slots not
// named stay empty.

#include <optional>

#include <QtGui/QCursor>

namespace settings {

std::optional<QCursor> MakeSlotCursor(int slot);

}  // namespace settings
