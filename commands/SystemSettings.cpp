#include "commands/SystemSettings.h"

namespace commands {

int SystemSettingsStartPage(int page) {
  const int count = static_cast<int>(kSystemSettingsPages.size());
  if (page >= 0 && page < count) return page;
  for (int index = 0; index < count; ++index) {
    if (kSystemSettingsPages[static_cast<std::size_t>(index)] == page) return index;
  }
  return 0;
}

}  // namespace commands
