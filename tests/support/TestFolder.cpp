#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ProgramFolder.h"

namespace testsupport {

std::string ProgramFolder() { return platform::ProgramFolder(); }

std::string WriteFile(const std::string& relativePath, const std::string& bytes) {
  const std::string path = ProgramFolder() + relativePath;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string SourceDir() {
  const char* dir = std::getenv("TERMINAL_SOURCE_DIR");
  return dir ? std::string(dir) : std::string(TERMINAL_SOURCE_DIR_DEFAULT);
}

}  // namespace testsupport
