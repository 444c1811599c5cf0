#pragma once
// The settings-file form of the connection parameters (962 bytes) and the public block of the
// server sites (1606 bytes). Texts are GBK in the file and UTF-8 in memory; addresses and the
// window handle are not kept in the file (they are written as zero).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/OutsideRecords.h"

namespace foundation {

// A fresh parameter record: all empty, version 1.
CommParams MakeCommParams();

// Reads the file form. Bytes missing at the end read as zero.
CommParams ReadCommParams(std::span<const std::byte> bytes);
// Writes the file form; texts longer than their field are cut without splitting a character.
std::array<std::byte, CommParams::kFileBytes> WriteCommParams(const CommParams& params);

// The common settings of all sites, kept whole as its file bytes; the accessors below read and
// write the fields that this program uses. The settings group (1214 to 1477) and the other
// bytes belong to the communication library and are only carried.
class SitePublicBlock {
 public:
  static constexpr std::size_t kBytes = 1606;
  static constexpr std::size_t kNameBytes = 128;

  // A fresh block: all zero except the layout word, which is 1.
  SitePublicBlock();

  // The current site name of a kind: kinds 2 to 6 from their slot, 7 from its own field, any
  // other value from the slot of kind 1.
  std::string SiteName(int kind) const;
  // Stores at most 128 GBK bytes of the name: kinds 1 to 7 in their field, others in kind 1's.
  void SetSiteName(int kind, std::string_view name);

  bool AutoConnect() const { return Byte(768) != 0; }
  void SetAutoConnect(bool on) { SetByte(768, on ? 1 : 0); }
  bool CommonValues() const { return Byte(769) != 0; }
  void SetCommonValues(bool on) { SetByte(769, on ? 1 : 0); }
  // The random-start byte: kinds 2 to 7 from their bytes, any other value from kind 1's.
  std::uint8_t RandomStart(int kind) const;
  void SetRandomStart(int kind, std::uint8_t value);
  // Kind-choice byte i (0 to 5).
  std::uint8_t KindChoice(int index) const { return Byte(776 + index); }
  void SetKindChoice(int index, std::uint8_t value) { SetByte(776 + index, value); }
  // The sum of the six kind-choice bytes.
  int KindChoiceSum() const;
  bool OverrideFlag() const { return Byte(783) != 0; }
  void SetOverrideFlag(bool on) { SetByte(783, on ? 1 : 0); }
  std::uint8_t CommonOption() const { return Byte(1196); }
  void SetCommonOption(std::uint8_t value) { SetByte(1196, value); }
  std::string CommonText1() const { return Text(1068, 64); }
  std::string CommonText2() const { return Text(1132, 64); }
  void SetCommonTexts(std::string_view text1, std::string_view text2);
  std::int32_t LayoutWord() const { return Int(1210); }

  // Moves a block of the first layout (layout word 0) to the current one; true when it did.
  bool UpgradeLayout();
  // When the six kind-choice bytes sum to 0, the first becomes 1.
  void DefaultKindChoice();

  std::array<std::byte, kBytes>& Bytes() { return m_bytes; }
  const std::array<std::byte, kBytes>& Bytes() const { return m_bytes; }

 private:
  std::uint8_t Byte(std::size_t offset) const { return std::to_integer<std::uint8_t>(m_bytes[offset]); }
  void SetByte(std::size_t offset, std::uint8_t value) { m_bytes[offset] = std::byte{value}; }
  std::int32_t Int(std::size_t offset) const;
  void SetInt(std::size_t offset, std::int32_t value);
  std::string Text(std::size_t offset, std::size_t width) const;
  void SetText(std::size_t offset, std::size_t width, std::string_view text);

  std::array<std::byte, kBytes> m_bytes{};
};

// The process-wide public block: loaded when the first page is shown and by the sign-in and
// settings commands; the communication manager reads its flags. User-interface thread only.
SitePublicBlock& GetSitePublicBlock();

}  // namespace foundation
