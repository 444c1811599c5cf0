#include "info/service/InfoProviderSettings.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QString>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace info {
namespace {

using controls::DialogItem;
using controls::ItemKind;

void RegisterProviderSettingsTemplate() {
  controls::DialogTemplate t;
  t.id = kProviderSettingsTemplate;
  t.caption = "资讯配置";
  t.size = QSize(220, 178);
  t.items = {
      DialogItem{-1, ItemKind::Static, "选择要阅读哪些公司的资讯信息", QRect(8, 6, 204, 10), 0},
      DialogItem{kProviderCheckList, ItemKind::ListBox, "", QRect(8, 18, 204, 96), 0},
      DialogItem{-1, ItemKind::Static, "要阅读哪家公司的资讯信息", QRect(8, 120, 204, 10), 0},
      DialogItem{kProviderDropDown, ItemKind::ComboBox, "", QRect(8, 132, 204, 60), 0},
      DialogItem{controls::kIdOk, ItemKind::DefPushButton, "确定", QRect(104, 156, 50, 14), 0},
      DialogItem{controls::kIdCancel, ItemKind::PushButton, "取消", QRect(162, 156, 50, 14), 0},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string ProviderInfoPathFile() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + foundation::kInfoPathFile;
}

}  // namespace

CZQDlgZiXunSetting::CZQDlgZiXunSetting(QWidget* parent) : COrvBaseDialog(kProviderSettingsTemplate, parent) {
  if (controls::FindDialogTemplate(kProviderSettingsTemplate) == nullptr) RegisterProviderSettingsTemplate();
}

CZQDlgZiXunSetting::~CZQDlgZiXunSetting() = default;

QListWidget* CZQDlgZiXunSetting::CheckList() const { return qobject_cast<QListWidget*>(GetDlgItem(kProviderCheckList)); }
QComboBox* CZQDlgZiXunSetting::DropDown() const { return qobject_cast<QComboBox*>(GetDlgItem(kProviderDropDown)); }

bool CZQDlgZiXunSetting::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  QListWidget* list = CheckList();
  QComboBox* box = DropDown();
  if (list == nullptr || box == nullptr) return true;
  const std::vector<std::string> sections = platform::ReadProfileSectionNames(ProviderInfoPathFile());
  const std::string profile = settings::GetProfileFilePath();
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    auto* item = new QListWidgetItem(QString::fromStdString(*it));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(platform::ReadProfileInt(profile, kProviderSection, *it, 1) != 0 ? Qt::Checked : Qt::Unchecked);
    list->addItem(item);
    box->addItem(QString::fromStdString(*it));
  }
  // Both lists are sorted.
  list->sortItems();
  box->model()->sort(0);
  const QString current = QString::fromStdString(foundation::GetInfoProviderName());
  for (int i = 0; i < box->count(); ++i) {
    if (!current.isEmpty() && box->itemText(i).startsWith(current, Qt::CaseInsensitive)) {
      box->setCurrentIndex(i);
      break;
    }
  }
  return true;
}

void CZQDlgZiXunSetting::OnOK() {
  const std::string profile = settings::GetProfileFilePath();
  if (QListWidget* list = CheckList()) {
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      platform::WriteProfileString(profile, kProviderSection, item->text().toStdString(),
                                   item->checkState() == Qt::Checked ? "1" : "0");
    }
  }
  if (QComboBox* box = DropDown(); box != nullptr && box->currentIndex() >= 0) {
    foundation::SetInfoProviderName(box->currentText().toStdString(), true);
  }
  COrvBaseDialog::OnOK();
}

int ShowInfoProviderSettings(QWidget* parent) {
  CZQDlgZiXunSetting dialog(parent);
  return dialog.DoModal() == controls::kIdOk ? 1 : 0;
}

}  // namespace info
