#include "childframe/FrameKeys.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <algorithm>

#include "platform/ByteWriter.h"

namespace childframe {
namespace {

constexpr std::int32_t kReportPage = 0x82;
constexpr std::int32_t kReportParameter = 0x8100;
constexpr std::int32_t kListPage = 0x110;
constexpr std::int32_t kListParameter = 0x140;
constexpr std::int32_t kRankParameter = 0x14A;
constexpr std::int32_t kAnalysisPage = 0x50;
constexpr std::int32_t kAnalysisBase = 28443;
constexpr std::uint16_t kAnalysisMarket = 28513;
constexpr std::uint16_t kAllStocks = 0x1141;

// Markets of the numbers 1 to 9.
constexpr std::array<std::uint16_t, 9> kReportMarkets = {0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                                         0x1203, 0x1208, 0x120B, 0x1206};
// Markets of the numbers 61 to 70.
constexpr std::array<std::uint16_t, 10> kListMarkets = {0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                                        0x1203, 0x1104, 0x1204, 0x1206, 0x120B};

// The market of a rank number 80-87, 89, 90; 0 for any other.
std::uint16_t RankMarket(int number) {
  static constexpr std::array<std::uint16_t, 9> kMarkets = {0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                                            0x1203, 0x1208, 0x1206, 0x120B};
  if (number == 80) return kAllStocks;
  if (number >= 81 && number <= 87) return kMarkets[static_cast<std::size_t>(number - 81)];
  if (number == 89) return kMarkets[7];
  if (number == 90) return kMarkets[8];
  return 0;
}

bool g_skipNextCharacter = false;

}  // namespace

bool MapQuickKey(QuickKeyPage& out, int number) {
  QuickKeyPage page;
  if (number >= 1 && number <= 9) {
    page = {kReportPage, kReportParameter, kReportMarkets[static_cast<std::size_t>(number - 1)]};
  } else if (number == 31) {
    page = {kListPage, kListParameter, 0x110E};
  } else if (number == 60) {
    page = {kListPage, kListParameter, kAllStocks};
  } else if (number >= 61 && number <= 70) {
    page = {kListPage, kListParameter, kListMarkets[static_cast<std::size_t>(number - 61)]};
  } else if (number >= 71 && number <= 76) {
    page = {kAnalysisPage, number + kAnalysisBase, kAnalysisMarket};
  } else if (const std::uint16_t market = RankMarket(number); market != 0) {
    page = {kListPage, kRankParameter, market};
  } else if (number >= 1000 && number <= 9999) {
    // The four-digit numbers take the markets of 80-86, 89 and 90 (not 87).
    const std::uint16_t rankMarket = number / 100 == 87 ? 0 : RankMarket(number / 100);
    if (rankMarket == 0) return false;
    const auto yy = static_cast<std::uint32_t>(number % 100);
    page = {kListPage, static_cast<std::int32_t>((yy << 24) | static_cast<std::uint32_t>(kRankParameter)),
            rankMarket};
  } else {
    return false;
  }
  out = page;
  return true;
}

KeyboardEntryResult& GetKeyboardEntryResult() {
  static KeyboardEntryResult result;
  return result;
}

void ClearKeyboardEntryResult() { GetKeyboardEntryResult() = KeyboardEntryResult{}; }

void SetSkipNextCharacter(bool on) { g_skipNextCharacter = on; }

bool TakeSkipNextCharacter() {
  const bool was = g_skipNextCharacter;
  g_skipNextCharacter = false;
  return was;
}

bool IsTextFieldFocused() {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) {
    // While no window of the program is active the keys given to one go to its focus widget.
    if (const QWindow* window = QGuiApplication::focusWindow()) {
      for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) focus = top->focusWidget();
      }
    }
  }
  if (focus == nullptr) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return !plain->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus)) return !spin->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
  return false;
}

bool IsNonEntryCharacter(char32_t character) {
  switch (character) {
    case 13: case 8: case 27: case 9: case 16: case U'*': case U'/': case U'+': case U'-': return true;
    default: return false;
  }
}

KeyboardEntryRequest::KeyboardEntryRequest(std::string_view text, const QRect& frameOnScreen,
                                           std::uint32_t owner)
    : m_text(text) {
  platform::ByteWriter placement;
  placement.WriteI32LE(frameOnScreen.left());
  // The window opens on the frame's bottom edge.
  placement.WriteI32LE(frameOnScreen.top() + frameOnScreen.height());
  placement.WriteI32LE(frameOnScreen.left() + frameOnScreen.width());
  placement.WriteI32LE(frameOnScreen.top() + frameOnScreen.height());
  placement.WriteU32LE(owner);
  placement.WriteU16LE(kEntryPlacementFlags);
  const std::span<const std::byte> bytes = placement.Bytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), m_placement.size()), m_placement.begin());
  m_request.data1 = m_text.data();
  m_request.data2 = m_placement.data();
  m_request.code = kKeyboardEntryRequest;
}

platform::MessageId CodeTablesBuiltMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_CODE_TABLES_BUILT");
  return message;
}

platform::MessageId QuoteLoginMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_QUOTE_LOGIN_ANSWERED");
  return message;
}

}  // namespace childframe
