#include "dialogs/tools/DlgChangePassword.h"

#include <QtWidgets/QLineEdit>
#include <algorithm>

#include "foundation/SiteSettings.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace pw = change_password;
namespace style = controls::item_style;

void RegisterChangePasswordTemplate() {
  DialogTemplate t;
  t.id = kChangePasswordTemplate;
  t.caption = "修改密码";
  t.size = {190, 102};
  t.items = {
      {-1, ItemKind::Static, "用户名称(&U)：", {10, 12, 64, 8}},
      {pw::kUserName, ItemKind::Edit, "", {76, 10, 104, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "旧密码(&O)：", {10, 28, 64, 8}},
      {pw::kOldPassword, ItemKind::Edit, "", {76, 26, 104, 12}, style::kAutoHScroll | style::kPassword},
      {-1, ItemKind::Static, "新密码(&N)：", {10, 44, 64, 8}},
      {pw::kNewPassword, ItemKind::Edit, "", {76, 42, 104, 12}, style::kAutoHScroll | style::kPassword},
      {-1, ItemKind::Static, "确认新密码(&C)：", {10, 60, 64, 8}},
      {pw::kConfirmPassword, ItemKind::Edit, "", {76, 58, 104, 12}, style::kAutoHScroll | style::kPassword},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {74, 80, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {130, 80, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::span<std::byte> Field(std::array<std::byte, pw::kRecordBytes>& record, std::size_t index) {
  return std::span<std::byte>(record).subspan(index * pw::kFieldBytes, pw::kFieldBytes);
}

// A password in the servers' form: the letters fit the field whole (the length was checked).
void WritePassword(std::span<std::byte> field, const std::string& password) {
  std::string letters = foundation::ScrambleWireTextTwice(password);
  std::fill(field.begin(), field.end(), std::byte{0});
  const std::size_t length = std::min(letters.size(), field.size());
  std::transform(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(length), field.begin(),
                 [](char c) { return static_cast<std::byte>(c); });
  std::fill(letters.begin(), letters.end(), '\0');
}

}  // namespace

const platform::CRuntimeClass CDlgChangePassword::kRuntimeClass{
    "CDlgChangePassword", sizeof(CDlgChangePassword), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kChangePasswordRegistered =
    platform::RegisterRuntimeClass(&CDlgChangePassword::kRuntimeClass);

CDlgChangePassword::CDlgChangePassword(QWidget* parent) : COrvBaseDialog(kChangePasswordTemplate, parent) {
  if (controls::FindDialogTemplate(kChangePasswordTemplate) == nullptr) RegisterChangePasswordTemplate();
}

CDlgChangePassword::~CDlgChangePassword() {
  std::fill(m_record.begin(), m_record.end(), std::byte{0});
  WipeEdits();
}

void CDlgChangePassword::SetUserName(std::string_view name) {
  platform::ByteWriter writer(Field(m_record, 0));
  writer.WriteGbkText(name, pw::kFieldBytes);
}

bool CDlgChangePassword::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  const auto* bytes = reinterpret_cast<const char*>(m_record.data());
  const std::string_view field(bytes, pw::kFieldBytes);
  SetDlgItemText(pw::kUserName, platform::GbkToUtf8(field.substr(0, field.find('\0'))));
  if (QWidget* old = GetDlgItem(pw::kOldPassword)) old->setFocus();
  return false;
}

void CDlgChangePassword::Refuse(int id, const char* message) {
  platform::MessageBox(this, message, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
    edit->selectAll();
    edit->setFocus();
  }
}

void CDlgChangePassword::WipeEdits() {
  for (const int id : {pw::kOldPassword, pw::kNewPassword, pw::kConfirmPassword}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) edit->clear();
  }
}

void CDlgChangePassword::OnOK() {
  const auto gbkBytes = [](const std::string& text) { return platform::Utf8ToGbk(text).size(); };
  std::string name;
  if (GetDlgItem(pw::kUserName) != nullptr) {
    name = GetDlgItemText(pw::kUserName);
    if (name.empty() || gbkBytes(name) > pw::kFieldBytes) {
      Refuse(pw::kUserName, kUserNameRefused);
      return;
    }
  }
  std::string newPassword = GetDlgItemText(pw::kNewPassword);
  std::string oldPassword = GetDlgItemText(pw::kOldPassword);
  const auto forget = [&] {
    std::fill(newPassword.begin(), newPassword.end(), '\0');
    std::fill(oldPassword.begin(), oldPassword.end(), '\0');
  };
  if (GetDlgItem(pw::kNewPassword) != nullptr && (newPassword.empty() || gbkBytes(newPassword) > pw::kMaxPasswordBytes)) {
    forget();
    Refuse(pw::kNewPassword, kPasswordRefused);
    return;
  }
  if (GetDlgItem(pw::kConfirmPassword) != nullptr && GetDlgItemText(pw::kConfirmPassword) != newPassword) {
    forget();
    Refuse(pw::kNewPassword, kPasswordMismatch);
    return;
  }
  // The old password may be empty, but it too must reach the server whole.
  if (gbkBytes(oldPassword) > pw::kMaxPasswordBytes) {
    forget();
    Refuse(pw::kOldPassword, kPasswordRefused);
    return;
  }
  if (GetDlgItem(pw::kUserName) != nullptr) SetUserName(name);
  WritePassword(Field(m_record, 2), newPassword);
  WritePassword(Field(m_record, 1), oldPassword);
  forget();
  WipeEdits();
  COrvBaseDialog::OnOK();
}

}  // namespace dialogs
