// The column reservation dialog beside answers built for the test: the list of reservable
// columns in the tree with the preselected one, the checked contact fields and the reservation it
// sends, the server's verdicts as boxes, and answers of other windows or damaged ones.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>
#include <random>

#include "childframe/InfoUserSettings.h"
#include "frame/RegisteredMessages.h"
#include "info/service/DlgLQZiXunInfo.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "tests/info/service/ZiXunAnswerData.h"

namespace info {
namespace {

using zixun_test::AnswerData;
using zixun_test::Prefix;
using zixun_test::TableBody;
namespace rv = reservation;

std::vector<std::byte> ReservationListAnswer(const std::vector<std::vector<std::string>>& rows) {
  // The server may order the columns as it likes.
  return AnswerData(20105, TableBody({"vc_comments", "l_reservation_no", "vc_reservation_name"}, rows));
}

const std::vector<std::vector<std::string>> kReservationRows = {
    {"一对一", "1", "投资顾问"}, {"直播", "3", "晨会直播"}, {"", "7", "专题讲座"}};

class ReservationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    childframe::GetInfoSharedSettings().InfoUserDepartNo = 20001;
    childframe::GetInfoSharedSettings().InfoUserName = "张三";
  }
  void TearDown() override {
    childframe::GetInfoSharedSettings() = {};
    QApplication::processEvents();
  }
  std::unique_ptr<CDlgLQZiXunInfo> Open(std::int32_t preselected = -1) {
    auto dialog = std::make_unique<CDlgLQZiXunInfo>(nullptr);
    dialog->SetPreselected(preselected);
    dialog->Create(kReservationTemplate, nullptr);
    dialog->show();
    return dialog;
  }
  static std::string Selected(CDlgLQZiXunInfo& d) {
    QTreeWidgetItem* item = d.Tree()->currentItem();
    return item != nullptr ? item->text(0).toStdString() : std::string();
  }
  static void Type(CDlgLQZiXunInfo& d, int id, const char* text) {
    qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setText(QString::fromUtf8(text));
  }

  zixun_test::SentRequests sent;
};

TEST_F(ReservationDialog, OpensArrangedAndUnconnected) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "预约功能申请");
  EXPECT_EQ(dialog->GetDlgItemText(controls::kIdOk), "我要预约");
  EXPECT_EQ(dialog->GetDlgItemText(rv::kHeading), "预约说明");
  EXPECT_EQ(dialog->GetDlgItemText(rv::kName), "张三");
  EXPECT_TRUE(qobject_cast<QLineEdit*>(dialog->GetDlgItem(rv::kName))->isReadOnly());
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(rv::kTelephone))->maxLength(), 100);
  // No information connection: the red status and nothing sent; without a list 我要预约 does nothing.
  EXPECT_EQ(dialog->Text(), "无法连接到服务器...");
  EXPECT_TRUE(sent.requests.empty());
  EXPECT_FALSE(dialog->GetDlgItem(rv::kHelp)->isVisible()) << "no help in the profile";
  Type(*dialog, rv::kTelephone, "0571-88888888");
  Type(*dialog, rv::kEmail, "ab@cd.cn");
  dialog->OnOK();
  QApplication::processEvents();
  EXPECT_TRUE(sent.requests.empty());
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(ReservationDialog, ListFillsTheTreeAndSelectsThePreselectedColumn) {
  struct Case {
    std::int32_t preselected;
    const char* selected;
    const char* text;
  };
  for (const Case& c : {Case{7, "专题讲座", "名称: 专题讲座 \n说明: 没有说明"}, Case{-1, "投资顾问", "名称: 投资顾问 \n说明: 一对一"},
                        Case{5, "", ""}}) {
    auto dialog = Open(c.preselected);
    EXPECT_EQ(dialog->HandleAnswer(ReservationListAnswer(kReservationRows)), 1);
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Selected(*dialog), c.selected) << c.preselected;
    if (*c.text != '\0') EXPECT_EQ(dialog->Text(), c.text) << c.preselected;
    EXPECT_FALSE(dialog->GetDlgItem(rv::kRefresh)->isVisible());
  }
}

TEST_F(ReservationDialog, EmptyListHidesRefreshSilently) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  auto dialog = Open();
  ASSERT_TRUE(dialog->GetDlgItem(rv::kRefresh)->isVisible());
  dialog->HandleAnswer(ReservationListAnswer({}));
  QApplication::processEvents();
  EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 0);
  EXPECT_FALSE(dialog->GetDlgItem(rv::kRefresh)->isVisible());
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(ReservationDialog, ContactChecksComeBeforeTheReservation) {
  struct Case {
    const char* telephone;
    const char* email;
    const char* message;  // empty: sent
    const char* sentEmail;
  };
  const Case cases[] = {
      {"1234", "ab@cd.cn", "请填写必要的联系电话,以便我们的工作人员及时与你联系", ""},
      {"-------", "ab@cd.cn", "请填写必要的联系电话,以便我们的工作人员及时与你联系", ""},
      {"0571-8888 8888", "a@b.cn", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系", ""},
      {"0571-8888 8888", "ab@cd.cn;x,y", "", "ab@cd.cn x y"},
  };
  for (const Case& c : cases) {
    sent.requests.clear();
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    auto dialog = Open(3);
    dialog->HandleAnswer(ReservationListAnswer(kReservationRows));
    Type(*dialog, rv::kTelephone, c.telephone);
    Type(*dialog, rv::kEmail, c.email);
    dialog->OnOK();
    EXPECT_TRUE(boxes.Requests().empty()) << "messages are posted, shown after the handler";
    QApplication::processEvents();
    if (*c.message != '\0') {
      ASSERT_EQ(boxes.Requests().size(), 1u) << c.telephone;
      EXPECT_EQ(boxes.Requests()[0].text, c.message);
      EXPECT_EQ(boxes.Requests()[0].title, "预约功能申请");
      EXPECT_EQ(boxes.Requests()[0].style.icon, platform::MessageBoxIcon::Information);
      EXPECT_TRUE(sent.requests.empty()) << c.telephone;
      continue;
    }
    ASSERT_EQ(sent.requests.size(), 1u);
    const zixun_test::SentRequest& r = sent.requests[0];
    EXPECT_EQ(r.function, 20100);
    EXPECT_EQ(r.token, dialog->Token());
    EXPECT_EQ(sent.Value(r, "l_depart_no"), "20001");
    EXPECT_EQ(sent.Value(r, "l_reservation_no"), "3");
    EXPECT_EQ(sent.Value(r, "vc_tel_no"), c.telephone);
    EXPECT_EQ(sent.Value(r, "vc_e_mail"), c.sentEmail);
    EXPECT_EQ(sent.Value(r, "l_action_in"), "1");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog waits for the verdict";
  }
}

TEST_F(ReservationDialog, VerdictsAndErrorsBecomeBoxes) {
  struct Case {
    const char* name;
    std::vector<std::byte> data;
    const char* text;
  };
  const Case cases[] = {
      {"accepted", AnswerData(20100, TableBody({"error_no", "error_info"}, {{"0", "ok"}})),
       "预约成功,我们的工作人员将尽快与您联系"},
      {"reservation that does not parse", AnswerData(20100, TableBody({"x"}, {{"1"}})),
       "我的预约...返回表结构,和内部存储表格不匹配"},
      {"list that does not parse", AnswerData(20105, TableBody({"x"}, {{"1"}})), "获取预约表...返回表结构,和内部存储表格不匹配"},
      {"negative error word", AnswerData(20105, "服务暂停", -1), "服务暂停"},
      {"prefix of a wrong length", AnswerData(20105, TableBody({"l_reservation_no", "vc_reservation_name", "vc_comments"}, {}), 0, Prefix::kWrongLength),
       "Worning!!!!"},
  };
  for (const Case& c : cases) {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    auto dialog = Open();
    dialog->HandleAnswer(c.data);
    QApplication::processEvents();
    ASSERT_EQ(boxes.Requests().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Requests()[0].text, c.text) << c.name;
    EXPECT_TRUE(dialog->isVisible()) << c.name;
  }
}

TEST_F(ReservationDialog, OnlyItsOwnCompleteAnswersAreTaken) {
  const std::vector<std::byte> data = ReservationListAnswer(kReservationRows);
  struct Case {
    const char* name;
    std::uint16_t type;
    bool ownToken;
    std::int32_t state;
    int rows;
  };
  for (const Case& c : {Case{"its own", 0x0C0A, true, comm_event::kAnswerComplete, 3},
                        Case{"another token", 0x0C0A, false, comm_event::kAnswerComplete, 0},
                        Case{"another type", 0x0C0B, true, comm_event::kAnswerComplete, 0},
                        Case{"incomplete", 0x0C0A, true, comm_event::kAnswerPart, 0}}) {
    auto dialog = Open();
    platform::ByteWriter w;
    w.WriteU16LE(c.type);
    w.WriteZeros(2);
    w.WriteU32LE(c.ownToken ? dialog->Token() : dialog->Token() + 1);
    w.WriteZeros(8);
    w.WriteU32LE(static_cast<std::uint32_t>(data.size()));
    w.WriteBytes(data);
    const std::vector<std::byte> answer = w.TakeBytes();
    CommEvent event;
    event.state = c.state;
    event.answer = answer.data();
    event.totalLength = static_cast<std::int32_t>(answer.size());
    event.receivedLength = event.totalLength;
    platform::SendMessage(dialog->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), c.rows) << c.name;
  }
}

TEST_F(ReservationDialog, DamagedAnswersOfEveryLengthAreTakenSafely) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  std::mt19937 random(2025);
  for (const std::vector<std::byte>& full :
       {ReservationListAnswer(kReservationRows), AnswerData(20100, TableBody({"error_no", "error_info"}, {{"0", "ok"}}), 0, Prefix::kRight)}) {
    auto dialog = Open();
    for (std::size_t cut = 0; cut <= full.size(); ++cut) dialog->HandleAnswer(std::span<const std::byte>(full).first(cut));
    for (int round = 0; round < 200; ++round) {
      std::vector<std::byte> damaged(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(random() % full.size()));
      const std::size_t tail = random() % 64;
      for (std::size_t i = 0; i < tail; ++i) damaged.push_back(static_cast<std::byte>(random()));
      dialog->HandleAnswer(damaged);
    }
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace info
