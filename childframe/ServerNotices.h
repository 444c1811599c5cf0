#pragma once
// Where the page frame shows the server's notices besides the prompt: the pop-up message page of
// the information pages, for the texts the server marks for it. The information pages install
// it; until they do, those texts go to the prompt like every other server text.

#include <functional>
#include <string>

namespace childframe {

// Shows a server text in the pop-up message page ("PopupMsg.htm"). The text arrives as HTML: the
// server's characters escaped, its lines joined with "<br>".
using PopupMessageShower = std::function<void(const std::string& text)>;
// Installs the page (an empty one: texts go to the prompt); returns the one before.
PopupMessageShower InstallPopupMessageShower(PopupMessageShower shower);

}  // namespace childframe
