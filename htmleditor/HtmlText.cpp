#include "htmleditor/HtmlText.h"

#include <QMetaType>

namespace htmleditor {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Joins surrogate pairs; a surrogate without its partner becomes U+FFFD.
class Utf16ToUtf8 {
 public:
  explicit Utf16ToUtf8(std::string& out) : m_out(out) {}
  void Put(char16_t unit) {
    if (unit >= 0xDC00 && unit <= 0xDFFF && m_high != 0) {
      AppendUtf8(m_out, 0x10000 + ((static_cast<char32_t>(m_high) - 0xD800) << 10) + (unit - 0xDC00));
      m_high = 0;
      return;
    }
    Flush();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      m_high = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(m_out, 0xFFFD);
    } else {
      AppendUtf8(m_out, unit);
    }
  }
  void Flush() {
    if (m_high != 0) AppendUtf8(m_out, 0xFFFD);
    m_high = 0;
  }

 private:
  std::string& m_out;
  char16_t m_high = 0;
};

}  // namespace

void EncodeCharEntity(std::u16string_view source, std::span<char> destination, std::size_t& unitsUsed,
                      std::size_t& bytesWritten) {
  const std::size_t capacity = destination.size();
  std::size_t in = 0;
  std::size_t out = 0;
  while (in < source.size() && source[in] != 0 && out + 8 < capacity) {
    const char16_t unit = source[in++];
    if (unit <= 126) {
      destination[out++] = static_cast<char>(unit);
    } else {
      char* d = destination.data() + out;
      d[0] = '&';
      d[1] = '#';
      d[2] = 'x';
      d[3] = kHexDigits[(unit >> 12) & 0xF];
      d[4] = kHexDigits[(unit >> 8) & 0xF];
      d[5] = kHexDigits[(unit >> 4) & 0xF];
      d[6] = kHexDigits[unit & 0xF];
      d[7] = ';';
      out += 8;
    }
  }
  // A destination without room for the zero gets none.
  if (out < capacity) destination[out] = '\0';
  unitsUsed = in;
  bytesWritten = out;
}

std::string BstrToEscapedText(const QString& text) {
  if (text.isEmpty()) return {};
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  std::string out(8 * units.size() + 1, '\0');
  std::size_t used = 0;
  std::size_t written = 0;
  EncodeCharEntity(units, std::span<char>(out.data(), out.size()), used, written);
  out.resize(written);
  return out;
}

std::string DecodeCharEntities(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  Utf16ToUtf8 writer(out);
  std::size_t i = 0;
  while (i < escaped.size() && escaped[i] != '\0') {
    if (escaped[i] == '&' && i + 7 < escaped.size() && escaped[i + 1] == '#' && escaped[i + 2] == 'x' &&
        escaped[i + 7] == ';') {
      char16_t unit = 0;
      for (std::size_t k = 3; k < 7; ++k) {
        const int digit = HexValue(escaped[i + k]);
        unit = static_cast<char16_t>((unit << 4) | (digit < 0 ? 0 : digit));
      }
      writer.Put(unit);
      i += 8;
    } else {
      writer.Put(static_cast<unsigned char>(escaped[i]));
      ++i;
    }
  }
  writer.Flush();
  return out;
}

std::string VariantToText(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toString().toStdString();
    case QMetaType::Bool:
      return value.toBool() ? "-1" : "0";
    case QMetaType::QString:
      return value.toString().toStdString();
    default:
      return {};
  }
}

std::string StripTagWrapper(std::string_view html, std::string_view tag) {
  const std::string_view text = Trim(html);
  std::string opening = "<";
  for (char c : tag) opening += AsciiUpper(c);
  const std::string closing = "</" + opening.substr(1) + ">";
  if (text.size() < opening.size() + closing.size() ||
      !EqualsIgnoringCase(text.substr(0, opening.size()), opening) ||
      !EqualsIgnoringCase(text.substr(text.size() - closing.size()), closing)) {
    return std::string(text);
  }
  const std::size_t closingAt = text.size() - closing.size();
  const std::size_t gt = text.find('>', opening.size());
  // A start tag that runs into the end tag ("<P</P>") wraps nothing.
  if (gt == std::string_view::npos || gt >= closingAt) return {};
  return std::string(text.substr(gt + 1, closingAt - gt - 1));
}

std::string RemoveAffix(std::string_view text, std::string_view affix, bool fromEnd) {
  if (text.empty() || affix.empty() || text.size() < affix.size()) return std::string(text);
  if (fromEnd) {
    if (EqualsIgnoringCase(text.substr(text.size() - affix.size()), affix)) {
      return std::string(text.substr(0, text.size() - affix.size()));
    }
  } else if (EqualsIgnoringCase(text.substr(0, affix.size()), affix)) {
    return std::string(text.substr(affix.size()));
  }
  return std::string(text);
}

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void WriteRegistryString(platform::RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view value) {
  platform::RegistryWriteString(root, keyPath, valueName, value);
}

void WriteRegistryDword(platform::RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                        std::uint32_t value) {
  platform::RegistryWriteDword(root, keyPath, valueName, value);
}

}  // namespace htmleditor
