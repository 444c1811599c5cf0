#include "datamaint/DataSetupPage.h"

#include "childframe/CZQChildFrame.h"
#include "controls/OrvFileDialog.h"
#include "controls/dialogs/FolderBrowseDlg.h"
#include "datamaint/DataMaintTemplates.h"
#include "datamaint/DownloadData.h"
#include "frame/RegisteredMessages.h"

namespace datamaint {

const platform::CRuntimeClass CDataSetupData::kRuntimeClass =
    platform::MakeRuntimeClass<CDataSetupData>("CDataSetupData", &controls::COrvPropertyPage::kRuntimeClass);

namespace {

constexpr int kOwnFormatEntry = 0;
constexpr int kFinanceReportEntry = 2;
constexpr int kOtherEntry = 3;

}  // namespace

CDataSetupData::CDataSetupData() : controls::COrvPropertyPage(kDataSetupTemplate, 0) { RegisterDataMaintTemplates(); }

CDataSetupData::~CDataSetupData() = default;

void CDataSetupData::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kSetupPathEdit, m_path);
  controls::DDX_ControlEx(exchange, kKindList, m_kinds);
}

bool CDataSetupData::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  if (m_kinds.count() == 0) {
    for (int i = 0; i < kOfferedKinds; ++i) m_kinds.addItem(QString::fromUtf8(kInstallKinds[static_cast<std::size_t>(i)].text));
  }
  m_kinds.setCurrentIndex(0);
  // Only a choice of the user changes the entry: the label and the path follow it.
  connect(&m_kinds, &QComboBox::activated, this, [this](int) { OnKindChange(); });
  return true;
}

bool CDataSetupData::OnCommand(std::uint32_t id) {
  switch (id) {
    case kInstallButton: OnInstall(); return true;
    case kSetupBrowseButton: OnBrowse(); return true;
    default: return controls::COrvPropertyPage::OnCommand(id);
  }
}

void CDataSetupData::OnInstall() {
  const std::string path = m_path.text().toStdString();
  if (path.empty()) {
    // The chooser only fills the path: the user presses the button again to install.
    OnBrowse();
    return;
  }
  const int entry = m_kinds.currentIndex();
  if (entry < 0 || entry >= static_cast<int>(kInstallKinds.size())) return;
  const InstallKind& kind = kInstallKinds[static_cast<std::size_t>(entry)];
  SendRequest(MakeInstallRequest(kind.kindBit, path, kind.entryCode));
  CloseParentSheet(*this);
}

void CDataSetupData::SendRequest(const DataFileRequest& request) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), frame::DownloadDataMessage(), kSendInstall,
                        reinterpret_cast<platform::LParam>(&request));
}

std::string CDataSetupData::ChooseFolder() {
  std::string folder;
  controls::CFolderBrowseDlg chooser(&folder, this);
  return chooser.DoModal() == controls::kIdOk ? folder : std::string();
}

void CDataSetupData::OnBrowse() {
  const int entry = m_kinds.currentIndex();
  if (entry < 0) return;
  if (entry != kOwnFormatEntry && entry != kFinanceReportEntry && entry != kOtherEntry) {
    const std::string folder = ChooseFolder();
    if (!folder.empty()) m_path.setText(QString::fromStdString(folder));
    return;
  }
  controls::COrvFileDialogBase chooser(true, kDataExtension, "",
                                       controls::ofn::kHideReadOnly | controls::ofn::kOverwritePrompt,
                                       entry == kFinanceReportEntry ? kFinanceReportFilter : kInstallFilter, this);
  chooser.SetTitle(kOpenDataTitle);
  chooser.DoModal();
  m_path.setText(QString::fromStdString(chooser.GetPathName()));
}

void CDataSetupData::OnKindChange() {
  const int entry = m_kinds.currentIndex();
  if (entry < 0) return;
  m_path.clear();
  const bool file = entry == kOwnFormatEntry || entry == kFinanceReportEntry;
  SetDlgItemText(kSetupBrowseButton, file ? kFindFileLabel : kFindFolderLabel);
}

}  // namespace datamaint
