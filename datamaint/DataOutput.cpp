#include "datamaint/DataOutput.h"

#include <QtCore/QString>
#include <array>

#include "controls/OrvFileDialog.h"
#include "datamaint/DataMaintTemplates.h"
#include "foundation/ProgramPaths.h"
#include "platform/MessageBox.h"

namespace datamaint {
namespace {

struct ExportKind {
  int bit;
  const char* tab;
  const char* extension;
};
constexpr std::array<ExportKind, 3> kExportKinds = {{
    {kExportText, "文本文件", ".txt"},
    {kExportSpreadsheet, "Excel文件", ".xls"},
    {kExportPicture, "图形文件", ".bmp"},
}};
constexpr std::array<const char*, 3> kAcceptedExtensions = {"txt", "xls", "bmp"};

}  // namespace

std::string ExportFilterOf(const std::string& extension) {
  if (extension == ".txt") return "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||";
  if (extension == ".xls") return "Excel Files(*.xls)|*.xls|All Files(*.*)|*.*||";
  return "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||";
}

CDataOutput::CDataOutput(QWidget* parent, int kinds)
    : controls::COrvBaseDialog(kDataOutputTemplate, parent), m_kinds(kinds) {
  RegisterDataMaintTemplates();
}

CDataOutput::~CDataOutput() = default;

void CDataOutput::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kKindTabs, m_tabs);
}

std::string CDataOutput::DefaultName(int index) const {
  return foundation::GetAppDirectory() + kDefaultExportName + m_extensions[static_cast<std::size_t>(index)];
}

bool CDataOutput::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_tabs.DeleteAllItems();
  m_extensions.clear();
  for (const ExportKind& kind : kExportKinds) {
    if ((m_kinds & kind.bit) == 0) continue;
    m_tabs.InsertItem(m_tabs.GetItemCount(), kind.tab);
    m_extensions.emplace_back(kind.extension);
  }
  m_tabs.SetCurSel(0);
  // The first kind offered; a picture when none is.
  const std::string first = m_extensions.empty() ? std::string(".bmp") : m_extensions.front();
  SetDlgItemText(kOutputNameEdit, foundation::GetAppDirectory() + kDefaultExportName + first);
  connect(&m_tabs, &controls::CTabCtrl::selectionChanged, this, [this](int) { OnSelChangeKind(); });
  return true;
}

bool CDataOutput::OnCommand(std::uint32_t id) {
  if (id == kOutputBrowseButton) {
    OnBrowse();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void CDataOutput::OnSelChangeKind() {
  m_kindIndex = m_tabs.GetCurSel();
  m_fileName = foundation::GetAppDirectory();
  if (!IsValidTab(m_kindIndex)) return;
  m_fileName = DefaultName(m_kindIndex);
  SetDlgItemText(kOutputNameEdit, m_fileName);
}

void CDataOutput::OnBrowse() {
  if (!IsValidTab(m_kindIndex)) return;
  const std::string& extension = m_extensions[static_cast<std::size_t>(m_kindIndex)];
  controls::COrvFileDialogBase chooser(false, extension.substr(1), kDefaultExportName, controls::ofn::kHideReadOnly,
                                       ExportFilterOf(extension), this);
  if (chooser.DoModal() != controls::kIdOk) return;
  m_fileName = chooser.GetPathName();
  SetDlgItemText(kOutputNameEdit, m_fileName);
}

void CDataOutput::OnOK() {
  if (GetDlgItem(kOutputNameEdit) == nullptr) return;
  std::string name = GetDlgItemText(kOutputNameEdit);
  if (!UpdateData(true)) return;
  if (name.empty()) {
    platform::MessageBox(this, kEnterFileNameText);
    return;
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    if (!IsValidTab(m_kindIndex)) return;
    name = DefaultName(m_kindIndex);
  } else {
    const QString extension = QString::fromStdString(name.substr(dot + 1));
    bool accepted = false;
    for (const char* allowed : kAcceptedExtensions) {
      accepted = accepted || extension.compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0;
    }
    if (!accepted) {
      platform::MessageBox(this, kEnterValidFileNameText);
      return;
    }
  }
  // A name without a folder goes into the program folder.
  if (name.find(':') == std::string::npos && name.front() != '/') name = foundation::GetAppDirectory() + name;
  m_fileName = name;
  EndDialog(controls::kIdOk);
}

}  // namespace datamaint
