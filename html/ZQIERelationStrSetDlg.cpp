#include "html/ZQIERelationStrSetDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include <limits>

#include "frame/AppProfile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace html {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace rs = relation_str;

void RegisterRelationStrTemplate() {
  DialogTemplate t;
  t.id = kRelationStrTemplate;
  t.caption = "设置";
  t.size = {222, 108};
  t.fontName = "MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {-1, ItemKind::Static, "关联名称:", {11, 16, 37, 8}},
      {rs::kNameBox, ItemKind::ComboBox, "", {52, 14, 159, 104}},
      {-1, ItemKind::Static, "关联字串:", {11, 36, 37, 8}},
      {rs::kStringBox, ItemKind::Edit, "", {52, 32, 159, 14}, controls::item_style::kAutoHScroll},
      {rs::kAdd, ItemKind::PushButton, "加", {167, 48, 21, 14}},
      {rs::kDelete, ItemKind::PushButton, "删", {190, 48, 21, 14}},
      {-1, ItemKind::Static, "注：关联字串可用%s代替当前的代码。", {12, 64, 148, 12}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {110, 84, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {161, 84, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

// The name box's list is sorted without regard to case; the new name goes to its place.
void InsertSortedRelationName(QComboBox& box, const QString& name) {
  int at = 0;
  while (at < box.count() && box.itemText(at).compare(name, Qt::CaseInsensitive) <= 0) ++at;
  box.insertItem(at, name);
}

bool WriteRelationToLibrary(const std::string& name, const std::string& text) {
  return platform::WriteProfileString(frame::AppProfilePath(), kRelationSection, name, text);
}

}  // namespace

CZQIERelationStrSetDlg::CZQIERelationStrSetDlg(QWidget* parent) : COrvBaseDialog(kRelationStrTemplate, parent) {
  if (controls::FindDialogTemplate(kRelationStrTemplate) == nullptr) RegisterRelationStrTemplate();
  // A stored string is shown whole, however long.
  m_stringBox.setMaxLength(std::numeric_limits<int>::max());
}

CZQIERelationStrSetDlg::~CZQIERelationStrSetDlg() = default;

QComboBox* CZQIERelationStrSetDlg::NameBox() const { return qobject_cast<QComboBox*>(GetDlgItem(rs::kNameBox)); }

void CZQIERelationStrSetDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, rs::kStringBox, m_stringBox);
}

bool CZQIERelationStrSetDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  QComboBox* names = NameBox();
  if (names != nullptr) {
    // A drop-down list with an edit field; a typed name is no list item until it is added.
    names->setEditable(true);
    names->setInsertPolicy(QComboBox::NoInsert);
    names->setMaxCount(std::numeric_limits<int>::max());
    if (QLineEdit* edit = names->lineEdit()) edit->setMaxLength(std::numeric_limits<int>::max());
    connect(names, &QComboBox::activated, this, [this](int) { OnNameSelChange(); });
  }
  std::string name;
  if (m_pair != nullptr) {
    name = m_pair->name;
    m_stringBox.setText(QString::fromStdString(m_pair->text));
    // A page's complete pair joins the library.
    if (!m_pair->name.empty() && !m_pair->text.empty()) WriteRelationToLibrary(m_pair->name, m_pair->text);
  }
  if (names != nullptr) {
    const QSignalBlocker quiet(names);
    for (const std::string& key : platform::ReadProfileKeyNames(frame::AppProfilePath(), kRelationSection)) {
      InsertSortedRelationName(*names, QString::fromStdString(key));
    }
    // The page's name stands in the edit field without choosing a list item.
    names->setCurrentIndex(-1);
    names->setEditText(QString::fromStdString(name));
  }
  // The focus is not moved to the first control.
  return false;
}

bool CZQIERelationStrSetDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case rs::kAdd: OnAdd(); return true;
    case rs::kDelete: OnDelete(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CZQIERelationStrSetDlg::OnNameSelChange() {
  QComboBox* names = NameBox();
  if (names == nullptr || names->currentIndex() < 0) return;
  const std::string name = names->itemText(names->currentIndex()).toStdString();
  m_stringBox.setText(
      QString::fromStdString(platform::ReadProfileString(frame::AppProfilePath(), kRelationSection, name, "")));
}

void CZQIERelationStrSetDlg::OnAdd() {
  QComboBox* names = NameBox();
  const std::string name = names != nullptr ? names->currentText().toStdString() : std::string();
  const std::string text = m_stringBox.text().toStdString();
  if (name.empty()) {
    platform::MessageBox(this, kEmptyRelationNameText);
    if (names != nullptr) names->setFocus();
    return;
  }
  if (text.empty()) {
    platform::MessageBox(this, kEmptyRelationStringText);
    m_stringBox.setFocus();
    return;
  }
  // A name the profile cannot hold as a key (an "=" or a line break in it) is not added.
  platform::MessageBox(this, WriteRelationToLibrary(name, text) ? kRelationAddedText : kRelationNotAddedText);
}

void CZQIERelationStrSetDlg::OnDelete() {
  QComboBox* names = NameBox();
  const int chosen = names != nullptr ? names->currentIndex() : -1;
  if (chosen >= 0) {
    platform::DeleteProfileKey(frame::AppProfilePath(), kRelationSection, names->itemText(chosen).toStdString());
    const QSignalBlocker quiet(names);
    names->removeItem(chosen);
    names->setCurrentIndex(-1);
  }
  if (names != nullptr) names->setEditText(QString());
  m_stringBox.clear();
}

void CZQIERelationStrSetDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_pair != nullptr) {
    const QComboBox* names = NameBox();
    m_pair->name = names != nullptr ? names->currentText().toStdString() : std::string();
    m_pair->text = m_stringBox.text().toStdString();
    if (!m_pair->name.empty() && !m_pair->text.empty()) WriteRelationToLibrary(m_pair->name, m_pair->text);
  }
  COrvBaseDialog::OnOK();
}

bool EditRelationString(QWidget* parent, CStringPair& pair) {
  CStringPair copy = pair;
  CZQIERelationStrSetDlg dialog(parent);
  dialog.SetPair(&copy);
  if (dialog.DoModal() != controls::kIdOk) return false;
  pair = copy;
  return true;
}

}  // namespace html
