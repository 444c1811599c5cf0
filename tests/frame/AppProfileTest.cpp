#include "frame/AppProfile.h"

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

TEST(AppProfile, LivesInTheSettingsFolder) {
  EXPECT_EQ(frame::AppProfilePath(), testsupport::ProgramFolder() + "Setting/FennoStar.ini");
}

TEST(AppProfile, PathHelpersReadTheProfileOnceInstalled) {
  ASSERT_TRUE(frame::InitApplicationProfile());
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "数据读取路径", "当前缺省资讯数据路径",
                                           "Provider"));
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kCurrentInfoData);
  EXPECT_EQ(folder, testsupport::ProgramFolder() + "InfoData/Provider/");
}
