#include "marketdata/ServerAddressList.h"

#include <climits>

#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"

namespace marketdata {

ServerAddressList::ServerAddressList(std::string fileName) : m_fileName(std::move(fileName)) {}

int ServerAddressList::GetServerAddress(std::string& address, std::string& port) {
  const std::string path =
      foundation::GetPathByKind(foundation::path_kind::kSetting) + m_fileName;
  if (m_current == -1) {
    m_current = foundation::ReadIniIntDefault(kSection, kDefaultEntryKey, 1, path);
    // Entries count from 1. A stored −1 would also pass for "not read yet" and the walk would
    // never move on.
    if (m_current < 1) m_current = 1;
  }
  const std::string number = std::to_string(m_current);
  // Emptied first: a missing file leaves a reader's output as it was, which must not count as
  // an address.
  address.clear();
  if (foundation::ReadIniString(kSection, "Address" + number, address, path, "")) {
    port.clear();
    foundation::ReadIniString(kSection, "Port" + number, port, path, "");
    foundation::WriteIniInt(kSection, kDefaultEntryKey, m_current, path);
    return 1;
  }
  m_current = 1;
  return 0;
}

void ServerAddressList::NextServerAddress() {
  if (m_current == -1) return;
  // An entry number from the file may be as large as an int goes: start over rather than wrap.
  m_current = m_current == INT_MAX ? 1 : m_current + 1;
}

}  // namespace marketdata
