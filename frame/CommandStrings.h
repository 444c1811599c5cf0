#pragma once
// The program's string table of command texts: the short text that a tool-bar button shows and
// its tip gives, by command number. The start-up installs it as the string table's look-up.

#include <optional>
#include <string>

namespace frame {

std::optional<std::string> CommandString(int id);

}  // namespace frame
