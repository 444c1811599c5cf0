#pragma once
// Free numbered file names in a folder ("srv1", "srv2", …) for files that the program adds.

#include <string>

namespace foundation {

// A name "<pathPrefix><n>" that no entry of the prefix's folder has yet: n is one more than the
// largest number that follows the prefix in the titles (names without extension) of the files
// that begin with it, or 1 when there are none; directories, "." and ".." are not counted.
std::string NextNumberedName(const std::string& pathPrefix);

}  // namespace foundation
