// The notice list: the per-user temporary folders, the ring "PrompList.dat" read newest first
// (also wrapped, with empty, short, over-long and random slots), the record's fields, and a double
// click on a notice whose column the grade keeps closed or open.

#include <gtest/gtest.h>

#include <QtWidgets/QTreeWidget>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "foundation/IniFile.h"
#include "foundation/NibbleText.h"
#include "info/browse/PimPrompList.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/InfoRights.h"
#include "tests/support/TestFolder.h"

namespace {

using info::PromptRecord;

std::string PimNotice(std::int32_t id, const std::string& path, std::int32_t date, std::int32_t time,
                      const std::string& title, std::int32_t column) {
  std::array<std::byte, info::kPromptRecordBytes> bytes{};
  auto put = [&bytes](std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  };
  bytes[0] = static_cast<std::byte>(2310 & 0xFF);
  bytes[1] = static_cast<std::byte>(2310 >> 8);
  put(16, id);
  const std::string gbkPath = platform::Utf8ToGbk(path);
  std::memcpy(bytes.data() + 20, gbkPath.data(), std::min<std::size_t>(gbkPath.size(), 66));
  put(87, date);
  put(91, time);
  const std::string gbkTitle = platform::Utf8ToGbk(title);
  std::memcpy(bytes.data() + 95, gbkTitle.data(), std::min<std::size_t>(gbkTitle.size(), 63));
  put(283, column);
  return foundation::EncodeNibbleText(bytes);
}

TEST(PimPromptList, TempFoldersAreMadeOnlyForPlainNamesAndPositiveNumbers) {
  const std::string root = testsupport::ProgramFolder();
  EXPECT_EQ(info::GetInfoTempPath("张三", 2), root + "Temp/张三/2/");
  EXPECT_TRUE(testsupport::FileExists(root + "Temp/张三/2"));
  for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{
           {"user", 0}, {"", 2}, {"..", 2}, {"../../etc", 2}, {"a/b", 2}, {"user", -1}}) {
    EXPECT_EQ(info::GetInfoTempPath(name, number), "") << name << " " << number;
  }
  EXPECT_FALSE(testsupport::FileExists(root + "Temp/user"));
  EXPECT_FALSE(testsupport::FileExists(root + "etc"));
}

TEST(PimPromptList, AWrappedRingListsEverySlotNewestFirst) {
  const std::string file = testsupport::ProgramFolder() + "PrompList.dat";
  // Twenty-five notices written into twenty slots: slot 4 holds the newest, slot 5 the oldest kept.
  foundation::WriteIniString("PROMP", "LISTCOUNT", "20", file);
  for (int n = 0; n < 25; ++n) {
    foundation::WriteIniString("PROMP", std::to_string(n % 20),
                               PimNotice(100 + n, "D:\\info\\col" + std::to_string(n) + ".txt", 20240101 + n, 93000 + n,
                                         "公告" + std::to_string(n), 0),
                               file);
  }
  foundation::WriteIniString("PROMP", "LIST", "5", file);
  const std::vector<PromptRecord> records = info::ReadPromptRing(file);
  ASSERT_EQ(records.size(), 20u);
  EXPECT_EQ(records.front().itemId, 124);
  EXPECT_EQ(records[4].itemId, 120);
  EXPECT_EQ(records[5].itemId, 119) << "slot 19 follows slot 0";
  EXPECT_EQ(records.back().itemId, 105);
  EXPECT_EQ(info::PromptItemText(records.front()), "2024年01月25日09:30:24  公告24");

  info::CPimPrompList dialog;
  ASSERT_TRUE(dialog.Create(info::kPromptListTemplate, nullptr));
  dialog.FillListFrom(file);
  controls::CListCtrl* list = dialog.List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 20);
  EXPECT_EQ(list->GetItemText(0, 0), "2024年01月25日09:30:24  公告24");
  EXPECT_EQ(list->GetItemText(19, 0), "2024年01月06日09:30:05  公告5");
  dialog.DestroyWindow();
}

TEST(PimPromptList, NewEmptyShortAndDamagedSlotsAreReadWithinTheRecord) {
  const std::string file = testsupport::ProgramFolder() + "PrompList.dat";
  EXPECT_TRUE(info::ReadPromptRing(file).empty()) << "no file";
  foundation::WriteIniString("PROMP", "LISTCOUNT", "20", file);
  foundation::WriteIniString("PROMP", "LIST", "0", file);
  EXPECT_TRUE(info::ReadPromptRing(file).empty()) << "a new ring";
  // A short value leaves the rest of the record zero; a long one gives only the record's bytes.
  const std::string whole = PimNotice(7, "c:/a/b/news.txt", 20230506, 101112, "标题", 3);
  EXPECT_EQ(info::DecodePromptRecord(whole.substr(0, 32)).itemId, 0);
  EXPECT_EQ(info::DecodePromptRecord(whole.substr(0, 40)).itemId, 7);
  const PromptRecord longer = info::DecodePromptRecord(whole + std::string(400, 'P'));
  EXPECT_EQ(longer.column, 3);
  EXPECT_EQ(longer.title, "标题");
  std::mt19937 random(3);
  for (std::size_t cut = 0; cut <= whole.size(); cut += 7) {
    std::string damaged = whole.substr(0, cut);
    for (int i = 0; i < 20 && !damaged.empty(); ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
    const PromptRecord record = info::DecodePromptRecord(damaged);
    EXPECT_LE(record.title.size(), 64u * 3);
    EXPECT_LE(record.path.size(), 67u * 3);
    info::PromptItemText(record);
  }
}

TEST(PimPromptList, TheKeyIsTheBareFileName) {
  EXPECT_EQ(info::PromptFileTitle("D:\\info\\data\\col7.txt"), "col7");
  EXPECT_EQ(info::PromptFileTitle("/srv/info/col8"), "col8");
  EXPECT_EQ(info::PromptFileTitle("plain.name.dat"), "plain.name");
}

class PimPromptClick : public ::testing::Test {
 protected:
  void SetUp() override {
    file = testsupport::ProgramFolder() + "PrompList.dat";
    foundation::WriteIniString("PROMP", "LISTCOUNT", "20", file);
    foundation::WriteIniString("PROMP", "LIST", "2", file);
    foundation::WriteIniString("PROMP", "0", PimNotice(41, "D:\\info\\jsyw.txt", 20240301, 80000, "免费公告", 0), file);
    foundation::WriteIniString("PROMP", "1", PimNotice(42, "D:\\info\\vip\\ggjj.dat", 20240302, 80000, "收费公告", 9), file);
    previous = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      asked.push_back(request.text);
      return platform::MessageBoxReply(answer);
    });
    settings::ResetInfoRights();
    settings::SetInfoChecksOn(true);
    info::PendingInfoItemId() = -1;
    // The titles' download is the start-up's dialog; here the request is only kept.
    info::InstallColumnTitlesRequest([this](const std::string& section, const std::string& key, QWidget*) {
      titleRequests.push_back(section + "/" + key);
    });
  }
  void TearDown() override {
    info::InstallColumnTitlesRequest({});
    platform::SetMessageBoxAnswerer(previous);
  }
  void DoubleClick(info::CPimPrompList& dialog, int row) {
    controls::CListCtrl* list = dialog.List();
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
    dialog.OnDblClkList();
  }
  std::string InfoTree() const {
    return testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/InfoTree.ini");
  }

  std::string file;
  platform::MessageBoxAnswerer previous;
  platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::No;
  std::vector<std::string> asked;
  std::vector<std::string> titleRequests;
};

TEST_F(PimPromptClick, ABlockedNoticeAnsweredNoWritesNothingAndStaysOpen) {
  info::CPimPrompList dialog;
  ASSERT_TRUE(dialog.Create(info::kPromptListTemplate, nullptr));
  dialog.show();
  dialog.FillListFrom(file);
  ASSERT_EQ(dialog.List()->GetItemText(0, 0), "2024年03月02日08:00:00  收费公告");
  DoubleClick(dialog, 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"您目前的级别已经不够看该条资讯，是否马上提升你的级别？"}));
  EXPECT_EQ(InfoTree(), "");
  EXPECT_EQ(info::PendingInfoItemId().load(), -1);
  EXPECT_TRUE(titleRequests.empty());
  EXPECT_TRUE(dialog.isVisible());
  // Granted, the same notice opens without a question.
  settings::GetInfoRights().byNumber[9] = 1;
  asked.clear();
  DoubleClick(dialog, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(platform::GbkToUtf8(InfoTree()).find("ggjj=ggjj\\ggjj;ggjj\\%s"), std::string::npos) << InfoTree();
  EXPECT_EQ(info::PendingInfoItemId().load(), 42);
  EXPECT_EQ(titleRequests, std::vector<std::string>{"_系统信息_/ggjj"});
  dialog.DestroyWindow();
}

TEST_F(PimPromptClick, AFreeNoticeOpensWithoutAGradeCheck) {
  info::CPimPrompList dialog;
  ASSERT_TRUE(dialog.Create(info::kPromptListTemplate, nullptr));
  dialog.show();
  dialog.FillListFrom(file);
  DoubleClick(dialog, 1);
  EXPECT_TRUE(asked.empty());
  const std::string tree = platform::GbkToUtf8(InfoTree());
  EXPECT_NE(tree.find("[_系统信息_]"), std::string::npos) << tree;
  EXPECT_NE(tree.find("jsyw=jsyw\\jsyw;jsyw\\%s"), std::string::npos) << tree;
  EXPECT_EQ(info::PendingInfoItemId().load(), 41);
  EXPECT_EQ(titleRequests, std::vector<std::string>{"_系统信息_/jsyw"});
  dialog.DestroyWindow();
}

}  // namespace
