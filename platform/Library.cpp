#include "platform/Library.h"

#include <dlfcn.h>

#include <filesystem>
#include <utility>

#include "platform/ProgramFolder.h"

namespace platform {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = end[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

std::string LoaderError(const std::string& fallback) {
  const char* text = dlerror();
  return text != nullptr ? std::string(text) : fallback;
}

}  // namespace

Library::~Library() { Unload(); }

Library::Library(Library&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    Unload();
    m_handle = std::exchange(other.m_handle, nullptr);
    m_path = std::move(other.m_path);
    m_error = std::move(other.m_error);
  }
  return *this;
}

std::string Library::FileNameFor(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return {};
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return {};
  std::string file(name);
  if (EndsWithNoCase(file, ".dll")) {
    file.resize(file.size() - 4);
    if (file.empty()) return {};
    file += ".so";
  } else if (!EndsWithNoCase(file, ".so")) {
    file += ".so";
  }
  return file;
}

bool Library::Load(std::string_view name, const std::string& folder) {
  Unload();
  const std::string file = FileNameFor(name);
  if (file.empty()) {
    m_error = "not a plain library file name: " + std::string(name);
    return false;
  }
  std::string base = folder.empty() ? ProgramFolder() : folder;
  if (base.back() != '/') base.push_back('/');
  const std::string path = base + file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    m_error = "library not found: " + path;
    return false;
  }
  dlerror();
  // A path with a '/' makes the loader take exactly this file.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    m_error = LoaderError("cannot load library: " + path);
    return false;
  }
  m_handle = handle;
  m_path = path;
  m_error.clear();
  return true;
}

void Library::Unload() {
  if (m_handle != nullptr) dlclose(m_handle);
  m_handle = nullptr;
  m_path.clear();
}

void* Library::Symbol(const std::string& exportName) {
  if (m_handle == nullptr) {
    m_error = "no library loaded for export " + exportName;
    return nullptr;
  }
  dlerror();
  void* address = dlsym(m_handle, exportName.c_str());
  if (address == nullptr) {
    m_error = LoaderError("missing export " + exportName);
    return nullptr;
  }
  m_error.clear();
  return address;
}

}  // namespace platform
