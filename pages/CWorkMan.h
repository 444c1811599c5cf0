#pragma once
// The work-space manager: the modal dialog in which the user makes, renames and deletes the work
// spaces of "WindowTab.ini" (named, ordered groups of user pages that the page tab bar opens as
// its tabs), adds user pages to a work space, removes, renames and moves them, and opens a work
// space. It keeps nothing of its own beyond its two lists: every change is written at once and
// stays when the dialog is closed with "关闭".

#include <functional>
#include <string>

#include "controls/ListCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace pages {

inline constexpr int kWorkManTemplate = 406;
inline constexpr int kWorkSpaceList = 1184;
inline constexpr int kWorkPageList = 1145;
inline constexpr int kWorkAddSpace = 10071;
inline constexpr int kWorkDeleteSpace = 10065;
inline constexpr int kWorkRenameSpace = 10066;
inline constexpr int kWorkAddPage = 10070;
inline constexpr int kWorkRemovePage = 10064;
inline constexpr int kWorkRenamePage = 10067;
inline constexpr int kWorkMoveUp = 10068;
inline constexpr int kWorkMoveDown = 10069;
inline constexpr int kWorkShowAtStart = 1001;
// The pictures of the two lists: a work space (0) and a page (1), 16 pixels wide on silver.
inline constexpr int kWorkImages = 10195;
// The page menu starts a new column every so many pages.
inline constexpr int kWorkPagesPerColumn = 20;
// The check of a work-space name given in the list (a section name of "WindowTab.ini").
bool IsValidWorkSpaceName(const std::string& name);

// A list of the manager: one column, rows whose label the user may edit in place. The edit's end
// goes to the owner, which decides what the row shows (the list never changes its own label).
class CWorkList : public controls::CListCtrl {
  Q_OBJECT
 public:
  using LabelEdited = std::function<void(int row, const std::string& text)>;
  using SelectionGained = std::function<void(int row)>;
  explicit CWorkList(QWidget* parent = nullptr);
  void SetLabelEdited(LabelEdited handler) { m_labelEdited = std::move(handler); }
  void SetSelectionGained(SelectionGained handler) { m_selectionGained = std::move(handler); }
  // Starts editing a row's label; false for a row that is not there.
  bool EditLabel(int row);
  // Selects, focuses and shows a row.
  void SelectRow(int row);
  int SelectedRow() const;
  // Ends an edit with the editor's text (as the editor does when it loses the focus).
  void EndLabelEdit(int row, const std::string& text);

 protected:
  void OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState) override;

 private:
  LabelEdited m_labelEdited;
  SelectionGained m_selectionGained;
};

class CWorkMan : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CWorkMan(QWidget* parent);

  CWorkList& SpaceList() { return m_spaces; }
  CWorkList& PageList() { return m_pages; }
  // Whether the dialog ended by opening a work space.
  bool OpenedWorkSpace() const { return m_opened; }
  // The work space selected in its list (empty for none).
  std::string SelectedWorkSpace() const;

  // The end of a label edit of each list (what the dialog does with the text typed).
  void OnSpaceLabelEdited(int row, const std::string& text);
  void OnPageLabelEdited(int row, const std::string& text);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  // The pages of a work space in the page list.
  void ListPages(const std::string& space);
  void AddWorkSpace();
  void DeleteWorkSpace();
  void AddPage();
  void RemovePage();
  void MovePage(int step);
  // The selected work space's section written again from the page list, in its order.
  void WritePageOrder();
  void OpenSelected();

  std::string m_path;
  CWorkList m_spaces;
  CWorkList m_pages;
  bool m_opened = false;
};

void EnsureWorkManTemplate();

}  // namespace pages
