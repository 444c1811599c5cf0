#pragma once
// The holders of the outside libraries that the page frame's unit makes on first use and deletes
// in its close clean-up (ReleaseFrameLibraries): download, trading window and compression. The
// formula library's holder (GetFormulaLibrary) lives for the whole run; the clean-up closes its
// compile side. User-interface thread only.

#include "platform/Window.h"

namespace foundation {
class CDownloadLibrary;
class CTradeWindowLibrary;
class CZipLibrary;
}  // namespace foundation

namespace childframe {

// The download library's holder. The first call binds it (a missing library is not reported) and
// sends its first request: the profile path, the information-site name "资讯站点", the operation
// bits 0x000A0000. Its callers are the data-download and update commands of the page frame.
foundation::CDownloadLibrary* GetDownloadLibrary();
// The trading-window library's holder, made (not bound) on first use; the trading-window command
// of the page views binds it and creates the window.
foundation::CTradeWindowLibrary* GetTradeWindowLibrary();
// The compression library's holder, bound on first use; released by the data clean-up.
foundation::CZipLibrary* GetZipLibrary();
void ReleaseZipLibrary();

// Tells the formula library once that the main window closes (request 0x09D0, the page frame the
// owner of its last requests, the main window in the second pointer): its monitors stop and its
// windows close, before the stores they read go.
void TellFormulaLibraryClosing(platform::WindowHandle frame);
// Calls CloseCompile (0) on the formula library and deletes the other holders.
void ReleaseFrameLibraries();

}  // namespace childframe
