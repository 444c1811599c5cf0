#pragma once
// The menu commands that the main frame hands to the active page frame, defined once for both.

#include <cstdint>

inline constexpr std::uint32_t kCommandConnectMainSite = 30004;   // "连接主站(&C)..."
inline constexpr std::uint32_t kCommandDisconnectAll = 30005;     // "断开连接(&D)"
inline constexpr std::uint32_t kCommandCommSettings = 30022;      // "通讯设置..."
inline constexpr std::uint32_t kCommandConnectInfo = 30034;       // "连接到资讯..."
inline constexpr std::uint32_t kCommandAutoConnect = 30046;       // posted after the first show
inline constexpr std::uint32_t kCommandWriteVersionList = 26106;  // Ctrl+Alt+Shift+F11
// Print and print preview: the page frame sends them on to the active view.
inline constexpr std::uint32_t kCommandFilePrint = 57607;
inline constexpr std::uint32_t kCommandFilePrintPreview = 57609;
