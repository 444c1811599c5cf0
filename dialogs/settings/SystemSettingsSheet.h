#pragma once
// The system settings sheet "系统设置": CSystemSetProSheet holds its pages under their keys (the
// numbers callers open it on) and has no Apply button. ShowSystemSettings builds it from the pages
// registered for the keys of the sheet, in the sheet's order (a key without a registered page has
// no tab), opens it on the page asked for and runs it. Cancel puts back only what was not saved:
// the colours, fonts, options and flags the pages changed in place, then the current schemes as
// their files now hold them; files written by a page's own buttons (schemes saved, saved as or
// deleted, combinations, keyboard schemes) stay as the user left them, and no file is rewritten.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "settings/CColorItem.h"
#include "settings/CItemFont.h"
#include "settings/DisplayFlags.h"

namespace childframe {
class CZQChildFrame;
}

namespace dialogs {

class CSystemSetProSheet : public controls::CZQPropertySheetBase {
  Q_OBJECT
 public:
  // Record flag: the sheet does not own the page.
  static constexpr int kPageNotOwned = 1;

  CSystemSetProSheet(const std::string& caption, QWidget* parent, int selectPage = 0);
  ~CSystemSetProSheet() override;

  // Adds a page under a key; with flags 0 the sheet deletes the page when it goes.
  void AddPage(controls::CPropertyPage* page, int key, int flags);
  // The page of the first record with the key, or null.
  controls::CPropertyPage* FindPage(int key) const;
  // A value below the page count is an index, any other the key of a page; a key no page has
  // changes nothing. True when a page was chosen.
  bool SetActivePage(int indexOrKey);
  int KeyOf(int index) const;

 protected:
  bool OnInitDialog() override;

 private:
  struct PageRecord {
    int flags = 0;
    controls::CPropertyPage* page = nullptr;
    int key = 0;
  };
  std::vector<PageRecord> m_records;
};

// Makes the page of a key for a sheet (its parent); null when it cannot be made now.
using SystemSettingsPageMaker = std::function<std::unique_ptr<controls::CPropertyPage>(QWidget* parent)>;
// Registers (an empty maker removes) the page of a key. The pages of this folder (with the
// indicator, keyboard and outside-program pages) register themselves at start-up
// (InstallSystemSettingsSheet); the commentary page 实时解盘设置 registers with the news bar
// (shell/StartupNewsBar.cpp).
void RegisterSystemSettingsPage(int key, SystemSettingsPageMaker maker);
bool HasSystemSettingsPage(int key);

// Builds and runs the sheet over the frame's window, opened on the page of the key at `pageIndex`
// of the sheet's key order; the modal result.
int ShowSystemSettings(childframe::CZQChildFrame* frame, int pageIndex);

// Registers the colour, font and parameter pages and installs ShowSystemSettings as the command
// layer's system settings; RemoveSystemSettingsSheet undoes it.
void InstallSystemSettingsSheet();
void RemoveSystemSettingsSheet();

// The configuration's items and flags as the sheet found them, put back when it is cancelled.
class SettingsSnapshot {
 public:
  static SettingsSnapshot Take();
  // Puts the items and flags back, then applies the current colour and font schemes again, so
  // that what a scheme saved meanwhile holds is what is shown; a current scheme deleted meanwhile
  // gives way to the one the sheet found.
  void Restore() const;

 private:
  struct ColourState {
    std::int16_t id;
    settings::ColorRef colour;
    std::int32_t penStyle;
    std::int32_t penWidth;
  };
  struct FontState {
    std::int16_t id;
    std::optional<settings::LogFont> logical;
    std::optional<settings::CItemFont::SchemeSize> schemeSize;
  };
  // The current colour (first) and font scheme and the bytes of their files.
  struct SchemeState {
    std::string current;
    std::string file;
    bool operator==(const SchemeState&) const = default;
  };
  static std::vector<SchemeState> SchemeStates();

  std::vector<ColourState> m_colours;
  std::vector<FontState> m_fonts;
  std::vector<std::string> m_optionValues;
  settings::DisplayFlags m_flags;
  std::vector<SchemeState> m_schemes;
};

}  // namespace dialogs
