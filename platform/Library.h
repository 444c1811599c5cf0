#pragma once
// Run-time libraries: an outside library loaded from the program folder by its system name, with
// its exports bound by name.
//
// A library named "Palomi.dll" is the file "Palomi.so" in the program folder; it is looked for
// nowhere else (not on the loader's search path, not in the working folder), so no other file of
// that name can take its place. A library that is missing, or lacks an export, is reported through
// the return values and ErrorText; the caller decides whether its feature goes or the program
// stops.

#include <string>
#include <string_view>

namespace platform {

class Library {
 public:
  Library() = default;
  ~Library();  // unloads
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The file name of a library on this system: a trailing ".dll" (any case) becomes ".so", a name
  // without either gets ".so". Empty when the name is empty, "." or "..", or holds a folder
  // separator or a NUL.
  static std::string FileNameFor(std::string_view name);

  // Loads the library `name` from `folder` (empty: the program folder), after unloading the one
  // held before. false, with ErrorText set, when the name is not a plain file name or the file is
  // missing or cannot be loaded.
  bool Load(std::string_view name, const std::string& folder = {});
  void Unload();
  bool IsLoaded() const { return m_handle != nullptr; }

  // The address of an export; null, with ErrorText set, when nothing is loaded or the export is
  // missing. Bind gives it the export's function type.
  void* Symbol(const std::string& exportName);
  template <class Function>
  Function* Bind(const std::string& exportName) {
    return reinterpret_cast<Function*>(Symbol(exportName));
  }

  // The path of the loaded file; empty when nothing is loaded.
  const std::string& Path() const { return m_path; }
  // Why the last Load or Symbol failed; empty after a success.
  const std::string& ErrorText() const { return m_error; }

 private:
  void* m_handle = nullptr;
  std::string m_path;
  std::string m_error;
};

}  // namespace platform
