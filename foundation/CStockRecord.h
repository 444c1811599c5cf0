#pragma once
// CStockRecord: the descriptive data of one instrument (code, display name, the pinyin
// abbreviation that the keyboard search uses, previous close and the base volume of the volume
// ratio). Records are owned by their code table and handed out by pointer. Texts are UTF-8 in
// memory and always fit their 16-byte fields once written as GBK.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"

namespace platform {
class Archive;
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace foundation {

class CStockRecord {
 public:
  // Byte width of the name and the second name in files and packets.
  static constexpr std::size_t kNameBytes = 16;
  // Size of the raw form of code files and table snapshots: 4 unused bytes, code, name, second
  // name, previous close, base volume.
  static constexpr std::size_t kRawSize = 52;

  CStockRecord() = default;
  CStockRecord(const CStockRecord&) = default;
  CStockRecord& operator=(const CStockRecord&) = default;
  virtual ~CStockRecord() = default;

  const StockCode& Code() const { return m_code; }
  void SetCode(const StockCode& code) { m_code = code; }
  // The code text, as StockCode::GetCodeText.
  std::string GetCodeText() const { return m_code.GetCodeText(); }

  // The display name with white space removed at both ends.
  virtual std::string GetName() const;
  // The name as stored, untrimmed.
  const std::string& Name() const { return m_name; }
  // Keeps as much of the text as fits 16 GBK bytes, never half a character.
  void SetName(std::string_view name);

  // The second name (pinyin abbreviation), untrimmed.
  const std::string& GetSecondName() const { return m_secondName; }
  void SetSecondName(std::string_view name);

  // Previous close in the market's price units.
  std::int32_t PreviousClose() const { return m_previousClose; }
  void SetPreviousClose(std::int32_t value) { m_previousClose = value; }
  // Volume base of the volume ratio; 0 when the server sends none.
  std::int32_t BaseVolume() const { return m_baseVolume; }
  void SetBaseVolume(std::int32_t value) { m_baseVolume = value; }

  // Copies code, names, previous close and base volume; nothing when the source is null.
  virtual void CopyFrom(const CStockRecord* source);

  // The archive form: u16 market type, the 6 code characters, GetName() and the second name as
  // archive strings, previous close and base volume as 32-bit numbers. Loading keeps at most 6
  // characters of the code and what fits 16 GBK bytes of each name; on a short or malformed
  // archive it returns false and leaves the record unchanged.
  virtual bool Serialize(platform::Archive& archive);

  // Reads the 52-byte raw form; on a short input returns false and leaves the record unchanged.
  bool ReadRaw(platform::ByteReader& reader);
  // Writes the 52-byte raw form (the unused bytes as zeros).
  bool WriteRaw(platform::ByteWriter& writer) const;

 protected:
  // Cuts UTF-8 text so that its GBK form takes at most maxBytes bytes.
  static std::string FitGbkWidth(std::string_view text, std::size_t maxBytes);

 private:
  StockCode m_code;
  std::string m_name;
  std::string m_secondName;
  std::int32_t m_previousClose = 0;
  std::int32_t m_baseVolume = 0;
};

}  // namespace foundation
