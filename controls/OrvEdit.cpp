#include "controls/OrvEdit.h"

namespace controls {

COrvEdit::~COrvEdit() = default;

}  // namespace controls
