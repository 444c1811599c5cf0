#pragma once
// The text conversions of the editor's document model. Text read out of the page comes back as
// pure ASCII in which every UTF-16 unit above 126 is the reference "&#x%04X;" (escaped text); it
// turns back into the program's text (UTF-8) only when it leaves the editor. Also: values of the
// page as text, trimming of a paragraph wrapper and of an affix, percent-decoding, and two writers
// of the registry stand-in. Pure functions, safe on any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <QString>
#include <QVariant>

#include "platform/Registry.h"

namespace htmleditor {

// Writes `source` into `destination` as escaped text: a unit of 126 or less as one byte, any other
// as the eight characters "&#x%04X;". Stops at the end of the source, at a zero unit, or when fewer
// than nine bytes are left; then writes a terminating zero (when there is room for it).
// `unitsUsed` receives the number of units consumed, `bytesWritten` the bytes written without the zero.
void EncodeCharEntity(std::u16string_view source, std::span<char> destination, std::size_t& unitsUsed,
                      std::size_t& bytesWritten);

// The whole string as escaped text (empty for an empty or null string).
std::string BstrToEscapedText(const QString& text);

// Escaped text back to the program's text: each "&#x" whose eighth character from the "&" is ";"
// becomes the UTF-16 unit of its four hexadecimal digits (a digit that is none counts as 0), every
// other byte the unit of its value; a zero byte ends the text. Pairs of surrogate units join into
// one character; a lone surrogate becomes U+FFFD.
std::string DecodeCharEntities(std::string_view escaped);

// A value of the page as text: an integer its decimal digits, a boolean "-1" (true) or "0" (false),
// a string itself; anything else (null, a fraction, a list) empty text.
std::string VariantToText(const QVariant& value);

// The text trimmed of blanks, tabs and line ends; when it is wrapped in the start tag of `tag` (with
// any attributes) and its end tag, compared without regard to case, only what lies between them.
std::string StripTagWrapper(std::string_view html, std::string_view tag);

// The text without `affix` at its end (fromEnd) or start, compared without regard to case; the text
// unchanged when it does not carry the affix or either is empty.
std::string RemoveAffix(std::string_view text, std::string_view affix, bool fromEnd);

// The text of an HTML file's bytes (UTF-8): the encoding is that of its byte-order mark (UTF-8,
// UTF-16 in either order), else that named by the charset of its head (the first 4 KB: "utf-8",
// the GBK family "gbk", "gb2312", "gb18030", "cp936", or Latin-1), else UTF-8 when the bytes are
// well-formed UTF-8 and GBK otherwise. A mark is not part of the text.
std::string DecodeHtmlFile(std::string_view bytes);

// Whether the text may be a link's address: one of the web (http, https, ftp) or of mail; a
// script address never is.
bool IsLinkAddress(const QString& address);

// "%" and two hexadecimal digits become that byte; any other "%" stays, as does "+".
std::string UrlDecode(std::string_view text);

// Create or open the key and write the value; failures are ignored.
void WriteRegistryString(platform::RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view value);
void WriteRegistryDword(platform::RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                        std::uint32_t value);

}  // namespace htmleditor
