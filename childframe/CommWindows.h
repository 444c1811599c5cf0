#pragma once
// The communication library's windows over the site file "Communication.ini", opened by the page
// frame's commands and by every button that edits the sites. Each runs the window of the
// library loaded for a connection kind, modally over the active window; the sites written there
// are taken at the next connection, the connections open now go on as they are.
// User-interface thread only.

namespace platform {
class Window;
}

namespace childframe {

class CZQChildFrame;

// "通讯设置" (command 30022, CZQChildFrame::OnCommSettings, the 通讯设置 buttons of other windows):
// the site window of the main connection's library, where the user adds, changes, orders and
// picks the servers of every connection kind. 1 when the user confirmed it (the public site
// block is then read again), 0 when cancelled, -1 when the library has no such window (after
// saying so in a box over `owner`, which may be null).
int OpenCommSettings(platform::Window* owner);
// Command 27196 "通讯选项": the options window of the quote connection's library; once it is
// confirmed the public site block is read again.
void OpenCommOptions(CZQChildFrame& frame);
// Command 30055 "资讯站点": the library's window of the information sites, taken at the next
// connection of the information kind.
void OpenInfoSites(CZQChildFrame& frame);

}  // namespace childframe
