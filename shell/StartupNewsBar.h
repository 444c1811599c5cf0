#pragma once
// The news bar's stage of the start-up: the docked bar at the bottom of the main window, shown by
// "system"/"滚动条是否显示", 视图 → 跑马灯 (29798) that shows or hides it, its quote requests among the
// alarm quotes, its colour and font dialogs, and the page "实时解盘设置" of the settings sheet.

class CMainFrame;

void InstallNewsBar(CMainFrame& frame);
// Saves the bar's settings and closes it (the program's shutdown).
void CloseNewsBar();
