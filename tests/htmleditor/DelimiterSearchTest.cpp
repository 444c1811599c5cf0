// The delimited search: innermost and balanced pairs, case, start positions, the unusable record,
// and the table clean-up's pieces built on plain text.
#include <gtest/gtest.h>

#include <string>

#include "htmleditor/DelimiterSearch.h"
#include "htmleditor/TagFilter.h"

namespace {

using htmleditor::DelimiterSearch;

constexpr int kInner = DelimiterSearch::kInnermost;
constexpr int kBalanced = DelimiterSearch::kBalanced;
constexpr int kCase = DelimiterSearch::kIgnoreCase;

DelimiterSearch Search(const char* open, const char* close, int mode, int start = 0) {
  DelimiterSearch search;
  search.startDelimiter = open;
  search.endDelimiter = close;
  search.mode = mode;
  search.startPosition = start;
  return search;
}

TEST(DelimiterSearch, FindsInnermostAndBalancedParts) {
  struct Case {
    const char* text;
    const char* open;
    const char* close;
    int mode;
    int start;
    bool contentOnly;
    bool found;
    const char* result;
    int foundStart;
    int foundEnd;
  };
  const Case cases[] = {
      {"a(b(c)d)", "(", ")", kInner, 0, true, true, "c", 4, 5},
      {"a(b(c)d)", "(", ")", kBalanced, 0, true, true, "b(c)d", 2, 7},
      {"a(b(c)d)", "(", ")", kInner, 0, false, true, "(c)", 3, 6},
      {"a(b(c)d)", "(", ")", kBalanced, 0, false, true, "(b(c)d)", 1, 8},
      {"(a(b)(c)d)e", "(", ")", kBalanced, 0, true, true, "a(b)(c)d", 1, 9},
      {"((x))((y))", "(", ")", kBalanced, 5, true, true, "(y)", 6, 9},
      {"(a)(b)", "(", ")", kInner, -5, true, true, "a", 1, 2},  // below 0 counts as 0
      {"x(a)", "(", ")", kInner, 3, true, false, "", -1, -1},   // no opening from the start on
      {"a(b", "(", ")", kInner, 0, true, false, "", -1, -1},
      {"<TABLE border=1>x", "<table", ">", kInner | kCase, 0, true, true, " border=1", 6, 15},
      {"<TABLE Border=1>x", "<table", ">", kInner, 0, true, false, "", -1, -1},  // case counts
      {"<B>one</b>", "<b>", "</B>", kBalanced | kCase, 0, false, true, "<b>one</b>", 0, 10},
      {"style=\"a\" x=\"b\"", "\"", "\"", kInner | kCase, 0, true, true, "a", 7, 8},
      {"[[]", "[[", "[", kInner, 0, true, true, "", 2, 2},  // the closing overlaps the opening
      {"<<a>>", "<", ">", kInner, 0, true, true, "a", 2, 3},
  };
  for (const Case& c : cases) {
    DelimiterSearch search = Search(c.open, c.close, c.mode, c.start);
    std::string result = "unchanged";
    EXPECT_EQ(htmleditor::FindDelimited(c.text, search, result, c.contentOnly), c.found) << c.text;
    EXPECT_EQ(result, c.found ? std::string(c.result) : std::string("unchanged")) << c.text;
    EXPECT_EQ(search.foundStart, c.foundStart) << c.text;
    EXPECT_EQ(search.foundEnd, c.foundEnd) << c.text;
  }
}

TEST(DelimiterSearch, ABalancedSearchWithoutEnoughClosingsFindsNothing) {
  for (const char* text : {"a(b(c)d", "((((x)", "(a(b(c)d)"}) {
    DelimiterSearch search = Search("(", ")", kBalanced);
    search.foundStart = 3;
    search.foundEnd = 4;
    std::string result = "unchanged";
    EXPECT_FALSE(htmleditor::FindDelimited(text, search, result, true)) << text;
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(search.foundStart, -1) << text;
    EXPECT_EQ(search.foundEnd, -1) << text;
  }
}

TEST(DelimiterSearch, AnUnusableRecordOrAnEmptyTextChangesNothing) {
  DelimiterSearch fresh;
  EXPECT_FALSE(fresh.IsUsable());
  EXPECT_EQ(fresh.mode, -1);
  EXPECT_EQ(fresh.startPosition, 0);
  struct Case {
    const char* name;
    DelimiterSearch search;
  };
  const Case cases[] = {
      {"new record", DelimiterSearch()},
      {"no opening", Search("", ")", kInner)},
      {"no closing", Search("(", "", kInner)},
      {"start -1", Search("(", ")", kInner, -1)},
      {"mode 0", Search("(", ")", 0)},
      {"mode 3", Search("(", ")", 3)},
      {"case only", Search("(", ")", kCase)},
  };
  for (const Case& c : cases) {
    DelimiterSearch search = c.search;
    search.foundStart = 5;
    search.foundEnd = 6;
    EXPECT_FALSE(search.IsUsable()) << c.name;
    std::string result = "unchanged";
    EXPECT_FALSE(htmleditor::FindDelimited("a(b)c", search, result, true)) << c.name;
    EXPECT_EQ(result, "unchanged") << c.name;
    EXPECT_EQ(search.foundStart, 5) << c.name;
    EXPECT_EQ(search.foundEnd, 6) << c.name;
  }
  DelimiterSearch usable = Search("(", ")", kBalanced | kCase, 7);
  EXPECT_TRUE(usable.IsUsable());
  std::string result = "unchanged";
  EXPECT_FALSE(htmleditor::FindDelimited("", usable, result, true));
  EXPECT_EQ(result, "unchanged");
  // Only 2 in the high half means "ignore case".
  DelimiterSearch other = Search("<A", ">", kInner | (1 << 16));
  EXPECT_FALSE(htmleditor::FindDelimited("<a href>", other, result, true));
  usable.Reset();
  EXPECT_FALSE(usable.IsUsable());
  EXPECT_TRUE(usable.startDelimiter.empty());
}

TEST(TagFilterText, ListsHeadingSizesAndTheCollapsedBorderStyle) {
  EXPECT_TRUE(htmleditor::TagListHas(htmleditor::kInlineTags, "<B>"));
  EXPECT_FALSE(htmleditor::TagListHas(htmleditor::kInlineTags, "<BR>"));
  EXPECT_TRUE(htmleditor::TagListHas(htmleditor::kStructureTags, "<BR>"));
  EXPECT_TRUE(htmleditor::TagListHas(htmleditor::kInlineTags, "<TR>"));  // before the structure list
  EXPECT_FALSE(htmleditor::TagListHas(htmleditor::kKeepStyleTags, "<font>"));
  EXPECT_FALSE(htmleditor::TagListHas(htmleditor::kKeepStyleTags, ""));
  struct SizeCase {
    const char* tag;
    int size;
  };
  for (const SizeCase& c : {SizeCase{"<H1>", 6}, SizeCase{"<H2>", 5}, SizeCase{"<H3>", 4}, SizeCase{"<H4>", 3},
                            SizeCase{"<H5>", 2}, SizeCase{"<H6>", 1}, SizeCase{"<H7>", 2}, SizeCase{"<h1>", 2}}) {
    EXPECT_EQ(htmleditor::HeadingFontSize(c.tag), c.size) << c.tag;
  }
  struct StyleCase {
    const char* style;
    const char* collapsed;
  };
  const StyleCase styles[] = {
      {"WIDTH: 100px", "width: 100px; border-collapse: collapse"},
      {"", "; border-collapse: collapse"},
      {"width: 1px; Border-Collapse: separate", "width: 1px; border-collapse: collapse"},
      {"border-collapse: separate; color: red", " border-collapse: collapse;; color: red"},
  };
  for (const StyleCase& c : styles) EXPECT_EQ(htmleditor::CollapsedBorderStyle(c.style), c.collapsed) << c.style;
}

}  // namespace
