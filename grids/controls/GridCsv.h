#pragma once
// The comma-separated text of a grid's files: one line per row, fields joined by ","; a field
// holding a comma, a quote or a line break is quoted ("" for a quote inside), so that it reads
// back as one field. Reading takes any bytes: lines of any length, quoted or not, within bounds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace grids {

// What a load takes at most: the file, the fields of a line, the cells of the whole table.
inline constexpr std::size_t kMaxCsvFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxCsvColumns = 256;
inline constexpr std::size_t kMaxCsvCells = 1'000'000;

using CsvTable = std::vector<std::vector<std::string>>;

// The fields as one line, without its line end.
std::string FormatCsvLine(const std::vector<std::string>& fields);

// The lines of a text and their fields. A line ends at "\n" (a "\r" before it is dropped); an
// empty field between two commas is an empty text, a comma before the line end gives an empty
// last field; a final line end starts no further line. Fields beyond kMaxCsvColumns are dropped
// and lines stop once kMaxCsvCells cells are read.
CsvTable ParseCsv(std::string_view text);

}  // namespace grids
