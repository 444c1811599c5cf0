#pragma once
// CDataOutput: the dialog "导出文件" with which a page asks where, and as which of up to three kinds
// (text, spreadsheet, picture), to export what it shows. It gives a full file path and the index
// of the chosen kind's tab; the page writes the file.

#include <string>
#include <vector>

#include "controls/OrvTabCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace datamaint {

inline constexpr int kDataOutputTemplate = 464;
inline constexpr int kKindTabs = 1100;
inline constexpr int kOutputNameEdit = 1379;
inline constexpr int kOutputBrowseButton = 1603;
inline constexpr int kOutputNote = 1034;

// Bits of the kinds mask.
inline constexpr int kExportText = 1;
inline constexpr int kExportSpreadsheet = 2;
inline constexpr int kExportPicture = 4;
// The mask of the page views.
inline constexpr int kPageExportKinds = kExportText | kExportSpreadsheet | kExportPicture;

inline constexpr char kEnterFileNameText[] = "请输入文件名";
inline constexpr char kEnterValidFileNameText[] = "请输入合法文件名";
inline constexpr char kDefaultExportName[] = "ZQ";

class CDataOutput : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDataOutput(QWidget* parent, int kinds);
  ~CDataOutput() override;

  // After IDOK: the full path and the index of the chosen tab.
  const std::string& FileName() const { return m_fileName; }
  int KindIndex() const { return m_kindIndex; }
  const std::vector<std::string>& Extensions() const { return m_extensions; }
  controls::COrvTabCtrl& KindTabs() { return m_tabs; }

  void OnSelChangeKind();
  void OnBrowse();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  bool IsValidTab(int index) const { return index >= 0 && index < static_cast<int>(m_extensions.size()); }
  // The program folder, "ZQ" and the tab's extension.
  std::string DefaultName(int index) const;

  std::string m_fileName;
  controls::COrvTabCtrl m_tabs;
  int m_kindIndex = 0;
  int m_kinds = 0;
  std::vector<std::string> m_extensions;
};

// The file filter of an extension: text, spreadsheet, or pictures for any other.
std::string ExportFilterOf(const std::string& extension);

}  // namespace datamaint
