#pragma once
// The records that say what a view shows (CodeRecord) and what the user last chose
// (ViewRequestBlock), the one global request block whose code is the current stock, and the price
// decimals of a code.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

namespace platform {
class Archive;
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace settings {

// What a view shows, 72 bytes in files: display kind, a flag word (low byte the period; 0x100 a
// list of markets, 0x200 and 0x300 a sector by name), the code, a 32-byte short name and a list of
// 12 market types.
struct CodeRecord {
  static constexpr std::size_t kSize = 72;
  static constexpr std::size_t kNameBytes = 32;
  static constexpr int kMarketListSize = 12;

  std::int32_t kind = 0;
  std::int32_t flags = 0;
  foundation::StockCode code;
  std::array<char, kNameBytes> name{};  // GBK bytes, zero-padded
  std::array<std::uint16_t, kMarketListSize> marketList{};

  // The short name as UTF-8, up to its first zero byte.
  std::string GetName() const;
  // Keeps as much of the text as fits 32 GBK bytes, never half a character.
  void SetName(std::string_view utf8);
  // Zeroes kind, flags, code, the first 4 name bytes and the market list; the rest of the name
  // bytes keep their contents.
  void Clear();

  bool Read(platform::ByteReader& reader);
  bool Write(platform::ByteWriter& writer) const;
  // The archive form of pages: kind, flags, market type, the code as a text (its first 6
  // characters on loading), the 32 name bytes one by one, then the 12 market types, which loading
  // reads only from pages of a version above 0 (the archive's load version). False when the
  // archive fails; a failed load leaves the record as it was.
  bool Serialize(platform::Archive& archive);
  // The code's text (at most 6 characters).
  std::string GetCodeText() const { return code.GetCodeText(); }
  // Every field of another record; nothing for null.
  void CopyFrom(const CodeRecord* other) {
    if (other != nullptr) *this = *other;
  }
  // The short name up to its first zero byte, without blanks on either side.
  std::string GetShortName() const;
};

// What the user chose: a kind (-1 none), a text, a code and the code record.
struct ViewRequestBlock {
  static constexpr std::size_t kTextBytes = 255;  // GBK bytes used of the 256

  std::int32_t kind = -1;
  std::string text;
  foundation::StockCode code;
  CodeRecord record;

  // At most 255 GBK bytes of the text.
  void SetText(std::string_view utf8);
  // The code; text and code record are cleared.
  void SetStockCode(const foundation::StockCode& stock);
  // Text, code and code record of another block; cleared when there is none.
  void CopyFrom(const ViewRequestBlock* other);
  // Empties text, code and code record; the kind stays.
  void Clear();
  // No text, no market type and no first code character.
  bool IsEmpty() const;
  bool HasText() const { return !text.empty(); }
  // Clears, then takes the code (when given).
  void SetCode(const foundation::StockCode* stock);
  // Clears, then takes the code record (when given).
  void SetCodeRecord(const CodeRecord* other);
  // The text when there is one, else the code's text.
  std::string GetTitle() const;
  // No text and a stock code of the extended kinds: class 0x1000 with a market group of 0x1201 or
  // above.
  bool IsExtendedStockType() const;
};

// The global request block and the current stock code (its code).
ViewRequestBlock& CurrentRequest();
foundation::StockCode* GetCurrentStockCode();
void SetCurrentRequestText(std::string_view text);
void SetCurrentRequestCode(const foundation::StockCode& code);
void SetCurrentRequest(const ViewRequestBlock* block);

// With a code, its record (the default record or null when absent); without one, the record of
// the current stock code, or null when the current code text is empty.
foundation::CStockRecord* GetStockInfo(const foundation::StockCode* code, bool useDefault);

// Price decimals: 0 for silver codes ("AGT+D..." , "XAGUSD", "AG1", "AG15"), 2 for foreign-exchange
// codes "USD" or containing "JPY", otherwise the decimals of the code's market type.
std::int16_t GetPriceDecimals(const foundation::StockCode& code);

}  // namespace settings
