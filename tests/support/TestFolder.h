#pragma once
// Test helpers: every test runs in its own temporary program folder, removed after the test.

#include <string>

namespace testsupport {

// The current test's program folder (with a trailing '/').
std::string ProgramFolder();

// Writes bytes to a file below the program folder, creating folders; returns the full path.
std::string WriteFile(const std::string& relativePath, const std::string& bytes);

// Reads a whole file; an empty string when it does not exist.
std::string ReadFile(const std::string& path);

bool FileExists(const std::string& path);

// The source tree's root (for golden data under tests/<folder>/data).
std::string SourceDir();

}  // namespace testsupport
