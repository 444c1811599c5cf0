#pragma once
// The two dialogs that edit a report list's column set. CListColumnChooserDlg ("列/字段定制",
// template 137) chooses which columns show and in what order, or goes back to the default columns;
// CListColumnFormatDlg (template 30914) edits the caption, second text, width, alignment and value
// kind of each shown column on a working copy that replaces the caller's definitions only on OK.
//
// Both list a column under its caption: an image column under its description when it has one;
// columns without a caption (the anchor column 0) are not listed.

#include <string>

#include "controls/ListColumnSet.h"
#include "controls/dialogs/OrvBaseDialog.h"

class QComboBox;
class QListWidget;

namespace controls {

inline constexpr int kListColumnChooserTemplate = 137;
inline constexpr int kListColumnFormatTemplate = 30914;

namespace column_chooser {
inline constexpr int kAvailable = 1014;
inline constexpr int kShown = 1009;
inline constexpr int kAdd = 10009;
inline constexpr int kRemove = 10071;
inline constexpr int kUp = 10072;
inline constexpr int kDown = 10073;
inline constexpr int kRestoreDefaults = 3;
}  // namespace column_chooser

namespace column_format_dlg {
inline constexpr int kColumns = 1009;
inline constexpr int kKind = 1015;
inline constexpr int kCaption = 1016;
inline constexpr int kText2 = 1017;
inline constexpr int kWidth = 1018;
inline constexpr int kRight = 1019;
inline constexpr int kCentre = 1020;
inline constexpr int kLeft = 1021;
inline constexpr int kEditKind = 1022;
}  // namespace column_format_dlg

// The widest column the format dialog accepts, in characters.
inline constexpr int kMaxColumnWidthChars = 1024;

// The caption under which the dialogs list a column; empty: not listed.
std::string ListedCaption(const ListColumnDef& column);

class CListColumnChooserDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CListColumnChooserDlg(QWidget* parent = nullptr);
  static void RegisterTemplate();

  // The set the dialog edits, set before it shows.
  CListColumnSet* m_columns = nullptr;
  bool RestoreDefaults() const { return m_restoreDefaults; }

  QListWidget* Available() const;
  QListWidget* Shown() const;
  void OnAdd();
  void OnRemove();
  void OnUp();
  void OnDown();
  void UpdateButtons();
  bool OnCommand(std::uint32_t id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void MoveSelected(QListWidget* from, QListWidget* to);
  void MoveShown(int step);

  bool m_restoreDefaults = false;
};

class CListColumnFormatDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CListColumnFormatDlg(QWidget* parent = nullptr);
  static void RegisterTemplate();

  // The caller's set, set before the dialog shows; it changes only on OK.
  CListColumnSet* m_columns = nullptr;
  // The working copy while the dialog is up.
  const CListColumnSet& WorkingCopy() const { return m_copy; }

  void ShowColumn(int row);
  // The steps of leaving each field; false when the field's value is refused.
  bool OnWidthLeft();
  void OnText2Left();
  void OnCaptionLeft();
  void OnKindLeft();
  void OnAlignClicked(int id);
  // The average character width of the dialog's font, in pixels.
  int AverageCharWidth() const;
  bool OnCommand(std::uint32_t id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  ListColumnDef* Selected();
  QListWidget* Columns() const;
  QComboBox* Kind() const;

  CListColumnSet m_copy;
  bool m_filling = false;
};

}  // namespace controls
