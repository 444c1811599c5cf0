#pragma once
// The print margins of the information text pane (twips), kept in the application profile in
// section "信息浏览-设置", key "szPageMargin": the four 32-bit little-endian numbers left, top,
// right, bottom as 16 bytes, each written as two capital letters ("A" + its low four bits, then
// "A" + its high four bits).

#include <optional>
#include <string>
#include <string_view>

namespace info {

struct PageMargins {
  int left = 612;
  int top = 1440;
  int right = 1179;
  int bottom = 1440;
  friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

inline constexpr char kPageMarginSection[] = "信息浏览-设置";
inline constexpr char kPageMarginKey[] = "szPageMargin";

std::string EncodePageMargins(const PageMargins& margins);
// The margins of a text of exactly 32 letters "A" to "P" whose margins lie within 0 to 10 inches;
// nothing for any other text.
std::optional<PageMargins> DecodePageMargins(std::string_view text);
// The profile's margins, or the defaults when the value is missing or not a valid text.
PageMargins ReadPageMargins();
bool WritePageMargins(const PageMargins& margins);

}  // namespace info
