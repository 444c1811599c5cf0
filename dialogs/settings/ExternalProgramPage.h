#pragma once
// CDlgAddExpPro: the page "外部程序" of the system settings sheet. A list of the outside programs
// by title (at most eleven), with the title, command line, start position, parameters and
// identifier of the selected one in edits; 添加, 删除 (a real entry only after a question), 上移,
// 下移 and 浏览 (a program chosen with the file picker). OK writes the valid entries into
// "外部程序" and "外部委托设置" of the application profile; nothing is written before.

#include <QtCore/QPointer>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "frame/ExternalPrograms.h"

class QListWidget;

namespace dialogs {

inline constexpr int kExternalProgramPageTemplate = 10020;

namespace external_page {
inline constexpr int kList = 10140;
inline constexpr int kAdd = 10009;
inline constexpr int kDelete = 10071;
inline constexpr int kUp = 10072;
inline constexpr int kDown = 10073;
inline constexpr int kTitle = 10141;
inline constexpr int kCommandLine = 10142;
inline constexpr int kBrowse = 10074;
inline constexpr int kStartPosition = 10143;
inline constexpr int kParameters = 10062;
inline constexpr int kIdentifier = 10144;
}  // namespace external_page

inline constexpr char kTooManyProgramsText[] = "最多只可以定义%d条！\t\n（建议您删除目前不常使用的快捷设置）";
inline constexpr char kProgramFileFilter[] =
    "Execute Files (*.exe *.bat *.com *.cmd *.sh);;ZQ Interface DLL Files (*.dll);;All Files (*)";

class CDlgAddExpPro : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  explicit CDlgAddExpPro(QWidget* parent = nullptr);
  ~CDlgAddExpPro() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void OnAdd();
  void OnDelete();
  // step -1 up, +1 down.
  void MoveEntry(int step);
  void OnBrowse();
  void OnSelChange();
  void OnEditChange();
  // Writes the rows' valid entries into the profile.
  void SaveEntries();

  QListWidget* List() const;
  int RowCount() const;
  frame::ExternalProgramEntry* EntryAt(int row) const;

  void OnOK() override;

  // The members the edits exchange with.
  std::string m_title;
  std::string m_commandLine;
  std::string m_startPosition;
  std::string m_parameters;
  std::string m_identifier;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnDestroy() override;

 private:
  // Reads the edits into the members (save) or the members into the edits.
  bool ReadControls();
  void UpdateControls();
  void ShowEntry(const frame::ExternalProgramEntry& entry);
  void CommitEdits(frame::ExternalProgramEntry& entry) const;
  int AppendRow(std::unique_ptr<frame::ExternalProgramEntry> entry);
  void SelectRow(int row);
  void FreeEntries();

  std::vector<std::unique_ptr<frame::ExternalProgramEntry>> m_entries;
  bool m_showing = false;
};

// Enters template 10020.
void RegisterExternalProgramTemplate();

}  // namespace dialogs
