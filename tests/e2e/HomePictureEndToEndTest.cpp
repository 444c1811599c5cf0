// The picture at the right end of the status bar: the prepared folder's "home.gif" (four frames of
// half a second each) shows as soon as the terminal starts and plays on by itself.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalProcess.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(HomePictureEndToEnd, SettingsFolderPicturePlaysInTheStatusBar) {
  const std::string folder = testsupport::ProgramFolder();
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(folder, 20240101, &error)) << error;
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();

  const std::string first = terminal.Ask("homepicture");
  ASSERT_TRUE(first.starts_with("homepicture 48x16 frames:4 frame:")) << first;
  EXPECT_TRUE(first.ends_with(" playing")) << first;
  // Another frame follows once the shown one's delay has passed.
  const std::size_t frameAt = first.find(" frame:") + 1;
  const std::string shownFrame = first.substr(frameAt, first.find(' ', frameAt) - frameAt);
  terminal.Send("await homepicture !" + shownFrame);
  const std::string later = terminal.WaitForLine("homepicture ").value_or("");
  EXPECT_TRUE(later.starts_with("homepicture 48x16 frames:4 frame:")) << later;
  EXPECT_TRUE(later.ends_with(" playing")) << later;
  EXPECT_EQ(later.find(shownFrame), std::string::npos) << later;
}

}  // namespace
