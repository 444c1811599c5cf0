#pragma once
// Whether the browser engine of the HTML pages can start in this process. The engine does not
// fail softly: as root with its sandbox on it ends the process, and without its helper process it
// aborts it, both when the first page is made. So the program asks first, and when the answer is
// no it does without its HTML pages and tells the user why.

#include <string>

namespace platform {

// Empty when the engine can start; otherwise why it cannot, as a sentence in Chinese for the user.
// Decided once per process, from the environment the engine reads (its helper process
// QTWEBENGINEPROCESS_PATH or the library's own, the sandbox switches of QTWEBENGINE_CHROMIUM_FLAGS
// and QTWEBENGINE_DISABLE_SANDBOX) and the effective user.
const std::string& BrowserEngineProblem();
inline bool BrowserEngineAvailable() { return BrowserEngineProblem().empty(); }

// The decision itself, from the given facts (the unit the tests check): the flags as the
// engine's flag variable holds them, whether QTWEBENGINE_DISABLE_SANDBOX is set, whether the
// effective user is root, and the helper process found (empty: none was found, `searched` names
// where it was looked for).
std::string BrowserEngineProblemOf(const std::string& chromiumFlags, bool sandboxDisabled, bool root,
                                   const std::string& helper, const std::string& searched);

}  // namespace platform
