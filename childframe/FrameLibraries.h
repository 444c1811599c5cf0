#pragma once
// What the page frame's unit keeps for the whole run besides the frames: the holders of the
// outside libraries (formula, download, trading window, compression) and the local communication
// library with its one handle, through which the local data provider answers requests and stores
// answers. Each holder is made on first use and deleted by the close clean-up of the page frame
// (ReleaseFrameLibraries); the local handle lives from the data start-up to that clean-up.
// User-interface thread only.

#include <cstdint>

namespace foundation {
class CDownloadLibrary;
class CFormulaEditorLibrary;
class CTradeWindowLibrary;
class CZipLibrary;
}  // namespace foundation

namespace marketdata {
class CLocalCommLibrary;
}  // namespace marketdata

namespace childframe {

// The formula library's holder: bound by the start-up options (Bind, then OpenCompile with the
// main window, 0 and mode 2) and closed at the close clean-up (CloseCompile with 0).
foundation::CFormulaEditorLibrary* GetFormulaEditorLibrary();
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

// The local communication library, and opening its handle for the main window (1 when open; the
// handle is then the process-wide local-provider handle of the request road).
marketdata::CLocalCommLibrary* GetLocalCommLibrary();
int OpenLocalHandle(std::uint32_t ownerWindow);
// Closes the handle and deletes the library object.
void CloseLocalHandle();

// Calls CloseCompile (0) on a bound formula library and deletes every holder.
void ReleaseFrameLibraries();

}  // namespace childframe
