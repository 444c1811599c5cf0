#pragma once
// Window messages: numbers, registered names, and delivery to windows by handle.
//
// A message is delivered to the window that a handle names, on the user-interface thread, through
// the window's one message entry (Window::OnMessage). Handles of destroyed windows stay dead for
// the whole run, so a message to one is dropped instead of reaching another window.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// A window's handle: never 0 for a live window, never reused while the process lives, so it can be
// kept in 32-bit record fields and checked later with IsWindowAlive.
using WindowHandle = std::uint32_t;
using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Messages that the window layer itself sends; every other number below kMsgUser is unused.
inline constexpr MessageId kMsgClose = 0x0010;    // asks the window to close (OnClose)
inline constexpr MessageId kMsgCommand = 0x0111;  // wParam: command id (OnCommand)
inline constexpr MessageId kMsgTimer = 0x0113;    // wParam: timer id (OnTimer)
// First number free for a program's own private messages.
inline constexpr MessageId kMsgUser = 0x0400;
// Range of the numbers that RegisterMessage hands out.
inline constexpr MessageId kFirstRegisteredMessage = 0xC000;
inline constexpr MessageId kLastRegisteredMessage = 0xFFFF;

// A table of message names and their numbers within a range; thread-safe. RegisterMessage uses
// the process's table over the registered range.
class MessageNameTable {
 public:
  MessageNameTable(MessageId first, MessageId last);
  MessageNameTable(const MessageNameTable&) = delete;
  MessageNameTable& operator=(const MessageNameTable&) = delete;

  // The number of `name`, given on its first registration; 0 for an empty name or when the range
  // is used up.
  MessageId Register(std::string_view name);

 private:
  std::mutex m_mutex;
  std::unordered_map<std::string, MessageId> m_numbers;  // by name in lower case
  MessageId m_next;
  MessageId m_last;
};

// The process-wide number of a message name: the same number for the same name from any thread
// (names compare without regard to ASCII letter case), a different one for every other name.
// 0 for an empty name or when the registered range is used up.
MessageId RegisterMessage(std::string_view name);

// Runs the handler of the window `target` with the message and returns its result. From the
// user-interface thread the handler runs at once; from any other thread the caller blocks until
// the user-interface thread has run it (in its event loop, or while it waits on a platform Event
// or Thread). 0 when the window does not exist or is destroyed before the message is handled.
LResult SendMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam);

// Queues the message for the window on the user-interface thread, behind every message and task
// posted before it, and returns at once. false when the window does not exist now; a message whose
// window is destroyed before delivery is dropped.
bool PostMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam);

// Whether the handle names a window that exists and has not been destroyed. Any thread.
bool IsWindowAlive(WindowHandle handle);

}  // namespace platform
