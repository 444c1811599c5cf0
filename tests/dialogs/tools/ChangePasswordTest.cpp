// The password change: the servers' reversible password form, the dialog's checks and the user
// record it leaves, and the 228-byte request built around that record.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <set>
#include <string>

#include "commands/UserRecordRequest.h"
#include "dialogs/tools/DlgChangePassword.h"
#include "foundation/SiteSettings.h"
#include "platform/MessageBox.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace ids = change_password;

std::string FieldText(std::span<const std::byte, ids::kRecordBytes> record, std::size_t index) {
  std::string text(reinterpret_cast<const char*>(record.data()) + index * ids::kFieldBytes, ids::kFieldBytes);
  return text.substr(0, text.find('\0'));
}

TEST(WirePassword, ScramblesToTheServersLengthsAndReadsBack) {
  const struct {
    std::string text;
    std::size_t once;
    std::size_t twice;
  } cases[] = {
      {"", 2, 6}, {"a", 4, 10}, {"abcdefghijklmn", 30, 62}, {"abcdefghijklmno", 32, 66}, {"密码", 10, 22},
  };
  for (const auto& c : cases) {
    const std::string once = foundation::ScrambleWireText(c.text);
    const std::string twice = foundation::ScrambleWireTextTwice(c.text);
    EXPECT_EQ(once.size(), c.once) << c.text;
    EXPECT_EQ(twice.size(), c.twice) << c.text;
    EXPECT_EQ(foundation::UnscrambleWireText(once), c.text);
    EXPECT_EQ(foundation::UnscrambleWireText(foundation::UnscrambleWireText(twice)), c.text);
    for (const char letter : twice) {
      EXPECT_TRUE(letter >= '2' && letter <= 'P') << c.text << ": " << twice;  // printable, no zero byte
    }
  }
  // Every pass starts with a fresh random byte.
  std::set<std::string> runs;
  for (int i = 0; i < 8; ++i) runs.insert(foundation::ScrambleWireTextTwice("secret"));
  EXPECT_GT(runs.size(), 1u);
}

class ChangePassword : public testing::Test {
 protected:
  static void Type(CDlgChangePassword& dialog, const std::string& name, const std::string& old,
                   const std::string& fresh, const std::string& confirm) {
    dialog.SetDlgItemText(ids::kUserName, name);
    dialog.SetDlgItemText(ids::kOldPassword, old);
    dialog.SetDlgItemText(ids::kNewPassword, fresh);
    dialog.SetDlgItemText(ids::kConfirmPassword, confirm);
  }
  static void Ok(CDlgChangePassword& dialog) {
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  }
};

TEST_F(ChangePassword, ShowsTheAccountAndKeepsTheRecordTheServerTakes) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgChangePassword dialog(nullptr);
  dialog.SetUserName("张三");
  ASSERT_TRUE(dialog.Create(kChangePasswordTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "修改密码");
  EXPECT_EQ(dialog.GetDlgItemText(ids::kUserName), "张三");
  EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(ids::kOldPassword));
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.GetDlgItem(ids::kNewPassword))->echoMode(), QLineEdit::Password);

  Type(dialog, "张三", "", "abcdefghijklmn", "abcdefghijklmn");
  Ok(dialog);
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(dialog.ModalResult(), controls::kIdOk);
  const auto record = dialog.Record();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 4), "\xd5\xc5\xc8\xfd") << "the name in GBK";
  const std::string fresh = FieldText(record, 2);
  EXPECT_EQ(fresh.size(), 62u) << "14 characters are sent whole";
  EXPECT_EQ(foundation::UnscrambleWireText(foundation::UnscrambleWireText(fresh)), "abcdefghijklmn");
  const std::string old = FieldText(record, 1);
  EXPECT_EQ(old.size(), 6u) << "an empty old password is sent like any other";
  EXPECT_EQ(foundation::UnscrambleWireText(foundation::UnscrambleWireText(old)), "");
  for (const int id : {ids::kOldPassword, ids::kNewPassword, ids::kConfirmPassword}) {
    EXPECT_EQ(dialog.GetDlgItemText(id), "") << "the password edits are wiped";
  }
}

TEST_F(ChangePassword, RefusesWhatCannotBeSentAndNamesTheEdit) {
  const std::string name64(64, 'u');
  const struct {
    std::string name, old, fresh, confirm;
    const char* message;
    int focused;
  } cases[] = {
      {"", "o", "n", "n", kUserNameRefused, ids::kUserName},
      {name64 + "u", "o", "n", "n", kUserNameRefused, ids::kUserName},
      // 33 Chinese characters: 66 bytes.
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", "o", "n", "n", kUserNameRefused, ids::kUserName},
      {"u", "o", "", "", kPasswordRefused, ids::kNewPassword},
      {"u", "o", "abcdefghijklmno", "abcdefghijklmno", kPasswordRefused, ids::kNewPassword},
      {"u", "o", "一二三四五六七八", "一二三四五六七八", kPasswordRefused, ids::kNewPassword},  // 16 bytes
      {"u", "o", "Secret", "secret", kPasswordMismatch, ids::kNewPassword},
      {"u", "abcdefghijklmno", "n", "n", kPasswordRefused, ids::kOldPassword},
  };
  for (const auto& c : cases) {
    MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
    CDlgChangePassword dialog(nullptr);
    ASSERT_TRUE(dialog.Create(kChangePasswordTemplate));
    Type(dialog, c.name, c.old, c.fresh, c.confirm);
    Ok(dialog);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{c.message})) << c.name << "/" << c.fresh;
    EXPECT_EQ(dialog.ModalResult(), -1) << "the dialog stays open";
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(c.focused)) << c.message;
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.GetDlgItem(c.focused))->selectedText().toStdString(),
              dialog.GetDlgItemText(c.focused));
    EXPECT_EQ(FieldText(dialog.Record(), 2), "") << "nothing is kept";
  }

  // A name of exactly 64 characters fills its field, without a terminating zero.
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgChangePassword dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kChangePasswordTemplate));
  Type(dialog, name64, "一二三四五六七", "一二三四五六七", "一二三四五六七");
  Ok(dialog);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dialog.Record().data()), 64), name64);
  EXPECT_EQ(FieldText(dialog.Record(), 2).size(), 62u) << "7 Chinese characters are 14 bytes";
}

TEST(PasswordChangeRequest, Is228BytesWithTheRecordAfterTheHead) {
  std::array<std::byte, ids::kRecordBytes> record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::byte>(i % 200 + 1);
  std::array<std::byte, 200> padded{};
  std::copy(record.begin(), record.end(), padded.begin());
  const std::vector<std::byte> packet = commands::BuildRecordRequest(padded, 0, 7, 0x12345678);
  ASSERT_EQ(packet.size(), commands::kPasswordChangeRequestBytes);
  const auto u16 = [&](std::size_t at) { return std::to_integer<int>(packet[at]) | std::to_integer<int>(packet[at + 1]) << 8; };
  EXPECT_EQ(u16(0), 0x010C);
  EXPECT_EQ(std::to_integer<int>(packet[2]), 7);
  EXPECT_EQ(std::to_integer<int>(packet[3]), 0);
  EXPECT_EQ(u16(4) | u16(6) << 16, 0x12345678);
  for (std::size_t at = 8; at < 16; ++at) EXPECT_EQ(std::to_integer<int>(packet[at]), 0) << at;
  EXPECT_EQ(u16(16), 25);
  EXPECT_EQ(u16(18), 0);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), packet.begin() + 20));
  for (std::size_t at = 212; at < packet.size(); ++at) EXPECT_EQ(std::to_integer<int>(packet[at]), 0) << at;
  // Without a quote connection nothing is sent.
  EXPECT_EQ(commands::SendPasswordChangeRequest(record, 1), 0);
}

}  // namespace
