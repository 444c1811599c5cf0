#pragma once
// The small modal dialog in which the user names a user page, in one of four modes that the
// caller sets: a new page (0), the current page saved under another name (1), a saved page opened
// by its name, with the choice to delete saved pages (2), and the properties of an open page (3).
// It edits a page record that the caller reads back after OK, checks a name against the page
// store's rules before it closes, and deletes pages itself in mode 2 (at once, whatever the end).

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "settings/CPageInfo.h"

namespace pages {

inline constexpr int kNewPageTemplate = 10110;
// Controls of the template.
inline constexpr int kNewPageNameBox = 10269;
inline constexpr int kNewPageHotKey = 10151;
inline constexpr int kNewPageDescription = 10268;
inline constexpr int kNewPageIcon = 10272;
inline constexpr int kNewPageNoAutoSave = 10131;
inline constexpr int kNewPageFixedSize = 10132;
inline constexpr int kNewPageFixedTab = 10368;
inline constexpr int kNewPageFixedTabLabel = 10369;
inline constexpr int kNewPageOptionGroup = 10370;
inline constexpr int kNewPageDelete = 3;
// The mode icons.
inline constexpr int kNewPageIconNew = 10157;
inline constexpr int kNewPageIconSaveAs = 10112;
inline constexpr int kNewPageIconOpen = 10113;
// The hot key holds at most this many characters.
inline constexpr int kPageHotKeyLength = 6;

enum NewPageMode : int { kModeNewPage = 0, kModeSaveAs = 1, kModeOpenPage = 2, kModeProperties = 3 };

class COrvDlgNewPage : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit COrvDlgNewPage(QWidget* parent);

  // Set before the dialog runs: the mode, the caption (empty keeps the template's title), and in
  // modes 0 and 3 the record (mode 0: the suggested name; mode 3: the page's record).
  int m_mode = kModeNewPage;
  std::string m_caption;
  settings::CPageInfo m_page;

  QComboBox* NameBox() const { return m_nameBox.data(); }
  const std::string& NameAtStart() const { return m_nameAtStart; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  // Builds the name box of the mode in the place of the template's.
  void MakeNameBox();
  // The hot key and description of the page chosen in the list (mode 2).
  void ShowChosenPage(const QString& name);
  // The pinyin abbreviation of a typed name in the hot key edit.
  void ShowTypedName(const QString& text);
  void FillPageList();
  void OnDelete();
  // A failed check: the message (warning, "提示") and the focus back to the control.
  void Refuse(const std::string& text, int focusId);

  QPointer<QComboBox> m_nameBox;
  QPointer<QLabel> m_icon;
  std::string m_nameAtStart;
};

// The template of the dialog (registered on first use).
void EnsureNewPageTemplate();

}  // namespace pages
