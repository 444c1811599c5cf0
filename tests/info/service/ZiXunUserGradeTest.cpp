// The grade wizard as the user goes through it beside answers built for the test: the loading
// page, the column page once both downloads are in, the method page with its lists, and the
// confirmation with the application it sends; damaged answers of every length.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <random>

#include "controls/ListCtrl.h"
#include "foundation/IniFile.h"
#include "info/service/ZiXunUserGrade.h"
#include "platform/MessageBox.h"
#include "settings/InfoUserRights.h"
#include "tests/info/service/ZiXunAnswerData.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

using zixun_test::AnswerData;
using zixun_test::Prefix;
using zixun_test::TableBody;
namespace gw = grade_wizard;

const std::vector<std::string> kGradeRankColumns = {"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type", "vc_rank_name",
                                               "en_index_max", "en_index_min", "en_rank_fee", "en_rank_fee1",
                                               "en_rank_fee2", "en_rank_fee3", "l_rank_ts", "vc_agreement",
                                               "en_commision", "l_level"};
const std::vector<std::string> kGradeRankServiceColumns = {"l_depart_no", "l_rank_no", "vc_rank_name", "l_service_no",
                                                      "l_title", "vc_service_name", "vc_kind_link", "vc_service_site",
                                                      "vc_service_type", "vc_service_content"};

std::vector<std::string> GradeRow(const std::string& number, const std::string& name, const std::string& fee) {
  return {"10000", number, "1", "3", name, "9", "1", fee + "00", fee + "50", fee + "20", "0", "1", name + "协议\x03第二行",
          "0", "1"};
}

std::vector<std::byte> GradesAnswer() {
  return AnswerData(20012, TableBody(kGradeRankColumns, {GradeRow("1", "A", "1"), GradeRow("2", "B", "2"), GradeRow("3", "C", "3")}));
}

std::vector<std::byte> ColumnsAnswer() {
  return AnswerData(20037, TableBody(kGradeRankServiceColumns, {{"10000", "1", "A", "11", "1", "早报", "", "A", "1", "早间"},
                                                            {"10000", "2", "B", "11", "1", "早报", "", "A", "1", "早间"},
                                                            {"10000", "2", "B", "21", "0", "研报", "", "B", "1", "研究"},
                                                            {"10000", "3", "C", "12", "1", "子项", "", "A1", "1", "x"}}));
}

std::vector<std::byte> AssetAnswer(const std::string& ranks = "1|1|A\x02" "3|2|B") {
  return AnswerData(20111, TableBody({"vc_answer", "vc_applicate_rank"}, {{"ok", ranks}}));
}

class GradeWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::CInfoUserRights& user = settings::GetInfoUserRights();
    user.Reset();
    user.departNo = 10000;
    user.userNo = "u1";
    user.rankNo = "1";
    user.feeMethod = 1;
    user.assetMethod = 1;
    InstallGradeAgreement([this](QWidget*, const std::string& caption, const std::string& text) {
      agreements.push_back(caption + "|" + text);
      return accept;
    });
  }
  void TearDown() override {
    InstallGradeAgreement({});
    settings::GetInfoUserRights().Reset();
    QApplication::processEvents();
  }
  std::unique_ptr<CZiXunUserGrade> Open() {
    auto wizard = std::make_unique<CZiXunUserGrade>(nullptr);
    wizard->Create(kGradeWizardTemplate, nullptr);
    return wizard;
  }
  // Opened, with the posted asset-grade request sent and both downloads in.
  std::unique_ptr<CZiXunUserGrade> Loaded() {
    auto wizard = Open();
    QApplication::processEvents();
    wizard->HandleAnswer(GradesAnswer());
    wizard->HandleAnswer(ColumnsAnswer());
    wizard->HandleAnswer(AssetAnswer());
    QApplication::processEvents();
    wizard->show();
    return wizard;
  }
  static QComboBox* Combo(CZiXunUserGrade& w, int id) { return qobject_cast<QComboBox*>(w.GetDlgItem(id)); }
  static std::string Text(CZiXunUserGrade& w) {
    return qobject_cast<QPlainTextEdit*>(w.GetDlgItem(gw::kText))->toPlainText().toStdString();
  }
  static void SelectMethod(CZiXunUserGrade& w, int method) {
    QComboBox* combo = Combo(w, gw::kMethod);
    combo->setCurrentIndex(combo->findData(method));
  }

  zixun_test::SentRequests sent;
  std::vector<std::string> agreements;
  bool accept = true;
  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(GradeWizard, OpeningAsksForTheGradesThenTheAssetGrade) {
  auto wizard = Open();
  EXPECT_EQ(wizard->Step(), -1);
  EXPECT_EQ(wizard->GetDlgItemText(gw::kTitle), "正在下载...等级对应服务明细表");
  EXPECT_FALSE(wizard->GetDlgItem(gw::kNext)->isEnabled());
  ASSERT_EQ(sent.requests.size(), 1u);
  EXPECT_EQ(sent.requests[0].function, 20012);
  EXPECT_EQ(sent.requests[0].token, wizard->Token());
  EXPECT_EQ(sent.Value(sent.requests[0], "l_depart_no"), "10000");
  QApplication::processEvents();
  ASSERT_EQ(sent.requests.size(), 2u);
  EXPECT_EQ(sent.requests[1].function, 20111);
  EXPECT_EQ(sent.Value(sent.requests[1], "en_index"), "-1.000000");
  EXPECT_EQ(sent.Value(sent.requests[1], "vc_user_no"), "u1");
  // Both methods offered: the fee method is preselected.
  EXPECT_EQ(Combo(*wizard, gw::kMethod)->count(), 2);
  EXPECT_EQ(Combo(*wizard, gw::kMethod)->currentText().toStdString(), "会员模式（元）");
  EXPECT_EQ(Combo(*wizard, gw::kPeriod)->currentText().toStdString(), "季度");
}

TEST_F(GradeWizard, ColumnPageShowsOnlyOnceBothAnswersAreIn) {
  for (bool assetsFirst : {false, true}) {
    auto wizard = Open();
    QApplication::processEvents();
    wizard->HandleAnswer(GradesAnswer());
    ASSERT_EQ(sent.OfFunction(20037).size(), 1u) << "the grades answer asks for the grade columns";
    if (assetsFirst) wizard->HandleAnswer(AssetAnswer());
    else wizard->HandleAnswer(ColumnsAnswer());
    QApplication::processEvents();
    EXPECT_EQ(wizard->Step(), -1) << "one answer is not enough, assets first " << assetsFirst;
    if (assetsFirst) wizard->HandleAnswer(ColumnsAnswer());
    else wizard->HandleAnswer(AssetAnswer());
    QApplication::processEvents();
    EXPECT_EQ(wizard->Step(), 0) << "assets first " << assetsFirst;
    EXPECT_EQ(wizard->GetDlgItemText(gw::kTitle), "等级对应服务明细表");
    sent.requests.clear();
  }
}

TEST_F(GradeWizard, GradesFillTheComboReversedAndTheTables) {
  struct Case {
    const char* applicable;
    const char* selected;
  };
  for (const Case& c : {Case{"B\r\n2", "B"}, Case{"", ""}}) {
    settings::GetInfoUserRights().applicableRank = c.applicable;
    auto wizard = Open();
    wizard->HandleAnswer(GradesAnswer());
    QComboBox* grades = Combo(*wizard, gw::kGrade);
    ASSERT_EQ(grades->count(), 3);
    EXPECT_EQ(grades->itemText(0).toStdString(), "C");
    EXPECT_EQ(grades->itemText(2).toStdString(), "A");
    EXPECT_EQ(grades->itemData(0).toULongLong(), 3u);
    EXPECT_EQ(grades->currentText().toStdString(), c.selected) << "applicable '" << c.applicable << "'";
  }
  settings::GetInfoUserRights().rankName.clear();
  auto wizard = Open();
  EXPECT_EQ(wizard->GetDlgItemText(gw::kCurrent), "您目前等级：");
  wizard->HandleAnswer(GradesAnswer());
  EXPECT_EQ(wizard->GetDlgItemText(gw::kCurrent), "您目前等级：A") << "the present grade's name from the grades";
  // Fees: quarter en_rank_fee2, half year en_rank_fee1, year en_rank_fee.
  EXPECT_EQ(wizard->FeeTable()[2], (std::vector<std::string>{"B", "220", "250", "200"}));
  EXPECT_EQ(wizard->CommissionTable()[1], (std::vector<std::string>{"A", "日均资产", "1", "9"}));
  EXPECT_EQ(wizard->GradeMap().at(2).text, "B协议\r\n第二行");
  wizard->HandleAnswer(ColumnsAnswer());
  const ZiXunTextRows& table = wizard->ColumnTable();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], (std::vector<std::string>{"", "早报", "研报"})) << "the site A1 is no column";
  EXPECT_EQ(table[2], (std::vector<std::string>{"B", "●", "△"}));
  EXPECT_EQ(table[3], (std::vector<std::string>{"C", "※", "※"}));
  EXPECT_EQ(wizard->ReadableColumns().at("B"), "早报:早间");
}

TEST_F(GradeWizard, AssetGradeAnswerNamesTheHighestGrade) {
  auto wizard = Open();
  wizard->HandleAnswer(GradesAnswer());
  wizard->HandleAnswer(AssetAnswer("1|1|A\x02" "3|3|C"));
  EXPECT_EQ(settings::GetInfoUserRights().applicableRank, "C\r\n3");
  EXPECT_EQ(wizard->GetDlgItemText(gw::kHighest), "您可申请最高等级：C");
  EXPECT_EQ(Combo(*wizard, gw::kGrade)->currentText().toStdString(), "C");
}

TEST_F(GradeWizard, FeeListClickChoosesGradeAndPeriod) {
  auto wizard = Loaded();
  wizard->OnFeeListClick(0, 2);
  EXPECT_EQ(Combo(*wizard, gw::kGrade)->currentIndex(), 2) << "the last item, the grade of row 0";
  EXPECT_EQ(Combo(*wizard, gw::kPeriod)->currentText().toStdString(), "半年");
  wizard->OnFeeListClick(1, 0);
  EXPECT_EQ(Combo(*wizard, gw::kGrade)->currentIndex(), 1);
  EXPECT_EQ(Combo(*wizard, gw::kPeriod)->currentText().toStdString(), "半年") << "sub-item 0 keeps the period";
  wizard->OnFeeListClick(3, 1);
  EXPECT_EQ(Combo(*wizard, gw::kGrade)->currentIndex(), 1) << "outside the combo nothing changes";
  Combo(*wizard, gw::kGrade)->setCurrentIndex(0);
  wizard->OnGradeChanged();
  auto* fees = qobject_cast<controls::CListCtrl*>(wizard->GetDlgItem(gw::kFeeList));
  EXPECT_NE(fees->GetItemState(2, controls::lvis::kSelected), 0u) << "grade C is the fee list's last row";
}

TEST_F(GradeWizard, DeclinedConfirmationsLeaveOneLineEach) {
  auto wizard = Loaded();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  wizard->OnNext();
  ASSERT_EQ(wizard->Step(), 1);
  EXPECT_EQ(wizard->GetDlgItemText(gw::kNext), "申请");
  SelectMethod(*wizard, kMethodFee);
  wizard->ShowMethodPage();
  for (int round = 0; round < 2; ++round) {
    wizard->OnNext();
    EXPECT_EQ(wizard->Step(), 1) << "No returns to the method page";
  }
  const std::string text = Text(*wizard);
  const std::string line = "您选择的申请等级是：B，缴费时间是季度，缴费金额为：220";
  const std::size_t first = text.find("\n" + line);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("\n" + line, first + 1), std::string::npos) << text;
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[0].text, "您选择的申请方式是：会员模式（元）\r\n" + line);
  EXPECT_EQ(sent.OfFunction(20030).size(), 0u);
  EXPECT_TRUE(agreements.empty());
}

TEST_F(GradeWizard, ApplicationCarriesMethodPeriodAndFee) {
  struct Case {
    int method;
    int period;
    const char* feeType;
    const char* fee;
    const char* service;
  };
  for (const Case& c : {Case{kMethodFee, 0, "2", "220", "2"}, Case{kMethodFee, 1, "3", "250", "2"},
                        Case{kMethodFee, 2, "4", "200", "2"}, Case{kMethodAssets, 2, "1", "", "1"}}) {
    sent.requests.clear();
    agreements.clear();
    auto wizard = Loaded();
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
    wizard->OnNext();
    SelectMethod(*wizard, c.method);
    wizard->ShowMethodPage();
    Combo(*wizard, gw::kPeriod)->setCurrentIndex(c.period);
    wizard->OnNext();
    const auto applications = sent.OfFunction(20030);
    ASSERT_EQ(applications.size(), 1u) << c.method << " " << c.period;
    const zixun_test::SentRequest& a = applications[0];
    EXPECT_EQ(sent.Value(a, "c_fee_type"), c.feeType);
    EXPECT_EQ(sent.Value(a, "en_rank_fee"), c.fee);
    EXPECT_EQ(sent.Value(a, "c_service_type"), c.service);
    EXPECT_EQ(sent.Value(a, "vc_rank_no"), "2");
    EXPECT_EQ(sent.Value(a, "vc_origin_rank"), "1");
    EXPECT_EQ(sent.Value(a, "c_application_type"), "3");
    EXPECT_EQ(sent.Value(a, "c_state"), "2");
    EXPECT_EQ(sent.Value(a, "vc_user_no"), "u1");
    ASSERT_EQ(agreements.size(), 1u);
    EXPECT_EQ(agreements[0], "资讯等级申请协议|B协议\r\n第二行\r\n\r\n您可浏览的栏目列表为：\r\n早报:早间");
    EXPECT_FALSE(wizard->GetDlgItem(gw::kNext)->isEnabled()) << "waiting for the answer";
    EXPECT_FALSE(wizard->GetDlgItem(gw::kPrev)->isEnabled());
    // The server's yes: a box, and the wizard stays on its confirmation page.
    wizard->HandleAnswer(AnswerData(20030, TableBody({"error_no", "error_info"}, {{"0", "ok"}})));
    QApplication::processEvents();
    ASSERT_FALSE(boxes.Requests().empty());
    EXPECT_EQ(boxes.Requests().back().text, "恭喜您已成功升级B等级，下次登陆时自动生效。");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Step(), 2);
  }
}

TEST_F(GradeWizard, DeclinedAgreementReturnsToTheMethodPage) {
  accept = false;
  auto wizard = Loaded();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  wizard->OnNext();
  wizard->OnNext();
  EXPECT_EQ(agreements.size(), 1u);
  EXPECT_EQ(wizard->Step(), 1);
  EXPECT_TRUE(sent.OfFunction(20030).empty());
}

TEST_F(GradeWizard, NeitherMethodKeepsTheMethodPage) {
  settings::GetInfoUserRights().feeMethod = 0;
  settings::GetInfoUserRights().assetMethod = 0;
  auto wizard = Loaded();
  EXPECT_EQ(Combo(*wizard, gw::kMethod)->count(), 0);
  wizard->OnNext();
  wizard->OnNext();
  EXPECT_EQ(wizard->Step(), 1);
  EXPECT_FALSE(wizard->GetDlgItem(gw::kFeeList)->isVisible());
  EXPECT_FALSE(wizard->GetDlgItem(gw::kCommissionList)->isVisible());
}

TEST_F(GradeWizard, WarningsAndEnterLeaveAnApplicationOpen) {
  auto wizard = Loaded();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  wizard->show();
  wizard->OnNext();
  wizard->OnNext();
  ASSERT_EQ(sent.OfFunction(20030).size(), 1u);
  // A prefix with a wrong length: told, the answer still handled, the wizard still open.
  wizard->HandleAnswer(AnswerData(20030, TableBody({"error_no", "error_info"}, {{"0", "ok"}}), 0, Prefix::kWrongLength));
  QApplication::processEvents();
  ASSERT_GE(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[boxes.Requests().size() - 2].text, "Worning!!!!");
  EXPECT_EQ(boxes.Requests().back().text, "恭喜您已成功升级B等级，下次登陆时自动生效。");
  EXPECT_TRUE(wizard->isVisible());
  // Enter (the hidden default button) does nothing.
  wizard->DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  QApplication::processEvents();
  EXPECT_TRUE(wizard->isVisible());
  // 退出 asks; No keeps the wizard, Yes closes it.
  boxes.SetAnswer(platform::MessageBoxAnswer::No);
  wizard->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_EQ(boxes.Requests().back().text, "您确定退出申请？");
  EXPECT_TRUE(wizard->isVisible());
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  wizard->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_FALSE(wizard->isVisible());
}

TEST_F(GradeWizard, ServerErrorsAreShownAndCloseTheWizard) {
  struct Case {
    const char* name;
    std::vector<std::byte> data;
    std::string text;
  };
  const Case cases[] = {
      {"error answer", AnswerData(20012, "出错了", -5), "出错了"},
      {"grades that do not parse", AnswerData(20012, TableBody({"x"}, {{"1"}})), "验证等级...返回表结构,和内部存储表格不匹配"},
      {"columns that do not parse", AnswerData(20037, TableBody({"x"}, {{"1"}})),
       "获取资讯对应服务...返回表结构,和内部存储表格不匹配"},
      {"asset grade that does not parse", AnswerData(20111, "1\x01" "5\x01" "a\x01"), "计算日均资产:数据分解完成,传回数据个数和行列不匹配"},
  };
  for (const Case& c : cases) {
    auto wizard = Open();
    wizard->show();
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    wizard->HandleAnswer(c.data);
    QApplication::processEvents();
    ASSERT_FALSE(boxes.Requests().empty()) << c.name;
    EXPECT_EQ(boxes.Requests().back().text, c.text) << c.name;
    EXPECT_EQ(boxes.Requests().back().title, "资讯等级申请协议") << c.name;
    EXPECT_FALSE(wizard->isVisible()) << c.name;
  }
}

TEST_F(GradeWizard, AutoPromptCheckWritesTheProfile) {
  auto wizard = Open();
  auto* check = qobject_cast<QAbstractButton*>(wizard->GetDlgItem(gw::kAutoPrompt));
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->isChecked()) << "no key: the prompt is on";
  check->setChecked(false);
  wizard->OnAutoPromptCheck();
  int value = -1;
  ASSERT_TRUE(foundation::ReadIniInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", value, folder + "Setting/FennoStar.ini"));
  EXPECT_EQ(value, 1);
  auto again = Open();
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(again->GetDlgItem(gw::kAutoPrompt))->isChecked());
}

TEST_F(GradeWizard, DamagedAnswersOfEveryLengthAreTakenSafely) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const std::vector<std::vector<std::byte>> answers = {
      GradesAnswer(), ColumnsAnswer(), AssetAnswer(std::string(20000, '\x02') + "3|2|B"),
      AnswerData(20012, TableBody(kGradeRankColumns, {GradeRow("1", "A", "1")}), 0, Prefix::kRight)};
  std::mt19937 random(136);
  for (const std::vector<std::byte>& full : answers) {
    auto wizard = Open();
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
      wizard->HandleAnswer(std::span<const std::byte>(full).first(cut));
    }
    for (int round = 0; round < 200; ++round) {
      std::vector<std::byte> damaged(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(random() % full.size()));
      const std::size_t tail = random() % 64;
      for (std::size_t i = 0; i < tail; ++i) damaged.push_back(static_cast<std::byte>(random()));
      wizard->HandleAnswer(damaged);
    }
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace info
