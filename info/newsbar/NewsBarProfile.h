#pragma once
// The news bar's settings record (NewsBarProfile): one per process, shared by every bar, kept as
// the 316-byte binary value "OrvDynNews" of the application profile (two letters a byte, 'A' + the
// low four bits, then 'A' + the high four bits). The record is packed and little-endian; PackProfile
// and UnpackProfile are the only places that know its byte layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/CItemFont.h"

namespace newsbar {

using ColorRef = std::uint32_t;  // 0x00BBGGRR
using FieldId = std::uint16_t;

inline constexpr std::size_t kProfileBytes = 316;
inline constexpr std::string_view kProfileSection = "OrvDynNews";
inline constexpr std::string_view kProfileKey = "OrvDynNews";
inline constexpr std::size_t kSectorNameBytes = 32;
inline constexpr std::size_t kColumnTextBytes = 162;
// Slots of six characters ("%i;") that the column text holds.
inline constexpr std::size_t kMaxColumns = 27;
inline constexpr std::size_t kColumnSlotBytes = 6;

// Bits of displayFlags; other bits pass through unchanged.
namespace display_flag {
inline constexpr std::uint16_t kMultiLine = 0x0001;
inline constexpr std::uint16_t kSingleLine = 0x0002;
inline constexpr std::uint16_t kModeMask = 0x0003;
inline constexpr std::uint16_t kShowNews = 0x0100;
inline constexpr std::uint16_t kShowSectorStocks = 0x0200;
inline constexpr std::uint16_t kShowAlarmStocks = 0x0400;
inline constexpr std::uint16_t kShowNotices = 0x0800;
inline constexpr std::uint16_t kFloating = 0x4000;
}  // namespace display_flag

// Directions of the strip.
inline constexpr std::int32_t kForward = 2;   // left, or up in vertical mode
inline constexpr std::int32_t kBackward = 3;

struct NewsBarRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const NewsBarRect&) const = default;
};

struct NewsBarProfile {
  ColorRef reservedColor = 0x0000FF00;
  ColorRef windowBackColor = 0x00DDDDDD;
  ColorRef scrollBackColor = 0x00000000;
  ColorRef textColor = 0x00FFFFFF;
  std::int32_t dragScroll = 1;
  std::int32_t scrollStep = 3;
  std::int32_t timerPeriod = 80;  // ms between ticks; 0: no scrolling timer
  std::int32_t itemGap = 5;
  std::int32_t fastStep = 10;
  settings::LogFont font = DefaultFont();
  std::int32_t singleClick = 1;
  std::uint16_t displayFlags = 0x0902;
  std::int32_t direction = kForward;
  std::array<char, kSectorNameBytes> sectorName = DefaultSectorName();  // GBK, zero-padded
  NewsBarRect floatRect;  // screen coordinates of the floating bar
  std::array<char, kColumnTextBytes> columnText{};  // "%i;" slots, zero-padded

  static settings::LogFont DefaultFont();
  static std::array<char, kSectorNameBytes> DefaultSectorName();

  bool Has(std::uint16_t flag) const { return (displayFlags & flag) != 0; }
  bool IsMultiLine() const { return Has(display_flag::kMultiLine); }
  // The sector name as UTF-8 (read up to its first zero byte or its 32 bytes).
  std::string SectorName() const;
  // Stores the name cut to 32 GBK bytes (exactly 32 keep no terminating zero).
  void SetSectorName(std::string_view utf8);
  bool operator==(const NewsBarProfile&) const = default;
};

// The 316 bytes of the record, and the record of 316 bytes.
std::array<std::byte, kProfileBytes> PackProfile(const NewsBarProfile& profile);
NewsBarProfile UnpackProfile(std::span<const std::byte, kProfileBytes> bytes);

// The letter text of bytes (two letters a byte, low half first), and the bytes of a letter text;
// a text of odd length has no bytes. Every character gives the four bits (c - 'A') & 0xF, so junk
// letters decode within bounds.
std::string EncodeProfileLetters(std::span<const std::byte> bytes);
std::optional<std::vector<std::byte>> DecodeProfileLetters(std::string_view text);

// The column list written as text: each id "%i;" cut to six characters, at most 27 slots; the
// rest zero.
std::array<char, kColumnTextBytes> FormatColumnText(std::span<const FieldId> columns);
// The ids of a column text, read to its first zero byte or its end: every non-empty part between
// ";" read as a decimal number.
std::vector<FieldId> ParseColumnText(std::span<const char, kColumnTextBytes> text);
// The default columns of a first run: 名称, 现价, 涨跌, 涨幅%, 现手, 总手, 开盘.
std::string DefaultColumnText();

// Reads "OrvDynNews" of the profile file; only a value of exactly 316 bytes replaces the record.
// Whether it replaced it.
bool ReadProfileRecord(const std::string& profilePath, NewsBarProfile& profile);
// Writes the record with the column list in columnText; whether the write succeeded.
bool WriteProfileRecord(const std::string& profilePath, NewsBarProfile& profile, std::span<const FieldId> columns);

// Searches the list from its end: a present id is removed when change is set and 1 returned; a
// missing one is appended when change is set (1), else 0 is returned.
int ToggleColumn(std::vector<FieldId>& columns, FieldId id, bool change);

}  // namespace newsbar
