#pragma once
// The browser pane of the information page on the browser engine: the main HTML view in a pane
// that the information view asks for through its factory. The pages it shows come from servers
// (and the page the view writes from their texts): their links open web pages and nothing else.

namespace startup {

// Installs the pane factory of the information view (and, with false, removes it).
void InstallInfoBrowserPane(bool on);

}  // namespace startup
