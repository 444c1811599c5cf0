#pragma once
// Free numbered file names in a folder ("srv1", "srv2", …) for files that the program adds, and
// the title and extension of a bare file name.

#include <string>
#include <string_view>

namespace foundation {

// A name "<pathPrefix><n>" that no entry of the prefix's folder has yet: n is one more than the
// largest number that follows the prefix in the titles (names without extension) of the files
// that begin with it, or 1 when there are none; directories, "." and ".." are not counted.
std::string NextNumberedName(const std::string& pathPrefix);

// The name given for a file name that cannot be one: empty, "." or "..", or holding any of
// \ / : * " < > | or a zero byte (so a name never leads out of its folder).
inline constexpr std::string_view kFallbackFileTitle = "临时";
inline constexpr std::string_view kFallbackFileExtension = "tmp";

// Splits a bare file name into its title (the name without its extension) and its extension
// (after the last dot, without the dot; empty when there is none). A name that cannot be one
// gives "临时" and "tmp".
void SplitFileTitle(std::string_view name, std::string& title, std::string& extension);

// A bare file name that no entry of the folder has: the name itself when it is free, else
// "%s%i.%s" of its title, n and its extension for n = 1, 2, 3, … up to the first free one. A name
// that cannot be one is replaced by "临时.tmp" first. An empty folder is the current folder.
std::string MakeUniqueFileName(std::string_view folder, std::string_view name);

}  // namespace foundation
