#include "info/newsbar/NewsBarProfile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace newsbar {
namespace {

constexpr std::size_t kFaceBytes = 32;

class NewsBarRecordWriter {
 public:
  explicit NewsBarRecordWriter(std::span<std::byte> out) : m_out(out) {}
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) m_out[m_at++] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void U16(std::uint16_t value) {
    m_out[m_at++] = static_cast<std::byte>(value & 0xFF);
    m_out[m_at++] = static_cast<std::byte>(value >> 8);
  }
  void U8(std::uint8_t value) { m_out[m_at++] = static_cast<std::byte>(value); }
  void Chars(std::span<const char> text) {
    for (char c : text) m_out[m_at++] = static_cast<std::byte>(c);
  }
  std::size_t At() const { return m_at; }

 private:
  std::span<std::byte> m_out;
  std::size_t m_at = 0;
};

class NewsBarRecordReader {
 public:
  explicit NewsBarRecordReader(std::span<const std::byte> in) : m_in(in) {}
  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_in[m_at++]) << (8 * i);
    return value;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint16_t U16() {
    const auto low = static_cast<std::uint16_t>(m_in[m_at++]);
    const auto high = static_cast<std::uint16_t>(m_in[m_at++]);
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(m_in[m_at++]); }
  void Chars(std::span<char> out) {
    for (char& c : out) c = static_cast<char>(m_in[m_at++]);
  }

 private:
  std::span<const std::byte> m_in;
  std::size_t m_at = 0;
};

}  // namespace

settings::LogFont NewsBarProfile::DefaultFont() {
  settings::LogFont font;
  font.height = -14;
  font.weight = 400;
  font.charSet = 1;
  font.faceName = "宋体";
  return font;
}

std::array<char, kSectorNameBytes> NewsBarProfile::DefaultSectorName() {
  std::array<char, kSectorNameBytes> name{};
  const std::string gbk = platform::Utf8ToGbk("自选板块");
  std::copy_n(gbk.begin(), std::min(gbk.size(), name.size()), name.begin());
  return name;
}

std::string NewsBarProfile::SectorName() const {
  const auto end = std::find(sectorName.begin(), sectorName.end(), '\0');
  return platform::GbkToUtf8(std::string_view(sectorName.data(), static_cast<std::size_t>(end - sectorName.begin())));
}

void NewsBarProfile::SetSectorName(std::string_view utf8) {
  const std::string gbk = platform::Utf8ToGbk(utf8);
  sectorName.fill('\0');
  std::copy_n(gbk.begin(), std::min(gbk.size(), sectorName.size()), sectorName.begin());
}

std::array<std::byte, kProfileBytes> PackProfile(const NewsBarProfile& profile) {
  std::array<std::byte, kProfileBytes> bytes{};
  NewsBarRecordWriter out(bytes);
  out.U32(profile.reservedColor);
  out.U32(profile.windowBackColor);
  out.U32(profile.scrollBackColor);
  out.U32(profile.textColor);
  out.I32(profile.dragScroll);
  out.I32(profile.scrollStep);
  out.I32(profile.timerPeriod);
  out.I32(profile.itemGap);
  out.I32(profile.fastStep);
  const settings::LogFont& font = profile.font;
  out.I32(font.height);
  out.I32(font.width);
  out.I32(font.escapement);
  out.I32(font.orientation);
  out.I32(font.weight);
  for (std::uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                         font.clipPrecision, font.quality, font.pitchAndFamily}) {
    out.U8(b);
  }
  std::array<char, kFaceBytes> face{};
  const std::string gbkFace = platform::Utf8ToGbk(font.faceName);
  std::copy_n(gbkFace.begin(), std::min(gbkFace.size(), kFaceBytes - 1), face.begin());
  out.Chars(face);
  out.I32(profile.singleClick);
  out.U16(profile.displayFlags);
  out.I32(profile.direction);
  out.Chars(profile.sectorName);
  out.I32(profile.floatRect.left);
  out.I32(profile.floatRect.top);
  out.I32(profile.floatRect.right);
  out.I32(profile.floatRect.bottom);
  out.Chars(profile.columnText);
  return bytes;
}

NewsBarProfile UnpackProfile(std::span<const std::byte, kProfileBytes> bytes) {
  NewsBarProfile profile;
  NewsBarRecordReader in(bytes);
  profile.reservedColor = in.U32();
  profile.windowBackColor = in.U32();
  profile.scrollBackColor = in.U32();
  profile.textColor = in.U32();
  profile.dragScroll = in.I32();
  profile.scrollStep = in.I32();
  profile.timerPeriod = in.I32();
  profile.itemGap = in.I32();
  profile.fastStep = in.I32();
  settings::LogFont& font = profile.font;
  font.height = in.I32();
  font.width = in.I32();
  font.escapement = in.I32();
  font.orientation = in.I32();
  font.weight = in.I32();
  for (std::uint8_t* b : {&font.italic, &font.underline, &font.strikeOut, &font.charSet, &font.outPrecision,
                          &font.clipPrecision, &font.quality, &font.pitchAndFamily}) {
    *b = in.U8();
  }
  std::array<char, kFaceBytes> face{};
  in.Chars(face);
  const auto faceEnd = std::find(face.begin(), face.end(), '\0');
  font.faceName = platform::GbkToUtf8(std::string_view(face.data(), static_cast<std::size_t>(faceEnd - face.begin())));
  profile.singleClick = in.I32();
  profile.displayFlags = in.U16();
  profile.direction = in.I32();
  in.Chars(profile.sectorName);
  profile.floatRect.left = in.I32();
  profile.floatRect.top = in.I32();
  profile.floatRect.right = in.I32();
  profile.floatRect.bottom = in.I32();
  in.Chars(profile.columnText);
  return profile;
}

std::string EncodeProfileLetters(std::span<const std::byte> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::byte b : bytes) {
    const auto value = static_cast<unsigned>(b);
    text.push_back(static_cast<char>('A' + (value & 0x0F)));
    text.push_back(static_cast<char>('A' + (value >> 4)));
  }
  return text;
}

std::optional<std::vector<std::byte>> DecodeProfileLetters(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::byte> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned low = static_cast<unsigned>(static_cast<unsigned char>(text[2 * i]) - 'A') & 0x0F;
    const unsigned high = static_cast<unsigned>(static_cast<unsigned char>(text[2 * i + 1]) - 'A') & 0x0F;
    bytes[i] = static_cast<std::byte>(low | (high << 4));
  }
  return bytes;
}

std::array<char, kColumnTextBytes> FormatColumnText(std::span<const FieldId> columns) {
  std::array<char, kColumnTextBytes> text{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < columns.size() && i < kMaxColumns; ++i) {
    char slot[16];
    const int length = std::snprintf(slot, sizeof slot, "%i;", static_cast<int>(columns[i]));
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), kColumnSlotBytes);
    std::memcpy(text.data() + at, slot, kept);
    at += kept;
  }
  return text;
}

std::vector<FieldId> ParseColumnText(std::span<const char, kColumnTextBytes> text) {
  const auto end = std::find(text.begin(), text.end(), '\0');
  const std::string_view all(text.data(), static_cast<std::size_t>(end - text.begin()));
  std::vector<FieldId> ids;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t stop = all.find(';', start);
    if (stop == std::string_view::npos) stop = all.size();
    const std::string_view part = all.substr(start, stop - start);
    if (!part.empty()) {
      // A part reads as the platform reads a number: digits up to the first other character.
      int value = 0;
      std::from_chars(part.data(), part.data() + part.size(), value);
      ids.push_back(static_cast<FieldId>(value));
    }
    start = stop + 1;
  }
  return ids;
}

std::string DefaultColumnText() {
  char text[64];
  std::snprintf(text, sizeof text, "%i;%i;%i;%i;%i;%i;%i", 10047, 10049, 10050, 10057, 10052, 10051, 10048);
  return text;
}

bool ReadProfileRecord(const std::string& profilePath, NewsBarProfile& profile) {
  const std::optional<std::string> text = platform::ReadProfileValue(profilePath, kProfileSection, kProfileKey);
  if (!text || text->size() != kProfileBytes * 2) return false;
  const std::optional<std::vector<std::byte>> bytes = DecodeProfileLetters(*text);
  if (!bytes || bytes->size() != kProfileBytes) return false;
  profile = UnpackProfile(std::span<const std::byte, kProfileBytes>(bytes->data(), kProfileBytes));
  return true;
}

bool WriteProfileRecord(const std::string& profilePath, NewsBarProfile& profile, std::span<const FieldId> columns) {
  profile.columnText = FormatColumnText(columns);
  const std::array<std::byte, kProfileBytes> bytes = PackProfile(profile);
  return platform::WriteProfileString(profilePath, kProfileSection, kProfileKey, EncodeProfileLetters(bytes));
}

int ToggleColumn(std::vector<FieldId>& columns, FieldId id, bool change) {
  const auto found = std::find(columns.rbegin(), columns.rend(), id);
  if (found != columns.rend()) {
    if (change) columns.erase(std::next(found).base());
    return 1;
  }
  if (!change) return 0;
  columns.push_back(id);
  return 1;
}

}  // namespace newsbar
