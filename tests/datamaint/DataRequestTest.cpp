// The data-file request's two forms and the dates of a build, with their refusals.

#include <gtest/gtest.h>

#include "datamaint/DataFileRequest.h"

namespace datamaint {
namespace {

foundation::CalendarTime At(int year, int month, int day, int hour = 12) {
  return foundation::MakeLocalTime(year, month, day, hour, 0, 0);
}

TEST(DataFileRequestTest, TheBuildAndInstallFormsCarryTheirFields) {
  const DataFileRequest build = MakeBuildRequest(20240101, 20241231, "/data/out.dfx", kPeriodFiveMinutes);
  EXPECT_EQ(build.kind, 0x0800);
  EXPECT_EQ(build.window, 0u);
  EXPECT_EQ(BuildStart(build), 20240101);
  EXPECT_EQ(BuildEnd(build), 20241231);
  EXPECT_EQ(BuildPeriod(build), 1);
  EXPECT_EQ(build.buildValues[3], 0);
  EXPECT_EQ(build.buildText, "/data/out.dfx");
  EXPECT_TRUE(build.buildRange.empty());

  const DataFileRequest install = MakeInstallRequest(kInstallFolder, "/data/other/", 1);
  EXPECT_EQ(install.kind, 0x0048);
  EXPECT_EQ(install.itemName, "/data/other/");
  EXPECT_EQ(InstallEntryCode(install), 1);
  EXPECT_EQ(install.options, (std::array<std::uint8_t, 4>{1, 0, 0, 0xFF}));
  EXPECT_EQ(install.values, (std::array<std::int32_t, 2>{0, 0}));
}

// Day counts reach back from now; a range must not end after now nor start after its end.
TEST(DataFileRequestTest, BuildDatesAndTheirRefusals) {
  const foundation::CalendarTime now = At(2024, 12, 31, 15);
  struct Case {
    const char* name;
    bool days;
    foundation::CalendarTime start;
    foundation::CalendarTime end;
    std::int64_t count;
    std::int32_t wantStart;
    std::int32_t wantEnd;
    const char* refusal;
  };
  const Case cases[] = {
      {"whole history: start today, end 0", true, 0, 0, 0, 20241231, 0, nullptr},
      {"thirty days back", true, 0, 0, 30, 20241201, 30, nullptr},
      {"back to 1987 exactly", true, 0, 0, 13879, 19870101, 13879, nullptr},
      {"one day before 1987", true, 0, 0, 13880, 0, 0, kDaysTooLargeText},
      {"past the epoch", true, 0, 0, 40000, 0, 0, kDaysTooLargeText},
      {"far past every time", true, 0, 0, 9223372036854775807LL, 0, 0, kDaysTooLargeText},
      {"a negative count", true, 0, 0, -1, 0, 0, kBadSettingsText},
      {"a range up to now", false, At(2024, 1, 2), now, 0, 20240102, 20241231, nullptr},
      {"a range ending one second after now", false, At(2024, 1, 2), now + 1, 0, 0, 0, kBadSettingsText},
      {"a range ending tomorrow", false, At(2024, 1, 2), At(2025, 1, 1), 0, 0, 0, kBadSettingsText},
      {"a start after the end on the same day", false, At(2024, 6, 3, 13), At(2024, 6, 3, 12), 0, 0, 0,
       kBadSettingsText},
      {"start and end the same moment", false, At(2024, 6, 3), At(2024, 6, 3), 0, 20240603, 20240603, nullptr},
  };
  for (const Case& c : cases) {
    const BuildDates dates = ComputeBuildDates(c.days, now, c.start, c.end, c.count);
    EXPECT_EQ(dates.start, c.wantStart) << c.name;
    EXPECT_EQ(dates.end, c.wantEnd) << c.name;
    if (c.refusal == nullptr) {
      EXPECT_EQ(dates.refusal, nullptr) << c.name;
    } else {
      EXPECT_STREQ(dates.refusal, c.refusal) << c.name;
    }
  }
}

TEST(DataFileRequestTest, TheDayCountAsTyped) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"", 0}, {"0", 0}, {"30", 30}, {" 7", 7}, {"12abc", 12}, {"abc", 0}, {"-3", -3},
      {"99999999999999999999999", 9223372036854775807LL},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseDayCount(text), want) << '"' << text << '"';
}

}  // namespace
}  // namespace datamaint
