// The settings a server delivers after sign-in: its rights entry fills the user rights and the
// markets the user may not view.

#include "frame/ServerSettings.h"

#include <gtest/gtest.h>

#include "foundation/MarketAccess.h"
#include "platform/Gbk.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(ServerSettings, RightsEntryFillsUserRightsAndRestrictedMarkets) {
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped(&config);
  const std::string path = testsupport::WriteFile(
      "Setting/1", platform::Utf8ToGbk("[用户权限]\r\n限制查看=FunList=31;32|market=1101;2100|QQ=7\r\n"));
  ASSERT_TRUE(frame::ApplyServerSettings(path));
  EXPECT_TRUE(config.UserRights().HasRight(31));
  EXPECT_TRUE(config.UserRights().HasRight(32));
  EXPECT_EQ(config.UserRights().values[2], 7);
  EXPECT_TRUE(foundation::IsMarketTypeRestricted(0x1101));
  EXPECT_TRUE(foundation::IsMarketTypeRestricted(0x2100));
  EXPECT_FALSE(foundation::IsMarketTypeRestricted(0x1201));

  // Settings without the rights entry change nothing.
  const std::string other = testsupport::WriteFile("Setting/2", "[其他]\r\nA=1\r\n");
  EXPECT_FALSE(frame::ApplyServerSettings(other));
  EXPECT_TRUE(foundation::IsMarketTypeRestricted(0x1101));
  EXPECT_TRUE(config.UserRights().HasRight(31));
  foundation::ClearRestrictedMarkets();
}

}  // namespace
