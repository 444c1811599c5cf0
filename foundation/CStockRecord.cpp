#include "foundation/CStockRecord.h"

#include <algorithm>
#include <cstring>

#include "foundation/AsciiText.h"
#include "foundation/GbkWidth.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace foundation {

std::string CStockRecord::GetName() const { return std::string(TrimWhiteSpace(m_name)); }

void CStockRecord::SetName(std::string_view name) { m_name = FitGbkWidth(name, kNameBytes); }

void CStockRecord::SetSecondName(std::string_view name) {
  m_secondName = FitGbkWidth(name, kNameBytes);
}

void CStockRecord::CopyFrom(const CStockRecord* source) {
  if (source == nullptr) return;
  m_code = source->m_code;
  m_name = source->m_name;
  m_secondName = source->m_secondName;
  m_previousClose = source->m_previousClose;
  m_baseVolume = source->m_baseVolume;
}

std::string CStockRecord::FitGbkWidth(std::string_view text, std::size_t maxBytes) {
  return std::string(text.substr(0, Utf8PrefixForGbkWidth(text, maxBytes)));
}

bool CStockRecord::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteWord(m_code.marketType);
    archive.WriteString(m_code.GetCodeText());
    archive.WriteString(GetName());
    archive.WriteString(m_secondName);
    archive.WriteLong(m_previousClose);
    archive.WriteLong(m_baseVolume);
    return archive.Ok();
  }
  std::uint16_t type = 0;
  std::string codeText;
  std::string name;
  std::string secondName;
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;
  archive.ReadWord(type);
  archive.ReadString(codeText);
  archive.ReadString(name);
  archive.ReadString(secondName);
  archive.ReadLong(previousClose);
  archive.ReadLong(baseVolume);
  if (!archive.Ok()) return false;
  StockCode code;
  code.marketType = type;
  std::memcpy(code.code.data(), codeText.data(), std::min(codeText.size(), StockCode::kCodeLength));
  m_code = code;
  SetName(name);
  std::string_view second(reinterpret_cast<const char*>(secondName.data()), secondName.size());
  while (!second.empty() && second.back() == '\0') second.remove_suffix(1);
  second = second.substr(0, platform::GbkPrefixLength(second, second.size()));  // no cut character
  SetSecondName(platform::GbkToUtf8(second));
  m_previousClose = previousClose;
  m_baseVolume = baseVolume;
  return true;
}

bool CStockRecord::ReadRaw(platform::ByteReader& reader) {
  const std::size_t start = reader.Position();
  if (reader.Remaining() < kRawSize) {
    reader.Skip(kRawSize);  // sets the reader's error
    return false;
  }
  StockCode code;
  std::string name;
  std::span<const std::byte> secondName;
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;
  reader.Skip(4);
  ReadStockCode(reader, code);
  reader.ReadGbkText(kNameBytes, name);
  // The second name holds up to four abbreviation forms separated by zero bytes: keep them all.
  reader.ReadBytes(kNameBytes, secondName);
  reader.ReadI32LE(previousClose);
  reader.ReadI32LE(baseVolume);
  if (!reader.Ok() || reader.Position() != start + kRawSize) return false;
  m_code = code;
  SetName(name);
  std::string_view second(reinterpret_cast<const char*>(secondName.data()), secondName.size());
  while (!second.empty() && second.back() == '\0') second.remove_suffix(1);
  second = second.substr(0, platform::GbkPrefixLength(second, second.size()));  // no cut character
  SetSecondName(platform::GbkToUtf8(second));
  m_previousClose = previousClose;
  m_baseVolume = baseVolume;
  return true;
}

bool CStockRecord::WriteRaw(platform::ByteWriter& writer) const {
  writer.WriteZeros(4);
  WriteStockCode(writer, m_code);
  writer.WriteGbkText(m_name, kNameBytes);
  std::string second = platform::Utf8ToGbk(m_secondName);
  second.resize(platform::GbkPrefixLength(second, kNameBytes));
  second.resize(kNameBytes, '\0');
  writer.WriteBytes(second);
  writer.WriteI32LE(m_previousClose);
  writer.WriteI32LE(m_baseVolume);
  return writer.Ok();
}

}  // namespace foundation
