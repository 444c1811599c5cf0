#include "datamaint/DownloadData.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "childframe/CZQChildFrame.h"
#include "datamaint/DataBuildPage.h"
#include "datamaint/DataMaintTemplates.h"
#include "datamaint/DataSetupPage.h"
#include "frame/CMainFrame.h"
#include "frame/FolderChooser.h"

namespace datamaint {
namespace {

bool IsTicked(const controls::CTemplateWnd& dialog, int id) {
  const auto* box = qobject_cast<const QCheckBox*>(dialog.GetDlgItem(id));
  return box != nullptr && box->isChecked();
}

void Tick(controls::CTemplateWnd& dialog, int id, int value) {
  if (auto* box = qobject_cast<QCheckBox*>(dialog.GetDlgItem(id))) box->setChecked(value != 0);
}

}  // namespace

void CloseParentSheet(controls::CPropertyPage& page) {
  if (auto* sheet = qobject_cast<platform::Window*>(page.parentWidget())) {
    platform::SendMessage(sheet->Handle(), platform::kMsgClose, 0, 0);
  }
}

// ---- CDownloadData ----

CDownloadData::CDownloadData(const std::string& caption, QWidget* parent, int selectPage)
    : controls::CZQPropertySheetBase(caption, parent, selectPage) {}

CDownloadData::~CDownloadData() = default;

void CDownloadData::AddDataPages() {
  m_buildPage = std::make_unique<CDataBuildData>();
  m_setupPage = std::make_unique<CDataSetupData>();
  AddPage(m_buildPage.get());
  AddPage(m_setupPage.get());
  SetActivePage(0);
}

bool CDownloadData::OnInitDialog() {
  const bool result = controls::CZQPropertySheetBase::OnInitDialog();
  // Each page runs its own job: the sheet has nothing to apply or confirm, only to leave.
  for (const int id : {controls::kIdOk, controls::kIdApplyNow}) {
    if (QWidget* button = GetDlgItem(id)) button->hide();
  }
  SetDlgItemText(controls::kIdCancel, kQuitButtonText);
  // The focus starts on the build page's list, not on "退出": Enter then leaves the sheet open.
  if (m_buildPage != nullptr && m_buildPage->IsCreated()) {
    if (QWidget* list = m_buildPage->GetDlgItem(kBuildTypeList)) {
      list->setFocus(Qt::OtherFocusReason);
      // The focus is set: the base would move it on to the next control.
      return false;
    }
  }
  return result;
}

bool CDownloadData::OnCommand(std::uint32_t id) {
  // Enter comes here as OK: the sheet stays.
  if (id == controls::kIdOk) return true;
  return controls::CZQPropertySheetBase::OnCommand(id);
}

void CDownloadData::OnDestroy() {
  controls::CZQPropertySheetBase::OnDestroy();
  // The pages go with the window; deferred, as the window may still be walking its children.
  if (m_buildPage) m_buildPage.release()->deleteLater();
  if (m_setupPage) m_setupPage.release()->deleteLater();
}

bool RunDataManagement(childframe::CZQChildFrame&, std::uint32_t) {
  CDownloadData sheet(kDataManagementCaption, CMainFrame::Instance(), 0);
  sheet.AddDataPages();
  sheet.DoModal();
  return true;
}

// ---- CDataDownPath ----

CDataDownPath::CDataDownPath(QWidget* parent) : controls::COrvBaseDialog(kDataDownPathTemplate, parent) {
  RegisterDataMaintTemplates();
}

CDataDownPath::~CDataDownPath() = default;

void CDataDownPath::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  if (exchange.m_bSaveAndValidate) {
    m_todayDirectory = GetDlgItemText(kTodayDirEdit);
    m_historyDirectory = GetDlgItemText(kHistoryDirEdit);
    m_noTodayFill = IsTicked(*this, kNoTodayFillCheck) ? 1 : 0;
    m_otherLayout = IsTicked(*this, kOtherLayoutCheck) ? 1 : 0;
    m_ticks = IsTicked(*this, kTicksCheck) ? 1 : 0;
  } else {
    SetDlgItemText(kTodayDirEdit, m_todayDirectory);
    SetDlgItemText(kHistoryDirEdit, m_historyDirectory);
    Tick(*this, kNoTodayFillCheck, m_noTodayFill);
    Tick(*this, kOtherLayoutCheck, m_otherLayout);
    Tick(*this, kTicksCheck, m_ticks);
  }
}

bool CDataDownPath::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  Tick(*this, kLargeHistoryCheck, m_largeHistory);
  // Forwarding is chosen anew every time.
  Tick(*this, kForwardCheck, 0);
  return true;
}

bool CDataDownPath::OnCommand(std::uint32_t id) {
  switch (id) {
    case kChooseTodayButton: OnChooseTodayDir(); return true;
    case kChooseHistoryButton: OnChooseHistoryDir(); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDataDownPath::OnOK() {
  if (!UpdateData(true)) return;
  m_forward = IsTicked(*this, kForwardCheck) ? 1 : 0;
  m_noTodayFill = IsTicked(*this, kNoTodayFillCheck) ? 1 : 0;
  m_ticks = IsTicked(*this, kTicksCheck) ? 1 : 0;
  m_otherLayout = IsTicked(*this, kOtherLayoutCheck) ? 1 : 0;
  m_largeHistory = IsTicked(*this, kLargeHistoryCheck) ? 1 : 0;
  EndDialog(controls::kIdOk);
}

std::string CDataDownPath::ChooseFolder() {
  return frame::BrowseForFolder(kChooseDirectoryTitle, frame::kBrowseEditBox | frame::kBrowseNewStyle);
}

void CDataDownPath::ChooseInto(int editId) {
  const std::string folder = ChooseFolder();
  if (!folder.empty()) SetDlgItemText(editId, folder);
}

void CDataDownPath::OnChooseTodayDir() { ChooseInto(kTodayDirEdit); }
void CDataDownPath::OnChooseHistoryDir() { ChooseInto(kHistoryDirEdit); }

}  // namespace datamaint
