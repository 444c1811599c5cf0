#pragma once
// A numbered list of server addresses in a settings file of the "Setting/" folder (section
// "TCP/IP": "默认项" = the entry to use, "Address1"/"Port1", "Address2"/"Port2", …; the first
// entry without an address ends the list). The object walks the list: it hands out the current
// entry, remembers in the file the entry last handed out, and moves on after a failed connection.
// The file is read on every call, so edits take effect at once.

#include <string>

namespace marketdata {

class ServerAddressList {
 public:
  static constexpr const char* kSection = "TCP/IP";
  static constexpr const char* kDefaultEntryKey = "默认项";

  // `fileName` is relative to the settings folder, as "userCheckAddr.cfg".
  explicit ServerAddressList(std::string fileName);
  virtual ~ServerAddressList() = default;

  // Fills address and port (the port's decimal text, empty when missing) with the current entry
  // and gives 1, writing its number to "默认项". When the entry has no address the list is
  // exhausted: gives 0 with the address emptied, and the next call starts again from entry 1.
  int GetServerAddress(std::string& address, std::string& port);

  // Moves to the next entry once the current one is known; does nothing before the first
  // GetServerAddress.
  void NextServerAddress();

  // The current entry number; −1 until the file has been consulted.
  int CurrentEntry() const { return m_current; }

 private:
  int m_current = -1;
  std::string m_fileName;
};

}  // namespace marketdata
