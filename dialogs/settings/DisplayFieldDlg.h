#pragma once
// CDisplayFieldDlg: the dialog in which the user chooses the fields (columns) a quote list shows and
// their order, and keeps the choice as a named field group of "TableColGroup.cfg". Two drag lists
// stand side by side: the fields that can be shown (one group of the column-property table) on the
// left, a "*" after those already chosen, and the chosen fields in display order on the right.
//
// The same dialog edits three other lists, chosen by the template it is built with:
//   30842 the items of the ranking menus (profile section "排名菜单项目", 76-byte records whose
//         two menu texts are edited beside the list);
//   10138 "选项" the star field's X and Y axis fields (profile sections "星空图X" and "星空图Y");
//   30850 the units of a split page that follow the unit the dialog is opened over (linked units).
// The template of the dialog built last is kept program-wide (IsTemplate).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/DragListBox.h"
#include "grids/controls/RankingMenus.h"

class QComboBox;

namespace dialogs {

inline constexpr int kDisplayFieldTemplate = 10002;
inline constexpr int kRankingItemsTemplate = 30842;
inline constexpr int kStarAxesTemplate = 10138;
inline constexpr int kLinkedUnitsTemplate = 30850;

namespace display_field {
inline constexpr int kAvailable = 10004;
inline constexpr int kFieldProperties = 10005;
inline constexpr int kDeleteCustom = 10006;
inline constexpr int kAvailableGroup = 10007;
inline constexpr int kChosen = 10008;
inline constexpr int kAdd = 10009;
inline constexpr int kUp = 10010;
inline constexpr int kDown = 10011;
inline constexpr int kNewCustom = 10012;
inline constexpr int kGroups = 10013;
inline constexpr int kSaveAs = 10015;
inline constexpr int kDeleteGroup = 10016;
inline constexpr int kSave = 10017;
inline constexpr int kAddAll = 10139;
inline constexpr int kRemove = 1218;
inline constexpr int kRemoveAll = 1219;
inline constexpr int kFirstText = 10185;
inline constexpr int kSecondText = 10186;
inline constexpr int kAxisX = 10291;
inline constexpr int kAxisY = 10292;
}  // namespace display_field

// The field ids the dialog treats apart.
namespace field_ids {
inline constexpr int kName = 10047;
inline constexpr int kLastPrice = 10049;
inline constexpr int kCode = 10058;
inline constexpr int kSpeed = 10068;
inline constexpr int kSerial = 10073;
inline constexpr int kSortData = 10074;
inline constexpr int kMine = 10075;
inline constexpr int kTradeSide = 10125;
inline constexpr int kCommodityCode = 10152;
inline constexpr int kCommodityName = 10153;
inline constexpr int kFieldColumn = 11080;
inline constexpr int kDataColumn = 11081;
inline constexpr int kFirstCustom = 11324;
inline constexpr int kLastCustom = 11523;
}  // namespace field_ids

inline constexpr const char* kQuoteFieldsGroup = "股票行情字段";
inline constexpr const char* kCustomFieldsGroup = "自定义";
inline constexpr const char* kSystemFieldGroupEmpty = "系统字段分组不允许为空！";
inline constexpr const char* kStarLimitMessage = "已超过可设置选项的最大数目，建议您删除一些不常用的选项";
inline constexpr int kStarSlots = 20;
inline constexpr int kStarXFirstKey = 29190;
inline constexpr int kStarYFirstKey = 29211;
inline constexpr int kRankingFirstCommand = 27221;
inline constexpr int kRankingCommandEnd = 27280;
inline constexpr int kRankingMaxItems = 59;

// The caption of a list row without its trailing "*".
std::string StripFieldMark(const std::string& text);
// A ranking menu text cut to the 31 bytes a record keeps.
std::string CutRankingText(std::string text);
// Captions compared as the dialog compares them: letters without regard to case.
bool SameCaption(const std::string& a, const std::string& b);
// "股票", "期货" and "财务".
bool IsSystemFieldGroupName(const std::string& name);

// One ranking menu item as the dialog keeps it between selections (76 bytes on disk).
using RankingRecord = grids::RankingMenuItem;
// The program-wide ranking item map: item value → record, kept for the run and emptied after the
// ranking dialog's OK.
std::map<std::int32_t, RankingRecord>& RankingItemMap();

class CDisplayFieldDlg : public controls::COrvBaseDialog, public DragListOwner {
  Q_OBJECT
 public:
  CDisplayFieldDlg(QWidget* parent, int templateId);
  ~CDisplayFieldDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Whether the dialog built last shows this template.
  static bool IsTemplate(int templateId);
  // Registers the code-built templates (10002, 30842, 10138, 30850).
  static void RegisterTemplates();

  // Sources: 1 a field group of "TableColGroup.cfg", 2 a column-property group (marking against
  // `second`), 3 the given columns, 4 the ranking items, 5 the units of the current page. The
  // number of rows; 0 when the source is missing (a missing property group leaves the list).
  struct Column {
    std::string caption;
    int fieldId = 0;
  };
  int FillFieldList(int source, CDragListBoxEx& list, const std::string& group, CDragListBoxEx* second,
                    const std::vector<Column>* columns, const std::string& select);
  // The column-property groups, leaving out the internal ones and `leaveOut`.
  static void FillFieldGroupCombo(const std::string& select, QComboBox& combo, const std::vector<std::string>& leaveOut);
  void TransferField(CDragListBoxEx* list) override;
  bool TransferFrom(CDragListBoxEx& list);
  void RefillAvailableList();
  static int PrepareFieldOrder(CDragListBoxEx* list);
  bool IsSystemFieldGroup(const std::string& name = {}) const;
  void SaveFieldGroup();

  void OnAddAll();
  void OnRemoveAll();
  void OnMove(bool up);
  void OnSaveAs();
  void OnDeleteGroup();
  void OnFieldProperties();
  void OnAvailableGroupChange();
  void OnFieldGroupChange();
  void OnChosenSelChange();
  void OnAxisChange();
  void UpdateCustomButtons();
  void OnNewCustomField();
  void OnDeleteCustomField();
  static int FindFreeCustomFieldId();

  CDragListBoxEx& Chosen() { return m_chosen; }
  CDragListBoxEx& Available() { return m_available; }
  QComboBox* GroupCombo() const;
  QComboBox* AvailableCombo() const;
  const std::int32_t* AxisTable(int axis) const { return axis == 0 ? m_axisX : m_axisY; }
  int CurrentAxis() const { return m_axis; }

  // What asks for a new group name (the public input dialog unless a test replaces it).
  std::function<std::string(QWidget* parent)> m_askGroupName;
  // What runs the column-format dialog for 字段属性 (group, caption); true on OK.
  std::function<bool(QWidget* parent, const std::string& group, const std::string& caption)> m_editFormat;
  // What asks the formula library for a new custom field's caption (empty: none chosen).
  std::function<std::string(QWidget* parent)> m_chooseFormula;

  void OnOK() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void InitDisplayFields();
  void InitRankingItems();
  void InitLinkedUnits();
  void OnRankingOK();
  void OnStarAxesOK();
  void OnLinkedUnitsOK();
  void EnableItem(int id, bool enable);
  int FindCaption(const CDragListBoxEx& list, const std::string& caption) const;
  int FindComboEntry(const QComboBox& combo, const std::string& name) const;
  std::vector<std::int32_t> ChosenValues() const;
  bool ChosenFieldKnown(int row) const;

  CDragListBoxEx m_chosen;
  CDragListBoxEx m_available;
  bool m_quiet = false;
  // Ranking items: the item value whose texts the two edits show.
  bool m_showsRanking = false;
  std::int32_t m_shownRanking = 0;
  // Star-field axes: -1 not loaded, 0 X, 1 Y, -2 closing.
  int m_axis = -1;
  std::int32_t m_axisX[kStarSlots] = {};
  std::int32_t m_axisY[kStarSlots] = {};
};

// Runs the display-field dialog over a parent; true on OK.
bool RunDisplayFieldDialog(QWidget* parent, int templateId);
// The table commands 27442/27443, the frame's 27220, the star field's 29232 and the split pages'
// linked units open the dialogs from now on.
void InstallFieldDialogs();
void RemoveFieldDialogs();

}  // namespace dialogs
