#pragma once
// "FunctionHelp.cfg" in the settings folder: one section per built-in (its upper-case name) with
// the keys NAME (one-line description), NAME0 (help text) and NAME1 (call template). A missing
// file, section or key reads as an empty text; a value is cut to 1023 bytes as stored.

#include <string>

namespace formula {

// The path of the help file below the program folder.
std::string FunctionHelpPath();
std::string ReadFunctionHelp(const std::string& section, const std::string& key);

}  // namespace formula
