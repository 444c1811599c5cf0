// The editor's text conversions and small helpers, without a page.
#include "htmleditor/HtmlText.h"

#include <random>

#include <gtest/gtest.h>

#include "htmleditor/CHtmlMemoryStream.h"
#include "htmleditor/CDomStyle.h"
#include "platform/Gbk.h"

namespace {

using htmleditor::BstrToEscapedText;
using htmleditor::DecodeCharEntities;

TEST(HtmlText, EncodeCharEntityWritesReferencesAndStopsShortOfNineBytes) {
  struct Case {
    std::u16string source;
    std::size_t capacity;
    std::string expected;
    std::size_t unitsUsed;
  };
  const Case cases[] = {
      {u"a\u4E2D", 64, "a&#x4E2D;", 2},
      {u"\u007F", 64, "&#x007F;", 1},
      {u"~", 64, "~", 1},
      {u"\u00A0\uFFFF", 64, "&#x00A0;&#xFFFF;", 2},
      {u"", 64, "", 0},
      {std::u16string(u"ab\0cd", 5), 64, "ab", 2},        // a zero unit ends the source
      {u"abcdefghij", 9, "a", 1},                          // fewer than nine bytes left: stop
      {u"abcdefghij", 10, "ab", 2},
      {u"\u4E2D\u4E2D", 16, "&#x4E2D;", 1},                 // the second reference would leave no room for the zero
      {u"\u4E2D\u4E2D", 17, "&#x4E2D;&#x4E2D;", 2},
      {u"abc", 8, "", 0},
      {u"abc", 0, "", 0},                                  // no room even for the zero
  };
  for (const Case& c : cases) {
    std::string buffer(c.capacity, '#');
    std::size_t used = 99;
    std::size_t written = 99;
    htmleditor::EncodeCharEntity(c.source, std::span<char>(buffer.data(), buffer.size()), used, written);
    EXPECT_EQ(buffer.substr(0, written), c.expected) << c.expected;
    EXPECT_EQ(written, c.expected.size()) << c.expected;
    EXPECT_EQ(used, c.unitsUsed) << c.expected;
    if (written < c.capacity) {
      EXPECT_EQ(buffer[written], '\0') << c.expected;
    }
    // Nothing past the zero is touched.
    for (std::size_t i = written + 1; i < c.capacity; ++i) ASSERT_EQ(buffer[i], '#') << c.expected;
  }
}

TEST(HtmlText, EscapedTextDecodesBackToTheSameText) {
  struct Case {
    const char* escaped;
    const char* text;
  };
  const Case cases[] = {
      {"a&#x4E2D;", "a中"},
      {"&#x4E2D;&#x6587;", "中文"},            // a reference at the very end decodes too
      {"&#x4e2d;", "中"},                      // lower-case digits
      {"&#x4G2D;", "\xe4\x80\xad"},            // a digit that is none counts as 0 (U+402D)
      {"&#x4E", "&#x4E"},                      // cut short: copied as it stands
      {"&#x;", "&#x;"},
      {"&#x4E2D", "&#x4E2D"},
      {"&amp;&#x0041;", "&amp;A"},
      {"&#xD83D;&#xDE00;", "\xf0\x9f\x98\x80"},  // a surrogate pair joins
      {"&#xD83D;x", "\xef\xbf\xbdx"},            // a lone surrogate is U+FFFD
      {"&#xDE00;", "\xef\xbf\xbd"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCharEntities(c.escaped), c.text) << c.escaped;
  EXPECT_EQ(DecodeCharEntities(std::string_view("ab\0&#x4E2D;", 11)), "ab");  // a zero byte ends the text
}

TEST(HtmlText, EveryGbkCharacterSurvivesEscapingAndDecoding) {
  // Every double-byte GBK code, with the ASCII letters around it.
  std::string gbk;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      gbk += static_cast<char>(lead);
      gbk += static_cast<char>(trail);
    }
  }
  for (int c = 1; c < 0x80; ++c) gbk += static_cast<char>(c);
  const std::string utf8 = platform::GbkToUtf8(gbk);
  // Codes GBK leaves empty come back as U+FFFD; the rest are the text that GBK can hold.
  const std::string escaped = BstrToEscapedText(QString::fromStdString(utf8));
  for (char c : escaped) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x7F) << static_cast<int>(c);
  EXPECT_EQ(DecodeCharEntities(escaped), utf8);
  EXPECT_EQ(platform::Utf8ToGbk(DecodeCharEntities(escaped)), platform::Utf8ToGbk(utf8));
  EXPECT_EQ(BstrToEscapedText(QString()), "");
}

TEST(HtmlText, VariantToTextGivesIntegersBooleansAndStrings) {
  struct Case {
    QVariant value;
    const char* text;
  };
  const Case cases[] = {
      {QVariant(42), "42"},         {QVariant(-7), "-7"},        {QVariant(true), "-1"},
      {QVariant(false), "0"},       {QVariant(QStringLiteral("中文")), "中文"},
      {QVariant(QString()), ""},    {QVariant(), ""},            {QVariant(1.5), ""},
      {QVariant(QVariantList{1}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(htmleditor::VariantToText(c.value), c.text) << c.text;
}

TEST(HtmlText, StripTagWrapperKeepsWhatLiesBetweenTheTags) {
  struct Case {
    const char* html;
    const char* tag;
    const char* expected;
  };
  const Case cases[] = {
      {"  <P align=center>text</P>\r\n", "P", "text"},
      {"<p class=x>a</p>", "p", "a"},
      {"<P>one</P><P>two</P>", "P", "one</P><P>two"},
      {"\t plain text \n", "P", "plain text"},
      {"<P>open only", "P", "<P>open only"},
      {"<P</P>", "P", ""},                 // the start tag runs into the end tag
      {"<P></P>", "P", ""},
      {"<PRE>x</P>", "P", "x"},            // the start is matched as text, as written
      {"", "P", ""},
      {"</P>", "P", "</P>"},
  };
  for (const Case& c : cases) EXPECT_EQ(htmleditor::StripTagWrapper(c.html, c.tag), c.expected) << c.html;
}

TEST(HtmlText, RemoveAffixIgnoresCase) {
  struct Case {
    const char* text;
    const char* affix;
    bool fromEnd;
    const char* expected;
  };
  const Case cases[] = {
      {"x&NBSP;", "&nbsp;", true, "x"},
      {"x&nbsp;", "&NBSP;", true, "x"},
      {"&nbsp;x", "&nbsp;", false, "x"},
      {"&nbsp;x", "&nbsp;", true, "&nbsp;x"},
      {"&nbsp;", "&nbsp;", true, ""},
      {"nbsp;", "&nbsp;", true, "nbsp;"},  // shorter than the affix
      {"", "&nbsp;", true, ""},
      {"text", "", true, "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(htmleditor::RemoveAffix(c.text, c.affix, c.fromEnd), c.expected) << c.text;
}

TEST(HtmlText, UrlDecodeTurnsOnlyWholeEscapesIntoBytes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"%41", "A"},        {"a%2fb", "a/b"},   {"100%", "100%"},     {"%4", "%4"},
      {"%G1", "%G1"},      {"a+b", "a+b"},     {"%%41", "%A"},       {"%E4%B8%AD", "中"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(htmleditor::UrlDecode(c.text), c.expected) << c.text;
}

TEST(HtmlText, DecodersStayWithinBoundsOnRandomBytes) {
  std::mt19937 random(20240101);
  const std::string pieces[] = {"&#x", "&#x4E", "&#x;", "&#x4E2D;", "%", "%4", "<P", "</P>", ">", std::string(1, '\0'), "&"};
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    const int parts = static_cast<int>(random() % 12);
    for (int p = 0; p < parts; ++p) {
      if (random() % 2 == 0) {
        input += pieces[random() % std::size(pieces)];
      } else {
        input += static_cast<char>(random() % 256);
      }
    }
    const std::string decoded = DecodeCharEntities(input);
    EXPECT_LE(decoded.size(), 3 * input.size() + 3);
    EXPECT_LE(htmleditor::UrlDecode(input).size(), input.size());
    EXPECT_LE(htmleditor::StripTagWrapper(input, "P").size(), input.size());
  }
}

TEST(HtmlText, RegistryWritersStoreStringsAndNumbers) {
  using platform::RegistryRoot;
  htmleditor::WriteRegistryString(RegistryRoot::kCurrentUser, "Software\\Editor\\Settings", "Font", "宋体");
  htmleditor::WriteRegistryDword(RegistryRoot::kCurrentUser, "Software\\Editor\\Settings", "Size", 16);
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kCurrentUser, "Software\\Editor\\Settings", "Font"), "宋体");
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\Editor\\Settings", "Size"), 16u);
}

// A page read from a file keeps the text its writer wrote: the encoding from its mark, its
// charset, or its bytes. (A GBK page was once read as UTF-8 and loaded garbled.)
TEST(HtmlText, AFilesEncodingComesFromItsMarkItsCharsetOrItsBytes) {
  const std::string chinese = "行情分析";
  const std::string gbk = platform::Utf8ToGbk(chinese);
  ASSERT_NE(gbk, chinese);
  const std::string utf16le("\xFF\xFE\x4C\x88\xC5\x60", 6);  // "行情"
  const std::string utf16be("\xFE\xFF\x88\x4C\x60\xC5", 6);
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF<P>" + chinese + "</P>", "<P>" + chinese + "</P>"},
      {"UTF-16 LE mark", utf16le, "行情"},
      {"UTF-16 BE mark", utf16be, "行情"},
      {"meta charset gb2312", "<META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><P>" + gbk,
       "<META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><P>" + chinese},
      {"meta charset GBK, quoted, upper case", "<meta CHARSET = 'GBK'>" + gbk, "<meta CHARSET = 'GBK'>" + chinese},
      {"meta charset gb18030", "<meta charset=gb18030>" + gbk, "<meta charset=gb18030>" + chinese},
      {"meta charset utf-8", "<meta charset=\"utf-8\">" + chinese, "<meta charset=\"utf-8\">" + chinese},
      {"meta charset latin-1", "<meta charset=iso-8859-1>\xE9", "<meta charset=iso-8859-1>\xC3\xA9"},
      {"no charset, GBK bytes", "<P>" + gbk + "</P>", "<P>" + chinese + "</P>"},
      {"no charset, UTF-8 bytes", "<P>" + chinese + "</P>", "<P>" + chinese + "</P>"},
      {"an unknown charset: the bytes decide", "<meta charset=big5>" + gbk, "<meta charset=big5>" + chinese},
      {"charset without a value", "<p>charset</p>" + gbk, "<p>charset</p>" + chinese},
      {"ASCII", "<P>plain</P>", "<P>plain</P>"},
      {"empty", "", ""},
      {"a cut UTF-8 character is no UTF-8", std::string("<P>\xE8\xA1", 5), platform::GbkToUtf8(std::string("<P>\xE8\xA1", 5))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(htmleditor::DecodeHtmlFile(c.bytes), c.text);
  }
}

TEST(HtmlText, OnlyWebAndMailAddressesMayBeLinks) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com/a", true}, {" https://example.com ", true}, {"ftp://host/file", true},
      {"mailto:a@b.c", true},         {"javascript:alert(1)", false}, {"vbscript:x", false},
      {"file:///etc/passwd", false},  {"", false},                    {"example.com", false},
      {"data:text/html,x", false},
  };
  for (const auto& [address, link] : cases) EXPECT_EQ(htmleditor::IsLinkAddress(QString::fromUtf8(address)), link) << address;
}

TEST(HtmlMemoryStream, ReadsTheTextInPiecesAndAnswersTheResultCodes) {
  htmleditor::CHtmlMemoryStream stream;
  stream.SetText("abcdef");
  char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  unsigned long read = 99;
  EXPECT_EQ(stream.Read(nullptr, 4, &read), htmleditor::CHtmlMemoryStream::kPointerError);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream.Read(buffer, 4, &read), htmleditor::CHtmlMemoryStream::kOk);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(stream.Read(buffer, 8, &read), htmleditor::CHtmlMemoryStream::kOk);  // cut to what is left
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(stream.Read(buffer, 8, &read), htmleditor::CHtmlMemoryStream::kFalse);
  EXPECT_EQ(read, 0u);
  // A read of no bytes rewinds, and touches no byte of a destination said to hold none.
  htmleditor::CHtmlMemoryStream other;
  other.SetText("xy");
  char one = '#';
  EXPECT_EQ(other.Read(&one, 0, &read), htmleditor::CHtmlMemoryStream::kFalse);
  EXPECT_EQ(one, '#');
  EXPECT_EQ(other.Read(&one, 1, nullptr), htmleditor::CHtmlMemoryStream::kOk);
  EXPECT_EQ(one, 'x');
  EXPECT_EQ(other.Read(&one, 0, &read), htmleditor::CHtmlMemoryStream::kFalse);
  EXPECT_EQ(other.Read(&one, 1, &read), htmleditor::CHtmlMemoryStream::kOk);
  EXPECT_EQ(one, 'x');
}

TEST(HtmlStyleNames, PropertiesKeysAndValues) {
  struct Case {
    int property;
    const char* name;
    const char* key;
    const char* value;
    const char* css;
  };
  const Case cases[] = {
      {htmleditor::kBackgroundColor, "background-color", "background-color:", "red", "red"},
      {htmleditor::kFontSize, "font-size", "font-size:", "16", "16px"},
      {htmleditor::kFontSize, "font-size", "font-size:", "12pt", "12pt"},
      {htmleditor::kFontSize, "font-size", "font-size:", "0", "0"},
      {htmleditor::kFontFamily, "font-family", "font-family:", "16", "16"},
      {htmleditor::kWidth, "width", "width:", "-2.5", "-2.5px"},
      {htmleditor::kTextDecoration, "text-decoration", "text-decoration:", "underline", "underline"},
      {htmleditor::kBorderCollapse, "", "", "collapse", "collapse"},
      {htmleditor::kMarginTop, "margin-top", "", "4", "4px"},
      {htmleditor::kLineHeight, "line-height", "", "1.5", "1.5"},  // a bare number is a multiplier
      {htmleditor::kTextAlign, "text-align", "", "center", "center"},
      {20, "", "", "x", "x"},
      {-1, "", "", "x", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(htmleditor::StylePropertyName(c.property), c.name) << c.property;
    EXPECT_EQ(htmleditor::RuleKey(c.property), c.key) << c.property;
    EXPECT_EQ(htmleditor::CssValue(c.property, c.value), c.css) << c.property << " " << c.value;
  }
}

}  // namespace
