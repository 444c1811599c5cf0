#pragma once
// The information dialogs reached from the menus: the grade wizard (系统 → 连接到资讯... and the
// start-up prompt, through the page frame's grade-dialog hook) and the column reservation
// (command 30067 "资讯信息"). The start-up installs them, the close removes them.

namespace info {

void InstallZiXunDialogs();
void RemoveZiXunDialogs();

}  // namespace info
