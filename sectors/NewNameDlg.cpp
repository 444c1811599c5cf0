#include "sectors/NewNameDlg.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "platform/Gbk.h"
#include "platform/MessageBox.h"

namespace controls {
namespace {

void RegisterNewNameTemplate() {
  DialogTemplate t;
  t.id = kNewNameTemplate;
  t.caption = "新建名称";
  t.size = {173, 77};
  t.items = {
      {-1, ItemKind::Static, "请输入新的名称：", {7, 7, 100, 8}},
      {kNewNameEdit, ItemKind::Edit, "", {7, 19, 159, 14}, item_style::kAutoHScroll},
      {kNewNameNote, ItemKind::Static, "注意:自选股必须以\"自选\"二字打头。", {7, 37, 159, 8}, item_style::kHidden},
      {kNewNameWatchList, ItemKind::RadioButton, "新建自选", {7, 37, 50, 10}},
      {kNewNameSector, ItemKind::RadioButton, "新建板块", {60, 37, 50, 10}},
      {kIdOk, ItemKind::DefPushButton, "确认", {62, 56, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {116, 56, 50, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

}  // namespace

CNewNameDlg::CNewNameDlg(QWidget* parent) : COrvBaseDialog(kNewNameTemplate, parent) {
  if (FindDialogTemplate(kNewNameTemplate) == nullptr) RegisterNewNameTemplate();
}

void CNewNameDlg::DoDataExchange(CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  auto* watch = qobject_cast<QRadioButton*>(GetDlgItem(kNewNameWatchList));
  auto* sector = qobject_cast<QRadioButton*>(GetDlgItem(kNewNameSector));
  if (!exchange.m_bSaveAndValidate) {
    SetDlgItemText(kNewNameEdit, m_strName);
    if (watch != nullptr) watch->setChecked(m_nKind == 0);
    if (sector != nullptr) sector->setChecked(m_nKind == 1);
    return;
  }
  const std::string name = GetDlgItemText(kNewNameEdit);
  if (platform::Utf8ToGbk(name).size() > kMaxSectorNameBytes) {
    platform::MessageBox(this, "输入的内容不能超过 " + std::to_string(kMaxSectorNameBytes) + " 个字符。",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    if (QWidget* edit = GetDlgItem(kNewNameEdit)) edit->setFocus();
    exchange.Fail();
    return;
  }
  m_strName = name;
  if (watch != nullptr && watch->isChecked()) m_nKind = 0;
  if (sector != nullptr && sector->isChecked()) m_nKind = 1;
}

bool CNewNameDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  QWidget* watch = GetDlgItem(kNewNameWatchList);
  QWidget* sector = GetDlgItem(kNewNameSector);
  if (watch != nullptr && sector != nullptr) {
    watch->hide();
    sector->hide();
    m_nKind = 1;
    m_strName = "板块";
    SetDlgItemText(kNewNameEdit, m_strName);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kNewNameEdit))) {
      edit->selectAll();
      edit->setFocus();
    }
    setWindowTitle(QStringLiteral("新建板块"));
  }
  return true;
}

}  // namespace controls
