#include "foundation/RunLog.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

std::string RunLogPath() { return testsupport::ProgramFolder() + "Setting/runlog.dat"; }

TEST(RunLog, AppendsStampedGbkLines) {
  foundation::WriteRunLog("开始保存");
  foundation::WriteRunLog("second");
  const std::string text = platform::GbkToUtf8(testsupport::ReadFile(RunLogPath()));
  const std::regex line(
      "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\t开始保存\r\n"
      "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\tsecond\r\n");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST(RunLog, StartsOverOnceBeyondOneMebibyte) {
  struct Case {
    std::size_t before;
    bool emptied;
  };
  const Case cases[] = {{1048575, false}, {1048576, false}, {1048577, true}, {2000000, true}};
  for (const Case& c : cases) {
    testsupport::WriteFile("Setting/runlog.dat", std::string(c.before, 'x'));
    foundation::WriteRunLog("line");
    const std::string after = testsupport::ReadFile(RunLogPath());
    const std::size_t lineBytes = foundation::FormatRunLogLine(0, "line").size();
    EXPECT_EQ(after.size(), (c.emptied ? 0 : c.before) + lineBytes) << c.before;
    EXPECT_EQ(after.substr(after.size() - 6), "line\r\n");
  }
}

// Fault fixed: stamps of dates after 2038 overflowed a 32-bit time.
TEST(RunLog, StampsAreLocalTimeAlsoAfter2038) {
  struct Case {
    std::int64_t seconds;
    const char* line;
  };
  const Case cases[] = {
      {0, "1970-01-01 08:00:00\tx\r\n"},
      {2147483647, "2038-01-19 11:14:07\tx\r\n"},
      {2147483648, "2038-01-19 11:14:08\tx\r\n"},
      {4102444800, "2100-01-01 08:00:00\tx\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(foundation::FormatRunLogLine(c.seconds, "x"), c.line);
}

}  // namespace
