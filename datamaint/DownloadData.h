#pragma once
// The data-management sheet "数据管理" (系统 → 数据维护, command 30026) with the build and install
// pages, and the data-path dialog "数据路径" in which the server-data download lets the operator
// choose its two data folders and five options.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "controls/dialogs/PropertyBases.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace datamaint {

class CDataBuildData;
class CDataSetupData;

inline constexpr std::uint32_t kCommandDataMaintenance = 30026;
inline constexpr char kDataManagementCaption[] = "数据管理";
inline constexpr char kQuitButtonText[] = "退出";

// Sends WM_CLOSE to the sheet a page stands in: a page that has handed on its request ends the sheet.
void CloseParentSheet(controls::CPropertyPage& page);

// The sheet keeps its pages and deletes them when its window goes; it shows no Apply and no OK
// button, and its Cancel reads "退出".
class CDownloadData : public controls::CZQPropertySheetBase {
  Q_OBJECT
 public:
  CDownloadData(const std::string& caption, QWidget* parent, int selectPage = 0);
  ~CDownloadData() override;

  // Makes the build page and the install page, in that order, and opens on the first.
  void AddDataPages();
  CDataBuildData* BuildPage() const { return m_buildPage.get(); }
  CDataSetupData* SetupPage() const { return m_setupPage.get(); }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<CDataSetupData> m_setupPage;
  std::unique_ptr<CDataBuildData> m_buildPage;
};

// Runs the sheet for a page frame (the command's work).
bool RunDataManagement(childframe::CZQChildFrame& frame, std::uint32_t command);

inline constexpr int kDataDownPathTemplate = 10207;
inline constexpr int kTodayDirEdit = 10036;
inline constexpr int kHistoryDirEdit = 10037;
inline constexpr int kChooseTodayButton = 10070;
inline constexpr int kChooseHistoryButton = 10071;
inline constexpr int kForwardCheck = 10177;
inline constexpr int kNoTodayFillCheck = 10178;
inline constexpr int kOtherLayoutCheck = 10179;
inline constexpr int kLargeHistoryCheck = 10180;
inline constexpr int kTicksCheck = 10181;
inline constexpr char kChooseDirectoryTitle[] = "请选择目录。";

// The caller sets the members, runs the dialog and reads them back after IDOK; Cancel leaves them.
class CDataDownPath : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDataDownPath(QWidget* parent);
  ~CDataDownPath() override;

  std::string m_todayDirectory;
  std::string m_historyDirectory;
  int m_forward = 0;
  int m_noTodayFill = 0;
  int m_ticks = 0;
  int m_otherLayout = 0;
  int m_largeHistory = 0;

  void OnChooseTodayDir();
  void OnChooseHistoryDir();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  // The folder chooser "请选择目录。": the chosen folder with a trailing '/', or empty when cancelled.
  virtual std::string ChooseFolder();

 private:
  void ChooseInto(int editId);
};

}  // namespace datamaint
