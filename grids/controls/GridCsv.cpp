#include "grids/controls/GridCsv.h"

namespace grids {

std::string FormatCsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (const char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

CsvTable ParseCsv(std::string_view text) {
  CsvTable table;
  std::size_t cells = 0;
  std::size_t at = 0;
  while (at < text.size() && cells < kMaxCsvCells) {
    std::vector<std::string> fields;
    bool lineEnded = false;
    while (!lineEnded) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        // A quoted field: up to the closing quote, "" standing for one quote.
        ++at;
        while (at < text.size()) {
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += text[at++];
        }
      }
      // The plain part (all of an unquoted field; after a closing quote, what follows it).
      const std::size_t stop = text.find_first_of(",\n", at);
      const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
      field.append(text.substr(at, end - at));
      at = end;
      if (at >= text.size() || text[at] == '\n') {
        if (!field.empty() && field.back() == '\r') field.pop_back();
        lineEnded = true;
      }
      if (fields.size() < kMaxCsvColumns) fields.push_back(std::move(field));
      if (at < text.size()) ++at;  // the separator
    }
    cells += fields.size();
    table.push_back(std::move(fields));
  }
  return table;
}

}  // namespace grids
