#include "foundation/CommParamsFile.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

template <std::size_t N>
void ReadRaw(platform::ByteReader& reader, std::array<std::byte, N>& out) {
  reader.ReadInto(out);
}

std::string ReadText(platform::ByteReader& reader, std::size_t width) {
  std::string text;
  reader.ReadGbkText(width, text);
  return text;
}

}  // namespace

CommParams MakeCommParams() { return CommParams{}; }

CommParams ReadCommParams(std::span<const std::byte> bytes) {
  // A short record reads as if padded with zeros.
  std::array<std::byte, CommParams::kFileBytes> whole{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
  platform::ByteReader reader{std::span<const std::byte>(whole)};
  CommParams p;
  std::uint32_t unusedAddress = 0;
  std::uint8_t option = 0;
  std::uint16_t extraLength = 0;
  p.siteName = ReadText(reader, CommParams::kNameBytes);
  ReadRaw(reader, p.unused128);
  reader.ReadU8(option);
  p.siteOption = option;
  p.siteText1 = ReadText(reader, CommParams::kSiteTextBytes);
  p.siteText2 = ReadText(reader, CommParams::kSiteTextBytes);
  ReadRaw(reader, p.unused321);
  reader.ReadU16LE(p.port);
  reader.ReadU16LE(p.optionWord);
  reader.ReadU32LE(p.ownerWindow);
  reader.ReadU32LE(unusedAddress);  // handle slot: an address of another run
  ReadRaw(reader, p.unused350);
  reader.ReadU16LE(p.saveMarker);
  reader.ReadI32LE(p.serverType);
  p.legacyAddress = ReadText(reader, CommParams::kAddressBytes);
  reader.ReadI16LE(p.serverId);
  ReadRaw(reader, p.unused488);
  reader.ReadU16LE(extraLength);    // the extra block itself is not in the file
  reader.ReadU32LE(unusedAddress);
  reader.ReadU16LE(p.connectValue);
  reader.ReadI32LE(p.overrideValue);
  reader.ReadI32LE(p.switchOptionBits);
  reader.ReadI32LE(p.linkTimeoutSeconds);
  ReadRaw(reader, p.unused510);
  reader.ReadI32LE(p.version);
  p.address = ReadText(reader, CommParams::kAddressBytes);
  return p;
}

std::array<std::byte, CommParams::kFileBytes> WriteCommParams(const CommParams& p) {
  std::array<std::byte, CommParams::kFileBytes> out{};
  platform::ByteWriter writer{std::span<std::byte>(out)};
  writer.WriteGbkText(p.siteName, CommParams::kNameBytes);
  writer.WriteBytes(p.unused128);
  writer.WriteU8(p.siteOption);
  writer.WriteGbkText(p.siteText1, CommParams::kSiteTextBytes);
  writer.WriteGbkText(p.siteText2, CommParams::kSiteTextBytes);
  writer.WriteBytes(p.unused321);
  writer.WriteU16LE(p.port);
  writer.WriteU16LE(p.optionWord);
  writer.WriteU32LE(p.ownerWindow);
  writer.WriteU32LE(0);
  writer.WriteBytes(p.unused350);
  writer.WriteU16LE(p.saveMarker);
  writer.WriteI32LE(p.serverType);
  writer.WriteGbkText(p.legacyAddress, CommParams::kAddressBytes);
  writer.WriteI16LE(p.serverId);
  writer.WriteBytes(p.unused488);
  writer.WriteU16LE(0);
  writer.WriteU32LE(0);
  writer.WriteU16LE(p.connectValue);
  writer.WriteI32LE(p.overrideValue);
  writer.WriteI32LE(p.switchOptionBits);
  writer.WriteI32LE(p.linkTimeoutSeconds);
  writer.WriteBytes(p.unused510);
  writer.WriteI32LE(p.version);
  writer.WriteGbkText(p.address, CommParams::kAddressBytes);
  return out;
}

SitePublicBlock::SitePublicBlock() { SetInt(1210, 1); }

std::string SitePublicBlock::SiteName(int kind) const {
  if (kind == 7) return Text(1478, kNameBytes);
  const int slot = (kind >= 2 && kind <= 6) ? kind - 1 : 0;
  return Text(kNameBytes * slot, kNameBytes);
}

void SitePublicBlock::SetSiteName(int kind, std::string_view name) {
  if (kind == 7) {
    SetText(1478, kNameBytes, name);
    return;
  }
  const int slot = (kind >= 1 && kind <= 6) ? kind - 1 : 0;
  SetText(kNameBytes * slot, kNameBytes, name);
}

std::uint8_t SitePublicBlock::RandomStart(int kind) const {
  if (kind == 7) return Byte(1203);
  return Byte(770 + ((kind >= 2 && kind <= 6) ? kind - 1 : 0));
}

void SitePublicBlock::SetRandomStart(int kind, std::uint8_t value) {
  if (kind == 7) {
    SetByte(1203, value);
    return;
  }
  SetByte(770 + ((kind >= 1 && kind <= 6) ? kind - 1 : 0), value);
}

int SitePublicBlock::KindChoiceSum() const {
  int sum = 0;
  for (int i = 0; i < 6; ++i) sum += KindChoice(i);
  return sum;
}

void SitePublicBlock::SetCommonTexts(std::string_view text1, std::string_view text2) {
  SetText(1068, 64, text1);
  SetText(1132, 64, text2);
}

bool SitePublicBlock::UpgradeLayout() {
  if (LayoutWord() != 0) return false;
  SetInt(1210, 1);
  SetInt(1470, Int(1060));
  SetInt(1474, Int(1064));
  std::copy_n(m_bytes.begin() + 915, 64, m_bytes.begin() + 1214);
  std::copy_n(m_bytes.begin() + 979, 64, m_bytes.begin() + 1278);
  // The third text of the first layout runs to its terminating zero, at most 128 characters, and
  // may reach into the numbers after it.
  std::array<std::byte, 128> third{};
  for (std::size_t i = 0; i < third.size() && m_bytes[1043 + i] != std::byte{0}; ++i) {
    third[i] = m_bytes[1043 + i];
  }
  std::copy(third.begin(), third.end(), m_bytes.begin() + 1342);
  return true;
}

void SitePublicBlock::DefaultKindChoice() {
  if (KindChoiceSum() == 0) SetKindChoice(0, 1);
}

std::int32_t SitePublicBlock::Int(std::size_t offset) const {
  platform::ByteReader reader{std::span<const std::byte>(m_bytes).subspan(offset, 4)};
  std::int32_t value = 0;
  reader.ReadI32LE(value);
  return value;
}

void SitePublicBlock::SetInt(std::size_t offset, std::int32_t value) {
  platform::ByteWriter writer{std::span<std::byte>(m_bytes).subspan(offset, 4)};
  writer.WriteI32LE(value);
}

std::string SitePublicBlock::Text(std::size_t offset, std::size_t width) const {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(m_bytes).subspan(offset, width));
}

void SitePublicBlock::SetText(std::size_t offset, std::size_t width, std::string_view text) {
  platform::ByteWriter writer{std::span<std::byte>(m_bytes).subspan(offset, width)};
  writer.WriteGbkText(text, width);
}

SitePublicBlock& GetSitePublicBlock() {
  static SitePublicBlock block;
  return block;
}

}  // namespace foundation
