#include "settings/DisplayFlags.h"

namespace settings {

DisplayFlags& DefaultFlags() {
  static DisplayFlags flags;
  return flags;
}

}  // namespace settings
