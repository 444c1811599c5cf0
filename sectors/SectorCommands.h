#pragma once
// The commands that open the sector dialogs, for the frames' menus and command handlers.

#include "foundation/CStockRecord.h"

class QWidget;

namespace platform {
class Window;
}

namespace controls {

// The sector editor in a mode (8 "自定义板块", 2 "添加到板块...", 4 "查看系统板块", 64 picker), run
// modally; its result.
int OpenSectorEditor(int mode, platform::Window* notify);
// "批量加入自选..." and "板块组合计算(&U)...", run modally.
int OpenBlockBatch(QWidget* parent);
int OpenBlockCalculation(QWidget* parent);
// "所属板块..." for the current stock of the active page; nothing without one.
void ShowSectorsOfCurrentStock(QWidget* parent);

}  // namespace controls
