#pragma once
// The window items of a split page's unit ("单元操作" and "插入内容") that a view shown in the unit
// adds to its own context menu, and the running of the item chosen.

#include <cstdint>

class QMenu;
class QWidget;

namespace pages {

class CZQSplitViewBase;

// The unit that shows the view (the nearest unit above it), or null outside a split page.
CZQSplitViewBase* UnitOfView(QWidget* view);
// Appends the unit's items to the menu.
void AppendUnitWindowItems(CZQSplitViewBase& unit, QMenu& menu);
// Runs a command chosen from those items; false for any other command.
bool RunUnitWindowItem(CZQSplitViewBase& unit, std::uint32_t command);

}  // namespace pages
