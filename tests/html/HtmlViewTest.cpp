#include <fstream>

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "html/CMoreHtmlView.h"
#include "html/CZQBrowseWnd.h"
#include "html/CZQHtmlView.h"
#include "tests/html/FakeHtmlHost.h"

namespace {

using html::CMoreHtmlView;
using html_test::FakeHostScope;

// A base view over a fake engine whose captured document holds `body`.
struct DocumentView : CMoreHtmlView {
  explicit DocumentView(const std::string& body, bool access = true) {
    EnableDocumentAccess(access);
    CreateHost(nullptr, DefaultHostEvents());
    if (access) CaptureDocument(html::HtmlDocument{"file:///page.htm", body, true, 1});
  }
};

TEST(ReplaceBetweenText, MarkedContentTable) {
  struct Case {
    const char* html;
    const char* start;
    const char* end;
    const char* expected;
  } cases[] = {
      // A lower-case start tag with attributes is found by an upper-case marker and kept whole.
      {"<p>x</p><marquee scrollamount=2 class=n>old</marquee>", "<MARQUEE", "</MARQUEE>",
       "<p>x</p><marquee scrollamount=2 class=n>NEW</marquee>"},
      // An empty cell receives the text between its tags.
      {"<table><tr><td id=hs></td></tr></table>", "<td id=hs>", "</td>", "<table><tr><td id=hs>NEW</td></tr></table>"},
      // No end marker, no ">" after the start marker, no start marker: nothing.
      {"<td id=hs>old", "<td id=hs>", "</td>", ""},
      {"<marquee", "<MARQUEE", "</MARQUEE>", ""},
      {"<p>plain</p>", "<MARQUEE", "</MARQUEE>", ""},
      // The end marker is searched after the start tag, not before it.
      {"</td><td id=hs>a</td>", "<td id=hs>", "</td>", "</td><td id=hs>NEW</td>"},
      // An end marker that begins with ">" is not the start tag's own end (which would be copied);
      // an empty marker marks nothing.
      {"<td id=hs>a>b", "<td id=hs>", ">", "<td id=hs>NEW>b"},
      {"<td id=hs>a</td>", "<td id=hs>", "", ""},
      {"<td id=hs>a</td>", "", "</td>", ""},
      // Text that changes length when lower-cased elsewhere does not shift the cut.
      {"<b>ÄÖ</b><MARQUEE>x</MARQUEE>", "<marquee", "</marquee>", "<b>ÄÖ</b><MARQUEE>NEW</MARQUEE>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(html::ReplaceBetweenText(c.html, c.start, c.end, "NEW"), c.expected) << c.html;
  }
}

TEST(CMoreHtmlView, DomOperationsTable) {
  FakeHostScope hosts;
  {
    DocumentView view("<marquee behavior=scroll>old</marquee><table><tr><td id=hs></td></tr></table>");
    EXPECT_TRUE(view.ReplaceElementContent("新闻", "<MARQUEE", "</MARQUEE>"));
    EXPECT_TRUE(view.ReplaceElementContent("指数", "<td id=hs>", "</td>"));
    EXPECT_EQ(view.Document()->bodyHtml,
              "<marquee behavior=scroll>新闻</marquee><table><tr><td id=hs>指数</td></tr></table>");
    ASSERT_FALSE(hosts.last->scripts.empty());
    EXPECT_NE(hosts.last->scripts.back().find("document.body.innerHTML = "), std::string::npos);
  }
  {
    // No end marker: FALSE, page and document unchanged.
    DocumentView view("<td id=hs>old");
    const std::size_t scripts = hosts.last->scripts.size();
    EXPECT_FALSE(view.ReplaceElementContent("x", "<td id=hs>", "</td>"));
    EXPECT_EQ(view.Document()->bodyHtml, "<td id=hs>old");
    EXPECT_EQ(hosts.last->scripts.size(), scripts);
  }
  {
    DocumentView view("<p>a b a</p>");
    EXPECT_FALSE(view.ReplaceBodyText("absent", "x"));
    EXPECT_EQ(view.Document()->bodyHtml, "<p>a b a</p>");
    EXPECT_TRUE(view.ReplaceBodyText("a", "aa"));  // the new text is not searched again
    EXPECT_EQ(view.Document()->bodyHtml, "<p>aa b aa</p>");
  }
  {
    // Document access off: every operation FALSE, the texts are still kept.
    DocumentView view("", false);
    EXPECT_FALSE(view.ReplaceElementContent("x", "<td", "</td>"));
    EXPECT_FALSE(view.ReplaceBodyText("a", "b"));
    EXPECT_FALSE(view.SetBodyHtml(std::string("<p>kept</p>")));
    EXPECT_FALSE(view.SetDocumentTitle(std::string("t")));
    EXPECT_FALSE(view.SetDocumentCharset(std::string("gbk")));
    EXPECT_FALSE(view.SetScriptText(std::string("var a;")));
    EXPECT_FALSE(view.SetBodyAttribute("bgcolor", QVariant("red")));
    view.OnDocumentComplete("file:///nowhere.htm");
    EXPECT_EQ(view.Document(), nullptr);
  }
}

TEST(CMoreHtmlView, KeptTextsApplyOnceADocumentIsThere) {
  FakeHostScope hosts;
  CMoreHtmlView view;
  view.EnableDocumentAccess(true);
  view.CreateHost(nullptr, view.DefaultHostEvents());
  EXPECT_FALSE(view.SetBodyHtml(std::string("<p>later</p>")));
  EXPECT_FALSE(view.SetBodyAttribute("bgcolor", QVariant("red")));
  view.LoadBlankPage();
  ASSERT_EQ(hosts.last->htmlTexts.size(), 1U);
  EXPECT_NE(hosts.last->htmlTexts[0].find("<SCRIPT></SCRIPT>"), std::string::npos);
  view.OnDocumentComplete("about:blank");
  ASSERT_NE(view.Document(), nullptr);
  EXPECT_TRUE(view.SetBodyHtml());
  EXPECT_EQ(view.Document()->bodyHtml, "<p>later</p>");
  // An empty name re-applies what is remembered without adding to it.
  hosts.last->scripts.clear();
  EXPECT_TRUE(view.SetBodyAttribute("", QVariant()));
  ASSERT_EQ(hosts.last->scripts.size(), 1U);
  EXPECT_NE(hosts.last->scripts[0].find("\"bgcolor\", \"red\""), std::string::npos);
  EXPECT_TRUE(view.SetScriptText(std::string("var a = '</script>';")));
  EXPECT_NE(hosts.last->scripts.back().find("<\\/script>"), std::string::npos);
}

TEST(CMoreHtmlView, CapturesALocalPageAsItsFileSpellsIt) {
  FakeHostScope hosts;
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + "page.htm";
  std::ofstream(path) << "<html><head><script>1</script></head><BODY bgcolor=white><td id=hs></td></BODY></html>";
  CMoreHtmlView view;
  view.EnableDocumentAccess(true);
  view.CreateHost(nullptr, view.DefaultHostEvents());
  view.OnDocumentComplete("file://" + path);
  ASSERT_NE(view.Document(), nullptr);
  EXPECT_EQ(view.Document()->bodyHtml, "<td id=hs></td>");
  EXPECT_EQ(view.Document()->scriptCount, 1);
}

TEST(CZQBrowseWnd, FirstNavigationOfTheProcessSkipsTheHook) {
  html::CZQBrowseWnd::ResetNavigationGate();
  html::CZQBrowseWnd first;
  html::CZQBrowseWnd second;
  int calls = 0;
  html::HtmlHostEvents a = first.GateEvents({}, [&](const std::string&, std::uint32_t, const std::string&,
                                                    const std::string&, const std::string&, bool& cancel) {
    ++calls;
    cancel = true;
  });
  html::HtmlHostEvents b = second.GateEvents({}, [&](const std::string&, std::uint32_t, const std::string&,
                                                     const std::string&, const std::string&, bool&) { ++calls; });
  EXPECT_TRUE(a.navigation({"orv://command"}));  // the very first passes unchecked
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(a.navigation({"orv://command"}));  // the same address later runs the hook, which cancels
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(b.navigation({"file:///other.htm"}));  // every view shares the gate
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(html::CZQBrowseWnd::LastAddress(), "file:///other.htm");
}

}  // namespace
