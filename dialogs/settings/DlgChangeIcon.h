#pragma once
// CDlgChangeIcon ("更改图标"): exports the program's icon to the user's home folder, and makes a
// copy of it ("NewFenno.ico" in the program folder) that carries the images of an icon file the
// user chose, an edited copy of the exported icon with the same images. A program of this
// platform carries no icon group of its own: its icon is its icon file, so the copy is an icon
// file and no executable is copied or changed. The program's windows show the copy at once, and
// from then on at every start.

#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kChangeIconTemplate = 10156;
inline constexpr std::uint32_t kCommandChangeIcon = 29934;
inline constexpr std::uint32_t kCommandChangeIconToo = 30129;
inline constexpr char kExportedIconName[] = "hqicon.ico";
inline constexpr char kChangedIconName[] = "NewFenno.ico";  // marketdata::kChangedIconFile

namespace change_icon {
inline constexpr int kPath = 10036;
inline constexpr int kBrowse = 10064;
inline constexpr int kExport = 10070;
inline constexpr int kNothing = 10071;
}  // namespace change_icon

// The message of a result of ReplaceProgramIcon for the new file and the chosen icon file.
std::string ChangeIconResultText(int result, const std::string& newFile, const std::string& iconFile);

class CDlgChangeIcon : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgChangeIcon(QWidget* parent = nullptr);

  const std::string& IconPath() const { return m_iconPath; }
  // Where 导出 writes: the user's home folder.
  static std::string ExportPath();
  // Where 更改 writes: the program folder.
  static std::string ChangedPath();

  void OnBrowse();
  void OnExport();
  void OnChange();

 protected:
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  std::string m_iconPath;
};

// 29934 (Ctrl+Alt+Shift+6) and 30129.
bool RunChangeIconDialog(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
