#pragma once
// CDlgChangePassword ("修改密码"): asks for the account name, the old password and the new one
// twice. On 确定 it checks them and keeps the user record the quote server takes: three texts of
// 64 bytes (the name, then the old and the new password, each in the servers' reversible form).
// The dialog talks to no server and stores nothing; the record and the password edits are wiped
// when the dialog goes.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "controls/dialogs/OrvBaseDialog.h"
#include "platform/RuntimeClass.h"

namespace dialogs {

inline constexpr int kChangePasswordTemplate = 10192;

namespace change_password {
inline constexpr int kUserName = 10345;
inline constexpr int kOldPassword = 10346;
inline constexpr int kNewPassword = 10347;
inline constexpr int kConfirmPassword = 10348;
inline constexpr std::size_t kFieldBytes = 64;
inline constexpr std::size_t kRecordBytes = 3 * kFieldBytes;
// A password is taken up to this many bytes (GBK): its two-pass form, 4 × n + 6 letters, must fit
// its 64-byte field whole.
inline constexpr std::size_t kMaxPasswordBytes = 14;
}  // namespace change_password

inline constexpr char kUserNameRefused[] = "用户名不能为空或者长度超过最大长度!";
inline constexpr char kPasswordRefused[] = "密码不能为空或者长度超过最大长度!";
inline constexpr char kPasswordMismatch[] = "您输入的新密码不匹配,请重新输入!";

class CDlgChangePassword : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgChangePassword(QWidget* parent = nullptr);
  ~CDlgChangePassword() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The account name shown first (at most 64 GBK bytes are kept).
  void SetUserName(std::string_view name);
  // The record after 确定: name, old and new password, 64 bytes each.
  std::span<const std::byte, change_password::kRecordBytes> Record() const { return m_record; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Names the refused edit: the message, then the edit focused with its text selected.
  void Refuse(int id, const char* message);
  void WipeEdits();

  std::array<std::byte, change_password::kRecordBytes> m_record{};
};

}  // namespace dialogs
