#pragma once
// Opening addresses found in texts from outside (server notices, information pages) with the
// desktop's browser. Only web addresses are opened: a file, a program or another scheme named by
// such a text is never started.

#include <functional>
#include <string_view>

class QUrl;

namespace platform {

// Whether the text is an http or https address with a host.
bool IsWebLink(std::string_view address);

// Opens a web address; false, and nothing opened, for any other text.
bool OpenWebLink(std::string_view address);

// Where web addresses go (the desktop's browser by default); tests install a recorder.
using WebLinkOpener = std::function<bool(const QUrl& url)>;
WebLinkOpener SetWebLinkOpener(WebLinkOpener opener);

}  // namespace platform
