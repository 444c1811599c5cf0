#include "platform/ProgramFolder.h"

#include <filesystem>
#include <mutex>

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_folder;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return WithSlash(std::filesystem::current_path().string());
  return WithSlash(exe.parent_path().string());
}

}  // namespace

std::string ProgramFolder() {
  std::lock_guard lock(g_folderMutex);
  if (g_folder.empty()) g_folder = ExecutableFolder();
  return g_folder;
}

void SetProgramFolder(const std::string& folder) {
  std::lock_guard lock(g_folderMutex);
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(folder, ec);
  g_folder = WithSlash(ec ? folder : absolute.lexically_normal().string());
}

}  // namespace platform
