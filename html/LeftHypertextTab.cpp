#include "html/LeftHypertextTab.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>

#include "html/CHtmlInfoDlg.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"

namespace html {
namespace {

QPointer<CLeftHypertextTab>& LeftTabSlot() {
  static QPointer<CLeftHypertextTab> tab;
  return tab;
}

}  // namespace

std::string LeftHypertextPage() {
  return platform::ReadProfileString(FilterMenuFilePath(), "选项", kLeftTabPageKey, kLeftTabDefaultPage);
}

CLeftHypertextTab::CLeftHypertextTab(QWidget* parent, const std::string& page) : QWidget(parent) {
  setObjectName(QStringLiteral("LeftHypertextTab"));
  m_dialog = new CHtmlInfoDlg(this, nullptr, "", 1, static_cast<int>(PageKind::kNone), kInfoDlgTemplate, false);
  m_dialog->SetExpressDownloadMode(1);
  m_dialog->SetPage(page);
  m_dialog->setGeometry(rect());
  m_dialog->ShowDialog(controls::sw::kShow);
  LeftTabSlot() = this;
}

CLeftHypertextTab::~CLeftHypertextTab() = default;

CLeftHypertextTab* CLeftHypertextTab::Instance() { return LeftTabSlot().data(); }

void CLeftHypertextTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_dialog != nullptr) m_dialog->setGeometry(rect());
}

QWidget* MakeLeftHypertextTab(QWidget* parent, QString* label) {
  const std::string page = LeftHypertextPage();
  if (page.empty()) return nullptr;
  if (!IsWebAddress(page) && !platform::IsRegularFile(BuildPageAddress(page, 1, 0))) return nullptr;
  if (label != nullptr) *label = QString::fromUtf8(kLeftTabLabel);
  return new CLeftHypertextTab(parent, page);
}

}  // namespace html
