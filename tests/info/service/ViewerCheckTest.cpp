// The viewer check over the desktop's MIME associations (a stand-in and real XDG files in a test
// folder) and the profile colours of the information pages.

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "frame/AppProfile.h"
#include "info/service/ViewerCheck.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

class ViewerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = InstallViewerLookup([this](const std::string& type) {
      asked_.push_back(type);
      return type == "application/pdf" ? std::string("viewer %f") : std::string();
    });
  }
  void TearDown() override { InstallViewerLookup(previous_); }
  ViewerLookup previous_;
  std::vector<std::string> asked_;
};

TEST_F(ViewerCheck, TheExtensionAfterTheLastDotNamesTheType) {
  struct Case {
    const char* name;
    int viewable;
  };
  const Case cases[] = {
      {"report.pdf", 1},
      {"REPORT.PDF", 1},
      // The extension once began at the first ".": ".2024.pdf" never had a viewer.
      {"annual.2024.pdf", 1},
      {".pdf", 1},
      {"notes.txt", 0},
      {"noextension", 0},
      {"ends.", 0},
      {"", 0},
      {"a.b/c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsViewerInstalled(c.name), c.viewable);
  }
}

TEST(DesktopViewerTest, DefaultAndAddedApplicationsWithACommandCount) {
  const std::string root = testsupport::ProgramFolder();
  testsupport::WriteFile("config/mimeapps.list",
                         "[Default Applications]\napplication/pdf=gone.desktop;reader.desktop;\n"
                         "[Added Associations]\ntext/plain=empty.desktop;\n");
  testsupport::WriteFile("data/applications/reader.desktop", "[Desktop Entry]\nName=Reader\nExec=reader %f\n");
  testsupport::WriteFile("data/applications/empty.desktop", "[Desktop Entry]\nName=Nothing\nExec=x\n");
  testsupport::WriteFile("data/applications/mimeinfo.cache", "[MIME Cache]\nimage/png=viewer.desktop;\n");
  testsupport::WriteFile("data/applications/viewer.desktop", "[Desktop Entry]\nExec=viewer\n");
  const QStringList config{QString::fromStdString(root + "config")};
  const QStringList data{QString::fromStdString(root + "data")};
  EXPECT_EQ(DesktopViewerCommand("application/pdf", config, data), "reader %f") << "a missing entry is passed over";
  EXPECT_EQ(DesktopViewerCommand("text/plain", config, data), "") << "a command of one byte opens nothing";
  EXPECT_EQ(DesktopViewerCommand("image/png", config, data), "viewer");
  EXPECT_EQ(DesktopViewerCommand("application/zip", config, data), "");
  EXPECT_EQ(DesktopViewerCommand("application/pdf", {}, {}), "");
}

TEST(ProfileColorTest, RedGreenBlueWithMissingPartsZero) {
  struct Case {
    const char* value;
    ColorRef color;
  };
  const Case cases[] = {
      {"255,0,0", 0x0000FF},
      {"10", 0x00000A},
      {"1,2,3", 0x030201},
      {"0,255", 0x00FF00},
      {"", 0x123456},
      {"junk", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseProfileColor(c.value, 0x123456), c.color);
  }
}

TEST(ProfileColorTest, OnlyTheFrameOfTheInformationPageReadsTheProfile) {
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "system", "F10前景颜色", "255,0,0"));
  QWidget other;
  EXPECT_EQ(ReadProfileColor(nullptr, "system", "F10前景颜色", 0xABCDEF), 0xABCDEFu);
  EXPECT_EQ(ReadProfileColor(&other, "system", "F10前景颜色", 0xABCDEF), 0xABCDEFu);
  EXPECT_FALSE(IsFrameOfId(&other, kInfoBrowsePageCommand));

  struct Case {
    std::int32_t command;
    ColorRef colour;
  };
  const Case cases[] = {{kInfoBrowsePageCommand, 0x0000FF}, {30013, 0xABCDEF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    pages::CZQMultiDocTemplate pageTemplate(pages::PageKind{c.command, "page", "CViewCutPage"});
    childframe::CZQChildFrame pageFrame;
    pages::CZQDoc::Attach(pageFrame, {}, &pageTemplate);
    EXPECT_EQ(IsFrameOfId(&pageFrame, kInfoBrowsePageCommand), c.command == kInfoBrowsePageCommand);
    EXPECT_EQ(ReadProfileColor(&pageFrame, "system", "F10前景颜色", 0xABCDEF), c.colour);
    EXPECT_EQ(ReadProfileColor(&pageFrame, "system", "F10背景颜色", 0x123456), 0x123456u) << "no value";
  }
}

}  // namespace
}  // namespace info
