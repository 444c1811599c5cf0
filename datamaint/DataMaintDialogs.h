#pragma once
// The data-maintenance commands of the menus: 系统 → 数据维护 (30026) runs the sheet "数据管理",
// and the pages' export (系统 → 导出文件, 30040) asks "导出文件" for the file and its kind.
// User-interface thread only.

#include <string>

class QWidget;

namespace datamaint {

// Installs the command's work and the pages' export dialog.
void InstallDataMaintenance();
// Removes both.
void RemoveDataMaintenance();

// The pages' export dialog: false when cancelled, else the full path and the kind (0 text,
// 1 spreadsheet, 2 picture).
bool AskExportFile(QWidget* parent, std::string& path, int& kind);

}  // namespace datamaint
