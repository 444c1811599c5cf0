#include "childframe/KeyboardWizard.h"

#include <algorithm>

#include "foundation/StockCode.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"

namespace childframe {
namespace {

KeyboardEntryOpener& Opener() {
  static KeyboardEntryOpener opener;
  return opener;
}

// The seed character of a key message, or 0 when it is no digit or letter.
char SeedOf(const KeyMessage& key) {
  const std::intptr_t c = key.key;
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  if (key.message == kKeyMessageDown && (digit || upper)) return static_cast<char>(c);
  if (key.message == kKeyMessageChar && (digit || upper || lower)) return static_cast<char>(c);
  return 0;
}

}  // namespace

KeyboardEntryOpener InstallKeyboardEntryOpener(KeyboardEntryOpener opener) {
  KeyboardEntryOpener before = std::move(Opener());
  Opener() = std::move(opener);
  return before;
}

platform::WindowHandle HandleKeyboardWizardKey(platform::Window* frame, const KeyMessage& key) {
  if ((key.modifiers & (kKeyModifierShift | kKeyModifierCtrl | kKeyModifierAlt)) != 0) return 0;
  const char seed = SeedOf(key);
  if (seed == 0 || !Opener()) return 0;
  return Opener()(frame, seed);
}

bool ChosenStockCode(const KeyboardEntryChoice* choice, foundation::StockCode& code) {
  if (choice == nullptr || choice->marketType == 0) return false;
  code.marketType = choice->marketType;
  std::copy(choice->code.begin(), choice->code.end(), code.code.begin());
  return true;
}

bool HandedStockCode(platform::LParam block, foundation::StockCode& code) {
  constexpr std::size_t kHandedCodeAt = 260;
  constexpr std::size_t kHandedRecordBytes = 268;
  if (block == 0) return false;
  platform::ByteReader reader(std::span<const std::byte>(reinterpret_cast<const std::byte*>(block), kHandedRecordBytes));
  foundation::StockCode handed;
  if (!reader.Seek(kHandedCodeAt) || !foundation::ReadStockCode(reader, handed)) return false;
  code = handed;
  return true;
}

}  // namespace childframe
