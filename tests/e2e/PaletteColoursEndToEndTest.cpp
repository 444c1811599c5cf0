// The drop-down colour palette of 工具 → 系统设置's colour page paints its cells on the desktop's
// button face, read into the palette's colour record at start-up (before anything painted): the
// record holds the desktop's colours with a black frame colour, and the cell's edge shows the face.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

// The value of "key=" in a line, up to the next blank.
std::string Field(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

TEST_F(TerminalTest, ThePalettePaintsInTheDesktopColoursReadAtStart) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string colours = terminal.Ask("syscolors", "syscolors ");
  EXPECT_EQ(Field(colours, "face"), Field(colours, "desktopface")) << colours;
  EXPECT_EQ(Field(colours, "shadow"), Field(colours, "edgeshadow")) << colours;
  EXPECT_EQ(Field(colours, "frame"), "0,0,0") << colours;
  EXPECT_NE(Field(colours, "face"), "0,0,0") << "read before the palette painted: " << colours;

  ASSERT_TRUE(terminal.Do("menu 工具>系统设置"));
  ASSERT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow 背景"));
  const std::optional<e2e::Point> edge = e2e::Where(terminal, "palettecelledge 9", true);
  ASSERT_TRUE(edge.has_value());
  std::string face = Field(colours, "face");
  for (char& c : face) {
    if (c == ',') c = ' ';
  }
  EXPECT_EQ(terminal.Ask("pixel " + edge->Text()), "pixel " + edge->Text() + " " + face);
  // Escape closes the palette, then the sheet.
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
  Quit(terminal);
}

}  // namespace
