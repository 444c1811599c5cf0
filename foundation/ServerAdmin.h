#pragma once
// The switch of the server-administration tools and the small routines the page frame asks of
// them. The switch is off unless the settings file "FennoStar.ini" of the settings folder says
// [服务器管理] 启用=1 (an operator's terminal): then 数据下载 offers the server-side operations,
// the data path dialog and forwarding. The frame's calls below change nothing.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Messages.h"

namespace foundation {

inline constexpr const char* kServerAdminSection = "服务器管理";
inline constexpr const char* kServerAdminKey = "启用";
// Whether the server-administration functions are offered: read from the settings each time.
bool IsServerAdminMode();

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
