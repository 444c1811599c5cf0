#pragma once
// What the program's frame and the settings dialogs reach of the table commands.

#include <cstdint>
#include <functional>

class QWidget;

namespace grids {

class CZQGridTable;

// The column dialogs of a table's header menu: 27442 "设置显示字段" (the display fields) and
// 27443 (the format of the column of the header right-clicked last, given as `column`); true when
// the user confirmed. The settings dialogs install them (FieldDialogCommands.cpp); without them the commands
// say "「…」暂不可用". Returns the hook before.
using TableDialogHook = std::function<bool(CZQGridTable& table, int column)>;
TableDialogHook InstallTableDialog(std::uint32_t command, TableDialogHook hook);

// The table of a page view: the view itself, else its focused table, else its first visible one;
// null when the view shows none.
CZQGridTable* FindPageTable(QWidget* view);

// The page frame's commands that act on the active page's table: 30027 (stop), 30028, 30029,
// 30031, 30032 (the page-turning modes 0-3), 30033 (设置显示字段), 30044 (remove the current stock
// from the listed sector), 30064 (export the list). False for another command.
bool RunTableFrameCommand(CZQGridTable& table, std::uint32_t command);

}  // namespace grids
