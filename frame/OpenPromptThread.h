#pragma once
// The prompt of server and error texts: a text handed over is shown apart from the caller, which
// never waits for it (a refusal by the server, its text messages, a download's completion). The
// notice window of the information pages installs how the texts are shown; until it does, the
// main frame's status pane shows them, so that no text is lost.

#include <functional>
#include <string>
#include <string_view>

namespace frame {

// Shows one prompt text on the user-interface thread. `number` and `mode` come from the caller
// unchanged (mode 1: the server's welcome page).
using PromptShower = std::function<void(int number, const std::string& text, int mode)>;
// Installs the shower (an empty one brings back the status pane); returns the one before.
PromptShower InstallPromptShower(PromptShower shower);

class COpenPromptThread {
 public:
  // Queues the text for the user-interface thread and returns at once; false, and nothing queued,
  // for an empty text or without an application. Any thread. A text is cut to
  // foundation::kServerTextChars characters, a page (mode 1) to 64 KiB.
  static bool Start(int number, std::string_view text, int mode);
};

}  // namespace frame
