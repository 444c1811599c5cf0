#pragma once
// COrvFileDialogBase: the program's open and save dialog. It is built as the system's code builds
// it (open or save, default extension, proposed file name, flags, a filter in the "text|pattern|"
// form, parent), may be given a title and a start folder, runs modally and then gives the path.

#include <QtCore/QPointer>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace controls {

// The flags the program passes.
namespace ofn {
inline constexpr std::uint32_t kOverwritePrompt = 0x00000002;
inline constexpr std::uint32_t kHideReadOnly = 0x00000004;
inline constexpr std::uint32_t kAllowMultiSelect = 0x00000200;
inline constexpr std::uint32_t kPathMustExist = 0x00000800;
inline constexpr std::uint32_t kFileMustExist = 0x00001000;
}  // namespace ofn

// Turns a filter of "text|pattern|text|pattern||" pairs into the picker's "text (pattern);;..." form.
std::string PickerFilterOf(const std::string& filter);

class COrvFileDialogBase {
 public:
  COrvFileDialogBase(bool open, const std::string& defaultExtension, const std::string& fileName,
                     std::uint32_t flags, const std::string& filter, QWidget* parent = nullptr);
  virtual ~COrvFileDialogBase();

  void SetTitle(const std::string& title) { m_title = title; }
  void SetInitialFolder(const std::string& folder) { m_folder = folder; }
  void SetFileName(const std::string& name) { m_fileName = name; }

  // 1 (OK) with a chosen file, 2 (Cancel) otherwise.
  virtual int DoModal();

  // The chosen file: whole path, name, name without extension, extension, folder.
  std::string GetPathName() const;
  std::string GetFileName() const;
  std::string GetFileTitle() const;
  std::string GetFileExt() const;
  std::string GetFolderPath() const;
  // Every chosen file (several with kAllowMultiSelect).
  const std::vector<std::string>& GetPathNames() const { return m_paths; }

 private:
  bool m_open;
  std::string m_defaultExtension;
  std::string m_fileName;
  std::uint32_t m_flags;
  std::string m_filter;
  QPointer<QWidget> m_parent;
  std::string m_title;
  std::string m_folder;
  std::vector<std::string> m_paths;
};

}  // namespace controls
