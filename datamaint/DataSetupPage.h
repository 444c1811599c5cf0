#pragma once
// CDataSetupData: the page "安装数据" of the data-management sheet. The user picks the kind of data
// and a file or folder; "执行安装(&T)..." hands an install request to the active page frame, whose
// task runner installs it into the local data store and reports. The page writes nothing itself.

#include <QtWidgets/QComboBox>
#include <array>
#include <cstdint>
#include <string>

#include "controls/OrvEdit.h"
#include "controls/dialogs/PropertyBases.h"
#include "datamaint/DataFileRequest.h"

namespace datamaint {

inline constexpr int kDataSetupTemplate = 108;
inline constexpr int kKindList = 1005;
inline constexpr int kSetupPathEdit = 1006;
inline constexpr int kInstallButton = 1007;
inline constexpr int kSetupBrowseButton = 1010;
inline constexpr int kSetupNote = 10114;

inline constexpr char kOpenDataTitle[] = "打开数据文件";
inline constexpr char kFindFileLabel[] = "查找文件...";
inline constexpr char kFindFolderLabel[] = "查找路径...";
inline constexpr char kInstallFilter[] =
    "鼎川格式数据 (*.dfx,*.day,*.nmn,*.dat,*.dad,*.zip)|*.dfx;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
inline constexpr char kFinanceReportFilter[] = "鼎川财务报表分析数据 (*.dat)|*.dat|所有文件 (*.*)|*.*||";

// One entry of the kind list: its text, the kind bit of the request and the entry code.
struct InstallKind {
  const char* text;
  std::uint16_t kindBit;
  std::uint8_t entryCode;
};
// The kinds by entry. The list offers the first two; the page handles the others when the list
// is given them.
inline constexpr std::array<InstallKind, 4> kInstallKinds = {{
    {"本系统数据格式", kInstallOwnFormat, 0},
    {"稷羽数据格式", kInstallFolder, 1},
    {"财务报表分析数据", kInstallFinanceReport, 3},
    {"其他数据格式", kInstallOther, 3},
}};
inline constexpr int kOfferedKinds = 2;

class CDataSetupData : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  CDataSetupData();
  ~CDataSetupData() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void OnInstall();
  void OnBrowse();
  void OnKindChange();

  QComboBox& KindList() { return m_kinds; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  // The folder chooser for folder kinds: the chosen folder, or empty when cancelled. Tests put a
  // chooser of their own in its place.
  virtual std::string ChooseFolder();
  // Hands the request to the active page frame (nothing without one).
  virtual void SendRequest(const DataFileRequest& request);

 private:
  controls::COrvEdit m_path;
  QComboBox m_kinds;
};

}  // namespace datamaint
