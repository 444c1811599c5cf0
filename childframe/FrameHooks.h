#pragma once
// What the page frame's keys, timers and menus reach in layers above it (installed from above):
// the view interface of the frame's page views, opening a page by its command, the update-program
// thread, the login answers, the pop-up information window and the information-grade dialog. shell/Startup.cpp
// installs the page views' hooks and the page opening, commands::InstallCommandRouting the
// command routing, info::InstallZiXunDialogs the information-grade dialog; the update check and
// the pop-up information window install theirs. An empty hook answers "not available" (false,
// null, nothing shown) and the frame goes on without it. User-interface
// thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "childframe/CodeListRequest.h"
#include "foundation/StockCode.h"
#include "settings/CurrentStock.h"

namespace platform {
class Window;
}  // namespace platform

namespace childframe {

class CZQChildFrame;

// The view interface of a page view held by a frame.
struct PageViewHooks {
  // The view's current instrument record; false when the window is no page view.
  std::function<bool(platform::Window* view, settings::CodeRecord& out)> currentCodeRecord;
  // Hands the view an instrument record (it switches to that instrument); false when it is none.
  std::function<bool(platform::Window* view, const settings::CodeRecord& record)> switchCode;
  // The instrument the view shows; false when it shows none or is no page view.
  std::function<bool(platform::Window* view, foundation::StockCode& out)> currentStock;
  // The view's request for what it shows (mode 0, or -2 for a view of a split page), with the
  // instruments it concerns added to `items`; empty when it has none.
  std::function<RequestBuffer(platform::Window* view, std::int8_t tag, int mode, StockItemList& items)> buildRequest;
  // The view asks for everything it shows again.
  std::function<void(platform::Window* view)> refresh;
};
void InstallPageViewHooks(PageViewHooks hooks);
const PageViewHooks& GetPageViewHooks();

// Opens (or activates) the page of a command id; its frame, or null.
using OpenPageHook = std::function<CZQChildFrame*(std::int32_t command)>;
OpenPageHook InstallOpenPageHook(OpenPageHook hook);
CZQChildFrame* OpenPageByCommand(std::int32_t command);

// The frame's menu commands beyond its own connection commands (the main-menu block, the function
// commands, the finance graphics and help commands): routed by the command layer; false when the
// command was not taken (or no router is installed).
using FrameCommandHook = std::function<bool(CZQChildFrame& frame, std::uint32_t command)>;
FrameCommandHook InstallFrameCommandHook(FrameCommandHook hook);
bool RouteFrameCommand(CZQChildFrame& frame, std::uint32_t command);

// "ORV_ALL_MENU_MSG": a choice made on the main frame's own menus, with the item's text (a sector
// or page-layout name); 1 when it was taken, else 0 so the sender may try elsewhere.
// commands::InstallCommandRouting installs it.
using AllMenuHook = std::function<int(CZQChildFrame& frame, std::uint32_t command, std::string_view text)>;
AllMenuHook InstallAllMenuHook(AllMenuHook hook);
int RunAllMenuChoice(CZQChildFrame& frame, std::uint32_t command, std::string_view text);

// "Compile Drag Data" 0x1007: the frame opens the list of the sector (or list) that the block names
// in its page's quote list. The report-table window installs it; without a quote list in the page
// nothing opens and the answer is false.
using SectorListHook = std::function<bool(CZQChildFrame& frame, const settings::ViewRequestBlock& block)>;
SectorListHook InstallSectorListHook(SectorListHook hook);
bool OpenSectorList(CZQChildFrame& frame, const settings::ViewRequestBlock& block);

// "Compile Drag Data" 4111 with a 4-character seat number (a seat of a Hong Kong broker queue):
// the frame opens the broker window on that seat. The broker window installs it; without it, or
// for a seat that no broker has, the answer is -1 and nothing shows, otherwise 1.
using BrokerSeatHook = std::function<int(CZQChildFrame& frame, std::string_view seat)>;
BrokerSeatHook InstallBrokerSeatHook(BrokerSeatHook hook);
int OpenBrokerSeat(CZQChildFrame& frame, std::string_view seat);

// The browser page (28691) shows an address or a local file; the HTML views install it. false when
// the page has no browser view or the text is neither a web address nor a file.
using BrowserPageHook = std::function<bool(CZQChildFrame& browserFrame, const std::string& text)>;
BrowserPageHook InstallBrowserPageHook(BrowserPageHook hook);
bool ShowInBrowserPage(CZQChildFrame& browserFrame, const std::string& text);

// Starts the update-program thread (the delayed update check; with `tell`, 自动升级's check, which
// says what it found); the data maintenance installs it. Without it "自动升级" says it is not
// available.
using UpdateProgramHook = std::function<void(bool tell)>;
UpdateProgramHook InstallUpdateProgramHook(UpdateProgramHook hook);

// Told of every login answer that a connection of the global manager reports, with the
// connection's server type (258: quotes); the auxiliary connections restart on quote logins.
using LoginAnsweredHook = std::function<void(std::int32_t serverType)>;
LoginAnsweredHook InstallLoginAnsweredHook(LoginAnsweredHook hook);
void NotifyLoginAnswered(std::int32_t serverType);

// The site test of the first connection after the start (the option "登陆获取最快站点"): when the
// main connection kind lists several sites, it connects to each, makes a lightly loaded one the
// current site and then calls `done`; true while it runs (done follows), false when none was
// started (the caller connects at once). The data maintenance installs it.
using LoginSiteTestHook = std::function<bool(CZQChildFrame& frame, std::function<void()> done)>;
LoginSiteTestHook InstallLoginSiteTestHook(LoginSiteTestHook hook);
bool RunLoginSiteTest(CZQChildFrame& frame, std::function<void()> done);

// Shows the single pop-up information window (made on first use, reused after) with a
// description, an address and a value; installed by the information prompt window (html/DlgAutoInfoPrompt.cpp).
using InfoPromptWindowHook =
    std::function<void(const std::string& description, const std::string& address, int value)>;
InfoPromptWindowHook InstallInfoPromptWindowHook(InfoPromptWindowHook hook);

// Runs the information-grade dialog modally with a mode and a value; the information service
// installs its grade wizard (info::InstallZiXunDialogs).
using GradeDialogHook = std::function<void(int mode, int value)>;
GradeDialogHook InstallGradeDialogHook(GradeDialogHook hook);

// Runs the installed hooks; false when none is installed.
bool StartUpdateProgram(bool tell = false);
bool ShowInfoPromptWindow(const std::string& description, const std::string& address, int value);
bool RunGradeDialog(int mode, int value);

// The report column table: built by the frame's one-time start-up (with the other tables it
// loads) and written back and emptied by its close clean-up. shell/Startup.cpp installs the grid
// layer's; without them the frame builds none.
struct ColumnTableHooks {
  std::function<void()> build;
  std::function<void()> destroy;
};
void InstallColumnTableHooks(ColumnTableHooks hooks);
void BuildColumnTable();
void DestroyColumnTable();

// Set while the main window closes page windows together.
void SetClosingPages(bool on);
bool IsClosingPages();

}  // namespace childframe
