#pragma once
// CDlgLabelAdd ("添加..."): edits one tab button of the chart pages' top strips (picture, function,
// tip; modes 0 to add and 1 to change) or picks one right-hand panel kind for a right-hand tab
// group (mode 2, without picture and tip). Functions already in the caller's used-rows list are
// not offered. OK needs a function and, in modes 0 and 1, a picture; it refuses fields with a comma.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "pages/LabelSettings.h"

namespace controls {
class CListCtrl;
}  // namespace controls

namespace dialogs {

inline constexpr int kLabelAddTemplate = 10315;
// Said when a field holds the separator of the stored button.
inline constexpr const char* kLabelCommaText = "图片名称、提示信息和参数中不能含有逗号(,)。";

namespace label_add {
inline constexpr int kPicture = 10037;
inline constexpr int kPictureLabel = 1002;
inline constexpr int kBrowse = 3;
inline constexpr int kFunction = 10043;
inline constexpr int kTip = 10038;
inline constexpr int kTipLabel = 10186;
inline constexpr int kParameter1 = 10039;
inline constexpr int kParameter2 = 10040;
// Function kinds: an action or panel kind of the page, or a menu command.
inline constexpr std::int32_t kKindAction = 0;
inline constexpr std::int32_t kKindCommand = 512;
// The modes.
inline constexpr int kModeAdd = 0;
inline constexpr int kModeChange = 1;
inline constexpr int kModeRightPanel = 2;
}  // namespace label_add

// One function a button can run.
struct CTabFunctionEntry {
  std::int32_t kind = 0;
  std::int32_t id = 0;
  const char* name = "";
};

// The functions of a mode, in the order the drop-down offers them: 25 actions and commands in
// modes 0 and 1, the ten right-hand panel kinds in mode 2.
std::span<const CTabFunctionEntry> LabelFunctionTable(int mode);

// The number a row text begins with (as "40001-笔" begins with 40001); 0 when it begins with none.
std::int32_t LeadingRowNumber(const std::string& text);

class CDlgLabelAdd : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // The record is the caller's; the dialog writes it on OK.
  CDlgLabelAdd(QWidget* parent, pages::TopTabButton& record, int mode);

  // The caller's list whose rows begin with function ids: those functions are not offered.
  void SetUsedRows(const controls::CListCtrl* list) { m_usedRows = list; }
  int Mode() const { return m_mode; }
  // The entries the drop-down offers, in its order.
  const std::vector<const CTabFunctionEntry*>& Offered() const { return m_offered; }

  // "浏览": a bitmap of the picture folder becomes the picture, by its plain name.
  void OnBrowse();
  // Whether a chosen file lies directly in the picture folder.
  static bool IsInPictureFolder(const std::string& path);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  bool IsUsed(std::int32_t id) const;

  pages::TopTabButton& m_record;
  int m_mode;
  const controls::CListCtrl* m_usedRows = nullptr;
  std::vector<const CTabFunctionEntry*> m_offered;
};

// Runs the dialog for a top tab button (mode 0 for a new record, 1 for one being changed); true
// after OK. What the top tab-button settings install.
bool RunLabelAddDialog(QWidget* parent, pages::TopTabButton& button);

}  // namespace dialogs
