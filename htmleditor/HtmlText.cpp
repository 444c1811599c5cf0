#include "htmleditor/HtmlText.h"

#include <QMetaType>
#include <QStringDecoder>
#include <QUrl>

#include "platform/Gbk.h"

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

namespace {

enum class FileEncoding { kUnknown, kUtf8, kGbk, kLatin1 };

bool IsWellFormedUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      c = b & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
    if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

// The charset the head names ("<meta charset=gbk>", "content=\"text/html; charset=gb2312\"").
FileEncoding DeclaredEncoding(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  std::string lower(head);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (std::size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 7)) {
    std::size_t i = at + 7;
    while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t')) ++i;
    if (i >= lower.size() || lower[i] != '=') continue;
    ++i;
    while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t' || lower[i] == '"' || lower[i] == '\'')) ++i;
    std::size_t end = i;
    while (end < lower.size() && ((lower[end] >= 'a' && lower[end] <= 'z') || (lower[end] >= '0' && lower[end] <= '9') ||
                                  lower[end] == '-' || lower[end] == '_')) {
      ++end;
    }
    const std::string name = lower.substr(i, end - i);
    if (name == "utf-8" || name == "utf8") return FileEncoding::kUtf8;
    if (name == "gbk" || name == "gb2312" || name == "gb18030" || name == "x-gbk" || name == "cp936" ||
        name == "windows-936" || name == "euc-cn") {
      return FileEncoding::kGbk;
    }
    if (name == "iso-8859-1" || name == "latin1" || name == "latin-1" || name == "us-ascii") return FileEncoding::kLatin1;
    return FileEncoding::kUnknown;  // a name this editor does not read: the bytes decide
  }
  return FileEncoding::kUnknown;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
  const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return text.toStdString();
}

}  // namespace

bool IsLinkAddress(const QString& address) {
  const QUrl url(address.trimmed());
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                           scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp"));
}

std::string DecodeHtmlFile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), true);
  switch (DeclaredEncoding(bytes)) {
    case FileEncoding::kUtf8: return std::string(bytes);
    case FileEncoding::kGbk: return platform::GbkToUtf8(bytes);
    case FileEncoding::kLatin1:
      return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
    case FileEncoding::kUnknown: break;
  }
  return IsWellFormedUtf8(bytes) ? std::string(bytes) : platform::GbkToUtf8(bytes);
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
