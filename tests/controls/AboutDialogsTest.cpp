// Version stamps found in module files (and in this test program's own file), the about dialog's
// module rows, and the tip of the day with its remembered place.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <sys/time.h>
#include <utime.h>

#include "controls/AboutDialogs.h"
#include "controls/VersionStamps.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

TERMINAL_VERSION_STAMP(kTestProgramStamp, "测试程序", "9.8.7");

namespace {

using controls::VersionStampRecord;

std::string Stamp(std::string_view title, std::string_view version) {
  std::string bytes = controls::VersionStampMarker();
  bytes += '\0';
  bytes += title;
  bytes += '\0';
  bytes += version;
  bytes += '\0';
  return bytes;
}

TEST(VersionStampsTest, TheFirstMarkerCountsAndTheVersionNeedsATitle) {
  ASSERT_EQ(controls::VersionStampMarker().size(), 51u);
  const struct {
    std::string bytes;
    bool found;
    std::string title;
    std::string version;
  } cases[] = {
      {"head" + Stamp("行情", "1.2.3") + "tail", true, "行情", "1.2.3"},
      {Stamp("", "1.0"), true, "", ""},
      {Stamp("", "") + Stamp("后面", "2.0"), true, "", ""},
      {Stamp(std::string(80, 't'), "0123456789abcdefXYZ"), true, std::string(63, 't'), "0123456789abcde"},
      {controls::VersionStampMarker() + std::string("\0标题", 7), true, "", ""},  // no zero ends the title
      {"HowAreYou!" + std::string(41, 'x'), false, "", ""},
      {"", false, "", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = testsupport::WriteFile("m" + std::to_string(n++) + ".so", c.bytes);
    VersionStampRecord record = controls::MakeStampRecord();
    EXPECT_EQ(controls::ReadVersionStamp(path, record), c.found) << n;
    EXPECT_EQ(record.Title(), c.title) << n;
    EXPECT_EQ(record.Version(), c.version) << n;
  }
  VersionStampRecord record = controls::MakeStampRecord();
  EXPECT_FALSE(controls::ReadVersionStamp(testsupport::ProgramFolder() + "missing.so", record));
}

TEST(VersionStampsTest, ScanListsStampedModulesAndFindsThisProgramsOwnStamp) {
  testsupport::WriteFile("mods/b.so", "nothing here");
  testsupport::WriteFile("mods/a.so", Stamp("接口库", "3.1"));
  testsupport::WriteFile("mods/c.txt", Stamp("文本", "1"));
  std::vector<std::string> lines;
  EXPECT_TRUE(controls::ScanStampLines(testsupport::ProgramFolder() + "mods/*.so", lines, 1));
  EXPECT_EQ(lines, (std::vector<std::string>{"接口库(a.so)\t3.1"}));
  lines.clear();
  EXPECT_TRUE(controls::ScanStampLines(testsupport::ProgramFolder() + "mods/*.so", lines, 0));
  EXPECT_EQ(lines, (std::vector<std::string>{"3.1"}));
  std::vector<controls::VersionListEntry> entries;
  EXPECT_FALSE(controls::ScanStampRecords(testsupport::ProgramFolder() + "mods/*.dll", entries));
  EXPECT_TRUE(controls::ScanStampRecords(testsupport::ProgramFolder() + "mods/*", entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].fileName, "a.so");

  lines.clear();
  ASSERT_TRUE(controls::ScanStampLines(QCoreApplication::applicationFilePath().toStdString(), lines, 1));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, lines[0].find('(')), "测试程序");
  EXPECT_EQ(lines[0].substr(lines[0].find('\t') + 1), "9.8.7");

  controls::CVerInfoDlg about(controls::kAboutClassicTemplate, nullptr);
  const auto rows = about.ModuleRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].first.rfind("1、测试程序(", 0), 0u);
  EXPECT_EQ(rows[0].second, "9.8.7");
}

TEST(TipOfDayTest, LinesSplitIntoTextHeaderAndFooter) {
  const struct {
    std::string line;
    std::string tip, header, footer;
  } cases[] = {
      {"只有正文", "只有正文", "您是否知道...", ""},
      {"正文\t标题", "正文", "标题", ""},
      {"正文\t标题\t \t结尾\t还有", "正文", "标题", "结尾\t还有"},
      {"正文\t\t结尾", "正文", "您是否知道...", "结尾"},
  };
  for (const auto& c : cases) {
    std::string tip = "x", header = "x", footer = "x";
    controls::SplitTipLine(c.line, tip, header, footer);
    EXPECT_EQ(tip, c.tip) << c.line;
    EXPECT_EQ(header, c.header) << c.line;
    EXPECT_EQ(footer, c.footer) << c.line;
  }
}

TEST(TipOfDayTest, TipsFollowOnWrapAroundAndStartAgainWhenTheFileChanges) {
  settings::CSysConfig config;
  settings::ScopedSysConfig scope(&config);
  {
    controls::CTipOfDayDlg missing(nullptr);
    EXPECT_FALSE(missing.FileOpen());
    EXPECT_EQ(missing.m_strHeader, "Oops!");
    EXPECT_EQ(missing.m_strTip, "文件不存在！");
  }
  const std::string path = testsupport::WriteFile("Setting/tips.txt", "one\ntwo\nthree\n");
  auto setTime = [&](long seconds) {
    struct utimbuf times {seconds, seconds};
    ::utime(path.c_str(), &times);
  };
  setTime(1000000000);
  std::vector<std::string> seen;
  {
    controls::CTipOfDayDlg tips(nullptr);
    seen.push_back(tips.m_strTip);
    tips.GetNextTipString();
    seen.push_back(tips.m_strTip);
  }
  {
    controls::CTipOfDayDlg tips(nullptr);  // goes on where the last one stopped
    seen.push_back(tips.m_strTip);
    tips.GetNextTipString();
    seen.push_back(tips.m_strTip);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three", "one"}));
  setTime(1000000500);
  controls::CTipOfDayDlg replaced(nullptr);
  EXPECT_EQ(replaced.m_strTip, "one") << "a file with a new time starts from its first line";
}

}  // namespace
