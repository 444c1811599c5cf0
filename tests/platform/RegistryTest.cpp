#include "platform/Registry.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(Registry, KeyPathsBecomeSectionsOfTheSettingsFile) {
  using platform::RegistryRoot;
  EXPECT_EQ(platform::RegistrySection(RegistryRoot::kCurrentUser, "Software\\Maker\\Client\\"),
            "CurrentUser/Software/Maker/Client");
  EXPECT_EQ(platform::RegistrySection(RegistryRoot::kLocalMachine, "/a//b"),
            "LocalMachine/a/b");
  EXPECT_EQ(platform::RegistryFilePath(), testsupport::ProgramFolder() + "Setting/Registry.ini");

  ASSERT_TRUE(platform::RegistryWriteString(RegistryRoot::kCurrentUser, "Software\\X", "Name",
                                            "行情终端"));
  ASSERT_TRUE(platform::RegistryWriteDword(RegistryRoot::kCurrentUser, "Software/X", "Handle",
                                           4000000000u));
  ASSERT_TRUE(platform::RegistryWriteString(RegistryRoot::kCurrentUser, "Software\\X", "", "def"));
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kCurrentUser, "software\\x", "name"),
            "行情终端");
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\X", "Handle"),
            4000000000u);
  EXPECT_EQ(platform::ReadProfileString(platform::RegistryFilePath(),
                                        "CurrentUser/Software/X", "@", ""),
            "def");
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kLocalMachine, "Software\\X", "Name"),
            std::nullopt)
      << "roots are separate";
  // A DWORD that is not a number reads as missing.
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\X", "Name"),
            std::nullopt);
  ASSERT_TRUE(platform::RegistryDeleteValue(RegistryRoot::kCurrentUser, "Software\\X", "Handle"));
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\X", "Handle"),
            std::nullopt);
}

}  // namespace
