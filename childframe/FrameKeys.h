#pragma once
// What the page frames share about typed keys: the quick-key numbers that stand for pages, the
// result of the keyboard entry window, the one-shot "swallow the next character" switch, and the
// request that opens the keyboard entry window of the formula library for a typed character.
// User-interface thread only.

#include <QtCore/QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"

namespace childframe {

// The page that a typed quick-key number stands for.
struct QuickKeyPage {
  std::int32_t pageKind = 0;
  std::int32_t parameter = 0;
  std::uint16_t marketType = 0;
};

// The page of a quick-key number (1-9, 31, 60-76, 80-87, 89, 90 and the four-digit 80yy-86yy,
// 89yy, 90yy); false, with `out` untouched, for every other number.
bool MapQuickKey(QuickKeyPage& out, int number);

// What the keyboard entry window chose; cleared on Enter and after a page has been opened for it.
struct KeyboardEntryResult {
  std::uint32_t word = 0;
  std::array<char, 256> text{};
  foundation::StockCode code;
  settings::CodeRecord record;
  bool HasCode() const { return !code.IsNull(); }
};
KeyboardEntryResult& GetKeyboardEntryResult();
void ClearKeyboardEntryResult();

// The Enter that the keyboard entry sends to the active page, with its key-flag word.
inline constexpr std::intptr_t kEntryEnterKey = 0x0D;
inline constexpr std::intptr_t kEntryKeyFlagWord = 0x1000;

// A code picked in the code-entry box, offered to the page that is to take it before the box's
// Enter: wParam the kind (kCodeChosenStock: an instrument, kCodeChosenOther: another choice),
// lParam a const foundation::StockCode*. The page answers 0 to have the Enter follow,
// kCodeChosenStock to have the frame open a page for the instrument, anything else when it took it.
inline constexpr platform::MessageId kMsgCodeChosen = platform::kMsgUser + 107;
inline constexpr int kCodeChosenStock = 4096;
inline constexpr int kCodeChosenOther = 4097;

// A keyboard-wizard word typed into the code-entry box, sent to the page that is to run its
// command: wParam the command's kind (0 to 15 of the keyboard command table). The page answers
// non-zero when it ran it.
inline constexpr platform::MessageId kMsgTypedCodeCommand = platform::kMsgUser + 108;

// Posted to the views of the active page frame once the quote server has answered the login: a
// page shown before the connection came up asks for its data again, now from the server.
platform::MessageId QuoteLoginMessage();
// Posted to the views of the active page frame once new code tables are built: a chart that holds
// the trading day the tables named before turns to theirs.
platform::MessageId CodeTablesBuiltMessage();

// The switch that makes the next character reaching a page frame be swallowed (the keyboard entry
// handling sets it when it opened the entry window for the key press of that character).
void SetSkipNextCharacter(bool on);
// Whether the switch was set; clears it.
bool TakeSkipNextCharacter();

// Whether the keyboard's focus is in a text field the user types into (an editable line, text or
// number box, or an editable drop-down list): its keys are its own, never a code to look up.
bool IsTextFieldFocused();

// Characters that, typed without Alt, Shift or Ctrl, open no keyboard entry: Enter, Backspace,
// Esc, Tab, 16 and "*", "/", "+", "-".
bool IsNonEntryCharacter(char32_t character);

// The request code of the keyboard entry window, and the open mode of the formula library.
inline constexpr std::int32_t kKeyboardEntryRequest = 0x0600;
inline constexpr std::intptr_t kKeyboardEntryMode = 5;
// The placement record handed with it.
inline constexpr std::size_t kEntryPlacementBytes = 43;
inline constexpr std::uint16_t kEntryPlacementFlags = 0x000C;

// The keyboard entry request of one typed text: the text, the placement below the frame's screen
// rectangle (left, top, right, bottom as 32-bit values with top = bottom, the owner window, the
// 16-bit flag word 0x000C, the rest zero) and the library request that points at both. Not
// copyable: the request points into the object.
class KeyboardEntryRequest {
 public:
  KeyboardEntryRequest(std::string_view text, const QRect& frameOnScreen, std::uint32_t owner);
  KeyboardEntryRequest(const KeyboardEntryRequest&) = delete;
  KeyboardEntryRequest& operator=(const KeyboardEntryRequest&) = delete;

  FormulaEditorRequest& Request() { return m_request; }
  const std::string& Text() const { return m_text; }
  const std::array<std::byte, kEntryPlacementBytes>& Placement() const { return m_placement; }

 private:
  std::string m_text;
  std::array<std::byte, kEntryPlacementBytes> m_placement{};
  FormulaEditorRequest m_request;
};

}  // namespace childframe
