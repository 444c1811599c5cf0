#pragma once
// What the page frame reaches of the page store and of the small input dialogs above it: opening
// a user page by its name (a page chosen by its hot key in the keyboard entry), the page the store
// keeps for an instrument (a frame taking a new instrument from the keyboard entry), and the
// public input dialog that asks for a name. The page store installs the first two at start-up
// (pages::InstallPageStoreServices); the settings dialogs install the input dialog; without it
// the frame answers that it is not available. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

class QWidget;

namespace childframe {

class CZQChildFrame;

// Opens (or activates) the page of a name; its frame, or null (the user was told why).
using OpenNamedPageHook = std::function<CZQChildFrame*(const std::string& name)>;
OpenNamedPageHook InstallOpenNamedPageHook(OpenNamedPageHook hook);
CZQChildFrame* OpenNamedPage(const std::string& name);

// The frame that should show an instrument the frame takes: the user page the store keeps for it
// (opened when it is not the frame's own page), or null to keep the frame.
using PageForStockHook = std::function<CZQChildFrame*(CZQChildFrame& frame, const foundation::StockCode& code)>;
PageForStockHook InstallPageForStockHook(PageForStockHook hook);
CZQChildFrame* OpenPageForStock(CZQChildFrame& frame, const foundation::StockCode& code);

// The public input dialog: a caption, a prompt and the names already taken; the text typed.
struct PublicInputRequest {
  std::string caption;
  std::string prompt;
  std::vector<std::string> existing;
  std::uint32_t options = 0;
  std::string text;
};
// true with the text when the user confirmed a name.
using PublicInputHook = std::function<bool(QWidget* parent, PublicInputRequest& request)>;
PublicInputHook InstallPublicInputDialog(PublicInputHook hook);
// Runs the installed dialog; without one it says "「输入名称」暂不可用" and answers false.
bool RunPublicInputDialog(QWidget* parent, PublicInputRequest& request);

}  // namespace childframe
