#pragma once
// The formula source files of the formula library: "*.fml" files (GBK on disk) in the program's
// formula source folder, each holding any number of formulas written in the formula language.
//
//   [NAME]               starts a formula; the name is trimmed
//   类型=TECH            optional: TECH (default), EXPLORER, SYSTEM or KCOLOR
//   主图=1               optional: a TECH formula drawn over the main chart
//   说明=...             optional: the description shown with the name
//   用法=...             optional: the usage notes
//   ...                  the formula text, up to the next line that begins with '['
//
// Header lines follow the "[NAME]" line directly; a line beginning with ';' among them is a
// comment. Lines before the first "[NAME]" are comments too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formula {
class CFormulaNameMap;
}

namespace teskel {

struct FormulaSource {
  std::string name;
  std::uint8_t kind = 1;      // the kind byte of the formula
  bool mainChart = false;     // drawn over the main chart (TECH only)
  std::string description;
  std::string notes;
  std::string text;           // the formula text, lines joined with CR LF
  int line = 0;               // the line of "[NAME]" in its file, from 1
};

// The formulas of a file's text (UTF-8). A formula without a name, of an unknown kind or without
// text is left out with a line in problems.
std::vector<FormulaSource> ParseFormulaSet(std::string_view text, std::vector<std::string>* problems);

// Compiles each formula and stores it in the map as a value node under its full name (the kind's
// key character and the name); a formula that does not compile, or whose full name the map holds
// already, is left out with a line in problems. The number stored.
int CompileFormulaSet(const std::vector<FormulaSource>& sources, formula::CFormulaNameMap& map,
                      std::vector<std::string>* problems);

// Every "*.fml" file of the folder, in name order; a file that cannot be read, or that gives no
// formula (empty, or damaged past reading), is named in problems, the latter also in barren. The
// number of formulas stored.
int LoadFormulaFolder(const std::string& folder, formula::CFormulaNameMap& map,
                      std::vector<std::string>* problems, std::vector<std::string>* barren = nullptr);

// The text of a formula file holding the formulas (UTF-8): ParseFormulaSet reads it back as they are.
std::string FormatFormulaSet(const std::vector<FormulaSource>& sources);

// A formula source file with the formulas read from it.
struct FormulaFile {
  std::string path;
  std::vector<FormulaSource> sources;
};
// Every "*.fml" file of the folder with its formulas, in name order.
std::vector<FormulaFile> ReadFormulaFolder(const std::string& folder, std::vector<std::string>* problems);
// Writes the file whole (GBK), through a temporary file renamed into place; false when it could not
// be written (the file on disk is then as it was).
bool WriteFormulaFile(const FormulaFile& file);

// The kind word of a file for a kind byte ("TECH", "EXPLORER", "SYSTEM", "KCOLOR").
std::string KindWord(std::uint8_t kind);
// Whether a typed name can name a formula: not empty, at most 32 bytes, no blank at either end,
// no '[', ']', ';' or line break, and made of letters, digits, '_' and non-ASCII characters.
bool IsValidFormulaName(std::string_view name);

}  // namespace teskel
