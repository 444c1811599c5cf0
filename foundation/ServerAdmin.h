#pragma once
// The switch of the server-administration tools and the small routines the page frame asks of
// them. The switch is off in this terminal: the administration windows are built but nothing
// offers them, and the frame's calls below change nothing.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Messages.h"

namespace foundation {

// Whether the server-administration functions are offered; false in this terminal.
constexpr bool IsServerAdminMode() { return false; }

// Every server-monitor answer (type 0x080D) that the page frame receives; it changes nothing.
inline constexpr std::uint16_t kServerMonitorAnswerType = 0x080D;
void OnServerMonitorAnswer(std::span<const std::byte> answer);

// Asked before all connections are made again after a change of server: 1 (allowed).
int AllowReconnectAll();

// The server function command (27200) of a page frame once the user holds the server right: does
// nothing and answers 0.
inline constexpr std::uint32_t kServerFunctionCommand = 27200;
int OnServerFunctionCommand(platform::WindowHandle frame, int value, int command);

}  // namespace foundation
