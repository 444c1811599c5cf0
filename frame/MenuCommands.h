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
// The main tool bar and the line-study tool bar (window menu).
inline constexpr std::uint32_t kCommandMainToolBar = 29796;
inline constexpr std::uint32_t kCommandDrawToolBar = 29797;
// The program's own commands beside the resource numbers: the display scale (tools menu, steps of
// 0.1 within 0.7 and 1.3, or back to 1), the colour schemes of "ColorTempl.cfg" (one command each,
// in the scheme file's order), the cost distribution drawn inside the price figure (display option
// 0x200000) and the indicator calculator window.
inline constexpr std::uint32_t kCommandScaleUp = 41601;
inline constexpr std::uint32_t kCommandScaleDown = 41602;
inline constexpr std::uint32_t kCommandScaleReset = 41603;
inline constexpr std::uint32_t kCommandColourSchemeFirst = 41610;
inline constexpr std::uint32_t kCommandColourSchemeLast = 41649;
inline constexpr std::uint32_t kCommandCostInPrice = 41650;
inline constexpr std::uint32_t kCommandIndicatorCalculator = 41660;
// 功能 → 新闻订阅: the window of the stored news feeds.
inline constexpr std::uint32_t kCommandNewsSubscriptions = 41661;
// The settings of the cost distribution's age groups (analysis menu).
inline constexpr std::uint32_t kCommandCostSettings = 41651;
// 帮助 → 用户反馈 (the feedback form, installed with the settings dialogs).
inline constexpr std::uint32_t kCommandUserFeedback = 28793;
// The tool-bar resources of the main window: the main tool bar and the line-study tool bar (its
// picture strip has the same number).
inline constexpr int kMainToolBarResource = 30859;
inline constexpr int kDrawToolBarResource = 30860;
