// Escaped text, addresses and paragraph wrappers may be any bytes (a document read out of the page,
// a stored text, a link address): the decoders stay within their input, never fail, and escaping
// the decoded text gives ASCII that decodes to the same text again (up to a zero character).

#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>

#include "htmleditor/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = htmleditor::DecodeCharEntities(bytes);
  // Every byte or reference gives at most one character of at most three UTF-8 bytes (a pair of
  // references at most four bytes for the two).
  if (text.size() > 3 * size) __builtin_trap();
  // Escaping ends at a zero character, as the page's strings do.
  const std::string whole = text.substr(0, text.find('\0'));
  const std::string escaped = htmleditor::BstrToEscapedText(QString::fromStdString(whole));
  for (const char c : escaped) {
    if (static_cast<unsigned char>(c) > 126) __builtin_trap();
  }
  // "&" stays itself in the escaped text, so a text holding one may read back as another reference.
  if (whole.find('&') == std::string::npos && htmleditor::DecodeCharEntities(escaped) != whole) __builtin_trap();
  if (htmleditor::UrlDecode(bytes).size() > size) __builtin_trap();
  if (htmleditor::StripTagWrapper(bytes, "P").size() > size) __builtin_trap();
  if (htmleditor::RemoveAffix(bytes, "&nbsp;", true).size() > size) __builtin_trap();
  return 0;
}
