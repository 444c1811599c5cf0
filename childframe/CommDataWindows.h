#pragma once
// The windows that take answers besides the page views: the answer-window list (windows that want
// every "ORV Comm Data" message) and the process-wide answer-taking windows that a page frame
// forwards to by name. Windows are kept by handle, so a window destroyed without leaving is
// skipped instead of reached. User-interface thread only.

#include <cstddef>

#include "platform/Messages.h"

namespace platform {
class Window;
}  // namespace platform

namespace childframe {

// Appends the window; its index, or 0 for null. A window added twice receives every message
// twice.
std::size_t AddCommDataWindow(const platform::Window* window);
// Removes every entry of the window; nothing for null.
void RemoveCommDataWindow(const platform::Window* window);
// Sends "ORV Comm Data" with the values to each listed window that is still alive, from the last
// entry to the first. A window may add or remove entries while it handles the message.
void BroadcastCommData(platform::WParam wParam, platform::LParam lParam);
std::size_t CommDataWindowCount();

// The process-wide answer-taking windows, in the order a page frame forwards to them.
enum class AnswerWindow {
  kScreening,       // takes quote-connection answers as they arrive
  kInfoBrowser,     // the information browser
  kAlarmList,       // the price-alarm list, while its monitoring runs
  kUniteAnalysis,   // the linked-analysis dialog, while visible
  kBrokerList,      // the broker list, while visible
  kHistoryWindow,   // the history window
  kCount,
};

// Enters (or with 0 clears) the window of a slot. Each window enters itself when it is created
// and leaves when it is destroyed; they come with their own parts of the program.
void SetAnswerWindow(AnswerWindow slot, platform::WindowHandle window);
platform::WindowHandle GetAnswerWindow(AnswerWindow slot);

}  // namespace childframe
