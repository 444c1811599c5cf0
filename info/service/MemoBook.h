#pragma once
// The memo book's entries: 功能 → 备忘录(&M)... (29804) and a double click on a memo mark of the
// K-line page open the one memo book on the page's instrument; the information text pane opens it
// with a selected passage as a new memo. UpdateActiveTechCut refreshes the K-line page of the
// active frame after its settings changed. User-interface thread only.

#include <cstdint>

class QWidget;

namespace foundation {
struct StockCode;
}  // namespace foundation

namespace info {

class CMemoInfoDataBrowseDlg;

inline constexpr std::uint32_t kCommandMemoBook = 29804;

// Creates the one memo book on first use (modeless, centred on the parent), shows the code's memos
// (noLoad: an empty list) and shows the window, restored when minimised, or hides it.
CMemoInfoDataBrowseDlg* OpenMemoBook(QWidget* parent, const foundation::StockCode* code, bool noLoad, bool hidden);
// The memo book while it is open, or null.
CMemoInfoDataBrowseDlg* MemoBook();

// The K-line cut of the active frame's page refreshes its first pane at its current bar; false when
// the active page shows no K-line cut.
bool UpdateActiveTechCut();

// Installs the command and the K-line page's memo-mark request; the removal closes the book.
void InstallMemoBook();
void RemoveMemoBook();

}  // namespace info
