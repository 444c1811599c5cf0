#pragma once
// CColumnFormatDlg (template 10003 "设置列格式"): edits the stored definition of report columns:
// caption, data type, width, the alignments of the field and of its text, the number style, the
// colour and the same-colour and absolute-sort flags. It works on the entries of the program-wide
// column-property table and writes every saved entry to "ColProperty.cfg" at once.
//
// Opened from the display-field dialog's 字段属性 it lists a column-property group (chosen in combo
// 10007); opened from a table's 27443 it lists that table's columns and the combo cannot be used.
// With "选中以上全部字段" checked the edits apply to every listed field: OK reads "保存" and saves
// them all (the dialog stays open), Cancel reads "关闭" and saves them all before it closes.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/DisplayFieldDlg.h"
#include "dialogs/settings/DragListBox.h"

class QComboBox;

namespace dialogs {

class CLineColorComboBox;

inline constexpr int kColumnFormatTemplate = 10003;

namespace column_format {
inline constexpr int kGroup = 10007;
inline constexpr int kFields = 10004;
inline constexpr int kSelectAll = 10131;
inline constexpr int kCaption = 10018;
inline constexpr int kType = 10031;
inline constexpr int kWidth = 10020;
inline constexpr int kFieldLeft = 10022;
inline constexpr int kFieldCentre = 10023;
inline constexpr int kFieldRight = 10024;
inline constexpr int kAbsoluteSort = 10035;
inline constexpr int kFixedColumn = 10028;
inline constexpr int kBestWidth = 10029;
inline constexpr int kBestFit = 10030;
inline constexpr int kTextLeft = 10025;
inline constexpr int kTextCentre = 10026;
inline constexpr int kTextRight = 10027;
inline constexpr int kColour = 10032;
inline constexpr int kSameColour = 10033;
inline constexpr int kNumberStyle = 10034;
inline constexpr int kNewField = 10005;
inline constexpr int kDeleteField = 10006;
}  // namespace column_format

// The display-flag bits the dialog reads and writes.
namespace format_bits {
inline constexpr std::uint32_t kSameColour = 0x1000;
inline constexpr std::uint32_t kFixed = 0x200000;
inline constexpr std::uint32_t kBestWidth = 0x400000;
inline constexpr std::uint32_t kAbsoluteSort = 0x800000;
inline constexpr std::uint32_t kStyles = 0xF00;
inline constexpr std::uint32_t kKeepOnType = 0xF1E0FFFF;
}  // namespace format_bits

// The type index (0-7) of display flags, and the bits of a type index.
int TypeIndexOfFlags(std::uint32_t flags);
std::uint32_t FlagsOfTypeIndex(int index);
// The number-style index (0-5) of display flags, and the bits of a style index.
int StyleIndexOfFlags(std::uint32_t flags);
std::uint32_t FlagsOfStyleIndex(int index);

class CColumnFormatDlg : public controls::COrvBaseDialog, public DragListOwner {
  Q_OBJECT
 public:
  explicit CColumnFormatDlg(QWidget* parent = nullptr);
  ~CColumnFormatDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;
  static void RegisterTemplate();

  // Set by the opener before the dialog shows.
  std::string m_groupName;
  std::string m_selectCaption;
  const std::vector<CDisplayFieldDlg::Column>* m_columns = nullptr;

  void ShowColumnFormat(int index);
  void SaveColumnFormat(int index) override;
  void OnGroupChange();
  void OnSelectAll();
  void OnTypeChange();
  void OnCaptionEdited();

  CDragListBoxEx& Fields() { return m_fields; }
  bool SelectAll() const { return m_selectAll; }

  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  // The controls' values (the dialog's exchanged members).
  struct Values {
    std::string caption;
    std::string width;
    int bestWidth = -1;
    int fieldAlign = -1;
    int textAlign = -1;
    bool fixed = false;
    bool sameColour = false;
    bool absoluteSort = false;
    int type = -1;
    int style = -1;
    int colour = -1;  // combo index, -1 none
  };
  Values ReadControls() const;
  void ShowValues(const Values& values);
  void SaveIndex(int index, const Values& values);
  void FillList();
  void EnableItemsForMode();
  void SetRadio(int first, int value);
  int RadioValue(int first) const;
  void FillColourCombo();

  CDragListBoxEx m_fields;
  CLineColorComboBox* m_colour = nullptr;
  bool m_selectAll = false;
  bool m_quiet = false;
  int m_shownRow = -1;
};

// Runs the column-format dialog; true on OK.
bool RunColumnFormatDialog(QWidget* parent, const std::string& group, const std::string& caption,
                           const std::vector<CDisplayFieldDlg::Column>* columns);

}  // namespace dialogs
