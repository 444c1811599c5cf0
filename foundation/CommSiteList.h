#pragma once
// The sites of one connection kind as the communication library's site window edits them: the
// kind's site records of "Communication.ini" in the order they are tried, and which one is the
// current site. Edits stay in memory until Save writes them: the kind's records again in the new
// order (every other section as it was) and the current site's name into the public block, so
// the next connection of the kind takes it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/OutsideRecords.h"

// The operations of the communication library's OrvSetCommOptions (its mode): 1 confirms the
// site before a connection (1 go on, 0 cancelled); the others show the library's windows over
// "Communication.ini" and answer 1 when the user confirmed them, 0 when cancelled, below 0 when
// the library has no such window.
namespace comm_options {
inline constexpr std::int32_t kConfirmSite = 1;
inline constexpr std::int32_t kSiteWindow = 2;       // 通讯设置: the sites of every kind
inline constexpr std::int32_t kInfoSiteWindow = 3;   // 资讯站点: the information sites
inline constexpr std::int32_t kOptionsWindow = 256;  // 通讯选项
}  // namespace comm_options

namespace foundation {

class CommSiteList {
 public:
  struct Site {
    CommParams params;      // the whole record: fields the window does not show are carried
    std::string section;    // the section it was read from; empty for a new site
  };

  // Reads the kind's sites of `file` in file order and the kind's current site. A missing file
  // gives an empty list.
  void Load(std::string_view file, int kind);
  // Writes the list (see the class comment); false, after saying why in `error`, when the file
  // could not be written.
  bool Save(std::string_view file, std::string* error) const;

  int Kind() const { return m_kind; }
  const std::vector<Site>& Sites() const { return m_sites; }
  // The index of the current site; -1 when the list names none that it holds.
  int CurrentIndex() const;
  bool Changed() const { return m_changed; }

  // The name a site of this kind is stored under: the kind's market word before the text unless
  // it begins with it (the sites of a kind are found by that word), blanks at both ends dropped.
  std::string KindName(std::string_view text) const;
  // Checks a site's name, address and port text; the reason in Chinese when they cannot be taken,
  // else empty. `except` is the index of the site being changed (-1 for a new one), whose own
  // name may stay.
  std::string Check(std::string_view name, std::string_view address, std::string_view port, int except) const;

  // The edits; each answers the reason it refused (empty when done). A new site goes to the end
  // and becomes current when the list had none.
  std::string Add(std::string_view name, std::string_view address, std::string_view port);
  std::string Change(int index, std::string_view name, std::string_view address, std::string_view port);
  bool Remove(int index);
  // Moves the site one place earlier (-1) or later (+1) in the order tried.
  bool Move(int index, int step);
  bool SetCurrent(int index);

 private:
  int m_kind = 1;
  std::vector<Site> m_sites;
  std::string m_current;
  // The sections the kind's sites were read from, dropped from the file when saving.
  std::vector<std::string> m_loadedSections;
  bool m_changed = false;
};

}  // namespace foundation
