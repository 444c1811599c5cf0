// The colours and numbers of the table dialog are whatever the user typed: the colour text is
// either empty or "#" and six hexadecimal digits, and a new table's HTML is either nothing (rows or
// columns outside 1..100) or one whole TABLE of the asked size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "htmleditor/CHyperToolBar.h"

namespace {

bool TableValuesFuzzIsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::size_t TableValuesFuzzCount(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string colour = htmleditor::CHyperToolBar::NormalizeHtmlColor(bytes);
  if (!colour.empty() &&
      (colour.size() != 7 || colour[0] != '#' || !std::all_of(colour.begin() + 1, colour.end(), TableValuesFuzzIsHex))) {
    __builtin_trap();
  }
  // The input split into the dialog's texts at every "|".
  htmleditor::TableInsertValues values;
  std::string* fields[] = {&values.rows,        &values.columns,     &values.width,  &values.height, &values.cellSpacing,
                           &values.cellPadding, &values.border,      &values.borderColour, &values.bgColour};
  std::size_t field = 0;
  for (const char c : bytes) {
    if (c == '|') {
      if (++field == std::size(fields)) break;
    } else {
      fields[field]->push_back(c);
    }
  }
  values.rules = size > 0 ? static_cast<int>(data[0] % 6) - 1 : 0;
  const std::string html = htmleditor::CHyperToolBar::MakeInsertTableHtml(values);
  if (html.empty()) return 0;
  if (html.rfind("<TABLE ", 0) != 0 || html.size() < 8 || html.compare(html.size() - 8, 8, "</TABLE>") != 0) {
    __builtin_trap();
  }
  const std::size_t rows = TableValuesFuzzCount(html, "<TR>");
  const std::size_t cells = TableValuesFuzzCount(html, "<TD>");
  if (rows < 1 || rows > 100 || cells % rows != 0 || cells / rows < 1 || cells / rows > 100) __builtin_trap();
  return 0;
}
