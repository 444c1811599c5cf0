#include <gtest/gtest.h>

#include <Qt>

#include "platform/VirtualKeys.h"
#include "platform/WebLinks.h"

namespace {

TEST(VirtualKeys, ToolkitKeysAndKeyCodesConvertBothWays) {
  struct Case {
    int qtKey;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_A, 'A'},          {Qt::Key_7, '7'},           {Qt::Key_Space, 0x20},
      {Qt::Key_PageUp, 0x21},    {Qt::Key_End, 0x23},        {Qt::Key_Left, 0x25},
      {Qt::Key_Down, 0x28},      {Qt::Key_Select, 0x29},     {Qt::Key_Escape, 0x1B},
      {Qt::Key_Return, 0x0D},    {Qt::Key_Tab, 0x09},        {Qt::Key_F1, 0x70},
      {Qt::Key_F12, 0x7B},       {Qt::Key_F24, 0x87},        {Qt::Key_Delete, 0x2E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(platform::VirtualKeyOf(c.qtKey), c.code);
    EXPECT_EQ(platform::QtKeyOf(c.code), c.qtKey);
  }
  // Keys that stand for the same code, and keys without one.
  EXPECT_EQ(platform::VirtualKeyOf(Qt::Key_Enter), 0x0D);
  EXPECT_EQ(platform::VirtualKeyOf(Qt::Key_Backtab), 0x09);
  EXPECT_EQ(platform::VirtualKeyOf(Qt::Key_Eacute), 0);
  EXPECT_EQ(platform::QtKeyOf(0xFF), 0);
}

TEST(WebLinks, OnlyWebAddressesWithAHostCount) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com/a?b=1", true},
      {"HTTP://Example.com", true},
      {"  http://example.com  ", true},
      {"http://", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"example.com", false},
      {"附件.exe", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(platform::IsWebLink(c.address), c.web);
  }
  // Nothing else reaches the opener.
  int opened = 0;
  platform::WebLinkOpener previous = platform::SetWebLinkOpener([&](const QUrl&) { return ++opened > 0; });
  EXPECT_FALSE(platform::OpenWebLink("file:///etc/passwd"));
  EXPECT_TRUE(platform::OpenWebLink("https://example.com"));
  EXPECT_EQ(opened, 1);
  platform::SetWebLinkOpener(std::move(previous));
}

}  // namespace
