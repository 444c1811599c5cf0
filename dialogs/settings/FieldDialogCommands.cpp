// What opens the field dialogs: a table's 设置显示字段 (27442, and the frame's 30033 through it) and
// 列格式设置 (27443), the frame's 排名菜单项目 (27220), the star field's 参数设置... (29232) and a split
// page unit's 联动设置... (40509).

#include "charts/starfield/CCutStarField.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "dialogs/settings/ColumnFormatDlg.h"
#include "dialogs/settings/DisplayFieldDlg.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableCommands.h"
#include "pages/CZQSplitViewBase.h"

namespace dialogs {
namespace {

constexpr std::uint32_t kFieldCommandShowFields = 27442;
constexpr std::uint32_t kFieldCommandColumnFormat = 27443;
constexpr std::uint32_t kFieldCommandRankingItems = 27220;

bool FieldRunColumnFormatForTable(grids::CZQGridTable& table, int column) {
  std::vector<CDisplayFieldDlg::Column> columns;
  for (int col = 0; col < table.GetColumnCount(); ++col) {
    grids::CGridColumn* object = table.ColumnAt(col);
    if (object == nullptr) continue;
    columns.push_back({object->GetCaption(), object->GetFieldId()});
  }
  std::string group;
  std::string caption;
  grids::CGridColumn* focused = table.ColumnAt(column >= 0 ? column : table.GetFocusCell().col);
  if (focused != nullptr) {
    group = std::string(grids::GetColumnGroupName(focused->GetFieldId()));
    caption = focused->GetCaption();
  }
  if (!RunColumnFormatDialog(nullptr, group, caption, &columns)) return false;
  // Every column takes its caption, width and colour again from the edited entries.
  const std::string set = table.GetColumnSetName();
  if (!set.empty()) {
    table.SetColumnSetName(set);
  } else {
    table.Redraw();
  }
  return true;
}

}  // namespace

void InstallFieldDialogs() {
  grids::InstallTableDialog(kFieldCommandShowFields, [](grids::CZQGridTable& table, int) {
    return RunDisplayFieldDialog(&table, kDisplayFieldTemplate);
  });
  grids::InstallTableDialog(kFieldCommandColumnFormat, &FieldRunColumnFormatForTable);
  commands::InstallCommandTarget(kFieldCommandRankingItems, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    RunDisplayFieldDialog(&frame, kRankingItemsTemplate);
    return true;
  });
  charts::InstallStarAxisDialog([](QWidget* parent) { return RunDisplayFieldDialog(parent, kStarAxesTemplate); });
  pages::InstallLinkageDialog([](QWidget* parent) {
    CDisplayFieldDlg dialog(parent, kLinkedUnitsTemplate);
    return dialog.DoModal();
  });
}

void RemoveFieldDialogs() {
  grids::InstallTableDialog(kFieldCommandShowFields, {});
  grids::InstallTableDialog(kFieldCommandColumnFormat, {});
  commands::InstallCommandTarget(kFieldCommandRankingItems, {});
  charts::InstallStarAxisDialog({});
  pages::InstallLinkageDialog({});
}

}  // namespace dialogs
