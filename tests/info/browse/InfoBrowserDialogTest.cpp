// The information browser as its callers and the user drive it: text answers, server lists with
// read marks, reading reports, grades and the stars column, sorting, the divider and the saved
// placement, open kind 4, reuse of the pop-up and the content answers.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtWidgets/QApplication>

#include <random>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoTextCtrl.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "tests/info/browse/InfoBrowseTestItems.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

using browse_test::DateNumber;
using browse_test::ItemSpec;
using browse_test::ServerItem;

class InfoBrowserDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InfoUserGrade() = InfoUserGradeState();
    InfoUserGrade().userNumber = "u9";
    CDlgZQInfoDataBrowse::InstallReportSender([this](std::span<const std::byte> packet, std::uint32_t) {
      reports.emplace_back(reinterpret_cast<const char*>(packet.data()), packet.size());
    });
  }
  void TearDown() override {
    if (InfoBrowserSlot() != nullptr) InfoBrowserSlot()->DestroyWindow();
    QApplication::processEvents();
    CDlgZQInfoDataBrowse::InstallReportSender({});
    InfoUserGrade() = InfoUserGradeState();
  }
  CDlgZQInfoDataBrowse& OpenServerList(const std::vector<InfoIndexRecord>& items, const void* select = nullptr,
                                       std::uint8_t openKind = 0) {
    QWidget* opened = CDlgZQInfoDataBrowse::Open(nullptr, "%s盘后资讯路径", select, nullptr, nullptr, &items, "", "",
                                                 "", "infopath.ini", nullptr, 0, 0, openKind);
    EXPECT_NE(opened, nullptr);
    return *InfoBrowserSlot();
  }
  static int Image(CDlgZQInfoDataBrowse& browser, int row) {
    int image = -1;
    browser.TitleList().GetItemImage(row, image);
    return image;
  }
  static void UserSelects(CDlgZQInfoDataBrowse& browser, int row) {
    QTreeWidgetItem* item = browser.TitleList().topLevelItem(row);
    ASSERT_NE(item, nullptr);
    browser.TitleList().setCurrentItem(item);
  }
  std::vector<std::string> reports;
};

TEST_F(InfoBrowserDialog, ATextAnswerListsItsItemsAndShowsTheirBodies) {
  CDlgZQInfoDataBrowse::Open(nullptr, "http://x/list", nullptr, nullptr, nullptr, nullptr, "", "", 
                             "20050102101112;Abc;the body<!--NewsEnd-->\r\n20050103090000;Def;second<!--NewsEnd-->\r\n",
                             "", nullptr, 0, 254, 0);
  CDlgZQInfoDataBrowse& browser = *InfoBrowserSlot();
  ASSERT_EQ(browser.TitleList().GetItemCount(), 2);
  EXPECT_EQ(browser.TitleList().GetItemText(0, 0), "2005年01月02日 10:11:12   Abc");
  EXPECT_EQ(browser.ListMode(), -2);
  EXPECT_EQ(browser.ShownText(), "the body");
  EXPECT_EQ(browser.TitleText().text().toStdString(), "  Abc");
  UserSelects(browser, 1);
  EXPECT_EQ(browser.ShownText(), "second");

  // An answer that starts with its marker lists nothing.
  CDlgZQInfoDataBrowse::Open(nullptr, "http://x/list", nullptr, nullptr, nullptr, nullptr, "", "",
                             "<!--NewsEnd-->\r\n20050102101112;Abc;x<!--NewsEnd-->\r\n", "", nullptr, 0, 254, 0);
  EXPECT_EQ(browser.TitleList().GetItemCount(), 0);
}

TEST_F(InfoBrowserDialog, ALongTextAnswerShowsEveryRowsOwnBody) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "20240102093000;T" + std::to_string(i) + ";B" + std::to_string(i) + "<!--NewsEnd-->\r\n";
  CDlgZQInfoDataBrowse::Open(nullptr, "", nullptr, nullptr, nullptr, nullptr, "", "", many, "", nullptr, 0, 254, 0);
  CDlgZQInfoDataBrowse& browser = *InfoBrowserSlot();
  ASSERT_EQ(browser.TitleList().GetItemCount(), 300);
  for (const int row : {127, 128, 200, 299}) {
    UserSelects(browser, row);
    EXPECT_EQ(browser.ShownText(), "B" + std::to_string(row));
  }
}

TEST_F(InfoBrowserDialog, ReadingAnOlderItemMarksItOnceAndReportsOnlyTheUsersChoice) {
  InfoUserGrade().reportRead = 1;
  const std::uint32_t yesterday = DateNumber(QDate::currentDate().addDays(-1));
  const std::uint32_t today = DateNumber(QDate::currentDate());
  const std::vector<InfoIndexRecord> items = {ServerItem({.date = today, .title = "New"}),
                                              ServerItem({.date = yesterday, .title = "Old"})};
  CDlgZQInfoDataBrowse& browser = OpenServerList(items);
  ASSERT_EQ(browser.TitleList().GetItemCount(), 2);
  // Sorted by the display text, newest first; the dialog's own selection of row 0 is reported as
  // read but sends no reading report.
  EXPECT_EQ(browser.TitleList().GetItemText(0, 0).substr(browser.TitleList().GetItemText(0, 0).size() - 3), "New");
  EXPECT_EQ(Image(browser, 0), 3);
  EXPECT_EQ(Image(browser, 1), 4);
  EXPECT_TRUE(reports.empty());
  const std::string path = foundation::GetAppDirectory() + "Temp/u9/7/7.dat";
  const std::string oldKey = FormatInfoListTitle(items[1]);

  UserSelects(browser, 1);
  EXPECT_EQ(Image(browser, 1), 5);
  ASSERT_EQ(reports.size(), 1u) << "the user's own choice is reported";
  EXPECT_NE(reports[0].find(platform::Utf8ToGbk("Old")), std::string::npos);
  EXPECT_NE(reports[0].find(std::to_string(yesterday)), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(path), platform::Utf8ToGbk(FormatInfoListTitle(items[0]) + "\r\n" + oldKey + "\r\n"));
  UserSelects(browser, 0);
  UserSelects(browser, 1);
  EXPECT_EQ(testsupport::ReadFile(path), platform::Utf8ToGbk(FormatInfoListTitle(items[0]) + "\r\n" + oldKey + "\r\n"))
      << "an item read before is not written again";

  // After a sort the dialog selects the kept row itself: no report; the user's next choice is one.
  const std::size_t before = reports.size();
  browser.OnColumnClick(0);
  EXPECT_EQ(reports.size(), before);
  UserSelects(browser, browser.TitleList().GetSelectionMark() == 0 ? 1 : 0);
  EXPECT_EQ(reports.size(), before + 1);

  // A new list of the same service shows the marks read before.
  CDlgZQInfoDataBrowse& again = OpenServerList(items);
  EXPECT_EQ(Image(again, 1), 5);
}

TEST_F(InfoBrowserDialog, GradesFilterTheListAndTheStarsColumnFollowsTheOption) {
  InfoUserGrade().checking = 1;
  InfoUserGrade().grade = 2;
  const std::vector<InfoIndexRecord> items = {
      ServerItem({.title = "Graded", .flags = 0x800000, .requiredGrade = 3, .gradeKind = 1}),
      ServerItem({.title = "Open", .flags = 0x8000000}),
      ServerItem({.title = "Mid", .flags = 0x2000000, .requiredGrade = 2, .gradeKind = 1}),
  };
  CDlgZQInfoDataBrowse& browser = OpenServerList(items);
  EXPECT_EQ(browser.TitleList().GetItemCount(), 2) << "grade 3 is left out for a user of grade 2";
  EXPECT_TRUE(browser.StarColumn());
  EXPECT_EQ(browser.TitleList().GetColumnCount(), 3) << "no 星级 column with the option off";
  // Sorting by the stars works without the column.
  browser.SortList(3, true, false);
  EXPECT_NE(browser.TitleList().GetItemText(0, 0).find("Open"), std::string::npos);

  InfoUserGrade().secondGrade = 3;
  InfoUserGrade().starColumn = 1;
  browser.DestroyWindow();
  QApplication::processEvents();
  CDlgZQInfoDataBrowse& shown = OpenServerList(items);
  EXPECT_EQ(shown.TitleList().GetItemCount(), 3) << "grade 3 is the user's second grade";
  ASSERT_EQ(shown.TitleList().GetColumnCount(), 4);
  EXPECT_EQ(shown.TitleList().headerItem()->text(3).toStdString(), "星级");
  shown.OnColumnClick(3);
  EXPECT_NE(shown.TitleList().GetItemText(0, 0).find("Graded"), std::string::npos) << "one star first, ascending";
  EXPECT_EQ(shown.TitleList().GetItemText(0, 3), "★        ");
  shown.OnColumnClick(3);
  EXPECT_NE(shown.TitleList().GetItemText(0, 0).find("Open"), std::string::npos) << "the second click reverses";
}

TEST_F(InfoBrowserDialog, TheDividerMovesBothPanesAndIsKeptOnClosing) {
  const std::vector<InfoIndexRecord> items = {ServerItem({})};
  CDlgZQInfoDataBrowse& browser = OpenServerList(items);
  const int list = browser.TitleList().height();
  const int contentTop = browser.ContentView()->y();
  const int contentHeight = browser.ContentView()->height();
  EXPECT_EQ(list, 100) << "the first layout takes sizeTopCtrlCY";
  platform::SendMessage(browser.Handle(), info_browser::kDividerMessage, 0, 30);
  EXPECT_EQ(browser.TitleList().height(), list + 30);
  EXPECT_EQ(browser.ContentView()->y(), contentTop + 30);
  EXPECT_EQ(browser.ContentView()->height(), contentHeight - 30);
  EXPECT_EQ(browser.TitleText().y(), list + 30);
  browser.DestroyWindow();
  QApplication::processEvents();
  EXPECT_EQ(InfoBrowserSlot(), nullptr);
  EXPECT_EQ(platform::ReadProfileInt(frame::AppProfilePath(), "信息地雷", "sizeTopCtrlCY", 0), list + 30);
  // The next browser opens with the kept height.
  CDlgZQInfoDataBrowse& next = OpenServerList(items);
  EXPECT_EQ(next.TitleList().height(), list + 30);
}

TEST_F(InfoBrowserDialog, OpenKindFourHasNoListAndKeepsThePlacement) {
  const std::vector<InfoIndexRecord> items = {ServerItem({})};
  CDlgZQInfoDataBrowse& browser = OpenServerList(items, nullptr, 4);
  EXPECT_FALSE(browser.ListEnabled());
  EXPECT_FALSE(browser.TitleList().isVisible());
  EXPECT_EQ(browser.ContentView()->y(), 0);
  browser.move(300, 300);
  browser.DestroyWindow();
  QApplication::processEvents();
  EXPECT_EQ(platform::ReadProfileInt(frame::AppProfilePath(), "信息地雷", "PosInfoMineTopLeftX", -1), -1);
}

TEST_F(InfoBrowserDialog, ASecondOpenReusesTheWindowWhereItIs) {
  const std::vector<InfoIndexRecord> first = {ServerItem({.title = "One"})};
  const std::vector<InfoIndexRecord> second = {ServerItem({.title = "Two"}), ServerItem({.title = "Three"})};
  CDlgZQInfoDataBrowse& browser = OpenServerList(first);
  browser.move(210, 120);
  const QRect place = browser.geometry();
  CDlgZQInfoDataBrowse& again = OpenServerList(second, &second[1]);
  EXPECT_EQ(&again, &browser);
  EXPECT_EQ(again.geometry(), place);
  ASSERT_EQ(again.TitleList().GetItemCount(), 2);
  EXPECT_NE(again.TitleList().GetItemText(again.TitleList().GetSelectionMark(), 0).find("Three"), std::string::npos)
      << "the caller's item is selected";
}

// A content answer to the browser's request: the head echoes type, tag and key, the length at 416.
std::vector<std::byte> ContentAnswer(std::uint32_t key, const std::string& content, std::int32_t length) {
  std::vector<std::byte> answer(420 + content.size(), std::byte{0});
  answer[0] = std::byte{0x03};
  answer[1] = std::byte{0x05};
  answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  for (int i = 0; i < 4; ++i) {
    answer[4 + static_cast<std::size_t>(i)] = static_cast<std::byte>((key >> (8 * i)) & 0xFF);
    answer[416 + static_cast<std::size_t>(i)] = static_cast<std::byte>((static_cast<std::uint32_t>(length) >> (8 * i)) & 0xFF);
  }
  std::memcpy(answer.data() + 420, content.data(), content.size());
  return answer;
}

int Deliver(CDlgZQInfoDataBrowse& browser, const std::vector<std::byte>& answer, std::size_t cut) {
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(cut);
  event.receivedLength = static_cast<std::int32_t>(cut);
  event.answer = answer.data();
  return static_cast<int>(
      platform::SendMessage(browser.Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event)));
}

TEST_F(InfoBrowserDialog, ContentAnswersAreStoredForTheirOwnSelectionOnly) {
  const std::vector<InfoIndexRecord> items = {ServerItem({.title = "A", .state = 0}),
                                              ServerItem({.date = 20240101, .title = "B", .state = 2})};
  CDlgZQInfoDataBrowse& browser = OpenServerList(items);
  const std::uint32_t first = browser.ContentToken();
  ASSERT_NE(first, 0u);
  UserSelects(browser, 1);
  const std::uint32_t second = browser.ContentToken();
  EXPECT_NE(second, first) << "each request has its own key";
  const std::string page = "<html><body>page B</body></html>\r\n";
  EXPECT_EQ(Deliver(browser, ContentAnswer(first, "late answer of A", 16), 420 + 16), 0) << "an earlier request's answer";
  EXPECT_TRUE(browser.PageFile().empty());
  const std::vector<std::byte> answer = ContentAnswer(second, page, static_cast<std::int32_t>(page.size()));
  EXPECT_EQ(Deliver(browser, answer, answer.size()), 1);
  const int number = InfoPageCounter() - 1;
  EXPECT_EQ(browser.PageFile(), foundation::GetPathByKind(foundation::path_kind::kHtml) + std::to_string(number) + ".mht");
  // The parser drops the content's final line break.
  EXPECT_EQ(testsupport::ReadFile(browser.PageFile()), page.substr(0, page.size() - 2));

  // Cut at every length and with lengths beyond the data: read within bounds.
  const std::vector<std::byte> whole = ContentAnswer(browser.ContentToken(), page, static_cast<std::int32_t>(page.size()));
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) Deliver(browser, whole, cut);
  for (const std::int32_t length : {-1, 1 << 30, static_cast<std::int32_t>(page.size()) + 1}) {
    Deliver(browser, ContentAnswer(browser.ContentToken(), page, length), 420 + page.size());
    EXPECT_LE(testsupport::ReadFile(browser.PageFile()).size(), page.size());
  }
}

}  // namespace
}  // namespace info
