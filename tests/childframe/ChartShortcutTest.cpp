#include "childframe/ChartShortcut.h"

#include <gtest/gtest.h>

#include <QtCore/QUrl>

#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "frame/RegisteredMessages.h"
#include "platform/MessageBox.h"
#include "platform/WebLinks.h"
#include "settings/CurrentStock.h"

namespace {

using childframe::ChartShortcut;
using childframe::ReadChartShortcut;
using Kind = ChartShortcut::Kind;

TEST(ReadChartShortcut, PeriodsOfDaysMinutesAndTheMultiPeriod) {
  struct Case {
    const char* text;
    Kind kind;
    int period;
    bool instrument;
  };
  const Case cases[] = {
      {".D1", Kind::kTech, 6, false},   {".D7", Kind::kTech, 7, false},   {",D30", Kind::kTech, 8, false},
      {".D3", Kind::kTech, 9, false},   {".D", Kind::kTech, 9, false},    {",d7", Kind::kTech, 7, false},
      {",M1", Kind::kTech, 1, false},   {",M5", Kind::kTech, 2, false},   {",M15", Kind::kTech, 3, false},
      {".M30", Kind::kTech, 4, false},  {",M60", Kind::kTech, 5, false},  {",M0", Kind::kTrend, 0, false},
      {",M7", Kind::kRefused, 0, false}, {",M", Kind::kRefused, 0, false}, {",M99999999999", Kind::kRefused, 0, false},
      {".S", Kind::kTech, 9, false},    {".X5", Kind::kTech, 0, false},
      // A third character "M" turns to the intraday trend.
      {"..M", Kind::kTrend, 0, false},  {"60M5", Kind::kTrend, 0, false},
      // Anything else may name an instrument.
      {"600000", Kind::kTech, 0, true}, {"", Kind::kTech, 0, true},      {".", Kind::kTech, 0, true},
  };
  for (const Case& c : cases) {
    const ChartShortcut shortcut = ReadChartShortcut(c.text);
    EXPECT_EQ(shortcut.kind, c.kind) << c.text;
    EXPECT_EQ(shortcut.period, c.period) << c.text;
    EXPECT_EQ(shortcut.instrumentText, c.instrument) << c.text;
  }
}

}  // namespace

namespace {

// The page frame's open requests and shortcuts as the links hand them over ("Compile Drag Data").
TEST(FrameOpenRequests, OpenKindsShortcutsAndLookedUpValues) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  childframe::CZQChildFrame frame;
  childframe::CZQChildFrame browser;
  std::vector<std::string> web;
  std::vector<std::string> shown;
  std::vector<std::int32_t> pages;
  platform::WebLinkOpener webBefore = platform::SetWebLinkOpener([&](const QUrl& url) {
    web.push_back(url.toString().toStdString());
    return true;
  });
  childframe::OpenPageHook openBefore = childframe::InstallOpenPageHook([&](std::int32_t command) {
    pages.push_back(command);
    return &browser;
  });
  childframe::BrowserPageHook showBefore =
      childframe::InstallBrowserPageHook([&](childframe::CZQChildFrame& page, const std::string& text) {
        EXPECT_EQ(&page, &browser);
        shown.push_back(text);
        return true;
      });
  const auto send = [&](std::uintptr_t code, std::int32_t kind, const std::string& text) {
    settings::ViewRequestBlock block;
    block.kind = kind;
    block.text = text;
    return frame.DispatchMessage(frame::CompileDragDataMessage(), code, reinterpret_cast<platform::LParam>(&block));
  };
  // Kind 2: the desktop's browser, and only for a web address.
  EXPECT_EQ(send(childframe::kOpenAddressRequest, 2, "http://a/b"), 1);
  EXPECT_EQ(send(childframe::kOpenLinkRequest, 2, "file:///etc/passwd"), 0);
  EXPECT_EQ(web, std::vector<std::string>{"http://a/b"});
  EXPECT_TRUE(pages.empty());
  // Other kinds: the browser page shows the text; kind 3 only opens the page.
  EXPECT_EQ(send(childframe::kOpenLinkRequest, 1, "http://a/c"), 1);
  EXPECT_EQ(send(childframe::kOpenAddressRequest, 3, "http://a/d"), 1);
  EXPECT_EQ(pages, (std::vector<std::int32_t>{childframe::kCommandBrowserPage, childframe::kCommandBrowserPage}));
  EXPECT_EQ(shown, std::vector<std::string>{"http://a/c"});
  EXPECT_FALSE(browser.HasTimer(browser.ClosingTimerId()));
  // Kind 6: the page closes by itself 10 s later.
  EXPECT_EQ(send(childframe::kOpenAddressRequest, 6, "http://a/e"), 1);
  EXPECT_TRUE(browser.HasTimer(browser.ClosingTimerId()));
  // A shortcut of other minutes is refused with its text; a looked-up value shorter than its four
  // bytes is nothing.
  EXPECT_EQ(send(childframe::kChartShortcutRequest, 0, ",M7"), 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{childframe::kCustomMinutesRefusal});
  EXPECT_EQ(send(childframe::kLookedUpShortcutRequest, 0, "ab"), 0);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  childframe::InstallBrowserPageHook(std::move(showBefore));
  childframe::InstallOpenPageHook(std::move(openBefore));
  platform::SetWebLinkOpener(std::move(webBefore));
}

}  // namespace
